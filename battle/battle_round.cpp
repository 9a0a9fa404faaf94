// battle_round.cpp -- the start of a battle and of each round: stage, fighters, counters, pictures and music
#include "battle/battle.h"
#include "battle/battle_lighting.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "assets/assets_device.h"
#include "platform/file.h"
#include "core/core.h"
#include "sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <span>

constinit int g_Round_Phase = ROUND_INTRO;
constinit int g_Stage_Type = 0;
constinit int g_Won_Last_Round[2] = {};
constinit int g_Arcade_Stage = 0;
constinit int g_Player_Lost = 0;
constinit int g_Match_Wins[2] = {};
constinit Local_Time g_Battle_Start_Time = {};
constinit Local_Time g_Battle_End_Time = {};
constinit int g_Stage_Gimmick = 0;

// The fighters' own figures: life, walking step and jump power by char_id.
// The bosses (10-13) carry more life; the heavy bodies walk slower and jump lower.
constinit const std::array<float, CHAR_ID_COUNT> g_Life_Max_Table = {
    1000.0f, 1000.0f, 1000.0f, 1050.0f, 1000.0f, 950.0f, 1000.0f, 1050.0f, 1000.0f, 1000.0f,
    1200.0f, 1200.0f, 1200.0f, 1200.0f, 950.0f, 1000.0f, 1000.0f, 1000.0f, 1000.0f, 1050.0f,
    1000.0f, 1000.0f, 1000.0f, 1000.0f, 1000.0f, 1050.0f, 1000.0f, 1000.0f, 1000.0f, 1000.0f,
};
constinit const std::array<float, CHAR_ID_COUNT> g_Walk_Speed_Table = {
    10.0f, 10.0f, 10.0f, 9.0f, 10.0f, 11.0f, 10.0f, 9.0f, 10.0f, 10.0f,
    10.0f, 10.0f, 10.0f, 11.0f, 11.0f, 10.0f, 10.0f, 10.0f, 10.0f, 9.0f,
    10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 9.0f, 10.0f, 10.0f, 10.0f, 10.0f,
};
constinit const std::array<float, CHAR_ID_COUNT> g_Jump_Power_Table = {
    0.55f, 0.55f, 0.55f, 0.5f, 0.55f, 0.6f, 0.55f, 0.5f, 0.55f, 0.55f,
    0.55f, 0.55f, 0.55f, 0.6f, 0.6f, 0.55f, 0.55f, 0.55f, 0.55f, 0.5f,
    0.55f, 0.55f, 0.55f, 0.55f, 0.55f, 0.5f, 0.55f, 0.55f, 0.55f, 0.55f,
};

