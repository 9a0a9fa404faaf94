// render_fixture.h -- a fresh recording adapter, settings and working folder for the rendering tests
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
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
