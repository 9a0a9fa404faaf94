// gfx_core_device.cpp -- the device core: life, reset and present, resource creation, targets and clears
#include "platform/gfx/gfx_local.h"

#include <algorithm>
#include <cstdio>

#include "platform/window.h"

namespace {

// Does the backend-independent half of a Direct3D style device: it checks arguments, keeps the
// bound state and reference counts, and hands accepted work to the Backend_ calls. Init_Core
// follows construction and makes the back buffer and optional depth surface, which
// Set_Default_States then binds, so that order matters. Reset drops the bindings, makes sure
// nobody else holds default-pool objects, and walks the same path again. Bad arguments mostly end
// in Refuse, which counts them and yields one error code. The free functions at the end resolve
// formats and present parameters before a device or swap chain is made.
uint32_t Full_Mip_Count(uint32_t width, uint32_t height)
{
    uint32_t size = std::max(width, height);
    uint32_t count = 1;
    // The larger side sets the count and odd sizes round down: 300 by 20 goes 150, 75, 37, 18, 9,
    // 4, 2, 1, which with the base level makes 9.
    while (size > 1) {
        size >>= 1;
        count++;
    }
    return count;
}

int Is_Power_Of_Two(uint32_t v)
{
    // Taking v - 1 away by mask clears the lowest set bit, so 64 & 63 is 0 while 96 & 95 leaves
    // 64. Zero would pass that test and is ruled out on its own.
    return v != 0 && (v & (v - 1)) == 0;
}

int Is_Colour_Format(Gfx_Format format)
{
    // Index formats are excluded by name, so neither a texture nor a StretchRect surface can have
    // one.
    return Gfx_Format_Bytes(format) != 0 && !Gfx_Format_Is_Depth(format) && format != GFX_FMT_INDEX16 &&
           format != GFX_FMT_INDEX32;
}

const char *Pool_Name(Gfx_Pool pool)
{
    switch (pool) {
    case GFX_POOL_DEFAULT: return "DEFAULT";
    case GFX_POOL_MANAGED: return "MANAGED";
    case GFX_POOL_SYSTEMMEM: return "SYSTEMMEM";
    default: return "?";
    }
}

}  // namespace

std::string Gfx_Surface_Log_Name(const Gfx_Core_Surface *s)
{
    char buffer[64];
    if (!s)
        return "null";
    // The device's own surfaces get fixed names, so their log lines read the same after Reset has
    // replaced them.
    if (s->device_owned)
        return (s->desc.Usage & GFX_USAGE_DEPTHSTENCIL) ? "autodepth" : "backbuffer";
    // The cube test comes before the container test so that the face gets into the name: id 7,
    // face 2, level 0 gives cube#7/2/0.
    if (s->in_cube)
        std::snprintf(buffer, sizeof buffer, "cube#%u/%u/%u", s->id, s->face, s->level);
    else if (s->container)
        std::snprintf(buffer, sizeof buffer, "texture#%u/%u", s->id, s->level);
    else
        std::snprintf(buffer, sizeof buffer, "surface#%u", s->id);
    return buffer;
}

std::string Gfx_Texture_Log_Name(Gfx_Base_Texture *texture)
{
    char buffer[32];
    // dynamic_cast turns a null pointer into null, so a null texture falls through both tests to
    // the last branch.
    if (auto *t = dynamic_cast<Gfx_Core_Texture *>(texture))
        std::snprintf(buffer, sizeof buffer, "texture#%u", t->id);
    else if (auto *c = dynamic_cast<Gfx_Core_Cube_Texture *>(texture))
        std::snprintf(buffer, sizeof buffer, "cube#%u", c->id);
    else
        return "null";
    return buffer;
}

// ---------------------------------------------------------------------------
// Life

Gfx_Core_Device::Gfx_Core_Device(Gfx_Direct3D *d3d_in, const Gfx_Device_Creation_Params &creation_in,
                                 const Gfx_Caps &caps_in)
    : registry(std::make_shared<Gfx_Core_Registry>()), d3d(d3d_in), creation(creation_in), caps(caps_in)
{
    // This reference keeps the Direct3D object alive as long as the device; Destroy gives it back.
    d3d->AddRef();
    registry->device = this;
    // There is no back buffer yet, so this pass leaves the targets empty and the viewport at zero
    // size. Init_Core runs it again once the surfaces exist.
    Set_Default_States();
}

Gfx_Core_Device::~Gfx_Core_Device() = default;

uint32_t Gfx_Core_Device::Release()
{
    // The new count is kept in a local because Destroy deletes the object, after which no member
    // may be read.
    const uint32_t n = --refs;
    if (n == 0)
        Destroy();
    return n;
}

void Gfx_Core_Device::Destroy()
{
    // Everything that may call back into the backend happens while the whole
    // object still exists.
    Unbind_All();
    // Unbind_All has dropped the references held by the bound state; what goes here is the
    // device's own reference to each surface.
    if (back_buffer)
        back_buffer->Release();
    if (auto_depth)
        auto_depth->Release();
    back_buffer = auto_depth = nullptr;
    {
        // The registry is shared with the resources and may outlast the device, so its back
        // pointer is cleared under the mutex before the object goes.
        std::lock_guard<std::mutex> lock(registry->mutex);
        registry->device = nullptr;
    }
    d3d->Release();
    delete this;
}

