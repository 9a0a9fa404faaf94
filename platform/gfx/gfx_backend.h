// gfx_backend.h -- the common core of the device backends: CPU-backed resources and the device state
#pragma once

// For backends (platform/record, platform/gl) and their tests only; game
// code includes device.h.
//
// Gfx_Core_Device implements every call of Gfx_Device: it checks the
// arguments, keeps the states, bindings and resources, counts what it does
// and, when asked, logs each call as a line of text. A backend derives from
// it and fills in the hooks (Backend_*): the clear, the draw, the present,
// the reset and the copies between surfaces, reading the state it needs
// from Core_State() at that moment (states are applied lazily, at the draw).
// Both backends therefore agree on results, defaults and resource rules;
// they differ only in whether pixels are produced.
//
// What a pixel-producing backend must match (the recording backend and
// Evaluate_Texture_Stages are the reference):
// - the fixed-function subset the game uses: lighting with the material and
//   enabled lights, the texture stages as Evaluate_Texture_Stages computes
//   them (a stage whose colour operation reads a missing texture ends the
//   cascade; another TEXTURE argument without a texture reads the diffuse
//   colour; stage 0 starts with ALPHAOP SELECTARG1), alpha test, blending,
//   fog off, depth and stencil, culling (D3D's CW / CCW of screen-space
//   winding);
// - XYZRHW vertices are back-buffer pixels with pixel centres at whole
//   numbers; the viewport maps clip space to the target as D3D does;
// - row-vector matrices: the world, view and projection transforms apply
//   as p x World x View x Proj; indexed vertex blending reads WORLDMATRIX(i);
// - a draw into a render-target texture makes the GPU copy newer than the
//   CPU copy: Backend_Read_Back brings it back before a lock;
// - resources are made on any thread but GL objects only on the main
//   thread, at the first draw that needs them (compare the resource's
//   revision with the slot's); Backend_Object_Destroyed may run on any
//   thread and must only queue the slot's handle for deletion.
//
// Resources keep their data in CPU memory. Each carries a revision that
// grows whenever its CPU data changes (unlock of a write lock, fill, copy)
// and a Gfx_Backend_Slot where the backend keeps its own object (a GL name)
// with the revision it last uploaded. The slot belongs to the main thread;
// the revision is written with release order on whatever thread changed the
// data, so the main thread that reads it with acquire order sees the data.

#include <atomic>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gfx/device.h"

// Memory for pixels: blocks of many megabytes lie in large pages where the
// system has them, so that first touching one costs a fault every 2 MB, not
// every 4 KB. Freed with the size it was asked for.
void *Gfx_Allocate_Pixels(size_t bytes);
void Gfx_Free_Pixels(void *p, size_t bytes);

// The allocator of pixel vectors: blocks from Gfx_Allocate_Pixels, and the
// elements a vector grows by left as they come. A picture (or a texture
// level a picture fills) is written whole right after it is sized, and
// clearing tens of megabytes first is a pass over memory for nothing.
// assign(n, value) still fills.
template <typename T>
struct Gfx_Pixel_Allocator {
    using value_type = T;
    Gfx_Pixel_Allocator() = default;
    template <typename U>
    Gfx_Pixel_Allocator(const Gfx_Pixel_Allocator<U> &) noexcept
    {
    }
    T *allocate(size_t n) { return static_cast<T *>(Gfx_Allocate_Pixels(n * sizeof(T))); }
    void deallocate(T *p, size_t n) noexcept { Gfx_Free_Pixels(p, n * sizeof(T)); }
    template <typename U>
    void construct(U *p) noexcept
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const Gfx_Pixel_Allocator<U> &) const noexcept
    {
        return true;
    }
};

// A usage bit of CreateTexture for the picture loader alone, which writes
// every texel of every level before the texture is used: the levels are not
// cleared first. The texture does not keep it in its usage. Any other new
// texture reads as zero.
inline constexpr uint32_t GFX_USAGE_UNSET_LEVELS = 0x80000000u;

class Gfx_Core_Device;

// The reference count of an object that deletes itself: AddRef and Release
// return the new count, and the last Release deletes the object.
template <class Interface>
class Gfx_Counted : public Interface {
public:
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override
    {
        const uint32_t n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }

private:
    std::atomic<uint32_t> refs_{1};
};

// GetDevice of an object made on a device: that device, with a reference.
inline Gfx_Result Get_Owner_Device(Gfx_Device *device, Gfx_Device **out)
{
    if (!out)
        return GFX_ERR_INVALID_CALL;
    device->AddRef();
    *out = device;
    return GFX_OK;
}

