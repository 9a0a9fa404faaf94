// record_local.h -- shared by the files of the recording backend only
#pragma once

#include <mutex>

#include "platform/record/record_gfx.h"

// Guards the parts of the adapter that creations on any thread change.
std::mutex &Get_Record_Adapter_Mutex();

// The display format a swap chain of this back-buffer format shows on.
Gfx_Format Record_Display_Format(const Gfx_Present_Params &params);

class Record_Device final : public Gfx_Core_Device {
public:
    Record_Device(Gfx_Direct3D *adapter, const Gfx_Device_Creation_Params &creation, const Gfx_Caps &caps);
    Gfx_Result Start(const Gfx_Present_Params &params) { return Init_Core(params); }

    Record_Draw_Hook draw_hook;

protected:
    Gfx_Result Backend_Check_Present_Params(Gfx_Present_Params *params) override;
    void Backend_Clear(const std::vector<Gfx_Rect> &rects, uint32_t flags, uint32_t color, float z,
                       uint32_t stencil) override;
    void Backend_Draw(const Gfx_Draw_Call &call) override;
    void Backend_Stretch_Rect(Gfx_Core_Surface *source, const Gfx_Rect &source_rect, Gfx_Core_Surface *dest,
                              const Gfx_Rect &dest_rect, Gfx_Texture_Filter filter) override;
    Gfx_Result Backend_Check_Resource(Gfx_Resource_Type type, uint32_t usage, Gfx_Format format, Gfx_Pool pool,
                                      uint32_t width, uint32_t height) override;
    uint32_t Backend_Available_Texture_Mem() override;
};
