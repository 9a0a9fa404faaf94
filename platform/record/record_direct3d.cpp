// record_direct3d.cpp -- the recording adapter: configurable caps, format checks and device creation
#include "platform/record/record_local.h"

#include <algorithm>

namespace {

// Answers the Direct3D object's queries from one shared adapter record and creates recording
// devices from it. The Check methods look formats and types up in the record's lists, and
// CreateDevice runs its checks in a fixed order, builds a Record_Device and logs the outcome
// whether or not it worked. The record, its mutex and the attempt log are function-local statics,
// so they exist from their first use and are shared by all objects of this class. Resetting
// restores the defaults in place and empties the log.
Gfx_Caps Default_Caps(Gfx_Device_Type type)
{
    Gfx_Caps c = {};
    c.DeviceType = type;
    c.AdapterOrdinal = 0;
    c.TextureCaps = GFX_PTEXTURECAPS_CUBEMAP;
    c.StencilCaps = 0x1FF;   // every operation, and two-sided
    c.MaxTextureWidth = 4096;
    c.MaxTextureHeight = 4096;
    c.MaxAnisotropy = 16;
    c.MaxTextureBlendStages = GFX_MAX_TEXTURE_STAGES;
    c.MaxSimultaneousTextures = GFX_MAX_TEXTURE_STAGES;
    c.MaxActiveLights = 8;
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 255;
    c.MaxPointSize = 64.0f;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = GFX_MAX_STREAMS;
    c.MaxStreamStride = 255;
    c.VertexShaderVersion = GFX_VS_VERSION(3, 0);
    c.MaxVertexShaderConst = 256;
    c.PixelShaderVersion = GFX_PS_VERSION(3, 0);
    c.NumSimultaneousRTs = GFX_MAX_RENDER_TARGETS;
    return c;
}

Record_Gfx_Adapter Default_Adapter()
{
    // The empty initializer matters: what is not set below stays zero or empty, which means no
    // injected failures, no refused devices, no depth mismatches and no render target limit.
    Record_Gfx_Adapter a = {};
    a.caps[0] = Default_Caps(GFX_DEVTYPE_HAL);
    a.caps[1] = Default_Caps(GFX_DEVTYPE_REF);
    a.device_available[0] = a.device_available[1] = 1;
    a.desktop = {1920, 1080, 60, GFX_FMT_X8R8G8B8};
    a.display_formats = {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5};
    a.texture_formats = {GFX_FMT_A8R8G8B8, GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5, GFX_FMT_X1R5G5B5,
                         GFX_FMT_A1R5G5B5, GFX_FMT_A4R4G4B4, GFX_FMT_A8,       GFX_FMT_R32F};
    a.render_target_formats = a.texture_formats;
    a.depth_formats = {GFX_FMT_D24S8, GFX_FMT_D24X8, GFX_FMT_D16};
    a.multisample_types = {GFX_MULTISAMPLE_2_SAMPLES, GFX_MULTISAMPLE_4_SAMPLES};
    a.video_memory = {256u << 20, 192u << 20};
    a.available_texture_mem = 256u << 20;
    a.client_width = 640;
    a.client_height = 480;
    return a;
}

std::vector<Record_Create_Attempt> &Attempts()
{
    static std::vector<Record_Create_Attempt> s_attempts;
    return s_attempts;
}

template <class T>
int Contains(const std::vector<T> &list, T value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

class Record_Direct3D final : public Gfx_Counted<Gfx_Direct3D> {
public:
    uint32_t GetAdapterCount() override { return 1; }

    Gfx_Result GetAdapterDisplayMode(uint32_t adapter, Gfx_Display_Mode *mode) override
    {
        const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
        // A bad argument is reported before the configured failure, so a null mode gives
        // INVALID_CALL even while display_mode_fails is set.
        if (adapter != 0 || !mode)
            return GFX_ERR_INVALID_CALL;
        if (a.display_mode_fails)
            return GFX_ERR_NOT_AVAILABLE;
        *mode = a.desktop;
        return GFX_OK;
    }

    Gfx_Result CheckDeviceType(uint32_t adapter, Gfx_Device_Type type, Gfx_Format display, Gfx_Format back_buffer,
                               int windowed) override
    {
        const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
        if (adapter != 0)
            return GFX_ERR_INVALID_CALL;
        if (!Available(type))
            return GFX_ERR_NOT_AVAILABLE;
        // Windowed, only the desktop's own format will do; fullscreen, any listed one. With the
        // default adapter R5G6B5 is therefore accepted fullscreen and refused windowed.
        const int display_ok = windowed ? display == a.desktop.Format : Contains(a.display_formats, display);
        const int back_ok = back_buffer == display || back_buffer == Alpha_Sibling(display);
        return display_ok && back_ok ? GFX_OK : GFX_ERR_NOT_AVAILABLE;
    }

    Gfx_Result CheckDeviceFormat(uint32_t adapter, Gfx_Device_Type type, Gfx_Format adapter_format, uint32_t usage,
                                 Gfx_Resource_Type resource_type, Gfx_Format check_format) override
    {
        const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
        if (adapter != 0)
            return GFX_ERR_INVALID_CALL;
        // The desktop format counts as a display format even when a test has left it out of
        // display_formats.
        if (!Available(type) ||
            (!Contains(a.display_formats, adapter_format) && adapter_format != a.desktop.Format))
            return GFX_ERR_NOT_AVAILABLE;
        // These two are refused before the lists are read, so adding them to texture_formats has
        // no effect.
        if (check_format == GFX_FMT_DXT1 || check_format == GFX_FMT_DXT5)
            return GFX_ERR_NOT_AVAILABLE;
        // Buffers leave before the lookup, since the lists below hold only pixel formats.
        if (resource_type == GFX_RTYPE_VERTEXBUFFER || resource_type == GFX_RTYPE_INDEXBUFFER)
            return GFX_OK;
        if (resource_type == GFX_RTYPE_CUBETEXTURE && !(Caps_Of(type).TextureCaps & GFX_PTEXTURECAPS_CUBEMAP))
            return GFX_ERR_NOT_AVAILABLE;
        // Depth usage is tested first and wins if both usage bits are set. Any other usage falls
        // through to the plain texture list.
        const std::vector<Gfx_Format> &accepted = (usage & GFX_USAGE_DEPTHSTENCIL)   ? a.depth_formats
                                                  : (usage & GFX_USAGE_RENDERTARGET) ? a.render_target_formats
                                                                                     : a.texture_formats;
        return Contains(accepted, check_format) ? GFX_OK : GFX_ERR_NOT_AVAILABLE;
    }

    Gfx_Result CheckDeviceMultiSampleType(uint32_t adapter, Gfx_Device_Type type, Gfx_Format format, int windowed,
                                          Gfx_Multisample_Type multisample, uint32_t *quality_levels) override
    {
        const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
        // Cleared before the checks, so a refused call leaves 0 levels rather than the caller's
        // old value.
        if (quality_levels)
            *quality_levels = 0;
        if (adapter != 0)
            return GFX_ERR_INVALID_CALL;
        // NONE needs no entry in the list. The format and the windowed flag do not affect the
        // answer.
        if (!Available(type) ||
            (multisample != GFX_MULTISAMPLE_NONE && !Contains(a.multisample_types, multisample)))
            return GFX_ERR_NOT_AVAILABLE;
        if (quality_levels)
            *quality_levels = 1;
        return GFX_OK;
    }

    Gfx_Result CheckDepthStencilMatch(uint32_t adapter, Gfx_Device_Type type, Gfx_Format adapter_format,
                                      Gfx_Format render_target_format, Gfx_Format depth_format) override
    {
        const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
        if (adapter != 0)
            return GFX_ERR_INVALID_CALL;
        if (!Available(type) || !Contains(a.depth_formats, depth_format))
            return GFX_ERR_NOT_AVAILABLE;
        // Only exact pairs are refused; a listed depth format matches every other render target
        // format.
        for (const Record_Format_Pair &p : a.depth_mismatches) {
            if (p.render_target == render_target_format && p.depth == depth_format)
                return GFX_ERR_NOT_AVAILABLE;
        }
        return GFX_OK;
    }

    Gfx_Result GetDeviceCaps(uint32_t adapter, Gfx_Device_Type type, Gfx_Caps *caps) override
    {
        if (adapter != 0 || !caps)
            return GFX_ERR_INVALID_CALL;
        if (!Available(type))
            return GFX_ERR_NOT_AVAILABLE;
        *caps = Caps_Of(type);
        return GFX_OK;
    }

    Gfx_Result CreateDevice(uint32_t adapter, Gfx_Device_Type type, Window_Handle focus_window,
                            uint32_t behavior_flags, Gfx_Present_Params *params, Gfx_Device **device) override
    {
        // The attempt is logged after it has finished, with its final result, so calls refused for
        // bad arguments appear in the log too.
        const Gfx_Result r = Try_Create(adapter, type, focus_window, behavior_flags, params, device);
        Attempts().push_back({type, behavior_flags, r});
        return r;
    }

    Gfx_Result GetVideoMemory(Gfx_Video_Memory *memory) override
    {
        if (!memory)
            return GFX_ERR_INVALID_CALL;
        *memory = Get_Record_Gfx_Adapter().video_memory;
        return GFX_OK;
    }

private:

    static int Available(Gfx_Device_Type type)
    {
        const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
        // The type test must stay first: it keeps type - 1 within the two entries, HAL at 0 and
        // REF at 1.
        return (type == GFX_DEVTYPE_HAL || type == GFX_DEVTYPE_REF) && a.device_available[type - 1];
    }

    static Gfx_Caps Caps_Of(Gfx_Device_Type type)
    {
        // Needs a type that Available has accepted, as the index is not checked here. The result
        // is a copy whose DeviceType is set again, so caps a test has copied from one entry to the
        // other still name the right device.
        Gfx_Caps caps = Get_Record_Gfx_Adapter().caps[type - 1];
        caps.DeviceType = type;
        return caps;
    }

    Gfx_Result Try_Create(uint32_t adapter, Gfx_Device_Type type, Window_Handle focus_window, uint32_t flags,
                          Gfx_Present_Params *params, Gfx_Device **device)
    {
        const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
        // The pointers are checked before *device is cleared; from then on every failure leaves
        // the caller with a null device.
        if (!device || !params || adapter != 0)
            return GFX_ERR_INVALID_CALL;
        *device = nullptr;
        Gfx_Result r = Check_Behavior_Flags(flags);
        if (Gfx_Failed(r))
            return r;
        if (!Available(type))
            return GFX_ERR_NOT_AVAILABLE;
        // An entry refuses a type together with a vertex-processing flag. An entry of HAL with
        // hardware processing, for instance, still lets HAL with software processing through, so a
        // caller's fallback sequence can be exercised.
        for (const Record_Device_Choice &c : a.refused_devices) {
            if (c.type == type && (flags & c.vertex_processing))
                return GFX_ERR_NOT_AVAILABLE;
        }
        // Resolving works on a copy, and the caller's parameters are written only once the device
        // has started.
        Gfx_Present_Params p = *params;
        r = Resolve_Present_Params(this, adapter, type, focus_window, &p, a.client_width, a.client_height);
        if (Gfx_Failed(r))
            return r;
        const Gfx_Device_Creation_Params creation = {adapter, type, focus_window, flags};
        auto *d = new Record_Device(this, creation, Caps_Of(type));
        r = d->Start(p);
        // A device that fails to start is given up through Release and never reaches the caller.
        if (Gfx_Failed(r)) {
            d->Release();
            return r;
        }
        *params = p;
        *device = d;
        return GFX_OK;
    }
};

}  // namespace

Record_Gfx_Adapter &Get_Record_Gfx_Adapter()
{
    static Record_Gfx_Adapter s_adapter = Default_Adapter();
    return s_adapter;
}

std::mutex &Get_Record_Adapter_Mutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

void Reset_Record_Gfx_Adapter()
{
    std::lock_guard<std::mutex> lock(Get_Record_Adapter_Mutex());
    // Assigned into the same object, so references handed out earlier stay valid and see the
    // defaults. The mutex is not recursive, which is why Get_Record_Gfx_Adapter must not take it
    // itself.
    Get_Record_Gfx_Adapter() = Default_Adapter();
    Attempts().clear();
}

const std::vector<Record_Create_Attempt> &Get_Record_Create_Attempts()
{
    return Attempts();
}

Gfx_Direct3D *Create_Record_Direct3D()
{
    return new Record_Direct3D();
}

Gfx_Format Record_Display_Format(const Gfx_Present_Params &params)
{
    // A windowed swap chain shows on the desktop, whatever its back buffer's format.
    if (params.Windowed)
        return Get_Record_Gfx_Adapter().desktop.Format;
    return Display_Format_Of(params.BackBufferFormat);
}
