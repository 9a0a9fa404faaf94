// scenes_globals.cpp -- the front-end scenes' global records, with their start values
#include "scenes/scenes.h"

// Characters 10-14 are earned in arcade play; 15 and 16 have no data.
constinit int g_Roster_Unlocked[ROSTER_SIZE] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
constinit int g_Roster_Locked[ROSTER_SIZE] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