Gfx_Result Gfx_Core_Device::Init_Core(const Gfx_Present_Params &params)
{
    present_params = params;
    // The surfaces must exist before the defaults are set, since these bind them, size the
    // viewport from the back buffer and depend on whether there is a depth surface.
    Make_Swap_Chain(params);
    Set_Default_States();
    Take_Screen(params);
    return GFX_OK;
}

Window_Handle Gfx_Core_Device::Device_Window(const Gfx_Present_Params &params) const
{
    // The focus window stands in when no device window is named, the same rule that
    // Resolve_Present_Params uses to find the client area.
    return params.hDeviceWindow ? params.hDeviceWindow : creation.hFocusWindow;
}

Gfx_Result Gfx_Core_Device::Resolve_Device_Present_Params(Gfx_Present_Params *params, uint32_t fallback_width,
                                                          uint32_t fallback_height) const
{
    // The adapter, device type and focus window stay those of creation, so a Reset cannot move the
    // device to another adapter. The fallback size counts only for a windowed swap chain whose
    // window has no usable client area.
    return Resolve_Present_Params(d3d, creation.AdapterOrdinal, creation.DeviceType, creation.hFocusWindow, params,
                                  fallback_width, fallback_height);
}

// A fullscreen swap chain takes the screen for its mode. Should the desktop
// refuse, the frames still show in the window, so the device goes on.
void Gfx_Core_Device::Take_Screen(const Gfx_Present_Params &params)
{
    if (!params.Windowed)
        Set_Window_Fullscreen(Device_Window(params), 1, static_cast<int>(params.BackBufferWidth),
                              static_cast<int>(params.BackBufferHeight));
}

// Overwrites the surface pointers without releasing them, and leaves auto_depth alone when no
// depth surface is wanted. The caller must therefore have released and nulled both, as Reset does.
void Gfx_Core_Device::Make_Swap_Chain(const Gfx_Present_Params &params)
{
    const Gfx_Surface_Desc colour = {params.BackBufferFormat, GFX_RTYPE_SURFACE, GFX_USAGE_RENDERTARGET,
                                     GFX_POOL_DEFAULT, params.MultiSampleType, params.MultiSampleQuality,
                                     params.BackBufferWidth, params.BackBufferHeight};
    back_buffer = new Gfx_Core_Surface(registry, nullptr, nullptr, colour, 1);
    if (params.EnableAutoDepthStencil) {
        const Gfx_Surface_Desc depth = {params.AutoDepthStencilFormat, GFX_RTYPE_SURFACE, GFX_USAGE_DEPTHSTENCIL,
                                        GFX_POOL_DEFAULT, params.MultiSampleType, params.MultiSampleQuality,
                                        params.BackBufferWidth, params.BackBufferHeight};
        auto_depth = new Gfx_Core_Surface(registry, nullptr, nullptr, depth, 1);
    }
}

void Gfx_Core_Device::Set_Default_States()
{
    Unbind_All();
    // The defaults are told whether an automatic depth surface exists, so auto_depth must be
    // settled before this runs.
    for (int i = 0; i < GFX_RENDER_STATE_COUNT; i++)
        state.render[i] = Gfx_Default_Render_State(static_cast<Gfx_Render_State>(i), auto_depth != nullptr);
    for (int s = 0; s < GFX_MAX_SAMPLERS; s++) {
        for (int t = 0; t < GFX_SAMPLER_STATE_COUNT; t++)
            state.sampler[s][t] = Gfx_Default_Sampler_State(static_cast<Gfx_Sampler_State>(t));
    }
    for (int s = 0; s < GFX_MAX_TEXTURE_STAGES; s++) {
        for (int t = 0; t < GFX_STAGE_STATE_COUNT; t++)
            state.stage[s][t] = Gfx_Default_Stage_State(s, static_cast<Gfx_Texture_Stage_State>(t));
        Matrix_Identity(&state.texture_transform[s]);
    }
    Matrix_Identity(&state.view);
    Matrix_Identity(&state.projection);
    for (Gfx_Matrix &m : state.world)
        Matrix_Identity(&m);
    state.material = {};
    // Lights, like the shader constants below, are emptied and not merely switched off, so nothing
    // set before a Reset carries over.
    state.lights.clear();
    state.light_set.clear();
    state.light_enabled.clear();
    // Values go, numbers stay: effects and programs keep the numbers they found.
    for (Gfx_Shader_Constant &c : state.shader_constants) {
        c.is_int = 0;
        c.floats.clear();
        c.ints.clear();
        c.revision = 0;
    }
    // The shared revision counts up while those of the single constants go back to 0, so it
    // differs from its value before the clearing.
    state.constants_revision++;
    state.fvf = 0;
    state.layout = Decode_Fvf(0);
    state.in_scene = 0;
    // The binding takes its own reference beside the device's, which is why Reset has to unbind
    // before it compares the counts with 1.
    Gfx_Bind(state.render_target[0], back_buffer);
    Gfx_Bind(state.depth_stencil, auto_depth);
    // The viewport covers the whole back buffer with the full depth range, or has no area while
    // there is no back buffer.
    state.viewport = {0, 0, back_buffer ? back_buffer->desc.Width : 0, back_buffer ? back_buffer->desc.Height : 0,
                      0.0f, 1.0f};
}