namespace {

constexpr int STAGE_TYPE_COUNT = 5;
constexpr int BOSS_STAGE = 4;
constexpr int BOSS_FIRST = 10;
constexpr int BOSS_LAST = 13;
constexpr int TEAM_ROUND_COUNT = 5;
constexpr int COSTUME_KEY_STRIDE = 30;      // motion-set and model key: char_id + 30 x costume
constexpr int ROUND_START_MS = 2000;        // the round banner's first hold
constexpr int STAGE_BGM_NONE_FROM = 30;

constexpr const char *PORTRAIT_PATH = "Gra\\Sel_C_%02d.PNG";
constexpr const char *FACE_PATH = "Obj_Data_Qv\\Obj_%d\\Face_%d.PNG";
constexpr const char *PACK_PATH = "Obj_Data_Qv\\Obj_%d%s\\Motion.mot";
constexpr int FACE_PICTURES = 2;

// Characters with a second body: its object id and the materials the two share.
struct Alt_Body {
    int char_id;
    int obj_id;
    int materials;
};
constexpr Alt_Body ALT_BODIES[] = {{4, 100, 11}, {10, 102, 13}, {19, 103, 11}};

// The select screen's extra numbers, folded one after the other.
struct Char_Fold {
    int from;
    int to;
};
constexpr Char_Fold CHAR_FOLDS[] = {
    {43, 28}, {30, 25}, {28, 27}, {29, 17}, {31, 12}, {32, 20}, {33, 10},
    {35, 15}, {34, 3},  {36, 8},  {37, 6},  {38, 12}, {40, 27}, {41, 0},
};

// One background figure of a stage's set-up.
struct Mob_Place {
    int mob_type;
    int draw_variant;
    float clock_rate;
    int wait_reload;
    float x, z;
    uint8_t no_outline;
};
constexpr Mob_Place STAGE_0_MOBS[] = {{0, 0, 0.01f, 300, 0.0f, 0.0f, 0}, {1, 0, 0.01f, 480, 0.0f, 0.0f, 0}};
constexpr Mob_Place STAGE_3_MOBS[] = {
    {2, 1, 0.05f, 0, 1500.0f, 0.0f, 1},  {2, 1, 0.05f, 0, 1500.0f, -1500.0f, 1}, {2, 1, 0.05f, 0, 0.0f, 0.0f, 1},
    {2, 1, 0.05f, 0, -1500.0f, 0.0f, 1}, {2, 1, 0.05f, 0, 3000.0f, 0.0f, 1},     {2, 1, 0.05f, 0, 3000.0f, -1500.0f, 1},
    {2, 1, 0.05f, 0, 0.0f, -1500.0f, 1},
};
constexpr Mob_Place STAGE_4_MOBS[] = {
    {3, 1, 0.03f, 0, 6000.0f, 3000.0f, 1}, {3, 1, 0.03f, 0, 6000.0f, 8000.0f, 1}, {3, 1, 0.03f, 0, 6000.0f, 12000.0f, 1}};
// Materials 0 and 2 of the two stage-0 mobs take the second toon ramp.
constexpr int STAGE_0_RAMP = 1;
constexpr int STAGE_0_RAMP_MATERIALS[] = {0, 2};

bool Is_Boss(int char_id)
{
    return char_id >= BOSS_FIRST && char_id <= BOSS_LAST;
}

float Char_Table(const std::array<float, CHAR_ID_COUNT> &table, int char_id, float fallback)
{
    if (char_id < 0 || char_id >= CHAR_ID_COUNT)
        return fallback;
    return table[static_cast<size_t>(char_id)];
}

void Load_Row_Pictures(int row, bool portrait)
{
    const int id = g_Char_Work[static_cast<size_t>(row)].char_id;
    char path[96];
    if (portrait) {
        std::snprintf(path, sizeof path, PORTRAIT_PATH, id);
        Load_Texture(path, &g_Portrait_Texture[static_cast<size_t>(row)], 0, GFX_FMT_A1R5G5B5, 0);
        return;
    }
    for (int f = 0; f < FACE_PICTURES; f++) {
        std::snprintf(path, sizeof path, FACE_PATH, id, f);
        Load_Texture(path, &g_Face_Texture[static_cast<size_t>(row)][static_cast<size_t>(f)], 0, GFX_FMT_A1R5G5B5,
                     0);
    }
}

// A team takes the member that faces the opponent's round wins: a side
// brings its next member after every round it lost.
void Choose_Team_Members()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        const int member = g_Char_Work[static_cast<size_t>(1 - row)].round_wins;
        if (member < 0 || member >= TEAM_MEMBER_COUNT)
            continue;
        cw.char_id = cw.team_order[static_cast<size_t>(member)];
        cw.costume = cw.team_costume[static_cast<size_t>(member)];
    }
    g_Loading_Busy = 1;
    Char_Work &p2 = g_Char_Work[1];
    if (Is_Computer(1))
        p2.palette_flag = 0;
    if (p2.char_id == g_Char_Work[0].char_id && p2.costume == g_Char_Work[0].costume && p2.costume <= 2)
        p2.costume = p2.costume == 1 ? 0 : 1;
}

// The row's objects at a round start: every effect record of its tables
// dead, its shot bank and take-over bank free with their clash values reset.
void Clear_Row_Objects(int row)
{
    const size_t r = static_cast<size_t>(row);
    for (Obj_Work &o : g_Mode_Aura[r])
        o.active = 0;
    for (Obj_Work &o : g_Particle[r])
        o.active = 0;
    for (Obj_Work &o : g_Effect_Obj[r])
        o.active = 0;
    for (Obj_Work &o : g_Effect_Trail[r]) {
        o.active = 0;
        o.scale_end = DUST_TRAIL_END;
    }
    for (size_t bank : {r, r + 2}) {
        for (Obj_Work &s : g_Shot[bank]) {
            s.state = SHOT_FREE;
            s.durability = 1.0;
            s.clash_power = 1.0;
            s.clash_class = 0;
            s.no_gauge = 0;
            s.straight = 0;
            s.beam = 0;
            s.untouchable = 0;
            s.owner_bound = 0;
        }
    }
}

void Load_Alt_Body(int row, const Alt_Body &body, bool scaled)
{
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    char path[96];
    std::snprintf(path, sizeof path, PACK_PATH, body.obj_id, Costume_Suffix(cw.costume));
    const int slot = row + 2;
    Load_Char_Motion_Mot(body.obj_id + COSTUME_KEY_STRIDE * cw.costume, path, slot, scaled);
    Model_Work *base = g_Model_Work[row];
    Model_Work *alt = g_Model_Work[slot];
    if (!base || !alt)
        return;
    // Both bodies wear the same colours: the shared materials go across.
    const int base_count = base->material_count;
    const int alt_count = alt->material_count;
    base->material_count = std::min(base_count, body.materials);
    Copy_Materials_To_Buffer(base);
    alt->material_count = std::min(alt_count, body.materials);
    Paste_Materials_From_Buffer(alt);
    base->material_count = base_count;
    alt->material_count = alt_count;
}

