// gl_local.h -- shared by the files of the OpenGL backend only
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <array>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_gfx.h"

struct SDL_Window;

// ---------------------------------------------------------------------------
// Values this backend chooses

inline constexpr int GL_CONTEXT_MAJOR = 3;
inline constexpr int GL_CONTEXT_MINOR = 3;
// The figure reported as video memory: OpenGL has no portable query, so the
// device reports this less what it has allocated itself.
inline constexpr uint64_t GL_NOTIONAL_VIDEO_MEMORY = 256ull << 20;
// Lights the fixed-function programs evaluate (the first enabled ones).
inline constexpr int GL_MAX_LIGHTS = 8;
// The size of a windowed back buffer of size 0 when there is no window to take it from.
inline constexpr uint32_t FALLBACK_CLIENT_WIDTH = 640;
inline constexpr uint32_t FALLBACK_CLIENT_HEIGHT = 480;
// Texture stages the fixed-function programs run.
inline constexpr int GL_MAX_STAGES = GFX_MAX_TEXTURE_STAGES;
// Samplers a program may read (texture units in use).
inline constexpr int GL_MAX_UNITS = GFX_MAX_SAMPLERS;
// The texture unit uploads bind on, so that they never disturb a unit a draw reads.
inline constexpr GLenum GL_SCRATCH_UNIT = GL_TEXTURE0 + GL_MAX_UNITS;

// ---------------------------------------------------------------------------
// Limits of the OpenGL implementation (gl_direct3d.cpp)

struct Gl_Limits {
    int ok;                  // a 3.3 core context could be made
    int max_texture_size;
    int max_cube_size;
    int max_renderbuffer_size;
    int max_samples;
};

// Read once per process from a probe context (main thread, SDL video up).
const Gl_Limits &Get_Gl_Limits();

// Context attributes for a 3.3 core context; called before each creation.
void Set_Gl_Context_Attributes();

// ---------------------------------------------------------------------------
// Formats (gl_objects.cpp)

struct Gl_Format {
    GLenum internal;
    GLenum format;     // of the CPU copy's texels
    GLenum type;
    GLint swizzle[4];  // what r, g, b, a read
};

// 0 for formats the backend does not make.
int Get_Gl_Format(Gfx_Format format, Gl_Format *out);
GLenum Get_Gl_Depth_Format(Gfx_Format format);   // 0 when not a usable depth format

// An ARGB word as r, g, b, a from 0 to 1 (gl_state.cpp).
void Argb_To_Vec4(uint32_t argb, float out[4]);

// ---------------------------------------------------------------------------
// Vertex inputs shared by every program

// The locations and names the effects' vertex stages declare (effect.h).
enum Gl_Attribute : GLuint {
    GL_ATTR_POSITION = 0,
    GL_ATTR_BLEND_WEIGHT = 1,
    GL_ATTR_BLEND_INDICES = 2,
    GL_ATTR_NORMAL = 3,
    GL_ATTR_DIFFUSE = 4,
    GL_ATTR_SPECULAR = 5,
    GL_ATTR_TEXCOORD0 = 6,
    GL_ATTR_COUNT = 14,
};
extern const char *const GL_ATTRIBUTE_NAMES[GL_ATTR_COUNT];

// ---------------------------------------------------------------------------
// The backend's objects: a resource's slot handle is its index here + 1.

enum Gl_Object_Kind : int {
    GL_OBJ_FREE = 0,
    GL_OBJ_TEXTURE,    // 2D texture (plain or render target)
    GL_OBJ_CUBE,       // cube texture
    GL_OBJ_COLOR,      // the back buffer: a texture, with a multisampled renderbuffer drawn into
    GL_OBJ_DEPTH,      // depth surface: a renderbuffer
    GL_OBJ_BUFFER,     // vertex or index buffer
    GL_OBJ_SHADER,     // a compiled effect stage
};

