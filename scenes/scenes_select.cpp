// scenes_select.cpp -- the character select: set-up, the players' input, the cards' flight and the exit
#include "scenes/scenes_local.h"

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_view.h"
#include "battle/battle_lighting.h"
#include "net/net.h"
#include "render/render.h"
#include "core/core.h"
#include "sound/sound.h"

namespace {

constexpr int NET_RESET_SLOT = 21;      // bit 7: the other machine went back to the title
constexpr int NET_RESET_BIT = 0x80;

// A move turns the cell it lands on: pitch for up and down, yaw for left and right.
struct Cell_Turn {
    int axis;   // 0 pitch, 1 yaw
    float angle;
};
constexpr Cell_Turn MOVE_TURNS[4] = {{0, 360.0f}, {0, -360.0f}, {1, -180.0f}, {1, 540.0f}};

// The confirm buttons in the order they are tested; the index is the costume.
constexpr int CONFIRM_INPUTS[] = {MENU_BUTTON_1, MENU_BUTTON_3, MENU_BUTTON_4, MENU_BUTTON_5};

// The card of a confirmed pick flies off, and is done at this depth.
constexpr float CARD_FLY_X = -4.0f, CARD_FLY_Y = -2.8f, CARD_FLY_Z = -10.0f;
constexpr float CARD_DONE_Z = -200.0f;
constexpr float CARD_SLIDE_STEP = 20.0f;

// The row the player's input works on: in arcade and training player 1
// picks the opponent once the own pick is confirmed.
int Edited_Row(int player)
{
    if (player == 0 && g_Team_Mode == 0 && Is_Computer(1) && g_Char_Work[0].select_state != SELECT_CHOOSING)
        return 1;
    return player;
}

void Clear_Row_Latches_For_Reset()
{
    for (int p = 0; p < 2; p++) {
        for (int input : {MENU_UP, MENU_DOWN, MENU_LEFT, MENU_RIGHT, MENU_BUTTON_1, MENU_BUTTON_2, MENU_BUTTON_3,
                          MENU_BUTTON_4})
            *Get_Menu_Latch(p, input) = 0;
    }
}

// The other machine's player went back to the title: this one follows.
void Check_Net_Reset(int player)
{
    if (g_Net_Mode == NET_MODE_OFF || (Get_Net_Slot_Value(player, NET_RESET_SLOT) & NET_RESET_BIT) == 0)
        return;
    Write_Debug_Log("F1_On\n");
    g_Scene = SCENE_RESET;
    g_Pre_Battle_Entered = 0;
    Clear_Row_Latches_For_Reset();
    g_Char_Work[0].hit_react = 0;
    g_Char_Work[1].hit_react = 0;
}

void Read_Select_Moves(int player, Char_Work &cw)
{
    for (int input : {MENU_UP, MENU_DOWN, MENU_LEFT, MENU_RIGHT}) {
        if (!Take_Menu_Press(player, input) || cw.select_state != SELECT_CHOOSING)
            continue;
        Play_Se(SE_ON12, SE_VOLUME_ARG);
        cw.sel_char = Move_Select_Cursor(cw.sel_char, input, g_Roster_Last_Index);
        Restart_Select_Card(cw);
        if (cw.sel_char >= 0 && cw.sel_char < ROSTER_SIZE) {
            const Cell_Turn &t = MOVE_TURNS[input - MENU_UP];
            g_Select_Spin[cw.sel_char][t.axis] = t.angle;
        }
        Set_Menu_Latch(player, input);
    }
}

/*
Confirm_Pick

Two players on the same character with the same button: the preview of
the later one is drawn in another costume. The preview of a row that is
loading keeps the costume its load began with, because the model reader
reads that field while it runs.
*/
void Confirm_Pick(int row, int costume)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    const Char_Work &other = g_Char_Work[static_cast<size_t>(1 - row)];
    cw.sel_costume = costume;
    g_Cpu_Pick_Button = costume;
    if (cw.sel_char == other.sel_char && other.costume == costume && other.select_state != SELECT_CHOOSING &&
        !Is_Row_Loading(row))
        cw.costume = costume == 0 ? 1 : 0;
    Play_Se(SE_KINN, SE_VOLUME_ARG);
    cw.preview_anim[0] = SELECT_CARD_REST_X;
    cw.preview_anim[2] = 0.0f;
    cw.preview_anim[3] = 0.0f;
    cw.select_state = SELECT_CONFIRMED;
}

// The pick goes on the row's list; the list holds three and a fourth pick
// (a versus player confirming again after a cancel, a refused boss) is
// not kept.
void Append_Pick(Char_Work &cw, int costume)
{
    if (cw.team_pick_count < 0 || cw.team_pick_count >= TEAM_MEMBER_COUNT)
        return;
    cw.team_order[static_cast<size_t>(cw.team_pick_count)] = cw.sel_char;
    cw.team_costume[static_cast<size_t>(cw.team_pick_count)] = costume;
    cw.team_pick_count++;
}

