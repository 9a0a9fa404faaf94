// device.h -- the graphics device: the Direct3D object, the device, its resources and the sprite
#pragma once

// A Direct3D-9-shaped device in our own names. The game calls it one for
// one where it used the original interface: the same call order, the same
// result codes, the same default states and the same rules for resources.
// The method names keep the familiar spelling (SetRenderState, DrawPrimitive)
// so that a drawing routine reads like the call sequence it implements.
//
// Backends. Create_Direct3D picks one when it is called: the recording
// backend (platform/record) when QUILLANE_HEADLESS=1 or when no desktop
// backend registered itself, else the OpenGL backend, which registers its
// factory with Register_Gfx_Backend at desktop start-up. Game code never
// asks which backend runs.
//
// Objects. Every object is reference counted: a creator returns it with one
// reference; AddRef and Release return the new count and the object goes
// away at 0. The device holds a reference of its own on what is bound to it
// (textures, streams, indices, render targets, depth surface, shaders) and
// lets go when something else is bound, at Reset and when it is destroyed.
// A texture's level surfaces share the texture's count: GetSurfaceLevel
// adds a reference to the texture and releasing the surface removes it.
// Objects outlive their device safely (their calls fail with INVALID_CALL
// where they would need it), though every object should be released before
// the device.
//
// Resources keep their data on the CPU side. Managed and system-memory
// resources survive Reset; default-pool resources (render targets, depth
// surfaces, dynamic buffers, the sprite's batch) must all be released first,
// or Reset fails with GFX_ERR_INVALID_CALL. Any resource may be created,
// locked, filled and released from a second thread (the loader thread):
// creation and destruction are guarded and reference counts are atomic; the
// thread that fills a resource must hand it over (release/acquire) before
// the main thread draws with it. Every other call (states, draws, targets,
// present, reset) belongs to the main thread: the thread that made the
// device, or the one it was handed to (Enter_Device_Thread below). The
// OpenGL backend uploads a resource's CPU data lazily, on that thread, the
// first time a draw uses it after it changed; it never calls OpenGL from
// the loader thread.

#include <cstdint>

#include "platform/gfx/gfx_types.h"

class Gfx_Device;
class Gfx_Direct3D;

// The other objects of the graphics layer are built on this interface, each
// in a header of its own in this folder that declares it with its creation
// calls (written with those objects, not here):
//   effect.h  Gfx_Effect: effect files, techniques, passes, parameters by name
//   mesh.h    Gfx_Mesh: the text .x format, attribute sort, clone, normals
//   font.h    Gfx_Font: FreeType glyphs drawn through a Gfx_Sprite
//   image.h   textures from image bytes (colour key, sizing), surface copies
class Gfx_Effect;
class Gfx_Mesh;
class Gfx_Font;

class Gfx_Unknown {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~Gfx_Unknown() = default;
};

class Gfx_Resource : public Gfx_Unknown {
public:
    virtual Gfx_Resource_Type GetType() = 0;
    // The device that made the resource, with a reference; INVALID_CALL
    // once that device is gone.
    virtual Gfx_Result GetDevice(Gfx_Device **device) = 0;
};

// A 2D pixel array: a level of a texture or cube face, a depth surface or
// the back buffer.
//
// LockRect gives the CPU copy of the pixels, rows of Width x bytes-per-texel
// (Pitch bytes apart), of the whole surface (rect null) or of a rectangle
// inside it. One lock at a time; depth formats cannot be locked. Render
// targets can be locked too: the backend first brings back what was drawn
// into them (the recording backend draws no pixels; its targets hold what
// clears, StretchRect and locks put there), and what is written through the
// lock is what the next draw that reads the target sees.
class Gfx_Surface : public Gfx_Resource {
public:
    virtual Gfx_Result GetDesc(Gfx_Surface_Desc *desc) = 0;
    virtual Gfx_Result LockRect(Gfx_Locked_Rect *locked, const Gfx_Rect *rect, uint32_t flags) = 0;
    virtual Gfx_Result UnlockRect() = 0;
};

class Gfx_Base_Texture : public Gfx_Resource {
public:
    virtual uint32_t GetLevelCount() = 0;
};