struct Gl_Object {
    Gl_Object_Kind kind;
    GLuint name;                    // texture, renderbuffer, buffer or shader
    GLuint msaa;                    // GL_OBJ_COLOR: the multisampled renderbuffer (0: none)
    int msaa_newer;                 // drawn into msaa since the last resolve
    Gfx_Format format;
    uint32_t width, height;
    uint32_t levels;
    uint32_t samples;
    std::vector<uint8_t> gpu_newer; // per face x levels + level: drawn into since the CPU copy was made
    uint64_t bytes;                 // counted against the notional video memory
    int compiled;                   // GL_OBJ_SHADER: compiled once (name 0 if it failed)
};

// The fixed-function state a program is generated for. Plain bytes, so
// that the key hashes and compares as memory.
struct Gl_Stage_Key {
    uint8_t color_op, color_arg1, color_arg2;
    uint8_t alpha_op, alpha_arg1, alpha_arg2;
    uint8_t result_temp;
    uint8_t texture;        // 0 none (reads the diffuse colour), 1 2D, 2 cube
    uint8_t texcoord_set;
    uint8_t texgen;         // TEXCOORDINDEX mode >> 16
    uint8_t transform;      // TEXTURETRANSFORMFLAGS count (0 = off), +8 when projected
};

struct Gl_Fixed_Key {
    uint8_t pretransformed;
    uint8_t lighting;
    uint8_t has_normal, has_diffuse, has_specular;
    uint8_t normalize, local_viewer;
    uint8_t flat;
    uint8_t specular_enable;
    uint8_t diffuse_source, ambient_source, emissive_source;   // 0 material, 1 vertex diffuse, 2 vertex specular
    uint8_t light_type[GL_MAX_LIGHTS];                          // 0 none, 1 directional, 2 point
    uint8_t texcoord_count;
    uint8_t texcoord_floats[GFX_MAX_TEXCOORD_SETS];
    uint8_t stage_count;
    Gl_Stage_Key stage[GL_MAX_STAGES];
    uint32_t vertex_shader;   // object handles of effect stages (0: fixed function)
    uint32_t pixel_shader;
};

bool operator==(const Gl_Fixed_Key &a, const Gl_Fixed_Key &b);
struct Gl_Fixed_Key_Hash {
    size_t operator()(const Gl_Fixed_Key &key) const;
};

// Fills the key from the device state for a draw with this vertex format.
void Make_Fixed_Key(const Gfx_Core_State &state, const Gfx_Vertex_Layout &layout, Gl_Fixed_Key *key);
// GLSL of the fixed-function stages of a key (gl_fixed.cpp).
std::string Make_Fixed_Vertex_Source(const Gl_Fixed_Key &key);
std::string Make_Fixed_Pixel_Source(const Gl_Fixed_Key &key);
// An effect's pixel stage with the device's alpha test after it (gl_program.cpp).
std::string Wrap_Pixel_Source(const std::string &source);
// An effect stage with each "uniform mat4 NAME[N];" made the only member of
// the uniform block GL_ARRAY_BLOCK_PREFIX + NAME, so that a bone palette of
// 100 matrices (1,600 components, beyond the 1,024 default-block components
// that GL 3.3 promises a stage) lives in a buffer. The shader code reads
// NAME[i] as before.
std::string Move_Uniform_Arrays_To_Blocks(const std::string &source);
inline constexpr const char *GL_ARRAY_BLOCK_PREFIX = "gfx_Array_";
// Uniform-buffer bindings of those blocks: 0 is the fixed-function vertex
// block, arrays take 1 to GL_ARRAY_BINDING_MAX by name, the pixel block the
// one after (GL 3.3 offers 36).
inline constexpr GLuint GL_ARRAY_BINDING_MAX = 15;
inline constexpr GLuint GL_PIXEL_BLOCK_BINDING = GL_ARRAY_BINDING_MAX + 1;

// The uniform block the vertex stages share (binding 0), std140.
struct Gl_Fixed_Block {
    float world_view_proj[16];
    float world_view[16];
    float normal_matrix[16];      // inverse transpose of world x view
    float texture_matrix[GL_MAX_STAGES][16];
    float material_diffuse[4];
    float material_ambient[4];
    float material_emissive[4];
    float ambient[4];             // the AMBIENT render state
    float light_diffuse[GL_MAX_LIGHTS][4];
    float light_ambient[GL_MAX_LIGHTS][4];
    float light_vector[GL_MAX_LIGHTS][4];      // camera space: towards the light, or the position
    float light_attenuation[GL_MAX_LIGHTS][4]; // a0, a1, a2, range
    float viewport[4];            // x, y, width, height in pixels
    float depth_range[4];         // min z, max z, 1 / (max - min)
};
extern const char GL_FIXED_BLOCK_GLSL[];   // its declaration in GLSL

