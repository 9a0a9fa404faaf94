// record_device.cpp -- the recording device: CPU clears and copies, resource checks, draw hooks
#include "platform/record/record_local.h"

// Supplies the backend half of a device whose state is kept by Gfx_Core_Device. Clears and
// stretches write to the surfaces themselves, a draw only calls the hook, and resource checks
// consult the adapter settings as they stand at the time of the call. The free functions at the
// end reach the same object from a plain Gfx_Device pointer.
Record_Device::Record_Device(Gfx_Direct3D *adapter_in, const Gfx_Device_Creation_Params &creation,
                             const Gfx_Caps &caps)
    : Gfx_Core_Device(adapter_in, creation, caps)
{
}

Gfx_Result Record_Device::Backend_Check_Present_Params(Gfx_Present_Params *params)
{
    const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    return Resolve_Device_Present_Params(params, a.client_width, a.client_height);
}

void Record_Device::Backend_Clear(const std::vector<Gfx_Rect> &rects, uint32_t flags, uint32_t color, float z,
                                  uint32_t stencil)
{
    // Depth-only and stencil-only clears end here; z and stencil are not used.
    if (!(flags & GFX_CLEAR_TARGET))
        return;
    for (Gfx_Core_Surface *target : Core_State().render_target) {
        if (!target)
            continue;
        for (const Gfx_Rect &r : rects)
            target->Fill(&r, color);
    }
}

void Record_Device::Backend_Draw(const Gfx_Draw_Call &call)
{
    if (draw_hook)
        draw_hook(this, call);
}

void Record_Device::Backend_Stretch_Rect(Gfx_Core_Surface *source, const Gfx_Rect &s, Gfx_Core_Surface *dest,
                                         const Gfx_Rect &d, Gfx_Texture_Filter filter)
{
    Stretch_Surface_On_Cpu(source, s, dest, d);
}

Gfx_Result Record_Device::Backend_Check_Resource(Gfx_Resource_Type type, uint32_t usage, Gfx_Format format,
                                                 Gfx_Pool pool, uint32_t width, uint32_t height)
{
    {
        // The injected failure comes before the format and size tests, so even a request they
        // would refuse uses one up. With failing_creates at 2, two calls fail and the third goes
        // on. The lock keeps two threads from spending the same count, and ends with this block.
        std::lock_guard<std::mutex> lock(Get_Record_Adapter_Mutex());
        int &failing = Get_Record_Gfx_Adapter().failing_creates;
        if (failing > 0) {
            failing--;
            return GFX_ERR_OUT_OF_VIDEO_MEMORY;
        }
    }
    const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    if (type == GFX_RTYPE_TEXTURE || type == GFX_RTYPE_CUBETEXTURE || type == GFX_RTYPE_SURFACE) {
        const Gfx_Device_Creation_Params &creation = Creation();
        const Gfx_Format display = Record_Display_Format(Present_Params());
        if (Gfx_Failed(Direct3D()->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, display,
                                                     usage & (GFX_USAGE_RENDERTARGET | GFX_USAGE_DEPTHSTENCIL), type,
                                                     format)))
            return GFX_ERR_INVALID_CALL;
    }
    // Each side is compared on its own: with a limit of 1024, a 1024 x 1024 target passes and a
    // 1025 x 16 one fails.
    if ((usage & GFX_USAGE_RENDERTARGET) && a.max_render_target_size &&
        (width > a.max_render_target_size || height > a.max_render_target_size))
        return GFX_ERR_OUT_OF_VIDEO_MEMORY;
    return GFX_OK;
}

uint32_t Record_Device::Backend_Available_Texture_Mem()
{
    return Get_Record_Gfx_Adapter().available_texture_mem;
}

Gfx_Core_Device *Get_Record_Device(Gfx_Device *device)
{
    return dynamic_cast<Record_Device *>(device);
}

void Set_Record_Draw_Hook(Gfx_Device *device, Record_Draw_Hook hook)
{
    if (auto *d = dynamic_cast<Record_Device *>(device))
        d->draw_hook = std::move(hook);
}

int Get_Record_Live(Gfx_Device *device, Gfx_Core_Kind kind)
{
    Gfx_Core_Device *d = Get_Record_Device(device);
    // The range is checked first because kind indexes the live array.
    if (!d || kind < 0 || kind >= GFX_CORE_KIND_COUNT)
        return 0;
    return d->Registry()->live[kind].load();
}