// 2D texture with a chain of mip levels, level 0 the largest; level n is
// max(1, size >> n) on each side. Levels 0 when creating: the full chain
// down to 1 x 1. A render-target texture has one level.
class Gfx_Texture : public Gfx_Base_Texture {
public:
    virtual Gfx_Result GetLevelDesc(uint32_t level, Gfx_Surface_Desc *desc) = 0;
    virtual Gfx_Result GetSurfaceLevel(uint32_t level, Gfx_Surface **surface) = 0;
    virtual Gfx_Result LockRect(uint32_t level, Gfx_Locked_Rect *locked, const Gfx_Rect *rect, uint32_t flags) = 0;
    virtual Gfx_Result UnlockRect(uint32_t level) = 0;
};

// Six square faces (Gfx_Cubemap_Face), each with the same mip chain.
class Gfx_Cube_Texture : public Gfx_Base_Texture {
public:
    virtual Gfx_Result GetLevelDesc(uint32_t level, Gfx_Surface_Desc *desc) = 0;
    virtual Gfx_Result GetCubeMapSurface(Gfx_Cubemap_Face face, uint32_t level, Gfx_Surface **surface) = 0;
    virtual Gfx_Result LockRect(Gfx_Cubemap_Face face, uint32_t level, Gfx_Locked_Rect *locked, const Gfx_Rect *rect,
                                uint32_t flags) = 0;
    virtual Gfx_Result UnlockRect(Gfx_Cubemap_Face face, uint32_t level) = 0;
};

// Lock (offset, size 0 = to the end) gives the buffer's bytes; locks may
// nest and the data counts as changed when the last one is undone (unless
// every lock was READONLY). A range outside the buffer is INVALID_CALL.
class Gfx_Vertex_Buffer : public Gfx_Resource {
public:
    virtual Gfx_Result Lock(uint32_t offset, uint32_t size, void **data, uint32_t flags) = 0;
    virtual Gfx_Result Unlock() = 0;
    virtual Gfx_Result GetDesc(Gfx_Vertex_Buffer_Desc *desc) = 0;
};

class Gfx_Index_Buffer : public Gfx_Resource {
public:
    virtual Gfx_Result Lock(uint32_t offset, uint32_t size, void **data, uint32_t flags) = 0;
    virtual Gfx_Result Unlock() = 0;
    virtual Gfx_Result GetDesc(Gfx_Index_Buffer_Desc *desc) = 0;
};

// Shader stages for the effects. The source is GLSL text of one stage
// (vertex or fragment), as the game's effect files hold it; the OpenGL
// backend compiles and links the pair bound at draw time (on the main
// thread, at first use), the recording backend keeps the text. With no
// shader bound a stage runs the fixed-function pipeline.
class Gfx_Vertex_Shader : public Gfx_Unknown {
public:
    virtual const char *GetSource() = 0;
};

class Gfx_Pixel_Shader : public Gfx_Unknown {
public:
    virtual const char *GetSource() = 0;
};

// A shader constant's number on one device (see GetShaderConstantByName).
struct Gfx_Constant_Handle {
    int32_t index;   // -1: none
    bool valid() const { return index >= 0; }
};

// One draw call as the device saw it (draw hooks of the recording backend).
struct Gfx_Draw_Call {
    Gfx_Primitive_Type type;
    uint32_t primitive_count;
    uint32_t vertex_count;       // vertices the primitives use: indices for indexed draws
    int indexed;
    int user_pointer;            // the *UP forms: data from memory, not from buffers
    uint32_t start_vertex;       // DrawPrimitive
    int32_t base_vertex;         // DrawIndexedPrimitive
    uint32_t min_index;
    uint32_t num_vertices;
    uint32_t start_index;
    const void *user_vertices;   // *UP forms
    uint32_t user_stride;
    const void *user_indices;
    Gfx_Format user_index_format;
};

class Gfx_Device : public Gfx_Unknown {
public:
    // ---- device, adapter and presentation

    // GFX_OK, GFX_ERR_DEVICE_LOST (wait) or GFX_ERR_DEVICE_NOT_RESET (Reset now).
    virtual Gfx_Result TestCooperativeLevel() = 0;
    virtual uint32_t GetAvailableTextureMem() = 0;   // bytes, approximate
    virtual Gfx_Result GetDeviceCaps(Gfx_Caps *caps) = 0;
    virtual Gfx_Result GetDirect3D(Gfx_Direct3D **d3d) = 0;
    virtual Gfx_Result GetCreationParameters(Gfx_Device_Creation_Params *params) = 0;
    // New presentation parameters: fails with INVALID_CALL while default-pool
    // resources or extra references to the back buffer or the automatic
    // depth surface exist (the device then reports DEVICE_NOT_RESET until a
    // Reset succeeds), with DEVICE_LOST while the device is lost. Success
    // releases every binding, puts every state back to its default, makes a
    // new back buffer and depth surface current and sets the viewport to the
    // whole back buffer. The zero / UNKNOWN fields of params are filled in.
    virtual Gfx_Result Reset(Gfx_Present_Params *params) = 0;
    // Shows the back buffer. GFX_ERR_DEVICE_LOST while the device is lost.
    virtual Gfx_Result Present(const Gfx_Rect *source, const Gfx_Rect *dest, Window_Handle window,
                               const void *dirty_region) = 0;
    // The back buffer (a reference), whatever render target is bound.
    virtual Gfx_Result GetBackBuffer(uint32_t swap_chain, uint32_t index, Gfx_Back_Buffer_Type type,
                                     Gfx_Surface **surface) = 0;

