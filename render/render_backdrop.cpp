// render_backdrop.cpp -- what lies behind the stage: the sky of the stage type, the knock-out picture, the plain fill
#include "render/render_battle_local.h"

#include "battle/battle_view.h"
#include "core/core.h"

namespace {

constexpr int ROW_SKY = 51;            // "X_Data\stage_0_1.x"
constexpr int ROW_SKY_LAYER = 52;      // "X_Data\stage_0_2.x", stage type 0's second layer
constexpr int TEX_UTILITY = 22;        // "Gra\Utility.png": its corner texels colour the plain fill
constexpr int TEX_KO = 95;             // "Gra\KoFin.PNG"
constexpr int TEX_STAGE_BACK_2 = 97;   // "Gra\StageBack_2.PNG"
constexpr int TEX_STAGE_3 = 98;        // "Gra\stg_3.png"

constexpr int DEVICE_LIGHTS = 10;      // lights 0-9 are the stage's to switch off
constexpr int SKY_TYPES = 5;           // stage types 0-4 have a sky
constexpr Gfx_Vector3 SKY_LIGHT_DIR = {-100.0f, -100.0f, -100.0f};
constexpr uint32_t ALPHA_REF_SKY = 128;
constexpr int SHEET_SIZE = 512;
constexpr float KO_CENTRE_X = 320.0f;
constexpr float KO_CENTRE_Y = 240.0f;

// The lit material of the skies that take the stage's colour.
constexpr Gfx_Material SKY_MATERIAL = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}, 0.0f};

struct Sky_Look {
    float y;
    float sx, sy, sz;
    int texture_mode;
    bool lit;   // SKY_MATERIAL, else g_Default_Material
};

constexpr Sky_Look SKY_PLAIN = {0.0f, 14.0f, 12.0f, 12.0f, TEXMODE_OWN, false};
constexpr Sky_Look SKY_EVENING = {0.0f, 14.0f, 12.0f, 12.0f, TEXMODE_OWN, true};
constexpr Sky_Look SKY_NIGHT = {0.0f, 14.0f, 12.0f, 12.0f, TEX_STAGE_BACK_2, true};
constexpr Sky_Look SKY_STAGE_3 = {-5000.0f, 14.0f, 14.0f, 12.0f, TEX_STAGE_3, true};
constexpr Sky_Look SKY_STAGE_4 = {-20000.0f, 50.0f, 50.0f, 50.0f, TEXMODE_OWN, true};

// Stage type 2 changes its sky with the round: lit in round index 1, a
// picture in round index 2, plain otherwise.
const Sky_Look &Get_Sky_Look(int stage_type)
{
    switch (stage_type) {
    case 2:
        if (g_Round_Index == 1)
            return SKY_EVENING;
        if (g_Round_Index == 2)
            return SKY_NIGHT;
        return SKY_PLAIN;
    case 3:
        return SKY_STAGE_3;
    case 4:
        return SKY_STAGE_4;
    default:
        return SKY_PLAIN;
    }
}

void Disable_Device_Lights()
{
    for (uint32_t i = 0; i < DEVICE_LIGHTS; i++)
        g_Device->LightEnable(i, 0);
}

uint32_t Get_Channel(float value)
{
    return static_cast<uint32_t>(static_cast<int>(value)) & 0xFFu;
}

void Draw_Sky(int pass, int stage_type)
{
    const auto &color = g_Stage_Light_Color[static_cast<size_t>(stage_type)];
    Set_Render_State_Cached(GFX_RS_AMBIENT, 0xFF000000u + (Get_Channel(color[0]) << 16) +
                                                (Get_Channel(color[1]) << 8) + Get_Channel(color[2]));
    g_Light0.Direction = SKY_LIGHT_DIR;
    g_Device->SetLight(0, &g_Light0);
    g_Device->LightEnable(0, 1);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    if (pass == BACKDROP_MAIN) {
        const Sky_Look &look = Get_Sky_Look(stage_type);
        Draw_Mesh_Slot(ROW_SKY, 0.0f, look.y, 0.0f, look.sx, look.sy, look.sz, 0.0, MESH_AXIS_Y, look.texture_mode,
                       BLEND_ALPHA, look.lit ? SKY_MATERIAL : g_Default_Material);
    }
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    if (stage_type <= 1 && pass == BACKDROP_MAIN) {
        Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_TRUE);
        Set_Render_State_Cached(GFX_RS_ALPHAREF, ALPHA_REF_SKY);
        Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
        Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
        Set_Render_State_Cached(GFX_RS_ALPHAREF, 0);
        Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_ALWAYS);
    }
    if (stage_type == 0 && pass == BACKDROP_SECOND)
        Draw_Mesh_Slot(ROW_SKY_LAYER, 0.0f, 0.0f, 0.0f, 14.0f, 12.0f, 12.0f, 0.0, MESH_AXIS_Y, TEXMODE_OWN,
                       BLEND_MODULATE_ALPHA, g_Default_Material);
}