inline constexpr int GFX_MAX_STREAMS = 4;
inline constexpr int GFX_MAX_RENDER_TARGETS = 4;
inline constexpr uint32_t GFX_MAX_LIGHT_INDEX = 4095;

// A backend's own object for a resource; main thread only.
struct Gfx_Backend_Slot {
    uint32_t handle;     // 0: not made yet
    uint32_t revision;   // revision of the data the object holds
};

enum Gfx_Core_Kind : int {
    GFX_CORE_TEXTURE = 0,
    GFX_CORE_CUBE_TEXTURE = 1,
    GFX_CORE_SURFACE = 2,          // depth surfaces made by CreateDepthStencilSurface
    GFX_CORE_VERTEX_BUFFER = 3,
    GFX_CORE_INDEX_BUFFER = 4,
    GFX_CORE_VERTEX_SHADER = 5,
    GFX_CORE_PIXEL_SHADER = 6,
    GFX_CORE_KIND_COUNT = 7,
};

// Shared by a device and every object it made, so that an object released
// after its device finds the device gone instead of freed memory.
struct Gfx_Core_Registry {
    std::mutex mutex;                                  // guards device
    Gfx_Core_Device *device = nullptr;                 // null once the device is destroyed
    std::atomic<int> live[GFX_CORE_KIND_COUNT] = {};   // objects alive, by kind
    std::atomic<int> live_default_pool{0};             // resources in the default pool
    std::atomic<uint32_t> next_id{1};                  // names objects in the call log

    // Counts a new object and gives it its number.
    uint32_t Object_Created(Gfx_Core_Kind kind, int default_pool);
    // Called by each object's destructor, on whatever thread released it;
    // counted 0 for objects that were never counted (the device's own
    // back buffer and depth surface).
    void Object_Destroyed(Gfx_Core_Kind kind, int counted, int default_pool, const Gfx_Backend_Slot &slot);
};

using Gfx_Registry_Ref = std::shared_ptr<Gfx_Core_Registry>;

// ---------------------------------------------------------------------------
// Resources

// A surface: standalone (depth surface, back buffer) with its own count, or
// a level of a texture that shares the texture's count.
class Gfx_Core_Surface final : public Gfx_Surface {
public:
    // container: the texture whose level this is (null for standalone).
    // cleared 0: the pixels are left as the allocator gives them, for a
    // maker that writes every texel before anything reads one.
    Gfx_Core_Surface(Gfx_Registry_Ref registry, Gfx_Unknown *container, std::atomic<uint32_t> *container_revision,
                     const Gfx_Surface_Desc &desc, int device_owned, int cleared = 1);
    ~Gfx_Core_Surface() override;

    uint32_t AddRef() override;
    uint32_t Release() override;
    Gfx_Resource_Type GetType() override { return GFX_RTYPE_SURFACE; }
    Gfx_Result GetDevice(Gfx_Device **device) override;
    Gfx_Result GetDesc(Gfx_Surface_Desc *desc) override;
    Gfx_Result LockRect(Gfx_Locked_Rect *locked, const Gfx_Rect *rect, uint32_t flags) override;
    Gfx_Result UnlockRect() override;

    // The CPU pixels, allocated (and given a pending fill) on first use.
    uint8_t *Cpu_Pixels();
    // Sets every texel of rect (null: all) to an ARGB colour. A fill of the
    // whole surface is kept pending until the pixels are next needed.
    void Fill(const Gfx_Rect *rect, uint32_t argb);
    void Mark_Changed();   // the CPU data changed: bump the revisions
    uint32_t Own_Refs() const { return refs.load(); }

    Gfx_Registry_Ref registry;
    Gfx_Unknown *container;                      // null for standalone surfaces
    std::atomic<uint32_t> *container_revision;   // the container's revision, bumped with ours
    Gfx_Surface_Desc desc;
    int pitch;
    int device_owned;                            // the back buffer and the automatic depth surface
    std::vector<uint8_t, Gfx_Pixel_Allocator<uint8_t>> pixels;   // empty until needed
    int fill_pending = 0;
    uint32_t fill_color = 0;
    int locked = 0;
    uint32_t lock_flags = 0;
    uint32_t id = 0;                             // number in the call log (the container's for levels)
    uint32_t level = 0;                          // level (and face) within the container
    uint32_t face = 0;
    int in_cube = 0;
    std::atomic<uint32_t> revision{1};
    Gfx_Backend_Slot backend = {};

private:
    std::atomic<uint32_t> refs{1};
};

