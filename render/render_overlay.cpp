// render_overlay.cpp -- the fixed overlays: the master-volume popup and the pause help
#include "render/render_local.h"

#include <cmath>
#include <cstdio>

#include "core/core.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;

constexpr float POPUP_X = 320.0f, POPUP_Y = 70.0f;   // virtual centre of the volume line
constexpr int POPUP_HEIGHT = 18;

constexpr float HELP_X = 140.0f;
constexpr float HELP_TOP = 100.0f;
constexpr float HELP_LINE = 24.0f;          // virtual units between lines
constexpr int HELP_TITLE_HEIGHT = 21;
constexpr uint32_t HELP_TITLE_COLOR = 0xFF00FFFF;
constexpr int HELP_HEIGHT = 20;

// The lines after the function-key lines that depend on the screen and scene.
constexpr const char *HELP_VOLUME_AND_BRIGHTNESS[] = {
    "F7 サウンドボリューム下げる",
    "F8 サウンドボリューム上げる",
    "F11 画面明度調整",
    "F12 画面明度調整",
};

void Draw_Help_Line(int height, const char *text, int line, uint32_t color)
{
    Draw_Text(height, text, HELP_X * g_Scale_X, (HELP_TOP + HELP_LINE * static_cast<float>(line)) * g_Scale_Y, color);
}

}  // namespace

void Draw_Volume_Popup()
{
    if (g_Volume_Popup_Timer <= 0)
        return;
    g_Volume_Popup_Timer--;
    if (g_Draw_Frame != 1)
        return;
    // The volume moves in steps of 0.01, which a float holds only nearly:
    // round so that 0.29 reads 29, not 28.
    char text[64];
    std::snprintf(text, sizeof text, "MasterVolume %d％", static_cast<int>(std::lround(g_Master_Volume * 100.0f)));
    Draw_Text_Centered(POPUP_HEIGHT, text, POPUP_X * g_Scale_X, POPUP_Y * g_Scale_Y, WHITE);
}

void Draw_Pause_Help()
{
    if (g_Debug_Display == 1 || g_Pause != -1 || g_Draw_Frame != 1)
        return;
    int line = 0;
    Draw_Help_Line(HELP_TITLE_HEIGHT, "PAUSE", line++, HELP_TITLE_COLOR);
    Draw_Help_Line(HELP_HEIGHT, "F1 ゲームリセット", line++, WHITE);
    Draw_Help_Line(HELP_HEIGHT,
                   g_Display_Mode == DISPLAY_WINDOWED ? "F4 フルスクリーンモードに変更" : "F4 ウインドウモードに変更",
                   line++, WHITE);
    if (g_Scene == SCENE_BATTLE)
        Draw_Help_Line(HELP_HEIGHT, "F5 技表表示", line++, WHITE);
    for (const char *text : HELP_VOLUME_AND_BRIGHTNESS)
        Draw_Help_Line(HELP_HEIGHT, text, line++, WHITE);
}
