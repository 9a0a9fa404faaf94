// scenes_battle_standin.cpp -- stand-ins for the battle's match-end words and its round set-up,
// which the title and the continue prompt use, until the battle keeps them itself
#include "scenes/scenes.h"

#include "battle/battle.h"
#include "sound/sound.h"

constinit int g_Arcade_Stage = 0;
constinit int g_Player_Lost = 0;
constinit int g_Match_Wins[2] = {};
constinit int g_Won_Last_Round[2] = {};
constinit int g_Win_Fade = 0;
constinit Clock_Time g_Battle_Start_Time = {};
constinit Clock_Time g_Battle_End_Time = {};

namespace {

struct Fold_Step {
    int from, to;
};

// Applied one after the other, each to the result of the ones before.
constexpr Fold_Step FOLD_STEPS[] = {
    {43, 28}, {30, 25}, {28, 27}, {29, 17}, {31, 12}, {32, 20}, {33, 10},
    {35, 15}, {34, 3},  {36, 8},  {37, 6},  {38, 12}, {40, 27}, {41, 0},
};

}  // namespace

void Fold_Char_Id(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    for (const Fold_Step &f : FOLD_STEPS)
        if (cw->char_id == f.from)
            cw->char_id = f.to;
}

// The round starts at once, as the stand-in battle start does: there are no
// intro banners yet.
int Init_Round()
{
    Note_Standin_Call("Init_Round");
    g_Round_Index++;
    g_Round_Phase = ROUND_FIGHT;
    return 1;
}

// The opponent's track; a character number of 30 or more plays nothing and
// leaves the music that plays.
void Play_Stage_Bgm()
{
    Note_Standin_Call("Play_Stage_Bgm");
    const int id = g_Char_Work[1].char_id;
    if (id >= 0 && id < STAGE_BGM_CHAR_COUNT)
        Play_Bgm(STAGE_BGM_PATH[static_cast<size_t>(id)]);
}
