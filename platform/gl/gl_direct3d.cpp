// gl_direct3d.cpp -- the OpenGL adapter: limits probed once, caps, format checks and device creation
#include "platform/gl/gl_local.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

#include "platform/desktop.h"
#include "platform/window.h"

namespace {

constexpr uint32_t DESKTOP_REFRESH_FALLBACK = 60;

// The display formats; textures and depth surfaces take the formats gl_objects.cpp maps.
constexpr Gfx_Format DISPLAY_FORMATS[] = {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5};

template <class T, size_t N>
int Listed(const T (&list)[N], T value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

Gl_Limits Probe_Limits()
{
    Gl_Limits limits = {};
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        std::fprintf(stderr, "gl: SDL video is not started\n");
        return limits;
    }
    Set_Gl_Context_Attributes();
    SDL_Window *probe = SDL_CreateWindow("gl probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) {
        Report_Desktop_Failure("gl: no OpenGL window: %s", SDL_GetError());
        return limits;
    }
    SDL_GLContext context = SDL_GL_CreateContext(probe);
    if (!context) {
        Report_Desktop_Failure("gl: no OpenGL %d.%d core context: %s", GL_CONTEXT_MAJOR, GL_CONTEXT_MINOR,
                               SDL_GetError());
        SDL_DestroyWindow(probe);
        return limits;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor >= GL_CONTEXT_MAJOR * 10 + GL_CONTEXT_MINOR) {
        limits.ok = 1;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits.max_texture_size);
        glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &limits.max_cube_size);
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limits.max_renderbuffer_size);
        glGetIntegerv(GL_MAX_SAMPLES, &limits.max_samples);
    } else {
        Report_Desktop_Failure("gl: OpenGL %d.%d is too old; %d.%d core is needed", major, minor, GL_CONTEXT_MAJOR,
                               GL_CONTEXT_MINOR);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(probe);
    return limits;
}

Gfx_Caps Gl_Caps(const Gl_Limits &limits)
{
    Gfx_Caps c = {};
    c.DeviceType = GFX_DEVTYPE_HAL;
    c.TextureCaps = GFX_PTEXTURECAPS_CUBEMAP;
    c.StencilCaps = 0x1FF;   // every operation, and two-sided
    c.MaxTextureWidth = static_cast<uint32_t>(
        std::min({limits.max_texture_size, limits.max_renderbuffer_size, limits.max_cube_size}));
    c.MaxTextureHeight = c.MaxTextureWidth;
    c.MaxAnisotropy = 1;
    c.MaxTextureBlendStages = GL_MAX_STAGES;
    c.MaxSimultaneousTextures = GL_MAX_STAGES;
    c.MaxActiveLights = GL_MAX_LIGHTS;
    // Fixed-function vertex blending is not emulated: the game skins in its effects.
    c.MaxVertexBlendMatrices = 0;
    c.MaxVertexBlendMatrixIndex = 0;
    c.MaxPointSize = 1.0f;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = 1;
    c.MaxStreamStride = 255;
    c.VertexShaderVersion = GFX_VS_VERSION(3, 0);
    c.MaxVertexShaderConst = 256;
    c.PixelShaderVersion = GFX_PS_VERSION(3, 0);
    c.NumSimultaneousRTs = 1;
    return c;
}

class Gl_Direct3D final : public Gfx_Counted<Gfx_Direct3D> {
public:
    uint32_t GetAdapterCount() override { return 1; }