// The few values the pixel stages read, in a block of their own
// (GL_PIXEL_BLOCK_BINDING), std140. Kept apart from the vertex block, whose
// matrices change at nearly every draw: llvmpipe stores the whole
// rasteriser state again (tens of kilobytes) whenever a buffer that the
// pixel stage sees changes.
struct Gl_Pixel_Block {
    float texture_factor[4];
    float alpha_test[4];          // reference 0-255, function
};
extern const char GL_PIXEL_BLOCK_GLSL[];

// A linked program with what the draw needs to feed it.
struct Gl_Uniform {
    Gfx_Constant_Handle constant;   // the device constant of its name (without "[0]")
    GLint location;
    GLenum type;
    GLint size;              // array length
    uint32_t sent_revision;  // revision of the constant this program holds (0: none sent)
    int sent_unit;           // a sampler's unit as sent (-1: none yet)
};

// A uniform block of an array constant in one program.
// The uniform buffer of one array constant, shared by every program that declares it.
struct Gl_Array_Buffer {
    GLuint buffer;
    GLuint binding;
    uint32_t size;       // bytes allocated
    uint32_t revision;   // revision of the constant the buffer holds (0: none)
};

struct Gl_Block_Use {
    Gfx_Constant_Handle constant;   // the device constant the block holds
    uint32_t size;                  // bytes the block needs
    Gl_Array_Buffer *buffer;        // the shared buffer of that constant
};

struct Gl_Program {
    GLuint program;                     // 0 when it failed
    int blend_indices_integer;          // in_Blend_Indices is an integer vector
    GLint clip_adjust;                  // location of gfx_Clip_Adjust (-1: none)
    float clip_adjust_sent[3];
    std::vector<Gl_Uniform> uniforms;   // the effect's parameters
    std::vector<Gl_Block_Use> blocks;   // its array constants kept in uniform buffers
    uint32_t constants_revision;        // the state's constants_revision uploaded last (0: none yet)
    std::array<GLenum, GL_MAX_UNITS> unit_target;   // texture target each sampler reads (0: unused)
};

// The GL state last set, so that a draw only sends what changed.
struct Gl_Applied {
    GLuint program;
    GLuint draw_fbo;
    int depth_test, depth_write;
    GLenum depth_func;
    int cull;
    GLenum cull_face;
    int blend;
    GLenum blend_src, blend_dst, blend_src_alpha, blend_dst_alpha, blend_op, blend_op_alpha;
    uint32_t blend_factor;
    uint32_t color_mask;
    int stencil;
    uint32_t stencil_front[6], stencil_back[6];   // func, ref, mask, fail, zfail, pass
    uint32_t stencil_write_mask;
    int offset;
    float offset_factor, offset_units;
    GLenum fill;
    int viewport[4];
    float depth_range[2];
    int multisample;
    uint32_t sampler_state[GL_MAX_UNITS][GFX_SAMPLER_STATE_COUNT];
    int sampler_known[GL_MAX_UNITS];
};

// What the vertex arrays were last pointed at.
struct Gl_Vertex_Binding {
    GLuint buffer;
    uint32_t offset, stride, fvf;
    int integer_indices;
    int valid;
};

// ---------------------------------------------------------------------------
// The device

class Gl_Device final : public Gfx_Core_Device {
public:
    Gl_Device(Gfx_Direct3D *adapter, const Gfx_Device_Creation_Params &creation, const Gfx_Caps &caps);
    ~Gl_Device() override;

    // Makes the context on the device window and the core's swap chain.
    Gfx_Result Start(const Gfx_Present_Params &params);