class Gfx_Core_Texture final : public Gfx_Counted<Gfx_Texture> {
public:
    Gfx_Core_Texture(Gfx_Registry_Ref registry, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                     Gfx_Format format, Gfx_Pool pool, int cleared = 1);
    ~Gfx_Core_Texture() override;

    Gfx_Resource_Type GetType() override { return GFX_RTYPE_TEXTURE; }
    Gfx_Result GetDevice(Gfx_Device **device) override;
    uint32_t GetLevelCount() override { return static_cast<uint32_t>(levels.size()); }
    Gfx_Result GetLevelDesc(uint32_t level, Gfx_Surface_Desc *desc) override;
    Gfx_Result GetSurfaceLevel(uint32_t level, Gfx_Surface **surface) override;
    Gfx_Result LockRect(uint32_t level, Gfx_Locked_Rect *locked, const Gfx_Rect *rect, uint32_t flags) override;
    Gfx_Result UnlockRect(uint32_t level) override;

    Gfx_Registry_Ref registry;
    std::vector<std::unique_ptr<Gfx_Core_Surface>> levels;
    uint32_t usage;
    Gfx_Pool pool;
    uint32_t id;
    std::atomic<uint32_t> revision{1};   // grows when any level changes
    Gfx_Backend_Slot backend = {};
};

class Gfx_Core_Cube_Texture final : public Gfx_Counted<Gfx_Cube_Texture> {
public:
    Gfx_Core_Cube_Texture(Gfx_Registry_Ref registry, uint32_t edge, uint32_t levels, uint32_t usage,
                          Gfx_Format format, Gfx_Pool pool);
    ~Gfx_Core_Cube_Texture() override;

    Gfx_Resource_Type GetType() override { return GFX_RTYPE_CUBETEXTURE; }
    Gfx_Result GetDevice(Gfx_Device **device) override;
    uint32_t GetLevelCount() override { return level_count; }
    Gfx_Result GetLevelDesc(uint32_t level, Gfx_Surface_Desc *desc) override;
    Gfx_Result GetCubeMapSurface(Gfx_Cubemap_Face face, uint32_t level, Gfx_Surface **surface) override;
    Gfx_Result LockRect(Gfx_Cubemap_Face face, uint32_t level, Gfx_Locked_Rect *locked, const Gfx_Rect *rect,
                        uint32_t flags) override;
    Gfx_Result UnlockRect(Gfx_Cubemap_Face face, uint32_t level) override;

    Gfx_Core_Surface *Face_Level(uint32_t face, uint32_t level);   // null when out of range

    Gfx_Registry_Ref registry;
    uint32_t level_count;
    std::vector<std::unique_ptr<Gfx_Core_Surface>> surfaces;   // face x level_count + level
    uint32_t usage;
    Gfx_Pool pool;
    uint32_t id;
    std::atomic<uint32_t> revision{1};
    Gfx_Backend_Slot backend = {};
};

// The bytes of a vertex or index buffer and their lock bookkeeping.
struct Gfx_Core_Buffer_Data {
    std::vector<uint8_t> bytes;
    int lock_count = 0;
    int lock_wrote = 0;   // a lock without READONLY happened since the last full unlock
    std::atomic<uint32_t> revision{1};

    Gfx_Result Lock(uint32_t offset, uint32_t size, void **data, uint32_t flags);
    Gfx_Result Unlock();
};

// What a vertex and an index buffer share: the description, the bytes, and
// the count of live objects of their kind. The members are defined, and the
// two buffers instantiated, in gfx_core_resources.cpp.
template <class Interface, class Desc, Gfx_Core_Kind Kind>
class Gfx_Core_Buffer : public Gfx_Counted<Interface> {
public:
    Gfx_Core_Buffer(Gfx_Registry_Ref registry, const Desc &desc);
    ~Gfx_Core_Buffer() override;

    Gfx_Result GetDevice(Gfx_Device **device) override;
    Gfx_Result Lock(uint32_t offset, uint32_t size, void **data, uint32_t flags) override;
    Gfx_Result Unlock() override;
    Gfx_Result GetDesc(Desc *desc) override;

    Gfx_Registry_Ref registry;
    Desc desc;
    Gfx_Core_Buffer_Data data;
    uint32_t id;
    Gfx_Backend_Slot backend = {};
};