/*
Clear_Pose_Records

The scenes before a battle pose their fighters through the battle's own
pose records (the select's previews, the win screen), as often and at
whatever clocks their frames, the machine's graphics settings and the end
of each preview's load make it. A battle starts from none of that, so that
both machines of a network battle hold the same state on its first frame.
Its first pose writes every one of these before anything reads them; the
joints themselves are cleared at every round start.
*/
void Clear_Pose_Records(int row)
{
    g_Char_Bone_Matrix_Prev[static_cast<size_t>(row)] = {};
    g_Bone1_Offset_Matrix[static_cast<size_t>(row)] = {};
    g_Char_Work[static_cast<size_t>(row)].swing_offset = {};
}

}  // namespace

// ---------------------------------------------------------------------------

void Get_Local_Time(Local_Time &out)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    if (!localtime_r(&now, &local)) {
        out = {};
        return;
    }
    out = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int Release_Char_Models()
{
    g_Blend_Buffer = {};
    for (int slot = 0; slot < MODEL_SLOT_MAX; slot++)
        Release_Model_Slot(slot);
    return 1;
}

/*
Load_Char_Models

The costume's own pack when there is one; otherwise the character's base
folder, read at the base size.
*/
int Load_Char_Models(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    g_Blend_Bone_Count[static_cast<size_t>(row)] = 0;
    g_Blend_Bone_Parent[static_cast<size_t>(row)].fill(0);
    Write_Debug_Log("M_St\n");
    const int key = cw.char_id + COSTUME_KEY_STRIDE * cw.costume;
    const bool scaled = Check_Costume_Scale(row);
    char path[96];
    std::snprintf(path, sizeof path, PACK_PATH, cw.char_id, Costume_Suffix(cw.costume));
    if (File_Exists(path)) {
        Load_Char_Motion_Mot(key, path, row, scaled);
    } else {
        std::snprintf(path, sizeof path, PACK_PATH, cw.char_id, "");
        Load_Char_Motion_Mot(key, path, row, false);
    }
    for (const Alt_Body &body : ALT_BODIES)
        if (cw.char_id == body.char_id)
            Load_Alt_Body(row, body, scaled);
    Write_Debug_Log("Init_Char_Motion\n");
    Init_Char_Motion(row);
    Load_Row_Pictures(row, false);
    Write_Debug_Log("Init_Char_Motion_2\n");
    return 1;
}

int Start_Battle()
{
    g_Mirror_Mode = g_Mirror_Mode_Saved;
    g_Stage_Gimmick = 0;   // no stage of ours brings weather
    g_Light_Dir = {1.0f, 1.0f, 1.0f, 0.0f};
    if (g_Team_Mode == 1)
        g_Round_Count = TEAM_ROUND_COUNT;
    g_Won_Last_Round[0] = g_Won_Last_Round[1] = 0;

    if (g_Stage_Type >= 0 && g_Stage_Type < STAGE_TYPE_COUNT)
        g_Stage_Type = (g_Stage_Type + 1) % STAGE_TYPE_COUNT;
    if (g_Game_Mode == GAME_MODE_ARCADE && Is_Boss(g_Char_Work[1].char_id))
        g_Stage_Type = BOSS_STAGE;

    Init_Stage_Mobs(g_Stage_Type);
    g_Round_Index = 0;
    g_Camera_Shake = 0;
    Set_Stage_Light();
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        g_Char_Work[static_cast<size_t>(row)].round_wins = 0;
        g_Char_Work[static_cast<size_t>(row)].round_wins_prev = 0;
        Clear_Pose_Records(row);
    }
    Init_Round();
    // The gauge carries over from round to round, never from an earlier battle.
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        g_Char_Work[static_cast<size_t>(row)].gauge = 0.0f;
        g_Char_Work[static_cast<size_t>(row)].combo_record = 0;
    }
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Load_Row_Pictures(row, true);
    Play_Stage_Bgm();
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Load_Row_Pictures(row, false);
    Get_Local_Time(g_Battle_Start_Time);
    return 1;
}