    void Backend_Object_Destroyed(Gfx_Core_Kind kind, const Gfx_Backend_Slot &slot) override;
    int Leave_Thread() override;    // the context is let go on this thread
    int Enter_Thread() override;    // the context is made current on this thread

    // ---- for gl_gfx.h
    int Read_Back_Buffer(std::vector<uint32_t> *pixels, uint32_t *width, uint32_t *height);
    int Check_Shaders(Gfx_Core_Vertex_Shader *vs, Gfx_Core_Pixel_Shader *ps, std::string *log);
    int Finish();
    Gl_Device_Counters counters = {};

protected:
    Gfx_Result Backend_Check_Present_Params(Gfx_Present_Params *params) override;
    Gfx_Result Backend_Reset(const Gfx_Present_Params &params) override;
    Gfx_Result Backend_Present(const Gfx_Rect *source, const Gfx_Rect *dest) override;
    void Backend_Clear(const std::vector<Gfx_Rect> &rects, uint32_t flags, uint32_t color, float z,
                       uint32_t stencil) override;
    void Backend_Draw(const Gfx_Draw_Call &call) override;
    void Backend_Stretch_Rect(Gfx_Core_Surface *source, const Gfx_Rect &source_rect, Gfx_Core_Surface *dest,
                              const Gfx_Rect &dest_rect, Gfx_Texture_Filter filter) override;
    void Backend_Read_Back(Gfx_Core_Surface *surface) override;
    Gfx_Result Backend_Check_Resource(Gfx_Resource_Type type, uint32_t usage, Gfx_Format format, Gfx_Pool pool,
                                      uint32_t width, uint32_t height) override;
    uint32_t Backend_Available_Texture_Mem() override;

private:
    // ---- context (gl_device.cpp)
    int Make_Current();              // 0 when the window is gone: nothing is drawn
    SDL_Window *Window() const;
    void Apply_Swap_Interval();
    void Reset_Applied();
    void Write_Screenshot();

    // ---- objects (gl_objects.cpp)
    uint32_t New_Object(Gl_Object_Kind kind);
    Gl_Object *Object(uint32_t handle);
    void Free_Objects();                           // the queue of destroyed resources
    void Delete_Object(uint32_t handle);
    GLuint Texture_Name(Gfx_Base_Texture *texture, GLenum *target);   // uploaded; 0 for none
    GLuint Upload_Texture(Gfx_Core_Texture *texture);
    GLuint Upload_Cube(Gfx_Core_Cube_Texture *texture);
    GLuint Upload_Buffer(Gfx_Backend_Slot &slot, const Gfx_Core_Buffer_Data &data, GLenum usage);
    void Upload_Levels(Gl_Object &object, GLenum target, Gfx_Core_Surface *const *levels, uint32_t count,
                       int create);

    // ---- targets (gl_targets.cpp)
    struct Gl_Attachment {
        uint32_t handle;   // object
        uint32_t index;    // face x levels + level
        GLenum target;     // texture target of the level, or GL_RENDERBUFFER
        GLuint name;
        int multisampled;
    };
    int Attachment_Of(Gfx_Core_Surface *surface, Gl_Attachment *out);   // makes and uploads the object
    GLuint Framebuffer_Of(const Gl_Attachment *color, const Gl_Attachment *depth);
    int Bind_Targets();                                                  // the state's targets; 0 when incomplete
    void Mark_Drawn(const Gl_Attachment &color);
    void Resolve(Gl_Object &object);
    void Read_Attachment(const Gl_Attachment &at, Gfx_Core_Surface *surface);
    void Forget_Framebuffers(uint32_t handle);
    void Copy_With_Quad(const Gl_Attachment &source, const Gfx_Rect &s, const Gl_Attachment &dest, const Gfx_Rect &d,
                        Gfx_Texture_Filter filter);

    // ---- states (gl_state.cpp)
    void Apply_Render_States();
    void Apply_Viewport();
    void Bind_Sampler(int unit);
    void Fill_Fixed_Block();
    void Upload_Fixed_Block();