extern template class Gfx_Core_Buffer<Gfx_Vertex_Buffer, Gfx_Vertex_Buffer_Desc, GFX_CORE_VERTEX_BUFFER>;
extern template class Gfx_Core_Buffer<Gfx_Index_Buffer, Gfx_Index_Buffer_Desc, GFX_CORE_INDEX_BUFFER>;

class Gfx_Core_Vertex_Buffer final
    : public Gfx_Core_Buffer<Gfx_Vertex_Buffer, Gfx_Vertex_Buffer_Desc, GFX_CORE_VERTEX_BUFFER> {
public:
    Gfx_Core_Vertex_Buffer(Gfx_Registry_Ref registry, uint32_t length, uint32_t usage, uint32_t fvf, Gfx_Pool pool)
        : Gfx_Core_Buffer(std::move(registry), {GFX_FMT_UNKNOWN, GFX_RTYPE_VERTEXBUFFER, usage, pool, length, fvf})
    {
    }

    Gfx_Resource_Type GetType() override { return GFX_RTYPE_VERTEXBUFFER; }
};

class Gfx_Core_Index_Buffer final
    : public Gfx_Core_Buffer<Gfx_Index_Buffer, Gfx_Index_Buffer_Desc, GFX_CORE_INDEX_BUFFER> {
public:
    Gfx_Core_Index_Buffer(Gfx_Registry_Ref registry, uint32_t length, uint32_t usage, Gfx_Format format,
                          Gfx_Pool pool)
        : Gfx_Core_Buffer(std::move(registry), {format, GFX_RTYPE_INDEXBUFFER, usage, pool, length})
    {
    }

    Gfx_Resource_Type GetType() override { return GFX_RTYPE_INDEXBUFFER; }

    uint32_t Index_Size() const { return desc.Format == GFX_FMT_INDEX32 ? 4u : 2u; }
    uint32_t Index_Count() const { return desc.Size / Index_Size(); }
    // The largest index in the buffer, kept per revision (main thread).
    uint32_t Max_Index();

private:
    uint32_t max_index = 0;
    uint32_t max_index_revision = 0;
};

// A shader keeps its source; the backend compiles it when a draw first uses it.
template <class Interface, Gfx_Core_Kind Kind>
class Gfx_Core_Shader final : public Gfx_Counted<Interface> {
public:
    Gfx_Core_Shader(Gfx_Registry_Ref registry_in, const char *text)
        : registry(std::move(registry_in)), source(text), id(registry->Object_Created(Kind, 0))
    {
    }
    ~Gfx_Core_Shader() override { registry->Object_Destroyed(Kind, 1, 0, backend); }
    const char *GetSource() override { return source.c_str(); }

    Gfx_Registry_Ref registry;
    std::string source;
    uint32_t id;
    Gfx_Backend_Slot backend = {};
};

using Gfx_Core_Vertex_Shader = Gfx_Core_Shader<Gfx_Vertex_Shader, GFX_CORE_VERTEX_SHADER>;
using Gfx_Core_Pixel_Shader = Gfx_Core_Shader<Gfx_Pixel_Shader, GFX_CORE_PIXEL_SHADER>;

// ---------------------------------------------------------------------------
// Device state and counters

struct Gfx_Core_Stream {
    Gfx_Core_Vertex_Buffer *buffer;   // a reference held by the device
    uint32_t offset;
    uint32_t stride;
};

struct Gfx_Shader_Constant {
    std::string name;
    int is_int;
    std::vector<float> floats;
    std::vector<int32_t> ints;
    uint32_t revision;   // constants_revision when the value last changed (0: not set since the make or the reset)
};