// The sky's meshes leave the blend states on the device behind the cache's back.
void Finish_Sky()
{
    Set_Render_State_Direct(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Direct(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Direct(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_FOGENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHAREF, 0);
    Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_ALWAYS);
    Disable_Device_Lights();
}

/*
Draw_Plain_Fill

The first texels of the utility sheet stretched over the whole screen:
the screen takes the colour of the sheet's top-left corner.
*/
void Draw_Plain_Fill()
{
    if (!g_Sprite || Gfx_Failed(g_Sprite->Begin(0)))
        return;
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Gfx_Matrix stretch;
    Matrix_Scaling(&stretch, VIRTUAL_WIDTH * g_Scale_X, VIRTUAL_HEIGHT * g_Scale_Y, 1.0f);
    g_Sprite->SetTransform(&stretch);
    const Gfx_Rect source = {0, 0, SHEET_SIZE, SHEET_SIZE};
    const Gfx_Vector3 origin = {0.0f, 0.0f, 0.0f};
    Gfx_Texture *sheet = Get_Texture_Entry(TEX_UTILITY);
    if (sheet)
        g_Sprite->Draw(sheet, &source, &origin, &origin, 0xFFFFFFFF);
    g_Sprite->End();
}

// The knock-out picture grows on row 0's fade value whichever fighter won;
// the frame grows it before it draws it, so the frame that ends the
// backdrop still shows it at its largest. The battle keeps the value (and
// the music) after the frame.
void Draw_Ko_Backdrop()
{
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_FOGENABLE, GFX_FALSE);
    Draw_Plain_Fill();
    const float zoom = Get_Shown_Ko_Zoom();
    Draw_Sprite_2D(Get_Texture_Entry(TEX_KO), 0, 0, SHEET_SIZE, SHEET_SIZE, KO_CENTRE_X, KO_CENTRE_Y, zoom, zoom, 0.0f,
                   0xFFFFFFFF, BLEND_ADD);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
}

// Nothing drawn before this may hide what follows: the depth goes back to far.
void Draw_Hidden_Stage_Fill()
{
    Set_Render_State_Cached(GFX_RS_FOGENABLE, GFX_FALSE);
    Draw_Plain_Fill();
    g_Device->Clear(0, nullptr, GFX_CLEAR_ZBUFFER, 0, 1.0f, 0);
}

void Finish_Backdrop()
{
    Set_Render_State_Cached(GFX_RS_COLORVERTEX, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_TRUE);
    Set_Render_State_Direct(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Direct(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Direct(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_FOGENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHAREF, 0);
    Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_ALWAYS);
}

}  // namespace

/*
Draw_Stage_Backdrop

The second pass comes after the main pass has grown the knock-out
backdrop: in the frame whose growth ends it, that pass already sees it
ended.
*/
void Draw_Stage_Backdrop(int pass)
{
    if (!g_Device)
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    Disable_Device_Lights();
    const bool main = pass == BACKDROP_MAIN;
    const bool hit_react = Any_Fighter(&Char_Work::hit_react);
    const bool backdrop = main ? Any_Fighter(&Char_Work::super_backdrop) : Is_Ko_Backdrop_Held();
    const bool sphere = Is_Sphere_Active();
    if (!(main && hit_react) && !backdrop && !(main && sphere)) {
        if (g_Stage_Type >= 0 && g_Stage_Type < SKY_TYPES)
            Draw_Sky(pass, g_Stage_Type);
        Finish_Sky();
    }
    if (main && backdrop)
        Draw_Ko_Backdrop();
    else if (main && (hit_react || sphere))
        Draw_Hidden_Stage_Fill();
    Finish_Backdrop();
}