    // ---- resources (any thread)

    // levels 0: the full chain. RENDERTARGET usage needs the default pool
    // and one level; DEPTHSTENCIL usage is not a texture's; formats the
    // adapter refuses (block-compressed ones always) and sizes beyond the
    // caps (or not powers of two where the caps demand it) fail.
    virtual Gfx_Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                     Gfx_Format format, Gfx_Pool pool, Gfx_Texture **texture) = 0;
    virtual Gfx_Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Gfx_Format format,
                                         Gfx_Pool pool, Gfx_Cube_Texture **texture) = 0;
    virtual Gfx_Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Gfx_Pool pool,
                                          Gfx_Vertex_Buffer **buffer) = 0;
    virtual Gfx_Result CreateIndexBuffer(uint32_t length, uint32_t usage, Gfx_Format format, Gfx_Pool pool,
                                         Gfx_Index_Buffer **buffer) = 0;
    // Always in the default pool.
    virtual Gfx_Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Gfx_Format format,
                                                 Gfx_Multisample_Type multisample, uint32_t quality,
                                                 int discard, Gfx_Surface **surface) = 0;
    virtual Gfx_Result CreateVertexShader(const char *source, Gfx_Vertex_Shader **shader) = 0;
    virtual Gfx_Result CreatePixelShader(const char *source, Gfx_Pixel_Shader **shader) = 0;

    // ---- render targets

    // Copies (and scales) a rectangle of one colour surface into another
    // (null rectangles: whole surfaces). Depth surfaces, locked surfaces,
    // a surface onto itself and rectangles outside their surface are
    // INVALID_CALL.
    virtual Gfx_Result StretchRect(Gfx_Surface *source, const Gfx_Rect *source_rect, Gfx_Surface *dest,
                                   const Gfx_Rect *dest_rect, Gfx_Texture_Filter filter) = 0;
    // Target 0 cannot be null. Setting target 0 also sets the viewport to
    // the whole of the new target.
    virtual Gfx_Result SetRenderTarget(uint32_t index, Gfx_Surface *surface) = 0;
    virtual Gfx_Result GetRenderTarget(uint32_t index, Gfx_Surface **surface) = 0;   // NOT_FOUND when none
    virtual Gfx_Result SetDepthStencilSurface(Gfx_Surface *surface) = 0;               // null: no depth buffer
    virtual Gfx_Result GetDepthStencilSurface(Gfx_Surface **surface) = 0;              // NOT_FOUND when none

    // ---- scene and clears

    // Draws are refused outside a BeginScene / EndScene pair; scenes do not nest.
    virtual Gfx_Result BeginScene() = 0;
    virtual Gfx_Result EndScene() = 0;
    // Clears the viewport (rect_count 0) or the given rectangles clipped to
    // it. ZBUFFER needs a depth surface and STENCIL a depth surface with
    // stencil bits: otherwise INVALID_CALL and nothing is cleared.
    virtual Gfx_Result Clear(uint32_t rect_count, const Gfx_Rect *rects, uint32_t flags, uint32_t color, float z,
                             uint32_t stencil) = 0;

    // ---- fixed-function state

    virtual Gfx_Result SetTransform(Gfx_Transform_State state, const Gfx_Matrix *matrix) = 0;
    virtual Gfx_Result GetTransform(Gfx_Transform_State state, Gfx_Matrix *matrix) = 0;
    // Must lie within the current render target.
    virtual Gfx_Result SetViewport(const Gfx_Viewport *viewport) = 0;
    virtual Gfx_Result GetViewport(Gfx_Viewport *viewport) = 0;
    virtual Gfx_Result SetMaterial(const Gfx_Material *material) = 0;
    virtual Gfx_Result GetMaterial(Gfx_Material *material) = 0;
    // Lights by index (0-4095). Enabling a light that was never set gives it
    // the default light: directional, white diffuse, direction (0, 0, 1).
    virtual Gfx_Result SetLight(uint32_t index, const Gfx_Light *light) = 0;
    virtual Gfx_Result GetLight(uint32_t index, Gfx_Light *light) = 0;   // INVALID_CALL when never set
    virtual Gfx_Result LightEnable(uint32_t index, int enable) = 0;
    virtual Gfx_Result GetLightEnable(uint32_t index, int *enable) = 0;
    // State numbers that name no state are INVALID_CALL and change nothing.
    virtual Gfx_Result SetRenderState(Gfx_Render_State state, uint32_t value) = 0;
    virtual Gfx_Result GetRenderState(Gfx_Render_State state, uint32_t *value) = 0;
    // Sampler 0-15; textures bind to samplers, stage s of the fixed-function
    // blend reads sampler s.
    virtual Gfx_Result SetTexture(uint32_t sampler, Gfx_Base_Texture *texture) = 0;
    virtual Gfx_Result GetTexture(uint32_t sampler, Gfx_Base_Texture **texture) = 0;   // null when none
    virtual Gfx_Result SetSamplerState(uint32_t sampler, Gfx_Sampler_State type, uint32_t value) = 0;
    virtual Gfx_Result GetSamplerState(uint32_t sampler, Gfx_Sampler_State type, uint32_t *value) = 0;
    virtual Gfx_Result SetTextureStageState(uint32_t stage, Gfx_Texture_Stage_State type, uint32_t value) = 0;
    virtual Gfx_Result GetTextureStageState(uint32_t stage, Gfx_Texture_Stage_State type, uint32_t *value) = 0;

    // ---- geometry

    virtual Gfx_Result SetFVF(uint32_t fvf) = 0;
    virtual Gfx_Result GetFVF(uint32_t *fvf) = 0;
    virtual Gfx_Result SetStreamSource(uint32_t stream, Gfx_Vertex_Buffer *buffer, uint32_t offset,
                                       uint32_t stride) = 0;
    virtual Gfx_Result GetStreamSource(uint32_t stream, Gfx_Vertex_Buffer **buffer, uint32_t *offset,
                                       uint32_t *stride) = 0;
    virtual Gfx_Result SetIndices(Gfx_Index_Buffer *buffer) = 0;
    virtual Gfx_Result GetIndices(Gfx_Index_Buffer **buffer) = 0;

    // Draws from stream 0 with the current vertex format. The vertices and
    // indices a draw uses must lie within their buffers (INVALID_CALL
    // otherwise, and nothing is drawn).
    virtual Gfx_Result DrawPrimitive(Gfx_Primitive_Type type, uint32_t start_vertex, uint32_t prim_count) = 0;
    // Index i reads vertex base_vertex + i; min_index and num_vertices give
    // the range of vertices the indices use.
    virtual Gfx_Result DrawIndexedPrimitive(Gfx_Primitive_Type type, int32_t base_vertex, uint32_t min_index,
                                            uint32_t num_vertices, uint32_t start_index,
                                            uint32_t prim_count) = 0;
    // From memory. Afterwards stream 0 (and, for the indexed form, the
    // index buffer) is unbound, as the original interface does.
    virtual Gfx_Result DrawPrimitiveUP(Gfx_Primitive_Type type, uint32_t prim_count, const void *vertices,
                                       uint32_t stride) = 0;
    virtual Gfx_Result DrawIndexedPrimitiveUP(Gfx_Primitive_Type type, uint32_t min_index, uint32_t num_vertices,
                                              uint32_t prim_count, const void *indices, Gfx_Format index_format,
                                              const void *vertices, uint32_t stride) = 0;

    // ---- shaders (used by the effects)

    virtual Gfx_Result SetVertexShader(Gfx_Vertex_Shader *shader) = 0;
    virtual Gfx_Result GetVertexShader(Gfx_Vertex_Shader **shader) = 0;
    virtual Gfx_Result SetPixelShader(Gfx_Pixel_Shader *shader) = 0;
    virtual Gfx_Result GetPixelShader(Gfx_Pixel_Shader **shader) = 0;
    // Shader parameters by the names the GLSL declares, shared by both
    // stages. Values are stored as given: a matrix is 16 floats in row
    // order, which GLSL reads (uploaded without transposing) as the column
    // matrix whose product M * v is the row-vector product v x M. A sampler
    // parameter is an int holding the sampler number.
    virtual Gfx_Result SetShaderConstantF(const char *name, const float *values, uint32_t count) = 0;
    virtual Gfx_Result SetShaderConstantI(const char *name, const int32_t *values, uint32_t count) = 0;
    // Copies up to count values; NOT_FOUND for a name never set.
    virtual Gfx_Result GetShaderConstantF(const char *name, float *values, uint32_t count) = 0;
    virtual Gfx_Result GetShaderConstantI(const char *name, int32_t *values, uint32_t count) = 0;
    // The same constants by number, as registers are: a name gets its number
    // once and keeps it for the device's life (a reset clears the values,
    // not the numbers), so that code setting constants at every draw looks
    // no name up. A null or empty name gives none; the setters refuse none
    // (INVALID_CALL) and any number the device did not give.
    virtual Gfx_Constant_Handle GetShaderConstantByName(const char *name) = 0;
    virtual Gfx_Result SetShaderConstantF(Gfx_Constant_Handle constant, const float *values, uint32_t count) = 0;
    virtual Gfx_Result SetShaderConstantI(Gfx_Constant_Handle constant, const int32_t *values, uint32_t count) = 0;
};