// Everything the device holds between calls. Bound objects carry a
// reference of the device.
struct Gfx_Core_State {
    uint32_t render[GFX_RENDER_STATE_COUNT];
    uint32_t sampler[GFX_MAX_SAMPLERS][GFX_SAMPLER_STATE_COUNT];
    uint32_t stage[GFX_MAX_TEXTURE_STAGES][GFX_STAGE_STATE_COUNT];
    Gfx_Matrix view;
    Gfx_Matrix projection;
    Gfx_Matrix texture_transform[GFX_MAX_TEXTURE_STAGES];
    Gfx_Matrix world[GFX_MAX_WORLD_MATRICES];
    Gfx_Viewport viewport;
    Gfx_Material material;
    std::vector<Gfx_Light> lights;         // by index
    std::vector<uint8_t> light_set;        // 1 once set (or defaulted by LightEnable)
    std::vector<uint8_t> light_enabled;
    Gfx_Base_Texture *texture[GFX_MAX_SAMPLERS];   // a Gfx_Core_Texture or Gfx_Core_Cube_Texture
    Gfx_Core_Stream stream[GFX_MAX_STREAMS];
    Gfx_Core_Index_Buffer *indices;
    uint32_t fvf;
    Gfx_Vertex_Layout layout;              // Decode_Fvf(fvf), decoded once when fvf is set
    Gfx_Core_Vertex_Shader *vertex_shader;
    Gfx_Core_Pixel_Shader *pixel_shader;
    Gfx_Core_Surface *render_target[GFX_MAX_RENDER_TARGETS];
    Gfx_Core_Surface *depth_stencil;
    std::vector<Gfx_Shader_Constant> shader_constants;   // by number (Gfx_Constant_Handle)
    std::unordered_map<std::string, int32_t> constant_numbers;   // name -> number, kept through resets
    uint32_t constants_revision;   // grows whenever a constant's value changes; never 0 once the device is made
    int in_scene;
};

// What a device did since it was made (or since Clear_Stats).
struct Gfx_Device_Stats {
    uint32_t draw_calls[GFX_PRIMITIVE_TYPE_COUNT];   // by primitive type
    uint64_t primitives[GFX_PRIMITIVE_TYPE_COUNT];
    uint64_t vertices[GFX_PRIMITIVE_TYPE_COUNT];     // vertices (indices for indexed draws) used
    uint32_t draw_calls_total;
    uint32_t refused_calls;                          // calls that returned INVALID_CALL
    uint32_t clears;
    uint32_t scenes;                                 // BeginScene calls that began one
    uint32_t presents;
    uint32_t resets;                                 // successful resets
    uint32_t render_state_sets;
    uint32_t sampler_state_sets;
    uint32_t stage_state_sets;
    uint32_t texture_sets;
    uint32_t stencil_draws_without_stencil;          // draws with STENCILENABLE on and no stencil bits bound
};

// ---------------------------------------------------------------------------
// The device core

class Gfx_Core_Device : public Gfx_Device {
public:
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override;

    Gfx_Result TestCooperativeLevel() override { return lost_state; }
    uint32_t GetAvailableTextureMem() override { return Backend_Available_Texture_Mem(); }
    Gfx_Result GetDeviceCaps(Gfx_Caps *caps) override;
    Gfx_Result GetDirect3D(Gfx_Direct3D **d3d) override;
    Gfx_Result GetCreationParameters(Gfx_Device_Creation_Params *params) override;
    Gfx_Result Reset(Gfx_Present_Params *params) override;
    Gfx_Result Present(const Gfx_Rect *source, const Gfx_Rect *dest, Window_Handle window,
                       const void *dirty_region) override;
    Gfx_Result GetBackBuffer(uint32_t swap_chain, uint32_t index, Gfx_Back_Buffer_Type type,
                             Gfx_Surface **surface) override;

