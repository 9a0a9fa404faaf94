// battle_frame_end.cpp -- knock-outs, the winner's pose, the end of a round and of a match with the way back to the
// scenes and the arcade progress
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

#include "assets/assets.h"
#include "core/core.h"

#include <algorithm>

// 255 when the battle hands a finished match to the win screen (or the
// arcade end); those scenes fade them out.
constinit int g_Arcade_End_Fade = 0;
constinit int g_Win_Fade = 0;

namespace {

constexpr int KO_PAUSE_MS = 2000;
constexpr float KO_FLIGHT_SPEED = 66.6667f;
constexpr float KO_SHOT_LAUNCH = 1.8f;
constexpr float KO_THROWN_LAUNCH = 1.0f;
constexpr int KO_HIT_STOP_MS = 300;
constexpr int SUPER_FINISH_HIT_STOP_MS = 800;
constexpr int WIN_FADE_START = 255;
constexpr int CHAIN_FLAGS_HELD = 6;

// The arcade stages whose win is kept in "Pass.dat", and the word each sets.
struct Pass_Mark {
    int stage;
    int entry;   // into g_Pass_Values: C10, C11, C12, C13
    int value;
};
constexpr Pass_Mark PASS_MARKS[] = {{7, 0, 1}, {8, 1, 1}, {9, 2, PASS_MARKER_C12}, {10, 3, PASS_MARKER_C13}};

constexpr int FINAL_STAGE = 9;
constexpr int TEAM_FINAL_STAGE = 8;
constexpr int EXTRA_STAGE_DIFFICULTY = 3;
constexpr int ENDING_CHAR_ROW_0 = 0;
constexpr int ENDING_CHAR_ROW_1 = 2;

void Hold_Row(Char_Work &cw)
{
    cw.busy_b = cw.busy_a = cw.attack_armed = 1;
    std::fill_n(cw.chain_used.begin(), CHAIN_FLAGS_HELD, 1);
}

void Knock_Out(int winner)
{
    const int loser = 1 - winner;
    Char_Work &w = g_Char_Work[static_cast<size_t>(winner)];
    Char_Work &l = g_Char_Work[static_cast<size_t>(loser)];
    Get_Local_Time(g_Battle_End_Time);
    g_Round_Phase = ROUND_KO;
    g_Ko_Timer = Ms_To_Frames(KO_PAUSE_MS);
    g_Round_Banner_Zoom = ROUND_BANNER_ZOOM_START;
    g_Round_Banner_Alpha = 0.0f;
    g_Ko_Banner_Frames = 0;
    g_Ko_Banner_Grow = 0.0f;

    l.ko = 1;
    Hold_Row(l);
    l.clock_speed = 0.0f;
    l.clock = 0.0f;
    l.air_phase = 0;
    l.vel_y = KO_FLIGHT_SPEED;
    l.frame_flag = 0;
    if (l.thrown == 0) {
        l.air_kind = AIR_LAUNCHED;
        l.state = J_DAM;
        l.launch = l.hit_by_shot == 1 ? KO_SHOT_LAUNCH : Get_Move_Data(w.obj_id, w.attack_action).launch;
    } else {
        l.launch = KO_THROWN_LAUNCH;
    }

    w.round_wins += 1;
    w.end_state = 1;
    g_Won_Last_Round[winner] = 1;
    Raise_Hit_Stop(KO_HIT_STOP_MS);
    if (Is_Super(w.state) || w.hit_lock == 1) {
        w.super_backdrop_fade = 0.0f;
        l.super_backdrop_fade = 0.0f;
        w.super_backdrop = 1;
        for (int se : {SE_FREEZE07, SE_GUN11, SE_FREEZE07, SE_GUN11})
            Play_Se(se, SE_VOLUME_ARG);
        Raise_Hit_Stop(SUPER_FINISH_HIT_STOP_MS);
        g_Sound.Set_Bgm_Volume(0, 0.0f);
    }
}

bool Has_Win_Motion(int row)
{
    const int slot = Get_Model_Slot(row);
    return slot >= 0 && g_Motion_Set[slot] && g_Motion_Set[slot]->motions[WIN_0].loaded == 1;
}

// Both rows played by the computer: no player is there to press button 1
// or 2. The title's modes always give row 0 to a player (network play has
// one on each machine), so only a match run without players waits so.
bool Is_Unattended()
{
    return Is_Computer(0) && Is_Computer(1);
}

// A win pose that only a button ends, with nobody to press one.
bool Waits_Unattended(int row)
{
    return Is_Unattended() && (!g_Char_Scripts.has_win_pose || g_Char_Scripts.has_win_pose(row) == 0);
}

// The winner blends from where it stands into its win pose and takes no more hits.
void Start_Win_Blend(int row)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    Rekey_Motion(row, BLEND, {cw.state, cw.clock}, {STAND, 0.0f});
    cw.state = BLEND;
    cw.sub_state = BLEND_TO_WIN;
    cw.hit_react = cw.hit_lock = 0;
    cw.ko = 1;
    cw.busy_b = cw.busy_a = cw.attack_armed = 1;
    cw.clock_speed = 0.0f;
    cw.air_phase = 0;
    cw.clock = 0.0f;
    cw.phase = 0;
    cw.frame_flag = 0;
    cw.air_kind = 0;
    cw.end_state = 2;
    g_Round_Phase = ROUND_OVER;
    std::fill_n(cw.chain_used.begin(), CHAIN_FLAGS_HELD, 1);
    cw.hit_immune = 1;
    if (Waits_Unattended(row))
        cw.win_hold = UNATTENDED_WIN_FRAMES;
}