int Init_Round()
{
    Set_Stage_Light();
    if (g_Team_Mode == 1) {
        Choose_Team_Members();
        Release_Char_Models();
        // A new member shows its own portrait on the HUD, not only its faces.
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            Load_Char_Models(row);
            Load_Row_Pictures(row, true);
        }
    }

    g_Round_Banner_Zoom = ROUND_BANNER_ZOOM_START;
    g_Round_Banner_Alpha = 0.0f;
    g_Loading_Busy = 0;
    g_Round_Phase = ROUND_INTRO;
    g_Ko_Timer = Ms_To_Frames(ROUND_START_MS);
    g_Balance_Meter = 0.0f;
    g_Round_Index += 1;
    g_Camera_Target = {};
    g_Camera_Smooth = {};
    g_Camera_Prev = {};

    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        Char_Round_Start start = {};
        start.life_max = Char_Table(g_Life_Max_Table, cw.char_id, g_Life_Max_Table[0]);
        start.walk_speed = Char_Table(g_Walk_Speed_Table, cw.char_id, g_Walk_Speed_Table[0]);
        start.jump_power = Char_Table(g_Jump_Power_Table, cw.char_id, g_Jump_Power_Table[0]);
        start.skill_count = g_Skill_Count;
        start.team_winner = g_Team_Mode == 1 && g_Won_Last_Round[row] == 1;
        Reset_Char_Work_For_Round(row, start);
        g_Won_Last_Round[row] = 0;

        g_Char_Bone_Matrix[static_cast<size_t>(row)] = {};
        Clear_Row_Objects(row);
        g_Button1_Latch[row] = g_Button2_Latch[row] = g_Button3_Latch[row] = g_Button4_Latch[row] = 0;
        g_Win_Glow[static_cast<size_t>(row)] = 0.0f;
    }

    // A new member of the computer's team brings its own music.
    Char_Work &p1 = g_Char_Work[0];
    Char_Work &p2 = g_Char_Work[1];
    if (g_Team_Mode == 1 && (p1.round_wins > 0 || p2.round_wins > 0) && p1.round_wins_prev < p1.round_wins)
        Play_Stage_Bgm();
    p1.round_wins_prev = p1.round_wins;
    p2.round_wins_prev = p2.round_wins;
    return 1;
}

void Init_Stage_Mobs(int stage_type)
{
    if (g_Custom.stage_objects == 0)
        return;
    for (int mob = 0; mob < MOB_MAX; mob++) {
        Delete_Model(g_Mob_Model[mob]);
        Delete_Motion(g_Mob_Motion[mob]);
    }
    g_Stage_Mob = {};

    std::span<const Mob_Place> places;
    switch (stage_type) {
    case 0:
        Load_Mob_Motion(0);
        Load_Mob_Motion(1);
        places = STAGE_0_MOBS;
        for (int type = 0; type < 2; type++)
            for (int material : STAGE_0_RAMP_MATERIALS)
                g_Mob_Toon_Ramp_Index[static_cast<size_t>(type * MODEL_MATERIAL_MAX + material)] = STAGE_0_RAMP;
        break;
    case 3:
        Load_Mob_Motion(2);
        places = STAGE_3_MOBS;
        break;
    case 4:
        Load_Mob_Motion(3);
        places = STAGE_4_MOBS;
        break;
    default:
        break;
    }
    for (size_t i = 0; i < places.size(); i++) {
        const Mob_Place &p = places[i];
        Stage_Mob &m = g_Stage_Mob[i];
        m.active = 1;
        m.mob_type = p.mob_type;
        m.draw_variant = p.draw_variant;
        m.clock_rate = p.clock_rate;
        m.wait_reload = p.wait_reload;
        m.pos_x = p.x;
        m.pos_z = p.z;
        m.no_outline = p.no_outline;
    }
}

void Play_Stage_Bgm()
{
    const int id = g_Char_Work[1].char_id;
    if (id < 0 || id >= STAGE_BGM_NONE_FROM || id >= STAGE_BGM_CHAR_COUNT)
        return;
    Play_Bgm(STAGE_BGM_PATH[static_cast<size_t>(id)]);
}

void Fold_Char_Id(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    for (const Char_Fold &f : CHAR_FOLDS)
        if (cw->char_id == f.from)
            cw->char_id = f.to;
}

void Set_Start_Fighters()
{
    // Player 1 and player 2 until the select screen chooses.
    constexpr int START_CHAR_ID[2] = {0, 2};
    constexpr int START_STAGE_TYPE = 4;
    g_Stage_Type = START_STAGE_TYPE;
    g_Cpu_Control[0] = g_Cpu_Control[1] = 0;
    g_Char_Work[0].char_id = START_CHAR_ID[0];
    g_Char_Work[1].char_id = START_CHAR_ID[1];
}