    Gfx_Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Gfx_Format format,
                             Gfx_Pool pool, Gfx_Texture **texture) override;
    Gfx_Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Gfx_Format format, Gfx_Pool pool,
                                 Gfx_Cube_Texture **texture) override;
    Gfx_Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Gfx_Pool pool,
                                  Gfx_Vertex_Buffer **buffer) override;
    Gfx_Result CreateIndexBuffer(uint32_t length, uint32_t usage, Gfx_Format format, Gfx_Pool pool,
                                 Gfx_Index_Buffer **buffer) override;
    Gfx_Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Gfx_Format format,
                                         Gfx_Multisample_Type multisample, uint32_t quality, int discard,
                                         Gfx_Surface **surface) override;
    Gfx_Result CreateVertexShader(const char *source, Gfx_Vertex_Shader **shader) override;
    Gfx_Result CreatePixelShader(const char *source, Gfx_Pixel_Shader **shader) override;

    Gfx_Result StretchRect(Gfx_Surface *source, const Gfx_Rect *source_rect, Gfx_Surface *dest,
                           const Gfx_Rect *dest_rect, Gfx_Texture_Filter filter) override;
    Gfx_Result SetRenderTarget(uint32_t index, Gfx_Surface *surface) override;
    Gfx_Result GetRenderTarget(uint32_t index, Gfx_Surface **surface) override;
    Gfx_Result SetDepthStencilSurface(Gfx_Surface *surface) override;
    Gfx_Result GetDepthStencilSurface(Gfx_Surface **surface) override;

    Gfx_Result BeginScene() override;
    Gfx_Result EndScene() override;
    Gfx_Result Clear(uint32_t rect_count, const Gfx_Rect *rects, uint32_t flags, uint32_t color, float z,
                     uint32_t stencil) override;

    Gfx_Result SetTransform(Gfx_Transform_State state, const Gfx_Matrix *matrix) override;
    Gfx_Result GetTransform(Gfx_Transform_State state, Gfx_Matrix *matrix) override;
    Gfx_Result SetViewport(const Gfx_Viewport *viewport) override;
    Gfx_Result GetViewport(Gfx_Viewport *viewport) override;
    Gfx_Result SetMaterial(const Gfx_Material *material) override;
    Gfx_Result GetMaterial(Gfx_Material *material) override;
    Gfx_Result SetLight(uint32_t index, const Gfx_Light *light) override;
    Gfx_Result GetLight(uint32_t index, Gfx_Light *light) override;
    Gfx_Result LightEnable(uint32_t index, int enable) override;
    Gfx_Result GetLightEnable(uint32_t index, int *enable) override;
    Gfx_Result SetRenderState(Gfx_Render_State state, uint32_t value) override;
    Gfx_Result GetRenderState(Gfx_Render_State state, uint32_t *value) override;
    Gfx_Result SetTexture(uint32_t sampler, Gfx_Base_Texture *texture) override;
    Gfx_Result GetTexture(uint32_t sampler, Gfx_Base_Texture **texture) override;
    Gfx_Result SetSamplerState(uint32_t sampler, Gfx_Sampler_State type, uint32_t value) override;
    Gfx_Result GetSamplerState(uint32_t sampler, Gfx_Sampler_State type, uint32_t *value) override;
    Gfx_Result SetTextureStageState(uint32_t stage, Gfx_Texture_Stage_State type, uint32_t value) override;
    Gfx_Result GetTextureStageState(uint32_t stage, Gfx_Texture_Stage_State type, uint32_t *value) override;

    Gfx_Result SetFVF(uint32_t fvf) override;
    Gfx_Result GetFVF(uint32_t *fvf) override;
    Gfx_Result SetStreamSource(uint32_t stream, Gfx_Vertex_Buffer *buffer, uint32_t offset,
                               uint32_t stride) override;
    Gfx_Result GetStreamSource(uint32_t stream, Gfx_Vertex_Buffer **buffer, uint32_t *offset,
                               uint32_t *stride) override;
    Gfx_Result SetIndices(Gfx_Index_Buffer *buffer) override;
    Gfx_Result GetIndices(Gfx_Index_Buffer **buffer) override;
    Gfx_Result DrawPrimitive(Gfx_Primitive_Type type, uint32_t start_vertex, uint32_t prim_count) override;
    Gfx_Result DrawIndexedPrimitive(Gfx_Primitive_Type type, int32_t base_vertex, uint32_t min_index,
                                    uint32_t num_vertices, uint32_t start_index, uint32_t prim_count) override;
    Gfx_Result DrawPrimitiveUP(Gfx_Primitive_Type type, uint32_t prim_count, const void *vertices,
                               uint32_t stride) override;
    Gfx_Result DrawIndexedPrimitiveUP(Gfx_Primitive_Type type, uint32_t min_index, uint32_t num_vertices,
                                      uint32_t prim_count, const void *indices, Gfx_Format index_format,
                                      const void *vertices, uint32_t stride) override;

    Gfx_Result SetVertexShader(Gfx_Vertex_Shader *shader) override;
    Gfx_Result GetVertexShader(Gfx_Vertex_Shader **shader) override;
    Gfx_Result SetPixelShader(Gfx_Pixel_Shader *shader) override;
    Gfx_Result GetPixelShader(Gfx_Pixel_Shader **shader) override;
    Gfx_Result SetShaderConstantF(const char *name, const float *values, uint32_t count) override;
    Gfx_Result SetShaderConstantI(const char *name, const int32_t *values, uint32_t count) override;
    Gfx_Result GetShaderConstantF(const char *name, float *values, uint32_t count) override;
    Gfx_Result GetShaderConstantI(const char *name, int32_t *values, uint32_t count) override;
    Gfx_Constant_Handle GetShaderConstantByName(const char *name) override;
    Gfx_Result SetShaderConstantF(Gfx_Constant_Handle constant, const float *values, uint32_t count) override;
    Gfx_Result SetShaderConstantI(Gfx_Constant_Handle constant, const int32_t *values, uint32_t count) override;

    // ---- for backends and their tests

    const Gfx_Core_State &Core_State() const { return state; }
    // The constant of a number (null for none or one the device did not give).
    const Gfx_Shader_Constant *Shader_Constant(Gfx_Constant_Handle constant) const
    {
        return constant.index >= 0 && static_cast<size_t>(constant.index) < state.shader_constants.size()
                   ? &state.shader_constants[static_cast<size_t>(constant.index)]
                   : nullptr;
    }
    Gfx_Core_Surface *Back_Buffer() const { return back_buffer; }
    Gfx_Core_Surface *Auto_Depth() const { return auto_depth; }
    const Gfx_Present_Params &Present_Params() const { return present_params; }
    const Gfx_Registry_Ref &Registry() const { return registry; }
    const Gfx_Device_Stats &Stats() const { return stats; }
    void Clear_Stats() { stats = {}; }
    // Call log: one line per call ("SetRenderState ZENABLE 1"), off by default.
    void Set_Call_Log(int on);
    const std::vector<std::string> &Call_Log() const { return call_log; }
    void Clear_Call_Log() { call_log.clear(); }
    // The answer of TestCooperativeLevel: GFX_OK, DEVICE_LOST or DEVICE_NOT_RESET.
    void Set_Lost_State(Gfx_Result level) { lost_state = level; }
    // The calling thread stops or starts drawing with the device
    // (Leave_Device_Thread / Enter_Device_Thread); 1 when it may go on.
    virtual int Leave_Thread() { return 1; }
    virtual int Enter_Thread() { return 1; }

    // Called by the registry when an object of this device goes away, on
    // whatever thread released it (the slot's handle is the backend's to
    // free, on its own thread).
    virtual void Backend_Object_Destroyed(Gfx_Core_Kind kind, const Gfx_Backend_Slot &slot) {}