class Gfx_Direct3D : public Gfx_Unknown {
public:
    virtual uint32_t GetAdapterCount() = 0;
    virtual Gfx_Result GetAdapterDisplayMode(uint32_t adapter, Gfx_Display_Mode *mode) = 0;
    // Can a fullscreen (windowed 0) or windowed swap chain show back_buffer on display?
    virtual Gfx_Result CheckDeviceType(uint32_t adapter, Gfx_Device_Type type, Gfx_Format display,
                                       Gfx_Format back_buffer, int windowed) = 0;
    // Can a resource of this type and usage have this format on this display format?
    virtual Gfx_Result CheckDeviceFormat(uint32_t adapter, Gfx_Device_Type type, Gfx_Format adapter_format,
                                         uint32_t usage, Gfx_Resource_Type resource_type,
                                         Gfx_Format check_format) = 0;
    virtual Gfx_Result CheckDeviceMultiSampleType(uint32_t adapter, Gfx_Device_Type type, Gfx_Format format,
                                                  int windowed, Gfx_Multisample_Type multisample,
                                                  uint32_t *quality_levels) = 0;
    // Can this depth format be used with a render target of this format?
    virtual Gfx_Result CheckDepthStencilMatch(uint32_t adapter, Gfx_Device_Type type, Gfx_Format adapter_format,
                                              Gfx_Format render_target_format, Gfx_Format depth_format) = 0;
    virtual Gfx_Result GetDeviceCaps(uint32_t adapter, Gfx_Device_Type type, Gfx_Caps *caps) = 0;
    // behavior_flags needs exactly one of the three vertex-processing flags.
    // The parameters are checked as the format checks above would check
    // them (depth format and match, multisample type, fullscreen mode);
    // their zero / UNKNOWN fields are filled in. The new device has every
    // state at its default, the back buffer as target 0, the automatic
    // depth surface (if asked for) bound and the viewport on the whole back
    // buffer.
    virtual Gfx_Result CreateDevice(uint32_t adapter, Gfx_Device_Type type, Window_Handle focus_window,
                                    uint32_t behavior_flags, Gfx_Present_Params *params, Gfx_Device **device) = 0;
    // Total and free video memory in bytes.
    virtual Gfx_Result GetVideoMemory(Gfx_Video_Memory *memory) = 0;
};