// Drops the references held by bindings and leaves the other states as they are. Afterwards even
// render target 0 is empty, which SetRenderTarget would not allow, so a device that goes on living
// needs Set_Default_States to bind its surfaces again.
void Gfx_Core_Device::Unbind_All()
{
    for (Gfx_Base_Texture *&t : state.texture)
        Gfx_Bind<Gfx_Base_Texture>(t, nullptr);
    for (Gfx_Core_Stream &s : state.stream) {
        Gfx_Bind<Gfx_Core_Vertex_Buffer>(s.buffer, nullptr);
        s.offset = s.stride = 0;
    }
    Gfx_Bind<Gfx_Core_Index_Buffer>(state.indices, nullptr);
    Gfx_Bind<Gfx_Core_Vertex_Shader>(state.vertex_shader, nullptr);
    Gfx_Bind<Gfx_Core_Pixel_Shader>(state.pixel_shader, nullptr);
    for (Gfx_Core_Surface *&s : state.render_target)
        Gfx_Bind<Gfx_Core_Surface>(s, nullptr);
    Gfx_Bind<Gfx_Core_Surface>(state.depth_stencil, nullptr);
}

// ---------------------------------------------------------------------------
// Log and refusals

void Gfx_Core_Device::Set_Call_Log(int on)
{
    log_on = on;
}

void Gfx_Core_Device::Log_Call(const char *format, ...)
{
    static std::mutex s_log_mutex;   // resources may be made on the loader thread
    char buffer[256];
    va_list args;
    va_start(args, format);
    // Longer lines are cut to 255 characters and still end in a zero byte.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The text is formatted in a local buffer first, so the lock is held only while the line is
    // appended.
    std::lock_guard<std::mutex> lock(s_log_mutex);
    call_log.emplace_back(buffer);
}

Gfx_Result Gfx_Core_Device::Refuse(const char *call)
{
    // The counter is a plain integer, so it is raised through atomic_ref: a refused creation on
    // the loader thread may coincide with a refusal elsewhere.
    std::atomic_ref<uint32_t>(stats.refused_calls).fetch_add(1);
    if (log_on)
        Log_Call("%s refused", call);
    return GFX_ERR_INVALID_CALL;
}

// ---------------------------------------------------------------------------
// Device queries, reset and present

