// record_device.cpp -- the recording device: CPU clears and copies, resource checks, draw hooks
#include "platform/record/record_local.h"

Record_Device::Record_Device(Gfx_Direct3D *adapter_in, const Gfx_Device_Creation_Params &creation,
                             const Gfx_Caps &caps)
    : Gfx_Core_Device(adapter_in, creation, caps), adapter(adapter_in)
{
}

Gfx_Result Record_Device::Backend_Check_Present_Params(Gfx_Present_Params *params)
{
    Gfx_Device_Creation_Params creation = {};
    GetCreationParameters(&creation);
    const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    return Resolve_Present_Params(adapter, creation.AdapterOrdinal, creation.DeviceType, creation.hFocusWindow, params,
                                  a.client_width, a.client_height);
}

void Record_Device::Backend_Clear(const std::vector<Gfx_Rect> &rects, uint32_t flags, uint32_t color, float z,
                                  uint32_t stencil)
{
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
    const Gfx_Format src_format = source->desc.Format, dst_format = dest->desc.Format;
    uint8_t texel[4] = {};
    uint32_t argb = 0;
    if (source->fill_pending) {
        // A surface that was only cleared copies as one colour, as the source format holds it.
        Gfx_Pack_Argb(src_format, source->fill_color, texel);
        Gfx_Unpack_Argb(src_format, texel, &argb);
        dest->Fill(&d, argb);
        return;
    }
    const uint8_t *src = source->Cpu_Pixels();
    uint8_t *dst = dest->Cpu_Pixels();
    const int src_bytes = Gfx_Format_Bytes(src_format), dst_bytes = Gfx_Format_Bytes(dst_format);
    const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
    const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
    // Nearest texel, whatever the filter: the recording device keeps no image quality.
    for (int64_t y = 0; y < dh; y++) {
        const int64_t sy = s.top + y * sh / dh;
        for (int64_t x = 0; x < dw; x++) {
            const int64_t sx = s.left + x * sw / dw;
            Gfx_Unpack_Argb(src_format, src + sy * source->pitch + sx * src_bytes, &argb);
            Gfx_Pack_Argb(dst_format, argb, dst + (d.top + y) * dest->pitch + (d.left + x) * dst_bytes);
        }
    }
    dest->Mark_Changed();
}

Gfx_Result Record_Device::Backend_Check_Resource(Gfx_Resource_Type type, uint32_t usage, Gfx_Format format,
                                                 Gfx_Pool pool, uint32_t width, uint32_t height)
{
    {
        std::lock_guard<std::mutex> lock(Get_Record_Adapter_Mutex());
        int &failing = Get_Record_Gfx_Adapter().failing_creates;
        if (failing > 0) {
            failing--;
            return GFX_ERR_OUT_OF_VIDEO_MEMORY;
        }
    }
    const Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    if (type == GFX_RTYPE_TEXTURE || type == GFX_RTYPE_CUBETEXTURE || type == GFX_RTYPE_SURFACE) {
        Gfx_Device_Creation_Params creation = {};
        GetCreationParameters(&creation);
        const Gfx_Format display = Record_Display_Format(Present_Params());
        if (Gfx_Failed(adapter->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, display,
                                                  usage & (GFX_USAGE_RENDERTARGET | GFX_USAGE_DEPTHSTENCIL), type,
                                                  format)))
            return GFX_ERR_INVALID_CALL;
    }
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
    if (!d || kind < 0 || kind >= GFX_CORE_KIND_COUNT)
        return 0;
    return d->Registry()->live[kind].load();
}