// ---------------------------------------------------------------------------
// Backend choice

enum Gfx_Backend_Kind : int {
    GFX_BACKEND_RECORD = 0,   // headless: keeps state, counts and logs (platform/record)
    GFX_BACKEND_GL = 1,       // OpenGL 3.3 core through SDL (platform/gl)
    GFX_BACKEND_COUNT = 2,
};

using Gfx_Backend_Factory = Gfx_Direct3D *(*)();

// A backend announces itself (the desktop start-up registers the OpenGL
// one before WinMain runs; null removes a registration).
void Register_Gfx_Backend(Gfx_Backend_Kind kind, Gfx_Backend_Factory factory);
// The backend Create_Direct3D would use now.
Gfx_Backend_Kind Choose_Gfx_Backend();
// The Direct3D object of the chosen backend, with one reference; null when
// sdk_version is not GFX_SDK_VERSION or the backend cannot start.
Gfx_Direct3D *Create_Direct3D(uint32_t sdk_version);

// Whether the depth surface bound now has stencil bits (0 without one).
int Gfx_Depth_Has_Stencil(Gfx_Device *device);

// ---------------------------------------------------------------------------
// The thread that draws

/*
Leave_Device_Thread / Enter_Device_Thread

One thread at a time draws with a device: the one that made it, until the
frames move to another thread. Then the thread that drew so far leaves the
device before the other starts, and the other enters it before its first
frame; the same pair the other way round gives the device back, before the
first thread draws with it or releases it. The OpenGL backend hands its
context over; the recording backend has nothing to hand. 1 on success, 0
for a null device or when this thread cannot draw with it.
*/
int Leave_Device_Thread(Gfx_Device *device);
int Enter_Device_Thread(Gfx_Device *device);