protected:
    Gfx_Core_Device(Gfx_Direct3D *d3d, const Gfx_Device_Creation_Params &creation, const Gfx_Caps &caps);
    ~Gfx_Core_Device() override;

    // The backend's constructor calls this last, with checked and filled
    // parameters: it makes the back buffer and depth surface and sets every
    // state to its default.
    Gfx_Result Init_Core(const Gfx_Present_Params &params);

    Gfx_Direct3D *Direct3D() const { return d3d; }
    const Gfx_Device_Creation_Params &Creation() const { return creation; }
    // The window the frames of these parameters show in: theirs, else the focus window.
    Window_Handle Device_Window(const Gfx_Present_Params &params) const;
    // Resolve_Present_Params with this device's adapter, type and focus window.
    Gfx_Result Resolve_Device_Present_Params(Gfx_Present_Params *params, uint32_t fallback_width,
                                             uint32_t fallback_height) const;

    // ---- hooks

    // Checks and fills presentation parameters for Reset (as CreateDevice did).
    virtual Gfx_Result Backend_Check_Present_Params(Gfx_Present_Params *params) = 0;
    // After the checks, before the new back buffer is made.
    virtual Gfx_Result Backend_Reset(const Gfx_Present_Params &params) { return GFX_OK; }
    virtual Gfx_Result Backend_Present(const Gfx_Rect *source, const Gfx_Rect *dest) { return GFX_OK; }
    // rects are clipped to the viewport and not empty.
    virtual void Backend_Clear(const std::vector<Gfx_Rect> &rects, uint32_t flags, uint32_t color, float z,
                               uint32_t stencil) {}
    // After every check; the call's buffers and states are in Core_State().
    virtual void Backend_Draw(const Gfx_Draw_Call &call) {}
    virtual void Backend_Stretch_Rect(Gfx_Core_Surface *source, const Gfx_Rect &source_rect, Gfx_Core_Surface *dest,
                                      const Gfx_Rect &dest_rect, Gfx_Texture_Filter filter) {}
    // Before a lock of a render target or the back buffer: write what was
    // drawn into surface->Cpu_Pixels() (without Mark_Changed, and record the
    // revision in the slot so that the data is not uploaded again).
    virtual void Backend_Read_Back(Gfx_Core_Surface *surface) {}
    // Whether a new resource may be made; a refusal is returned as is.
    virtual Gfx_Result Backend_Check_Resource(Gfx_Resource_Type type, uint32_t usage, Gfx_Format format,
                                              Gfx_Pool pool, uint32_t width, uint32_t height) { return GFX_OK; }
    virtual uint32_t Backend_Available_Texture_Mem() { return 0; }

    void Log_Call(const char *format, ...) __attribute__((format(printf, 2, 3)));
    Gfx_Result Refuse(const char *call);   // counts, logs "<call> refused" and returns INVALID_CALL

    Gfx_Registry_Ref registry;

