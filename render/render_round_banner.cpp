// render_round_banner.cpp -- the round intro banners and the knock-out banner, as the battle has stepped them
#include "render/render_hud_local.h"

#include "battle/battle_records.h"
#include "battle/battle_view.h"

namespace {

// The knock-out banner is larger while it is faint, and grows as it fades out.
constexpr int KO_GROW_FRAMES = 60;          // grows after this many frames
constexpr float KO_SIZE_PER_ALPHA = 0.02f;  // the banner is larger by this per unit of missing alpha
constexpr float KO_WIDTH = 1.5f;
constexpr float KO_HEIGHT = 1.7f;
constexpr float KO_SCALE = 0.5f;

constexpr float BANNER_X = 320.0f;
constexpr float BANNER_Y = 200.0f;
constexpr float DUEL_Y = 190.0f;
constexpr float INTRO_SCALE = 0.7f;
constexpr Hud_Rect BACKING_RECT = {0, 0, 1024, 256};
constexpr Hud_Rect CALL_RECT = {0, 0, 512, 128};
constexpr Hud_Rect KO_RECT = {0, 0, 512, 256};
constexpr int ROUND_NUMBER_MAX = 5;

void Draw_Banner(int entry, const Hud_Rect &r, float y, float scale_x, float scale_y, uint32_t color)
{
    Gfx_Texture *texture = Get_Hud_Texture(entry);
    if (texture)
        Draw_Sprite_2D(texture, r.left, r.top, r.right, r.bottom, BANNER_X, y, scale_x, scale_y, 0.0f, color,
                       BLEND_ALPHA);
}

}  // namespace

void Draw_Round_Banners()
{
    const int a = static_cast<int>(g_Round_Banner_Alpha);
    const uint32_t color = Hud_Argb(a, a, a, a);
    switch (g_Round_Phase) {
    case ROUND_INTRO:
    case ROUND_INTRO_NUMBER_HOLD:
        Draw_Banner(HUD_ROUND_BACKING, BACKING_RECT, BANNER_Y, INTRO_SCALE, INTRO_SCALE, color);
        if (g_Round_Index >= 1 && g_Round_Index <= ROUND_NUMBER_MAX)
            Draw_Banner(HUD_ROUND_NUMBER_0 + g_Round_Index, CALL_RECT, BANNER_Y, INTRO_SCALE, INTRO_SCALE, color);
        break;
    case ROUND_INTRO_DUEL:
    case ROUND_INTRO_DUEL_HOLD:
        Draw_Banner(HUD_ROUND_BACKING, BACKING_RECT, BANNER_Y, INTRO_SCALE, INTRO_SCALE, color);
        Draw_Banner(HUD_DUEL_BANNER, CALL_RECT, DUEL_Y, INTRO_SCALE, INTRO_SCALE, color);
        break;
    case ROUND_KO: {
        const float d = (BANNER_ALPHA_MAX - g_Round_Banner_Alpha) * KO_SIZE_PER_ALPHA;
        const float grow = g_Ko_Banner_Frames > KO_GROW_FRAMES ? g_Ko_Banner_Grow : 0.0f;
        Draw_Banner(HUD_KO_BANNER, KO_RECT, BANNER_Y, (KO_WIDTH + d) * KO_SCALE + grow,
                    (d + KO_HEIGHT) * KO_SCALE + grow, color);
        break;
    }
    default:
        break;
    }
}