void Step_Winner(int row)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    if (cw.end_state == 1)
        Hold_Row(cw);
    const bool settled = cw.state <= SIT || cw.state >= JUMP;
    if (cw.end_state != 1 || cw.air_kind > 0 || !settled)
        return;
    Char_Work &other = g_Char_Work[static_cast<size_t>(1 - row)];
    if (other.end_state == 1) {
        cw.end_state = 3;
        other.end_state = 3;
    } else if (!Has_Win_Motion(row)) {
        cw.end_state = 3;
    } else {
        Start_Win_Blend(row);
    }
}

// Button 1 or 2 of either row ends the win pose; so does the end of the
// wait where nobody can press.
bool Is_Win_Pose_Skipped(int row)
{
    if (Is_Button_Pressed(row, 1) || Is_Button_Pressed(row, 2))
        return true;
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    if (cw.end_state != 2 || !Waits_Unattended(row))
        return false;
    cw.win_hold -= 1;
    return cw.win_hold < 0;
}

bool Is_Round_Over()
{
    const Char_Work &a = g_Char_Work[0];
    const Char_Work &b = g_Char_Work[1];
    return a.end_state == 3 || b.end_state == 3 || (a.end_state == 1 && b.end_state == 1);
}

void Set_All_Button_Latches()
{
    for (int p = 0; p < FIGHTER_ROWS; p++)
        g_Button1_Latch[p] = g_Button2_Latch[p] = g_Button3_Latch[p] = g_Button4_Latch[p] = 1;
}

void Mark_Arcade_Progress()
{
    for (const Pass_Mark &mark : PASS_MARKS)
        if (g_Arcade_Stage == mark.stage)
            g_Pass_Values[mark.entry] = mark.value;
}

void Go_To_Arcade_Ending()
{
    g_Scene = SCENE_CONTINUE_END;
    g_Arcade_End_Fade = ARCADE_END_FADE_START;
    g_Char_Work[1].char_id = ENDING_CHAR_ROW_1;
    g_Char_Work[0].char_id = ENDING_CHAR_ROW_0;
}

// Row 0 beat the computer: the stage is won and the run goes on (or ends).
void Win_Arcade_Stage()
{
    if (g_Team_Mode != 1)
        Mark_Arcade_Progress();
    g_Pre_Battle_Entered = 0;
    if (g_Team_Mode != 1) {
        if (g_Arcade_Stage < FINAL_STAGE)
            g_Scene = SCENE_RESULT;
        else if (g_Arcade_Stage == FINAL_STAGE && g_Difficulty == EXTRA_STAGE_DIFFICULTY && g_Continue_Count == 0)
            g_Scene = SCENE_PRE_BATTLE;
        else if (g_Arcade_Stage == FINAL_STAGE || g_Arcade_Stage == EXTRA_STAGE)
            Go_To_Arcade_Ending();
        else
            g_Scene = SCENE_RESULT;
    } else {
        if (g_Arcade_Stage == TEAM_FINAL_STAGE)
            Go_To_Arcade_Ending();
        else
            g_Scene = SCENE_RESULT;
    }
    const int need = Get_Wins_Needed();
    if (g_Char_Work[0].round_wins >= need && g_Char_Work[1].round_wins < need)
        g_Arcade_Stage += 1;
}

void End_Match(int winner)
{
    g_Scene = (g_Voice_Lines == 1 && !Is_Computer(1)) ? SCENE_RESULT : SCENE_SELECT_START;
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Save_Char_Team_Picks(row);
    g_Win_Fade = WIN_FADE_START;
    Set_All_Button_Latches();
    g_Player_Lost = 0;
    if (Is_Computer(1)) {
        if (winner == 1) {
            g_Player_Lost = 1;
            g_Pre_Battle_Entered = 0;
            g_Scene = SCENE_RESULT;
        } else {
            Win_Arcade_Stage();
        }
    } else if (winner == 1) {
        g_Player_Lost = 1;
    }
}

}  // namespace

int Get_Wins_Needed()
{
    return g_Round_Count - g_Round_Count / 2;
}

int Get_Match_Winner()
{
    const int need = Get_Wins_Needed();
    const bool p1 = g_Char_Work[0].round_wins >= need;
    const bool p2 = g_Char_Work[1].round_wins >= need;
    if (p2)
        return 1;
    return p1 ? 0 : -1;
}

void Check_Knock_Outs()
{
    const int before = Get_Match_Winner();
    for (int winner = 0; winner < FIGHTER_ROWS; winner++) {
        const Char_Work &l = g_Char_Work[static_cast<size_t>(1 - winner)];
        if (l.life < 0.0f && l.ko == 0)
            Knock_Out(winner);
    }
    // Counted once, for the row the match goes to, even when a double
    // knock-out brings both to the wins needed.
    const int after = Get_Match_Winner();
    if (before == -1 && after != -1)
        g_Match_Wins[after] += 1;
}

/*
Finish_Round

The match is decided once, before anything of its end is done: a double
knock-out at match point must not both clear the stage and lose the run.
*/
int Finish_Round()
{
    if (g_Ko_Timer > 0) {
        g_Ko_Timer -= 1;
        if (g_Ko_Timer > 0)
            return 1;
    }
    if (g_Round_Phase == ROUND_KO || g_Round_Phase == ROUND_OVER) {
        const int winner = Get_Match_Winner();
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            Step_Winner(row);
            if (Is_Win_Pose_Skipped(row))
                g_Char_Work[0].end_state = g_Char_Work[1].end_state = 3;
            if (Is_Round_Over() && row == winner && g_Scene == SCENE_BATTLE)
                End_Match(winner);
        }
    }
    if (Is_Round_Over() && g_Round_Index < g_Round_Count && g_Scene == SCENE_BATTLE)
        Init_Round();
    return 1;
}