Gfx_Result Gfx_Core_Device::GetDeviceCaps(Gfx_Caps *out)
{
    if (!out)
        return Refuse("GetDeviceCaps");
    *out = caps;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetDirect3D(Gfx_Direct3D **out)
{
    if (!out)
        return Refuse("GetDirect3D");
    // The caller gets a reference of its own and has to release it.
    d3d->AddRef();
    *out = d3d;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetCreationParameters(Gfx_Device_Creation_Params *out)
{
    if (!out)
        return Refuse("GetCreationParameters");
    *out = creation;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::Reset(Gfx_Present_Params *params)
{
    if (!params)
        return Refuse("Reset");
    // While the device is still lost nothing is touched: bindings stay, and the call is not
    // counted as refused.
    if (lost_state == GFX_ERR_DEVICE_LOST)
        return GFX_ERR_DEVICE_LOST;
    // The bindings go before the checks, because bound surfaces and resources would otherwise
    // count as still in use. A Reset that fails later therefore leaves nothing bound, until a
    // successful one restores the defaults.
    Unbind_All();
    state.in_scene = 0;
    // The device's own references are the only ones allowed to remain.
    if (registry->live_default_pool.load() > 0 || back_buffer->Own_Refs() > 1 ||
        (auto_depth && auto_depth->Own_Refs() > 1)) {
        // Present now fails until a Reset succeeds. As this is not the plain lost state, the next
        // Reset gets past the test at the top, so the caller can release what it still holds and
        // try again.
        lost_state = GFX_ERR_DEVICE_NOT_RESET;
        return Refuse("Reset");
    }
    // Work goes on in a copy, so the caller's parameters change only when the whole Reset
    // succeeds.
    Gfx_Present_Params p = *params;
    // Back to the window first, so that a windowed size of 0 reads its client area.
    if (p.Windowed)
        Set_Window_Fullscreen(Device_Window(p), 0, 0, 0);
    // The check gets the copy by pointer and may fill in values, so Backend_Reset and everything
    // after it use p and not the caller's block.
    Gfx_Result r = Backend_Check_Present_Params(&p);
    if (Gfx_Succeeded(r))
        r = Backend_Reset(p);
    if (Gfx_Failed(r)) {
        lost_state = GFX_ERR_DEVICE_NOT_RESET;
        // Only an invalid call is counted and logged as a refusal; other errors pass through
        // unchanged.
        return r == GFX_ERR_INVALID_CALL ? Refuse("Reset") : r;
    }
    // The old surfaces go only after the backend has accepted the new parameters, so after a
    // failed Reset back_buffer is still there for the next attempt to examine.
    back_buffer->Release();
    if (auto_depth)
        auto_depth->Release();
    // The nulls matter: Make_Swap_Chain skips auto_depth when no depth surface is wanted, and
    // Set_Default_States would then bind a released one.
    back_buffer = auto_depth = nullptr;
    present_params = p;
    *params = p;
    Make_Swap_Chain(p);
    Set_Default_States();
    Take_Screen(p);
    lost_state = GFX_OK;
    stats.resets++;
    if (log_on)
        Log_Call("Reset %u %u %s", p.BackBufferWidth, p.BackBufferHeight, p.Windowed ? "windowed" : "fullscreen");
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::Present(const Gfx_Rect *source, const Gfx_Rect *dest, Window_Handle window,
                                    const void *dirty_region)
{
    // Both the lost and the not-yet-reset state are reported as lost, so the result alone does not
    // tell the caller which of them holds.
    if (lost_state != GFX_OK)
        return GFX_ERR_DEVICE_LOST;
    // Counted before the backend runs, so a present that fails there is included.
    stats.presents++;
    if (log_on)
        Log_Call("Present");
    return Backend_Present(source, dest);
}

Gfx_Result Gfx_Core_Device::GetBackBuffer(uint32_t swap_chain, uint32_t index, Gfx_Back_Buffer_Type type,
                                          Gfx_Surface **surface)
{
    if (!surface)
        return Refuse("GetBackBuffer");
    *surface = nullptr;
    // Only the first buffer of the single swap chain can be had, even if BackBufferCount is 2 or
    // 3.
    if (swap_chain != 0 || index != 0 || type != GFX_BACKBUFFER_TYPE_MONO)
        return Refuse("GetBackBuffer");
    // While the caller keeps this reference the count stays above 1 and Reset is refused.
    back_buffer->AddRef();
    *surface = back_buffer;
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Resources

Gfx_Result Gfx_Core_Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                          Gfx_Format format, Gfx_Pool pool, Gfx_Texture **texture)
{
    if (!texture)
        return Refuse("CreateTexture");
    *texture = nullptr;
    // The flag is read and then stripped, because the usage mask below would refuse it and the
    // backend check need not know it. It only decides whether the texture is told to clear its
    // levels.
    const int cleared = !(usage & GFX_USAGE_UNSET_LEVELS);
    usage &= ~GFX_USAGE_UNSET_LEVELS;
    const int target = (usage & GFX_USAGE_RENDERTARGET) != 0;
    const int pow2_only = Gfx_Caps_Pow2_Only(caps);
    // Render targets must live in the default pool, dynamic textures may not be managed, and
    // power-of-two sides are demanded only when the caps say so. The pool comparison turns away
    // values beyond the three known ones.
    if (width == 0 || height == 0 || (usage & ~(GFX_USAGE_RENDERTARGET | GFX_USAGE_DYNAMIC)) ||
        !Is_Colour_Format(format) || pool > GFX_POOL_SYSTEMMEM || (target && pool != GFX_POOL_DEFAULT) ||
        ((usage & GFX_USAGE_DYNAMIC) && pool == GFX_POOL_MANAGED) || width > caps.MaxTextureWidth ||
        height > caps.MaxTextureHeight || (pow2_only && (!Is_Power_Of_Two(width) || !Is_Power_Of_Two(height))))
        return Refuse("CreateTexture");
    const uint32_t full = Full_Mip_Count(width, height);
    // Zero levels asks for the full chain: 64 by 64 gives 7, and asking for 8 is refused below.
    uint32_t count = levels == 0 ? full : levels;
    // A render target has one level whether 0 or 1 was asked for. The original argument is tested
    // next, since count no longer shows that 2 or more were wanted.
    if (target)
        count = 1;
    if (count > full || (target && levels > 1))
        return Refuse("CreateTexture");
    // The backend is asked only after the common rules have passed, and before anything is
    // allocated, so a failure leaves nothing to undo and the output pointer null.
    const Gfx_Result r = Backend_Check_Resource(GFX_RTYPE_TEXTURE, usage, format, pool, width, height);
    if (Gfx_Failed(r))
        return r == GFX_ERR_INVALID_CALL ? Refuse("CreateTexture") : r;
    auto *t = new Gfx_Core_Texture(registry, width, height, count, usage, format, pool, cleared);
    *texture = t;
    if (log_on)
        Log_Call("CreateTexture %u %u %u 0x%x %s %s texture#%u", width, height, count, usage, Gfx_Format_Name(format),
                 Pool_Name(pool), t->id);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Gfx_Format format,
                                              Gfx_Pool pool, Gfx_Cube_Texture **texture)
{
    if (!texture)
        return Refuse("CreateCubeTexture");
    *texture = nullptr;
    const uint32_t full = Full_Mip_Count(edge, edge);
    // Unlike in CreateTexture, a render target is not cut down to one level here.
    const uint32_t count = levels == 0 ? full : levels;
    // The unset-levels flag is not stripped for cubes, so the usage mask refuses it. An edge of 0
    // has already gone through the level count, which gives 1 for it, and is turned away here.
    if (edge == 0 || (usage & ~(GFX_USAGE_RENDERTARGET | GFX_USAGE_DYNAMIC)) || !Is_Colour_Format(format) ||
        pool > GFX_POOL_SYSTEMMEM || ((usage & GFX_USAGE_RENDERTARGET) && pool != GFX_POOL_DEFAULT) ||
        !(caps.TextureCaps & GFX_PTEXTURECAPS_CUBEMAP) || edge > caps.MaxTextureWidth || count > full)
        return Refuse("CreateCubeTexture");
    const Gfx_Result r = Backend_Check_Resource(GFX_RTYPE_CUBETEXTURE, usage, format, pool, edge, edge);
    if (Gfx_Failed(r))
        return r == GFX_ERR_INVALID_CALL ? Refuse("CreateCubeTexture") : r;
    auto *t = new Gfx_Core_Cube_Texture(registry, edge, count, usage, format, pool);
    *texture = t;
    if (log_on)
        Log_Call("CreateCubeTexture %u %u %s %s cube#%u", edge, count, Gfx_Format_Name(format), Pool_Name(pool), t->id);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Gfx_Pool pool,
                                               Gfx_Vertex_Buffer **buffer)
{
    if (!buffer)
        return Refuse("CreateVertexBuffer");
    *buffer = nullptr;
    // An fvf of 0 is accepted without decoding; any other value has to decode to a valid layout.
    if (length == 0 || (usage & ~(GFX_USAGE_WRITEONLY | GFX_USAGE_DYNAMIC)) || pool > GFX_POOL_SYSTEMMEM ||
        ((usage & GFX_USAGE_DYNAMIC) && pool == GFX_POOL_MANAGED) || (fvf != 0 && !Decode_Fvf(fvf).valid))
        return Refuse("CreateVertexBuffer");
    // Buffers have no width and height, so the byte length goes in the width place and the height
    // is 0.
    const Gfx_Result r = Backend_Check_Resource(GFX_RTYPE_VERTEXBUFFER, usage, GFX_FMT_UNKNOWN, pool, length, 0);
    if (Gfx_Failed(r))
        return r == GFX_ERR_INVALID_CALL ? Refuse("CreateVertexBuffer") : r;
    auto *b = new Gfx_Core_Vertex_Buffer(registry, length, usage, fvf, pool);
    *buffer = b;
    if (log_on)
        Log_Call("CreateVertexBuffer %u 0x%x 0x%x %s vb#%u", length, usage, fvf, Pool_Name(pool), b->id);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::CreateIndexBuffer(uint32_t length, uint32_t usage, Gfx_Format format, Gfx_Pool pool,
                                              Gfx_Index_Buffer **buffer)
{
    if (!buffer)
        return Refuse("CreateIndexBuffer");
    *buffer = nullptr;
    // The format gives the size of an index, so just the 16-bit and 32-bit index formats are
    // taken.
    if (length == 0 || (usage & ~(GFX_USAGE_WRITEONLY | GFX_USAGE_DYNAMIC)) || pool > GFX_POOL_SYSTEMMEM ||
        ((usage & GFX_USAGE_DYNAMIC) && pool == GFX_POOL_MANAGED) ||
        (format != GFX_FMT_INDEX16 && format != GFX_FMT_INDEX32))
        return Refuse("CreateIndexBuffer");
    const Gfx_Result r = Backend_Check_Resource(GFX_RTYPE_INDEXBUFFER, usage, format, pool, length, 0);
    if (Gfx_Failed(r))
        return r == GFX_ERR_INVALID_CALL ? Refuse("CreateIndexBuffer") : r;
    auto *b = new Gfx_Core_Index_Buffer(registry, length, usage, format, pool);
    *buffer = b;
    if (log_on)
        Log_Call("CreateIndexBuffer %u 0x%x %s %s ib#%u", length, usage, Gfx_Format_Name(format), Pool_Name(pool), b->id);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, Gfx_Format format,
                                                      Gfx_Multisample_Type multisample, uint32_t quality,
                                                      int discard, Gfx_Surface **surface)
{
    if (!surface)
        return Refuse("CreateDepthStencilSurface");
    *surface = nullptr;
    if (width == 0 || height == 0 || !Gfx_Format_Is_Depth(format) || width > caps.MaxTextureWidth ||
        height > caps.MaxTextureHeight)
        return Refuse("CreateDepthStencilSurface");
    // The pool is not the caller's choice: these surfaces are made in the default pool, whose live
    // objects make Reset refuse.
    const Gfx_Result r =
        Backend_Check_Resource(GFX_RTYPE_SURFACE, GFX_USAGE_DEPTHSTENCIL, format, GFX_POOL_DEFAULT, width, height);
    if (Gfx_Failed(r))
        return r == GFX_ERR_INVALID_CALL ? Refuse("CreateDepthStencilSurface") : r;
    const Gfx_Surface_Desc desc = {format,     GFX_RTYPE_SURFACE, GFX_USAGE_DEPTHSTENCIL, GFX_POOL_DEFAULT,
                                   multisample, quality,          width,                  height};
    auto *s = new Gfx_Core_Surface(registry, nullptr, nullptr, desc, 0);
    *surface = s;
    if (log_on)
        Log_Call("CreateDepthStencilSurface %u %u %s %u surface#%u", width, height, Gfx_Format_Name(format),
                 static_cast<uint32_t>(multisample), s->id);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::CreateVertexShader(const char *source, Gfx_Vertex_Shader **shader)
{
    if (!shader)
        return Refuse("CreateVertexShader");
    *shader = nullptr;
    if (!source)
        return Refuse("CreateVertexShader");
    // The source is only required to be non-null here. Success does not mean that the program
    // compiles.
    auto *s = new Gfx_Core_Vertex_Shader(registry, source);
    *shader = s;
    if (log_on)
        Log_Call("CreateVertexShader vs#%u", s->id);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::CreatePixelShader(const char *source, Gfx_Pixel_Shader **shader)
{
    if (!shader)
        return Refuse("CreatePixelShader");
    *shader = nullptr;
    if (!source)
        return Refuse("CreatePixelShader");
    // As with vertex shaders, the result reports creation of the object and not whether the source
    // is valid.
    auto *s = new Gfx_Core_Pixel_Shader(registry, source);
    *shader = s;
    if (log_on)
        Log_Call("CreatePixelShader ps#%u", s->id);
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Render targets

Gfx_Core_Surface *Gfx_Core_Device::Own_Surface(Gfx_Surface *surface)
{
    // Gives null both for a null argument and for a surface that is not this device's. Callers for
    // which null is a legal value must also look at the original pointer to tell the two apart.
    auto *s = dynamic_cast<Gfx_Core_Surface *>(surface);
    return Owns(s) ? s : nullptr;
}

Gfx_Result Gfx_Core_Device::StretchRect(Gfx_Surface *source, const Gfx_Rect *source_rect, Gfx_Surface *dest,
                                        const Gfx_Rect *dest_rect, Gfx_Texture_Filter filter)
{
    Gfx_Core_Surface *src = Own_Surface(source);
    Gfx_Core_Surface *dst = Own_Surface(dest);
    // Own_Surface has made null and foreign surfaces alike null, so one test covers both. A
    // surface cannot be copied onto itself, and neither side may be locked.
    if (!src || !dst || src == dst || src->locked || dst->locked || !Is_Colour_Format(src->desc.Format) ||
        !Is_Colour_Format(dst->desc.Format) || filter > GFX_TEXF_LINEAR)
        return Refuse("StretchRect");
    if (!Gfx_Check_Rect(source_rect, src->desc.Width, src->desc.Height) ||
        !Gfx_Check_Rect(dest_rect, dst->desc.Width, dst->desc.Height))
        return Refuse("StretchRect");
    // A null rectangle means the whole surface. It is spelled out here so that the backend gets
    // real rectangles on both sides.
    const Gfx_Rect s = source_rect ? *source_rect
                                   : Gfx_Rect{0, 0, static_cast<int32_t>(src->desc.Width),
                                              static_cast<int32_t>(src->desc.Height)};
    const Gfx_Rect d = dest_rect ? *dest_rect
                                 : Gfx_Rect{0, 0, static_cast<int32_t>(dst->desc.Width),
                                            static_cast<int32_t>(dst->desc.Height)};
    Backend_Stretch_Rect(src, s, dst, d, filter);
    // The temporary strings live until the end of the full call expression, so the character
    // pointers stay valid while Log_Call formats them.
    if (log_on)
        Log_Call("StretchRect %s %s", Gfx_Surface_Log_Name(src).c_str(), Gfx_Surface_Log_Name(dst).c_str());
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetRenderTarget(uint32_t index, Gfx_Surface *surface)
{
    Gfx_Core_Surface *s = Own_Surface(surface);
    // Target 0 can be replaced but not emptied, while a null surface clears the higher slots. A
    // non-null surface that Own_Surface turned down is an error and not a request to unbind.
    if (index >= GFX_MAX_RENDER_TARGETS || index >= caps.NumSimultaneousRTs || (surface && !s) ||
        (index == 0 && !s) || (s && !(s->desc.Usage & GFX_USAGE_RENDERTARGET)))
        return Refuse("SetRenderTarget");
    Gfx_Bind(state.render_target[index], s);
    // A new main target resets the viewport to its full size, so a smaller viewport has to be set
    // after this call. The check above guarantees that s is not null here.
    if (index == 0)
        state.viewport = {0, 0, s->desc.Width, s->desc.Height, 0.0f, 1.0f};
    if (log_on)
        Log_Call("SetRenderTarget %u %s", index, Gfx_Surface_Log_Name(s).c_str());
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetRenderTarget(uint32_t index, Gfx_Surface **surface)
{
    if (!surface || index >= GFX_MAX_RENDER_TARGETS)
        return Refuse("GetRenderTarget");
    *surface = state.render_target[index];
    // An empty slot is an ordinary answer: the output is null, and the call is not counted as
    // refused.
    if (!*surface)
        return GFX_ERR_NOT_FOUND;
    (*surface)->AddRef();
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetDepthStencilSurface(Gfx_Surface *surface)
{
    Gfx_Core_Surface *s = Own_Surface(surface);
    // Null is legal here and unbinds the depth surface, after which Clear refuses the depth and
    // stencil flags.
    if ((surface && !s) || (s && !(s->desc.Usage & GFX_USAGE_DEPTHSTENCIL)))
        return Refuse("SetDepthStencilSurface");
    Gfx_Bind(state.depth_stencil, s);
    if (log_on)
        Log_Call("SetDepthStencilSurface %s", Gfx_Surface_Log_Name(s).c_str());
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetDepthStencilSurface(Gfx_Surface **surface)
{
    if (!surface)
        return Refuse("GetDepthStencilSurface");
    *surface = state.depth_stencil;
    // Having no depth surface is not counted as a refusal. On success the caller owns a reference
    // and must release it.
    if (!*surface)
        return GFX_ERR_NOT_FOUND;
    (*surface)->AddRef();
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Scene and clears

Gfx_Result Gfx_Core_Device::BeginScene()
{
    // Scenes do not nest: a second begin without an end is refused and leaves the open scene as it
    // was. Reset also closes an open scene.
    if (state.in_scene)
        return Refuse("BeginScene");
    state.in_scene = 1;
    stats.scenes++;
    if (log_on)
        Log_Call("BeginScene");
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::EndScene()
{
    if (!state.in_scene)
        return Refuse("EndScene");
    state.in_scene = 0;
    if (log_on)
        Log_Call("EndScene");
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::Clear(uint32_t rect_count, const Gfx_Rect *rects, uint32_t flags, uint32_t color,
                                  float z, uint32_t stencil)
{
    const uint32_t all = GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL;
    // May be null. The test below refuses depth and stencil flags in that case before its second
    // half reads the format through this pointer.
    const Gfx_Core_Surface *depth = state.depth_stencil;
    // The count and the pointer must agree: both given or both absent. The depth test is written
    // as a negated range so that NaN, for which each comparison is false, is refused too.
    if (flags == 0 || (flags & ~all) || (rect_count > 0) != (rects != nullptr) || !(z >= 0.0f && z <= 1.0f))
        return Refuse("Clear");
    // A depth buffer without stencil bits (D16, D24X8) cannot take a stencil clear.
    if (((flags & (GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL)) && !depth) ||
        ((flags & GFX_CLEAR_STENCIL) && Gfx_Format_Stencil_Bits(depth->desc.Format) == 0))
        return Refuse("Clear");
    const Gfx_Viewport &v = state.viewport;
    // Turns origin and size into edges, the form the clipping below needs.
    const Gfx_Rect view = {static_cast<int32_t>(v.X), static_cast<int32_t>(v.Y), static_cast<int32_t>(v.X + v.Width),
                           static_cast<int32_t>(v.Y + v.Height)};
    std::vector<Gfx_Rect> clipped;
    if (rect_count == 0) {
        if (view.left < view.right && view.top < view.bottom)
            clipped.push_back(view);
    } else {
        for (uint32_t i = 0; i < rect_count; i++) {
            // Keeps the overlap with the viewport. With a 640 by 480 viewport at the origin,
            // 600,400 to 700,500 becomes 600,400 to 640,480, while 650,0 to 700,50 ends with its
            // left edge past its right and is dropped.
            const Gfx_Rect r = {std::max(rects[i].left, view.left), std::max(rects[i].top, view.top),
                                std::min(rects[i].right, view.right), std::min(rects[i].bottom, view.bottom)};
            if (r.left < r.right && r.top < r.bottom)
                clipped.push_back(r);
        }
    }
    stats.clears++;
    // When nothing is left after clipping the backend is not called, yet the clear still counts
    // and succeeds.
    if (!clipped.empty())
        Backend_Clear(clipped, flags, color, z, stencil);
    // The log shows the caller's rectangle count, not the number left after clipping.
    if (log_on)
        Log_Call("Clear %u 0x%x 0x%08x %g %u", rect_count, flags, color, static_cast<double>(z), stencil);
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Shared by the Direct3D objects of the backends

Gfx_Format Display_Format_Of(Gfx_Format back_buffer)
{
    // A display mode has no alpha, so the alpha formats map to their X twins.
    // Resolve_Present_Params uses this to find the mode that goes with a fullscreen back buffer.
    switch (back_buffer) {
    case GFX_FMT_A8R8G8B8: return GFX_FMT_X8R8G8B8;
    case GFX_FMT_A1R5G5B5: return GFX_FMT_X1R5G5B5;
    default: return back_buffer;
    }
}

Gfx_Format Alpha_Sibling(Gfx_Format display)
{
    // The way back from Display_Format_Of. A format without an alpha twin is returned unchanged,
    // so callers can compare the two to see whether one exists.
    switch (display) {
    case GFX_FMT_X8R8G8B8: return GFX_FMT_A8R8G8B8;
    case GFX_FMT_X1R5G5B5: return GFX_FMT_A1R5G5B5;
    default: return display;
    }
}

Gfx_Result Check_Behavior_Flags(uint32_t flags)
{
    const uint32_t processing = flags & (GFX_CREATE_SOFTWARE_VERTEXPROCESSING | GFX_CREATE_HARDWARE_VERTEXPROCESSING |
                                         GFX_CREATE_MIXED_VERTEXPROCESSING);
    // processing holds only the bits that were passed in, so what remains after the mask is a flag
    // outside the accepted set.
    if (flags & ~(processing | GFX_CREATE_MULTITHREADED))
        return GFX_ERR_INVALID_CALL;
    // Exactly one processing mode is required. With two bits set, clearing the lowest leaves the
    // other, so the second test is non-zero.
    if (processing == 0 || (processing & (processing - 1)) != 0)
        return GFX_ERR_INVALID_CALL;
    return GFX_OK;
}

Gfx_Result Resolve_Present_Params(Gfx_Direct3D *d3d, uint32_t adapter, Gfx_Device_Type type,
                                  Window_Handle focus_window, Gfx_Present_Params *params, uint32_t default_width,
                                  uint32_t default_height)
{
    if (!params)
        return GFX_ERR_INVALID_CALL;
    // All changes are made in a copy that is written back at the very end, so a failure leaves the
    // caller's parameters as they were.
    Gfx_Present_Params p = *params;
    if (p.BackBufferCount == 0)
        p.BackBufferCount = 1;
    const uint32_t interval = p.PresentationInterval;
    // More than three back buffers are refused, and multisampling works only with the discard swap
    // effect.
    if (p.BackBufferCount > 3 || p.SwapEffect < GFX_SWAPEFFECT_DISCARD || p.SwapEffect > GFX_SWAPEFFECT_COPY ||
        (p.MultiSampleType != GFX_MULTISAMPLE_NONE && p.SwapEffect != GFX_SWAPEFFECT_DISCARD) ||
        (interval > 4 && interval != GFX_PRESENT_INTERVAL_IMMEDIATE))
        return GFX_ERR_INVALID_CALL;
    Gfx_Format display = GFX_FMT_UNKNOWN;
    if (p.Windowed) {
        Gfx_Display_Mode mode = {};
        const Gfx_Result r = d3d->GetAdapterDisplayMode(adapter, &mode);
        if (Gfx_Failed(r))
            return r;
        // Each zero side is filled on its own: width 0 and height 600 with an 800 by 500 client
        // area gives 800 by 600. A client area with an empty side counts as none, and the default
        // size is used.
        if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
            Window_Rect client = {};
            const int has_client = Get_Client_Rect(p.hDeviceWindow ? p.hDeviceWindow : focus_window, &client) &&
                                   client.right > 0 && client.bottom > 0;
            if (p.BackBufferWidth == 0)
                p.BackBufferWidth = has_client ? static_cast<uint32_t>(client.right) : default_width;
            if (p.BackBufferHeight == 0)
                p.BackBufferHeight = has_client ? static_cast<uint32_t>(client.bottom) : default_height;
        }
        if (p.BackBufferFormat == GFX_FMT_UNKNOWN)
            p.BackBufferFormat = mode.Format;
        display = mode.Format;
        // A window shares the desktop's refresh rate, so asking for a particular one is an error.
        if (p.FullScreen_RefreshRateInHz != 0 ||
            Gfx_Failed(d3d->CheckDeviceType(adapter, type, display, p.BackBufferFormat, 1)))
            return GFX_ERR_INVALID_CALL;
    } else {
        // Fullscreen fills in neither size nor format, so the caller has to give them all. The
        // display format follows from the back buffer instead of the current desktop mode.
        display = Display_Format_Of(p.BackBufferFormat);
        if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferFormat == GFX_FMT_UNKNOWN ||
            Gfx_Failed(d3d->CheckDeviceType(adapter, type, display, p.BackBufferFormat, 0)))
            return GFX_ERR_INVALID_CALL;
    }
    // Two questions are asked: whether the depth format is usable under this display format, and
    // whether it goes with the chosen back buffer format. Both need the display value settled by
    // the branch above.
    if (p.EnableAutoDepthStencil &&
        (Gfx_Failed(d3d->CheckDeviceFormat(adapter, type, display, GFX_USAGE_DEPTHSTENCIL, GFX_RTYPE_SURFACE,
                                           p.AutoDepthStencilFormat)) ||
         Gfx_Failed(d3d->CheckDepthStencilMatch(adapter, type, display, p.BackBufferFormat, p.AutoDepthStencilFormat))))
        return GFX_ERR_INVALID_CALL;
    if (p.MultiSampleType != GFX_MULTISAMPLE_NONE) {
        uint32_t quality_levels = 0;
        // Quality is an index below the reported number of levels, so with one level only quality
        // 0 passes.
        if (Gfx_Failed(d3d->CheckDeviceMultiSampleType(adapter, type, p.BackBufferFormat, p.Windowed,
                                                       p.MultiSampleType, &quality_levels)) ||
            p.MultiSampleQuality >= quality_levels)
            return GFX_ERR_INVALID_CALL;
    }
    *params = p;
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// The thread that draws

int Leave_Device_Thread(Gfx_Device *device)
{
    // A null device, or one not built on this core, makes the cast null, and the answer is 0
    // without any thread call.
    auto *core = dynamic_cast<Gfx_Core_Device *>(device);
    return core ? core->Leave_Thread() : 0;
}

int Enter_Device_Thread(Gfx_Device *device)
{
    auto *core = dynamic_cast<Gfx_Core_Device *>(device);
    // Returns the core's own answer, with 0 again for a device that has no core.
    return core ? core->Enter_Thread() : 0;
}