void Read_Select_Confirms(int player, int row)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    for (int costume = 0; costume < static_cast<int>(std::size(CONFIRM_INPUTS)); costume++) {
        const int input = CONFIRM_INPUTS[costume];
        if (!Take_Menu_Press(player, input) || cw.select_state != SELECT_CHOOSING || !Is_Cell_Confirmable(cw.sel_char))
            continue;
        // The first arcade opponent is never a boss.
        const int refused = row == 1 && g_Game_Mode == GAME_MODE_ARCADE && g_Roster_Boss[cw.sel_char] == 1;
        if (!refused)
            Confirm_Pick(row, costume);
        Append_Pick(cw, costume);
        Set_Menu_Latch(player, input);
    }
}

void Read_Select_Cancel(int player)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(player)];
    if (!Take_Menu_Press(player, MENU_BUTTON_2) || g_Team_Mode != 0 || cw.select_state != SELECT_DONE)
        return;
    cw.select_state = SELECT_CHOOSING;
    Restart_Select_Card(cw);
    if (!Is_Row_Loading(player))
        Fold_Char_Id(player);
    if (Is_Computer(1)) {
        g_Char_Work[1].select_state = SELECT_CHOOSING;
        Restart_Select_Card(g_Char_Work[1]);
    }
    Set_Menu_Latch(player, MENU_BUTTON_2);
}

void Copy_Team_Picks(Char_Work &cw)
{
    cw.prev_team_order = cw.team_order;
    cw.prev_team_costume = cw.team_costume;
    cw.team_pick_state = 0;
    cw.team_pick_flags = {0, 0, 0};
}

int Is_Team_Done(const Char_Work &cw)
{
    return cw.select_state == SELECT_DONE && cw.team_pick_count == TEAM_MEMBER_COUNT;
}

void Mark_Beaten(int char_id)
{
    if (char_id >= 0 && char_id < ROSTER_SIZE)
        g_Roster_Beaten[char_id] = 1;
}

// The last frame goes to the pre-battle scene as a picture.
void Capture_Select_Frame()
{
    g_Screen_Capture_Spin = 0.0f;
    g_Screen_Capture_Alpha = 255.0f;
    g_Scene = SCENE_PRE_BATTLE;
    if (!g_Device || !g_Screen_Capture)
        return;
    Gfx_Surface *back = nullptr;
    Gfx_Surface *level = nullptr;
    if (Gfx_Succeeded(g_Device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back)) &&
        Gfx_Succeeded(g_Screen_Capture->GetSurfaceLevel(0, &level)))
        g_Device->StretchRect(back, nullptr, level, nullptr, GFX_TEXF_LINEAR);
    Release_Object(level);
    Release_Object(back);
}

}  // namespace

int Move_Select_Cursor(int s, int input, int last)
{
    const int bottom_row_start = last - last % SELECT_COLUMNS;
    switch (input) {
    case MENU_UP:
        s -= SELECT_COLUMNS;
        return s < 0 ? s + last + 1 : s;
    case MENU_DOWN:
        s += SELECT_COLUMNS;
        if (s <= last)
            return s;
        if (s >= bottom_row_start + SELECT_COLUMNS)
            return s - bottom_row_start - SELECT_COLUMNS;
        return s + last % SELECT_COLUMNS - last;
    case MENU_LEFT:
        return s % SELECT_COLUMNS == 0 ? s - 1 + SELECT_COLUMNS : s - 1;
    case MENU_RIGHT:
        s += 1;
        return s % SELECT_COLUMNS == 0 ? s - SELECT_COLUMNS : s;
    default:
        return s;
    }
}

void Restart_Select_Card(Char_Work &cw)
{
    cw.preview_anim = {SELECT_CARD_START_X, 0.0f, SELECT_CARD_START_Z, 0.0f};
}

int Is_Cell_Confirmable(int cell)
{
    return cell >= 0 && cell < ROSTER_SIZE && g_Roster_Unlocked[cell] == 1 && g_Roster_Locked[cell] == 0;
}