    // ---- programs (gl_program.cpp)
    Gl_Program *Program_For(const Gl_Fixed_Key &key, Gfx_Core_Vertex_Shader *vertex, Gfx_Core_Pixel_Shader *pixel);
    int Link_Program(const Gl_Fixed_Key &key, Gfx_Core_Vertex_Shader *vertex, Gfx_Core_Pixel_Shader *pixel,
                     Gl_Program *out, std::string *log);
    GLuint Compile_Effect_Stage(uint32_t handle, GLenum stage, const std::string &source, std::string *log);
    uint32_t Shader_Handle(Gfx_Backend_Slot &slot);
    void Upload_Constants(Gl_Program &program);
    void Upload_Array_Blocks(const Gl_Program &program);
    // The buffer of an array constant, made (or grown to size bytes) on first
    // need; null when every binding is taken.
    Gl_Array_Buffer *Array_Buffer(const std::string &name, uint32_t size);
    void Set_Clip_Adjust(Gl_Program &program);
    void Bind_Program_Textures(const Gl_Program &program, const Gl_Fixed_Key &key);
    void Forget_Programs(uint32_t shader_handle);

    // ---- draws (gl_draw.cpp)
    // The key of the program for the state with these effect stages (null: fixed function).
    void Make_Program_Key(Gfx_Core_Vertex_Shader *vertex, Gfx_Core_Pixel_Shader *pixel, Gl_Fixed_Key *key);
    int Bind_Vertices(const Gfx_Draw_Call &call, const Gfx_Vertex_Layout &layout, const Gl_Program &program);
    void Point_Attributes(GLuint buffer, uint32_t offset, uint32_t stride, const Gfx_Vertex_Layout &layout,
                          int integer_indices);

    Window_Handle window = nullptr;   // where the frames are shown
    void *context = nullptr;          // SDL_GLContext
    uint32_t swap_interval = 0;

    std::vector<Gl_Object> objects;
    std::vector<uint32_t> free_handles;
    std::mutex destroyed_mutex;        // guards destroyed
    std::vector<uint32_t> destroyed;   // handles of resources released on any thread
    uint64_t allocated_bytes = 0;

    struct Fbo_Key {
        uint32_t color, color_index, depth;
        bool operator==(const Fbo_Key &o) const
        {
            return color == o.color && color_index == o.color_index && depth == o.depth;
        }
    };
    struct Fbo_Key_Hash {
        size_t operator()(const Fbo_Key &k) const { return (k.color * 73856093u) ^ (k.color_index * 19349663u) ^ (k.depth * 83492791u); }
    };
    std::unordered_map<Fbo_Key, GLuint, Fbo_Key_Hash> framebuffers;
    GLuint read_fbo = 0;                // scratch framebuffers for copies and read-backs
    GLuint draw_fbo = 0;
    Gl_Attachment bound_color = {};     // the target of the draws now

    std::unordered_map<Gl_Fixed_Key, Gl_Program, Gl_Fixed_Key_Hash> programs;
    std::unordered_map<std::string, Gl_Array_Buffer> array_buffers;   // by constant name, shared by all programs
    GLuint copy_program = 0;            // the textured quad of Copy_With_Quad
    GLuint copy_vertex_array = 0;

    GLuint vertex_array = 0;
    GLuint stream_vertices = 0;         // data of the *UP draws
    GLuint stream_indices = 0;
    GLuint fixed_block = 0;             // uniform buffer of Gl_Fixed_Block
    Gl_Fixed_Block block = {};
    Gl_Fixed_Block block_sent = {};
    GLuint pixel_block = 0;             // uniform buffer of Gl_Pixel_Block
    Gl_Pixel_Block pixel = {};
    Gl_Pixel_Block pixel_sent = {};
    int block_valid = 0;                // both blocks as sent
    GLuint samplers[GL_MAX_UNITS] = {};
    GLuint white_2d = 0, white_cube = 0;
    GLuint bound_texture[GL_MAX_UNITS][2] = {};   // 2D and cube bound to each unit
    Gl_Vertex_Binding vertex_binding = {};
    GLuint bound_indices = 0;
    Gl_Applied applied = {};
    int depth_bits = 24;                // of the bound depth surface (depth bias units)
    uint32_t presents = 0;
};
