// sound_tables.cpp -- the effect files by slot and the music tracks of the game
#include "sound/sound.h"

constinit const std::array<const char *, SE_ID_LAST + 1> SE_FILE_NAME = {
    nullptr,
    "swing06",       // 1 the start of every action
    "pako",          // 2
    "swing40_d",     // 3
    "boo",           // 4
    "gd",            // 5 menu cursor
    "freeze07",      // 6 super move start, KO
    "J_Dash",        // 7
    "gashi",         // 8 guarded hit
    "Kinn",          // 9 menu confirmation, pause
    "dan",           // 10 landing
    "J_K",           // 11 form change
    "kan2",          // 12
    "metal40_a",     // 13
    "Bom",           // 14
    "bon_Max",       // 15
    "bom28_a",       // 16
    "bom26_b",       // 17
    "tm2_slash002",  // 18
    "Bu",            // 19
    "hit43_a",       // 20 hit sound kind 2
    "gun24",         // 21
    "metal40_a",     // 22 the same file as 13
    "on12",          // 23 select cursor
    "step10_b",      // 24 jump
    "hit81",         // 25 hit sound kind 5
    "voice032_c",    // 26
    "bom13",         // 27
    "tm2_slash001r", // 28
    "chari16",       // 29
    "metal34_a",     // 30
    "hit76_a",       // 31
    "hit76_b",       // 32
    "g_01",          // 33
    "mizu04",        // 34
    "crash10",       // 35 hit sound kind 1
    "freeze10",      // 36
    "wa",            // 37
    "hit_s15b",      // 38 hit sound kind 3
    "ShoosA@11_1",   // 39 footsteps, set 1
    "ShoosA@11_2",   // 40 footsteps, set 1
    "push30",        // 41 footsteps, set 2
    "step03",        // 42 footsteps, set 3
    "swing27",       // 43
    "metal22",       // 44
    "step07",        // 45
    "fm007",         // 46 hit sound kind 4
    "crash09_b",     // 47 footsteps, set 4
    "po",            // 48
    "pyoro45_b",     // 49
    "puu79_a",       // 50
    "gun10",         // 51
    "gun11",         // 52
    "hit59_a",       // 53
    "metal33_b",     // 54
    "metal37_a",     // 55
    "bell07",        // 56
};

std::string Get_Se_Path(int slot)
{
    if (slot < SE_ID_FIRST || slot > SE_ID_LAST)
        return std::string();
    return std::string(SE_FOLDER) + SE_FILE_NAME[slot] + SE_EXTENSION;
}

constinit const std::array<const char *, STAGE_BGM_CHAR_COUNT> STAGE_BGM_PATH = {
    "Sozai\\Sound\\Battle\\Battle_00",   // 0: the default track
    "Sozai\\Sound\\Battle\\Battle_01",
    "Sozai\\Sound\\Battle\\Battle_02",
    "Sozai\\Sound\\Battle\\Battle_03",
    "Sozai\\Sound\\Battle\\Battle_04",
    "Sozai\\Sound\\Battle\\Battle_05",
    "Sozai\\Sound\\Battle\\Battle_06",
    "Sozai\\Sound\\Battle\\Battle_07",
    "Sozai\\Sound\\Battle\\Battle_08",
    "Sozai\\Sound\\Battle\\Battle_09",
    "Sozai\\Sound\\Battle\\Battle_10",
    "Sozai\\Sound\\Battle\\Battle_10",   // 11 shares the track of 10
    "Sozai\\Sound\\Battle\\Battle_12",
    "Sozai\\Sound\\Battle\\Battle_13",
    "Sozai\\Sound\\Battle\\Battle_00",   // 14, 15 and 16: the default track
    "Sozai\\Sound\\Battle\\Battle_00",
    "Sozai\\Sound\\Battle\\Battle_00",
    "Sozai\\Sound\\Battle\\Battle_17",
    "Sozai\\Sound\\Battle\\Battle_18",
    "Sozai\\Sound\\Battle\\Battle_19",
    "Sozai\\Sound\\Battle\\Battle_20",
    "Sozai\\Sound\\Battle\\Battle_21",
    "Sozai\\Sound\\Battle\\Battle_22",
    "Sozai\\Sound\\Battle\\Battle_23",
    "Sozai\\Sound\\Battle\\Battle_24",
    "Sozai\\Sound\\Battle\\Battle_25",
    "Sozai\\Sound\\Battle\\Battle_26",
    "Sozai\\Sound\\Battle\\Battle_27",
    "Sozai\\Sound\\Battle\\Battle_28",
    "Sozai\\Sound\\Battle\\Battle_29",
};
