// render_fixture.h -- a fresh recording adapter, settings and working folder for the rendering tests
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_view.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render_local.h"
#include "shell/shell.h"
#include "shell/shell_devices.h"
#include "support/work_dir.h"

// The settings Init_Dx_G reads, as a plain windowed 640 x 480 start.
inline void Reset_Render_Settings()
{
    g_Custom = {};
    g_Display_Mode = DISPLAY_WINDOWED;
    g_Screen_Width = 640.0f;
    g_Screen_Height = 480.0f;
    g_Depth16_Request = 0;
    g_Main_Window = nullptr;
    g_Stencil_Available = 0;
    g_Camera_Target = {};
}

// A back-buffer size and the scale data Load_Custom gives it.
struct Screen {
    const char *name;
    int resolution_index;
    int aspect_fixed;
    float width, height;
    float scale_x, scale_y, text_scale_x;
};

inline constexpr Screen SCREEN_640 = {"640", 2, 1, 640, 480, 1.0f, 1.0f, 1.0f};
inline constexpr Screen SCREEN_WIDE = {"Wide", 6, 1, 1280, 720, 2.0f, 1.5f, 1.5f};
inline constexpr Screen SCREEN_STRETCHED = {"Stretched", 6, 0, 1280, 720, 2.0f, 1.5f, 2.0f};

// The settings and the adapter's client size for the screen, before Init_Dx_G.
inline void Use_Screen(const Screen &s)
{
    g_Resolution_Index = s.resolution_index;
    g_Aspect_Fixed = static_cast<uint8_t>(s.aspect_fixed);
    g_Wide_Screen = s.resolution_index >= 6;
    g_Screen_Width = s.width;
    g_Screen_Height = s.height;
    g_Scale_X = s.scale_x;
    g_Scale_Y = s.scale_y;
    g_Text_Scale_X = s.text_scale_x;
    g_Text_Scale_Y = s.scale_y;
    Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    a.client_width = static_cast<uint32_t>(s.width);
    a.client_height = static_cast<uint32_t>(s.height);
}

class Render_Test : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Record_Gfx_Adapter();
        Reset_Render_Settings();
        Set_Message_Box_Script("");
    }

    void TearDown() override
    {
        Release_Test_Device();
        Reset_Record_Gfx_Adapter();
    }

    Scoped_Work_Dir dir;
};

// "MSGBOX: <text>" lines printed while f runs.
template <class F>
std::string Capture_Boxes(F f)
{
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}