int Init_Char_Select()
{
    // A load left running by the previous visit ends before its row is reset.
    Join_Motion_Loader();
    g_Light_Dir = {-1.0f, 1.0f, -1.0f, 0.0f};
    for (int r = 0; r < CHAR_WORK_ROWS; r++) {
        g_Char_Work[static_cast<size_t>(r)].alt_texture = 0;
        g_Char_Work[static_cast<size_t>(r)].costume_state = r < FIGHTER_ROWS ? 0 : -1;
    }
    g_Mirror_Mode = 1;
    g_Continue_Count = 0;
    Fold_Char_Id(0);
    Fold_Char_Id(1);
    for (int &beaten : g_Roster_Beaten)
        beaten = 0;
    g_Arcade_Stage = 0;
    g_Screen_Capture_Show = 1;
    for (auto &spin : g_Select_Spin)
        spin[0] = spin[1] = spin[2] = 0.0f;
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        cw.sel_loaded_char.store(-1, std::memory_order_relaxed);
        Restart_Select_Card(cw);
        cw.team_pick_count = 0;
        cw.costume = 0;
        cw.select_state = SELECT_CHOOSING;
    }
    g_Camera_Target = {0.0f, 0.0f, 0.0f};
    g_Clear_Color = {0.0f, 0.0f, 0.0f};
    for (int p = 0; p < 2; p++)
        for (int input : {MENU_UP, MENU_DOWN, MENU_LEFT, MENU_RIGHT})
            *Get_Menu_Latch(p, input) = 0;
    g_Pre_Battle_Hold = 0;
    if (g_Device) {
        for (int i = 0; i < LIGHT_SLOTS; i++)
            g_Device->LightEnable(static_cast<uint32_t>(i), 0);
    }
    Set_Render_State_Cached(GFX_RS_AMBIENT, 0);
    Play_Bgm(SELECT_BGM_PATH);
    return 1;
}

/*
Read_Char_Select_Input

Each player's moves, confirms and cancel are looked at every frame in that
order; a move or confirm acts only while the edited row is still choosing.
*/
int Read_Char_Select_Input()
{
    if (!Poll_Input())
        return 1;
    const int players = Is_Computer(1) ? 1 : 2;
    for (int p = 0; p < players; p++) {
        Read_Held_Directions(p);
        const int row = Edited_Row(p);
        Check_Net_Reset(p);
        Read_Select_Moves(p, g_Char_Work[static_cast<size_t>(row)]);
        Read_Select_Confirms(p, row);
        Read_Select_Cancel(p);
    }
    return 1;
}

/*
Animate_Select_Cards

A card slides in from the right while its row chooses; a confirmed card
flies off and the pick is done on the first frame that finds it at
CARD_DONE_Z. In team mode a row with picks left starts the next one at once.
*/
void Animate_Select_Cards()
{
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        auto &card = cw.preview_anim;
        if (cw.select_state == SELECT_CHOOSING && card[2] < 0.0f) {
            card[0] -= CARD_SLIDE_STEP;
            card[2] += CARD_SLIDE_STEP;
            if (card[2] >= 0.0f) {
                card[0] = SELECT_CARD_REST_X;
                card[2] = 0.0f;
            }
        } else if (cw.select_state == SELECT_CONFIRMED) {
            if (card[2] > CARD_DONE_Z) {
                card[0] += CARD_FLY_X;
                card[1] += CARD_FLY_Y;
                card[2] += CARD_FLY_Z;
            } else {
                cw.select_state = SELECT_DONE;
                if (g_Team_Mode == 1 && cw.team_pick_count <= 2) {
                    cw.select_state = SELECT_CHOOSING;
                    Restart_Select_Card(cw);
                    if (!Is_Row_Loading(r))
                        Fold_Char_Id(r);
                }
            }
        }
    }
}

/*
Test_Select_Exit

The scene never leaves while the loader thread runs: the pre-battle scene
frees and reloads the slots the thread may still be filling. A load that
has finished is taken over first.
*/
int Test_Select_Exit()
{
    if (!Take_Finished_Load())
        return 0;
    Char_Work &a = g_Char_Work[0];
    Char_Work &b = g_Char_Work[1];
    if (g_Team_Mode == 0) {
        if (a.select_state != SELECT_DONE || b.select_state != SELECT_DONE)
            return 0;
        for (Char_Work *cw : {&a, &b}) {
            cw->char_id = cw->sel_char;
            cw->costume = cw->sel_costume;
        }
        Mark_Beaten(b.sel_char);
    } else {
        if (!Is_Team_Done(a) || (g_Cpu_Control[1] == 0 && !Is_Team_Done(b)))
            return 0;
        Mark_Beaten(b.char_id);
        Copy_Team_Picks(a);
        Copy_Team_Picks(b);
    }
    g_Arcade_Stage = 1;
    Capture_Select_Frame();
    return 1;
}

int Update_Char_Select()
{
    // A load that ended since the last frame is taken over before anything
    // of this frame looks at its row.
    Take_Finished_Load();
    g_Char_Work[0].alt_form = 0;
    g_Char_Work[1].alt_form = 0;
    Read_Char_Select_Input();
    Kick_Motion_Loader();
    g_Roster_Last_Index = ROSTER_SIZE - 1;
    if (!Draw_Char_Select())
        return 0;
    Test_Select_Exit();
    return 1;
}