private:
    friend struct Gfx_Core_Registry;
    friend class Gfx_Core_Surface;

    void Destroy();
    void Take_Screen(const Gfx_Present_Params &params);
    void Set_Default_States();
    void Unbind_All();
    void Make_Swap_Chain(const Gfx_Present_Params &params);
    Gfx_Result Check_Draw(const Gfx_Draw_Call &call, uint32_t stride);
    void Count_Draw(const Gfx_Draw_Call &call);
    Gfx_Core_Texture *Own_Texture(Gfx_Base_Texture *texture);
    Gfx_Core_Cube_Texture *Own_Cube_Texture(Gfx_Base_Texture *texture);
    Gfx_Core_Surface *Own_Surface(Gfx_Surface *surface);
    template <class T> int Owns(T *object) const { return object && object->registry == registry; }

    std::atomic<uint32_t> refs{1};
    Gfx_Direct3D *d3d;
    Gfx_Device_Creation_Params creation;
    Gfx_Caps caps;
    Gfx_Present_Params present_params = {};
    Gfx_Core_State state = {};
    Gfx_Core_Surface *back_buffer = nullptr;
    Gfx_Core_Surface *auto_depth = nullptr;
    Gfx_Result lost_state = GFX_OK;
    Gfx_Device_Stats stats = {};
    std::atomic<int> log_on{0};
    std::vector<std::string> call_log;
};

// ---------------------------------------------------------------------------
// The fixed-function texture stages, evaluated on the CPU

// The colour the texture stages of state produce for one pixel: diffuse and
// specular are the interpolated vertex colours (ARGB), texels[s] the colour
// sampler s returns for the pixel. Stages run from 0 up to the first whose
// COLOROP is DISABLE, or whose colour operation reads TEXTURE with no
// texture bound: the cascade ends there, as the device disables a stage
// without its texture, so an untextured draw with the default stages gives
// the diffuse colour and alpha. Any other TEXTURE argument with nothing
// bound (an alpha argument, say) reads the diffuse colour, whatever texels
// holds. This is the reference the OpenGL backend's stage shaders follow
// (channels as 0..1, results clamped, ADDSIGNED and the 2X / 4X forms as
// the documented formulas).
uint32_t Evaluate_Texture_Stages(const Gfx_Core_State &state, uint32_t diffuse, uint32_t specular,
                                 const uint32_t texels[GFX_MAX_TEXTURE_STAGES]);
// 1 when the colour operation of stage reads TEXTURE and nothing is bound
// to its sampler: the stage, and every one after it, is left out.
int Stage_Misses_Its_Texture(const Gfx_Core_State &state, int stage);

// ---------------------------------------------------------------------------
// Copies between the CPU copies of two colour surfaces

// StretchRect on the CPU side: the nearest source texel for each destination
// texel, converted between the formats; marks dest changed. Rectangles are
// checked already. A source that was only cleared copies as one colour.
void Stretch_Surface_On_Cpu(Gfx_Core_Surface *source, const Gfx_Rect &source_rect, Gfx_Core_Surface *dest,
                            const Gfx_Rect &dest_rect);

// ---------------------------------------------------------------------------
// Shared by the Direct3D objects of the backends

// Checks behaviour flags: exactly one vertex-processing flag, nothing unknown.
Gfx_Result Check_Behavior_Flags(uint32_t flags);
// The display format a back-buffer format is shown in (A8R8G8B8 -> X8R8G8B8).
Gfx_Format Display_Format_Of(Gfx_Format back_buffer);
// The format with an alpha channel that a display format can also show (the inverse).
Gfx_Format Alpha_Sibling(Gfx_Format display);
// Checks presentation parameters against an adapter's own answers and fills
// in the windowed defaults and a zero count: a windowed back buffer of size
// 0 takes the client area of the device window (the parameters' window, else
// the focus window), or the default size when there is no such window, and
// an UNKNOWN format the desktop's.
Gfx_Result Resolve_Present_Params(Gfx_Direct3D *d3d, uint32_t adapter, Gfx_Device_Type type,
                                  Window_Handle focus_window, Gfx_Present_Params *params,
                                  uint32_t default_width, uint32_t default_height);