    Gfx_Result GetAdapterDisplayMode(uint32_t adapter, Gfx_Display_Mode *mode) override
    {
        if (adapter != 0 || !mode)
            return GFX_ERR_INVALID_CALL;
        SDL_DisplayMode m{};
        if (SDL_GetDesktopDisplayMode(0, &m) != 0 || m.w <= 0 || m.h <= 0)
            return GFX_ERR_NOT_AVAILABLE;
        *mode = {static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h),
                 m.refresh_rate > 0 ? static_cast<uint32_t>(m.refresh_rate) : DESKTOP_REFRESH_FALLBACK,
                 GFX_FMT_X8R8G8B8};
        return GFX_OK;
    }

    Gfx_Result CheckDeviceType(uint32_t adapter, Gfx_Device_Type type, Gfx_Format display, Gfx_Format back_buffer,
                               int windowed) override
    {
        if (adapter != 0)
            return GFX_ERR_INVALID_CALL;
        if (type != GFX_DEVTYPE_HAL)
            return GFX_ERR_NOT_AVAILABLE;
        const int display_ok = windowed ? display == GFX_FMT_X8R8G8B8 : Listed(DISPLAY_FORMATS, display);
        const int back_ok = back_buffer == display || back_buffer == Alpha_Sibling(display);
        return display_ok && back_ok ? GFX_OK : GFX_ERR_NOT_AVAILABLE;
    }

    Gfx_Result CheckDeviceFormat(uint32_t adapter, Gfx_Device_Type type, Gfx_Format adapter_format, uint32_t usage,
                                 Gfx_Resource_Type resource_type, Gfx_Format check_format) override
    {
        if (adapter != 0)
            return GFX_ERR_INVALID_CALL;
        if (type != GFX_DEVTYPE_HAL || !Listed(DISPLAY_FORMATS, adapter_format))
            return GFX_ERR_NOT_AVAILABLE;
        if (resource_type == GFX_RTYPE_VERTEXBUFFER || resource_type == GFX_RTYPE_INDEXBUFFER)
            return GFX_OK;
        if (usage & GFX_USAGE_DEPTHSTENCIL)
            return Get_Gl_Depth_Format(check_format) ? GFX_OK : GFX_ERR_NOT_AVAILABLE;
        Gl_Format f = {};
        return Get_Gl_Format(check_format, &f) ? GFX_OK : GFX_ERR_NOT_AVAILABLE;
    }

    Gfx_Result CheckDeviceMultiSampleType(uint32_t adapter, Gfx_Device_Type type, Gfx_Format format, int windowed,
                                          Gfx_Multisample_Type multisample, uint32_t *quality_levels) override
    {
        if (quality_levels)
            *quality_levels = 0;
        if (adapter != 0)
            return GFX_ERR_INVALID_CALL;
        const uint32_t samples = multisample;
        if (type != GFX_DEVTYPE_HAL ||
            (samples != 0 && (samples < 2 || (samples & (samples - 1)) != 0 ||
                              samples > static_cast<uint32_t>(Get_Gl_Limits().max_samples))))
            return GFX_ERR_NOT_AVAILABLE;
        if (quality_levels)
            *quality_levels = 1;
        return GFX_OK;
    }

    Gfx_Result CheckDepthStencilMatch(uint32_t adapter, Gfx_Device_Type type, Gfx_Format adapter_format,
                                      Gfx_Format render_target_format, Gfx_Format depth_format) override
    {
        if (adapter != 0)
            return GFX_ERR_INVALID_CALL;
        if (type != GFX_DEVTYPE_HAL || !Get_Gl_Depth_Format(depth_format))
            return GFX_ERR_NOT_AVAILABLE;
        return GFX_OK;
    }

    Gfx_Result GetDeviceCaps(uint32_t adapter, Gfx_Device_Type type, Gfx_Caps *caps) override
    {
        if (adapter != 0 || !caps)
            return GFX_ERR_INVALID_CALL;
        if (type != GFX_DEVTYPE_HAL)
            return GFX_ERR_NOT_AVAILABLE;
        *caps = Gl_Caps(Get_Gl_Limits());
        return GFX_OK;
    }

    Gfx_Result CreateDevice(uint32_t adapter, Gfx_Device_Type type, Window_Handle focus_window,
                            uint32_t behavior_flags, Gfx_Present_Params *params, Gfx_Device **device) override
    {
        if (!device || !params || adapter != 0)
            return GFX_ERR_INVALID_CALL;
        *device = nullptr;
        Gfx_Result r = Check_Behavior_Flags(behavior_flags);
        if (Gfx_Failed(r))
            return r;
        if (type != GFX_DEVTYPE_HAL)
            return GFX_ERR_NOT_AVAILABLE;
        Gfx_Present_Params p = *params;
        r = Resolve_Present_Params(this, adapter, type, focus_window, &p, FALLBACK_CLIENT_WIDTH,
                                   FALLBACK_CLIENT_HEIGHT);
        if (Gfx_Failed(r))
            return r;
        const Gfx_Device_Creation_Params creation = {adapter, type, focus_window, behavior_flags};
        auto *d = new Gl_Device(this, creation, Gl_Caps(Get_Gl_Limits()));
        r = d->Start(p);
        if (Gfx_Failed(r)) {
            d->Release();
            return r;
        }
        *params = p;
        *device = d;
        return GFX_OK;
    }

    Gfx_Result GetVideoMemory(Gfx_Video_Memory *memory) override
    {
        if (!memory)
            return GFX_ERR_INVALID_CALL;
        memory->total = static_cast<uint32_t>(GL_NOTIONAL_VIDEO_MEMORY);
        memory->free = static_cast<uint32_t>(GL_NOTIONAL_VIDEO_MEMORY);
        return GFX_OK;
    }

private:
};

}  // namespace

void Set_Gl_Context_Attributes()
{
    // Only the context's version: the window's pixel format was chosen when
    // it was made, and a context must match it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_CONTEXT_MAJOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_CONTEXT_MINOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

const Gl_Limits &Get_Gl_Limits()
{
    // Probed on the main thread, before any device exists; a probe before
    // SDL's video started is not kept, so a later call tries again.
    static Gl_Limits s_limits;
    static int s_probed = 0;
    if (!s_probed) {
        s_limits = Probe_Limits();
        s_probed = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    }
    return s_limits;
}

Gfx_Direct3D *Create_Gl_Direct3D()
{
    if (!Get_Gl_Limits().ok)
        return nullptr;
    return new Gl_Direct3D();
}

void Prepare_Gl_Driver()
{
    if (!std::getenv("mesa_glthread")) {
        setenv("mesa_glthread", "true", 1);
        // Mesa says on stderr that the environment set the option, unless
        // told to be silent (which a release build of Mesa otherwise
        // ignores): the game starts quietly.
        setenv("MESA_DEBUG", "silent", 0);
    }
    if (std::strcmp(std::getenv("mesa_glthread"), "true") != 0)
        return;
    // The GL thread's allocations come from a malloc arena of its own, which
    // glibc hands back to the kernel whenever its free top passes the trim
    // threshold: llvmpipe frees its scene's 64 KB blocks at every scene end,
    // so each frame page-faulted and zeroed them again (a third of that
    // thread's time). Fixed thresholds keep them; blocks of 4 MB and more
    // (the large picture blocks among them) still come from mmap.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
}

void Register_Gl_Backend()
{
    Register_Gfx_Backend(GFX_BACKEND_GL, Create_Gl_Direct3D);
}