// ---------------------------------------------------------------------------
// Sprite: batches of textured screen rectangles (all 2D pictures and text)

enum Gfx_Sprite_Flags : uint32_t {
    GFX_SPRITE_DONOTSAVESTATE = 0x1,            // End leaves the device as the batch left it
    GFX_SPRITE_DONOTMODIFY_RENDERSTATE = 0x2,   // Begin sets no render, sampler or stage state
    GFX_SPRITE_ALPHABLEND = 0x10,               // alpha blending and alpha test on
    GFX_SPRITE_SORT_TEXTURE = 0x20,             // accepted; pictures are drawn in call order
};

// Begin (flags) saves the states it is about to change (unless
// DONOTSAVESTATE) and sets the sprite states (unless
// DONOTMODIFY_RENDERSTATE):
//   ALPHABLENDENABLE TRUE, SRCBLEND SRCALPHA, DESTBLEND INVSRCALPHA,
//   BLENDOP ADD, ALPHATESTENABLE TRUE, ALPHAFUNC GREATER, ALPHAREF 0 with
//   ALPHABLEND; ALPHABLENDENABLE FALSE, ALPHATESTENABLE FALSE without it;
//   always CULLMODE NONE, LIGHTING FALSE, ZENABLE FALSE, FOGENABLE FALSE,
//   STENCILENABLE FALSE, FILLMODE SOLID, SPECULARENABLE FALSE, VERTEXBLEND
//   DISABLE, COLORWRITEENABLE 0xF; stage 0 COLOROP and ALPHAOP MODULATE of
//   TEXTURE and DIFFUSE, TEXCOORDINDEX 0, TEXTURETRANSFORMFLAGS DISABLE;
//   stage 1 COLOROP and ALPHAOP DISABLE; sampler 0 ADDRESSU / ADDRESSV
//   CLAMP, MAGFILTER / MINFILTER LINEAR, MIPFILTER LINEAR.
// Draw queues a picture; Flush and End draw the queue with the device
// state of that moment (so states set between Begin and End apply), as
// pre-transformed triangles (XYZRHW | DIFFUSE | TEX1) from the sprite's own
// buffers, one indexed draw per run of one texture. End then restores what
// Begin saved: the states above, texture 0, the vertex format, stream 0,
// the indices and the shaders.
//
// The sprite keeps a default-pool vertex buffer: OnLostDevice frees it
// (Reset then succeeds), OnResetDevice makes it again; between the two,
// Begin is INVALID_CALL.
class Gfx_Sprite : public Gfx_Unknown {
public:
    virtual Gfx_Result GetDevice(Gfx_Device **device) = 0;
    // The transform applied to every picture's corners (identity at start).
    virtual Gfx_Result SetTransform(const Gfx_Matrix *transform) = 0;
    virtual Gfx_Result GetTransform(Gfx_Matrix *transform) = 0;
    virtual Gfx_Result Begin(uint32_t flags) = 0;
    // Queues the source rectangle of texture level 0 (null: all of it). The
    // rectangle's top-left corner lands at position - center (both may be
    // null = 0), then the transform moves the corners; x and y come out in
    // back-buffer pixels, z as depth. colour tints (ARGB).
    virtual Gfx_Result Draw(Gfx_Texture *texture, const Gfx_Rect *source, const Gfx_Vector3 *center,
                            const Gfx_Vector3 *position, uint32_t color) = 0;
    virtual Gfx_Result Flush() = 0;
    virtual Gfx_Result End() = 0;
    virtual Gfx_Result OnLostDevice() = 0;
    virtual Gfx_Result OnResetDevice() = 0;
};

Gfx_Result Create_Sprite(Gfx_Device *device, Gfx_Sprite **sprite);
