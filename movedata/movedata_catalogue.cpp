// movedata_catalogue.cpp -- every object id's own entries and timing rows, as source tables the build writes out
//
// How the numbers were chosen. The tables fix what each entry is (command,
// button, place, computer rule, shot slot, guard level, flags); the rest is
// game data, set by these rules so that all fighters play alike:
// - Windows sit where the clock really passes. A normal on the shared timing
//   rows strikes at the end of its wind-up (clock 1.0, where the clock is
//   pinned, so the window always opens); a normal with a row of its own gets
//   one of a few row shapes below, and its window lies on frames that shape
//   steps through (also at the doubled speed of the automatic chain). A
//   special's window lies on the clock values its script steps through while
//   it tests that window.
// - Every box is anchored at the striking joint (hand, fist, weapon, foot,
//   knee, chest) and reaches 150-400 units past it, so that a strike lands
//   on an opponent standing 600 units away.
// - Damage rises with the button: normals 4 / 8 / 12-14, specials 22 / 26 /
//   30, supers 50-60 for one blow (30-40 when a chain or a carry follows);
//   a move that hits again and again gets less per hit (multi-hit specials
//   9-16, multi-hit supers 10-15). Guard damage: heavy normals 1, specials
//   2-4, supers up to 10.
// - Hit-stop and launch come from the presets: light 80 / 1.05, medium 100 /
//   1.35, heavy 120 / 1.45, the strongest 140 / 1.6; supers stop 140, the
//   rapid multi-hits 80 (two re-hitting normals 50); big super blows launch 2.0.
// - Idle, walk and dash rows loop over clock spans of 2 to 6; attack rows of
//   their own run a wind-up to 1.0-2.2, then a forward recovery.
#include "movedata/movedata_local.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Preset values, as the presets give them.
constexpr int STOP_L = g_Move_Hit_Stop_Preset[0];
// Taken by index from the shared preset array rather than written as a number, so a change to the
// preset moves every row that names it. The rows of NORMALS pair this value with LAUNCH_M, as they
// pair STOP_L with LAUNCH_L.
constexpr int STOP_M = g_Move_Hit_Stop_Preset[1];
constexpr int STOP_H = g_Move_Hit_Stop_Preset[2];
// The strongest stop. In SPECIAL_HITS it goes mainly to O_D rows, and also to the two hard SP
// blows 9 SP_2 and 27 SP_4, which deal 34 instead of the usual 30. No row of NORMALS uses it.
constexpr int STOP_TOP = g_Move_Hit_Stop_Preset[3];
// Integer division, so with the medium preset of 100 given above this is 50 and an odd preset
// would round down. It goes to 13 D_ATT_2 and 24 S_ATT_2, whose windows are also the long ones,
// 0.6 to 1.15 instead of 0.9 to 1.15, which leaves room for more than one hit.
constexpr int STOP_HALF_M = g_Move_Hit_Stop_Preset[1] / 2;   // the two normals that hit again and again
constexpr float LAUNCH_L = g_Move_Launch_Preset[0];
constexpr float LAUNCH_M = g_Move_Launch_Preset[1];
constexpr float LAUNCH_H = g_Move_Launch_Preset[2];
// Besides the specials, every D_ATT_3 row in NORMALS uses this value, while the S_ATT_3 and
// J_ATT_3 rows beside it stay at LAUNCH_H. That is why the launch column cannot be copied from one
// heavy normal to another without a look at the action.
constexpr float LAUNCH_TOP = g_Move_Launch_Preset[3];
// Not a preset but a number of its own, above the four presets. The five rows that use it are 9
// O_D_1, 12 O_D_1, 18 O_D_1, 18 O_D_2 and 26 O_D_1, each a single window with 50 or 60 damage.
constexpr float LAUNCH_BIG = 2.0f;                             // the big super blows

// Every S_ATT_1 box reaches this far down (object ids 13 and 14 farther).
constexpr int S1_BOTTOM = g_Move_Rect_Base + 200;
// The extra 300 goes on top of the same base, so the tall box keeps its distance to S1_BOTTOM if
// g_Move_Rect_Base changes. Only the S_ATT_1 rows of 13 and 14 use it.
constexpr int S1_BOTTOM_TALL = g_Move_Rect_Base + 200 + 300;

// Box shapes of the specials (left, top, right, bottom around the joint).
constexpr Move_Rect STRIKE_BOX = {200, 250, 300, 300};
// Compared with STRIKE_BOX it gives up 50 on the right and gains 50 above and 150 below, so it is
// 450 wide and 750 high instead of 500 by 550.
constexpr Move_Rect RISE_BOX = {200, 300, 250, 450};     // a rising blow reaches down to the opponent
// The same as STRIKE_BOX except for the bottom edge, which lies 150 lower, because the striking
// joint is above the opponent when the blow comes down. 26 SP_5 uses it for its second window
// only, after a first window with STRIKE_BOX.
constexpr Move_Rect DIVE_BOX = {200, 250, 300, 450};
// Each row that uses this box anchors it at CHEST. With 400 above and 550 below the joint it spans
// 950 in height, so hanging it on a joint that swings would move a very large area about.
constexpr Move_Rect TACKLE_BOX = {200, 400, 350, 550};   // the whole body in front of the chest
// Used by exactly the six rows whose level in SPECIALS is HIT_LOW: 5 SP_1, 10 SP_3, 17 SP_10, 19
// SP_2, 25 SP_1 and 25 SP_2. Box and level live in different tables, so a change to one should be
// matched in the other.
constexpr Move_Rect LOW_BOX = {200, 200, 350, 200};
// The default for O_D rows, 650 wide and 700 high. Three of them differ: 2 O_D_1 and 8 O_D_1 use
// TACKLE_BOX, and 4 O_D_1 writes out two much larger boxes of its own.
constexpr Move_Rect SUPER_BOX = {250, 300, 400, 400};

// One hit window: clock span, box and the joint it is anchored at. A window
// whose until is 0 is absent.
struct Hit_Window {
    // May be equal to until: 4 O_D_1 has the windows 1.0 to 1.0 and 5.0 to 5.0, each a single
    // clock value. So a width of zero does not mean that the window is absent.
    float from;
    // Doubles as the presence test in Has_Window, which is why a default-made Hit_Window counts as
    // no window. A real window must end above 0. It should also end on a clock value that the
    // action's timing reaches, or it will not open as planned.
    float until;
    // Distances from the joint to each side, not corner coordinates. {350, 100, 150, S1_BOTTOM}
    // therefore reaches 350 to the left and 150 to the right of the joint, and all four numbers
    // are positive.
    Move_Rect box;
    // Copied into the entry together with a follows-joint flag of 1 by the three Put_Window
    // functions. Windows of one move may name different joints, for example F_R and then F_L in 0
    // J_ATT_3.
    int joint;
};

// ---------------------------------------------------------------------------
// Normals

struct Normal_Extra {
    // In each row that fills it, this window names the same kind of joint as the first with the
    // other suffix, such as H_L then H_R in 11 D_ATT_2. It shares the row's damage, stop, launch
    // and level with the first window.
    Hit_Window second = {};
    // Filled only by 12 S_ATT_3, 13 S_ATT_2 and 13 J_ATT_3. These are also the normals whose
    // TIMING rows give all three phases and FINISH_THIRD_PHASE, since the clock must run on past
    // the second window for this one to be met.
    Hit_Window third = {};
    // The rows name these fields with designated initializers, which C++ accepts only in
    // declaration order. 26 S_ATT_3, for instance, sets .second, .lunge, .hit_sound and .hit_spark
    // in that order, so moving a field here would stop such rows from compiling.
    int lunge = 0;
    int hit_sound = 0;
    int hit_spark = 0;
    // Set only for object id 13: 0.02 for its three-window S_ATT_2 and 0.03 for its long-window
    // D_ATT_2. Elsewhere Put_Normal skips the write and the entry keeps the MOVE_COMBO_STEP that
    // Init_Move_Data stored first.
    float combo_step = 0.0f;   // 0: the default
};

// One normal attack, turned into one table entry by Put_Normal. The members up to level are
// positional in the rows, so inserting or swapping one would shift numbers silently wherever the
// types still convert, for example between damage and guard_damage.
struct Normal_Row {
    int obj_id;
    // Together with obj_id this is the key of the entry. If two rows shared a key the later one
    // would overwrite the plain fields, but a second or third window from the earlier row would
    // stay, because an absent window is skipped rather than cleared.
    int action;
    // Has to be a real window in each row: Put_Window_1 writes it without asking Has_Window. Its
    // numbers depend on the action's timing; a normal with the shared timing ends its window at
    // 1.0, while 0 S_ATT_3 can use 1.7 to 2.1 because its TIMING row runs to 2.2.
    Hit_Window first;
    // Counts for each window, not for the whole move, so rows with several windows carry less. 11
    // S_ATT_3 deals 9 and can hit twice for 18, where the single blow of 10 S_ATT_3 deals 14; 12
    // S_ATT_3 deals 8 in each of three windows.
    float damage;
    // Follows the button: 0 for the ATT_1 and ATT_2 rows, 1 for the ATT_3 rows and for 18 J_ATT_4.
    float guard_damage;
    int hit_stop_ms;
    float launch;
    // Belongs to the first window's level field only. Put_Normal does not write the second and
    // third levels, so they stay 0 even for normals with two or three windows.
    int level;
    // Last, and with a default, so that a plain normal can end after its level. Most of the table
    // relies on this, and a row that needs only a lunge writes just {.lunge = 10}.
    Normal_Extra extra = {};
};

// Grouped by object id for the reader, though Fill_Block_Moves finds rows by comparing ids and
// does not need the order. Ids 3, 6, 9, 18, 23, 27, 100 and 103 deal one point more with ATT_2 and
// ATT_3 than the others. A row for S_ATT_4 would have no effect, since Init_Move_Data writes the
// shared entry over it afterwards.
constexpr Normal_Row NORMALS[] = {
    {0, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {0, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {0, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {0, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {0, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {0, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {0, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_R}, 14, 1, STOP_H, LAUNCH_H, HIT_MID},
    {0, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 10}},
    {0, J_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_R},  9, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_L}}},
    {1, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {1, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {1, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {1, S_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {1, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {1, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {1, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 14, 1, STOP_H, LAUNCH_H, HIT_MID},
    {1, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 40}},
    {1, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_L}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {2, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {2, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {2, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {2, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {2, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {2, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {2, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_R}, 14, 1, STOP_H, LAUNCH_H, HIT_MID},
    {2, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW},
    {2, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {3, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {3, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {3, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {3, S_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_MID, {.lunge = 10}},
    {3, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {3, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {3, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 15, 1, STOP_H, LAUNCH_H, HIT_MID, {.lunge = 10}},
    {3, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 13, 1, STOP_H, LAUNCH_TOP, HIT_LOW},
    {3, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_L}, 13, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {4, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {4, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {4, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {4, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {4, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {4, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {4, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_R}, 14, 1, STOP_H, LAUNCH_H, HIT_MID},
    {4, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 13}},
    {4, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {5, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {5, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {5, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {5, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 150}, F_L},  8, 0, STOP_M, LAUNCH_M, HIT_LOW},
    {5, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {5, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {5, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 14, 1, STOP_H, LAUNCH_H, HIT_MID},
    {5, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 10}},
    {5, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_L}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {6, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {6, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {6, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {6, S_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {6, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_R},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {6, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_R},  9, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {6, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_R}, 15, 1, STOP_H, LAUNCH_H, HIT_MID},
    {6, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 13, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 10}},
    {6, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 13, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {7, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {7, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {7, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {7, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.lunge = 5}},
    {7, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {7, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {7, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 14, 1, STOP_H, LAUNCH_H, HIT_MID, {.lunge = 8}},
    {7, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW},
    {7, J_ATT_3, {0.85f, 1.0f, {150, 200, 280, 250}, F_L}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {8, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID, {.hit_sound = 2, .hit_spark = 2}},
    {8, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {8, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {8, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.hit_sound = 2, .hit_spark = 2}},
    {8, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {8, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH, {.hit_sound = 2, .hit_spark = 2}},
    {8, S_ATT_3, {1.7f, 2.1f, {150, 150, 250, 150}, F_R}, 14, 1, STOP_H, LAUNCH_H, HIT_LOW, {.hit_sound = 3, .hit_spark = 2}},
    {8, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 15, .hit_sound = 3, .hit_spark = 2}},
    {8, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.hit_sound = 3, .hit_spark = 2}},
    {9, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, GRIP_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {9, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {9, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {9, S_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, GRIP_R},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {9, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, GRIP_R},  9, 0, STOP_M, LAUNCH_M, HIT_MID, {.lunge = 20}},
    {9, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, GRIP_R},  9, 0, STOP_M, LAUNCH_M, HIT_HIGH, {.hit_sound = 2, .hit_spark = 2}},
    {9, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 15, 1, STOP_H, LAUNCH_H, HIT_MID, {.hit_sound = 3, .hit_spark = 2}},
    {9, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 13, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.hit_sound = 3, .hit_spark = 2}},
    {9, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_L}, 13, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.hit_sound = 3, .hit_spark = 2}},
    {10, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {10, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {10, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {10, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.hit_sound = 2, .hit_spark = 2}},
    {10, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.hit_sound = 2, .hit_spark = 2}},
    {10, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH, {.hit_sound = 2, .hit_spark = 2}},
    {10, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_R}, 14, 1, STOP_H, LAUNCH_H, HIT_MID, {.hit_sound = 3, .hit_spark = 2}},
    {10, D_ATT_3, {0.85f, 1.0f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.hit_sound = 3, .hit_spark = 2}},
    {10, J_ATT_3, {0.85f, 1.0f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.hit_sound = 3, .hit_spark = 2}},
    {11, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {11, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {11, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {11, S_ATT_2, {0.8f, 1.1f, {150, 150, 250, 150}, F_L},  6, 0, STOP_M, LAUNCH_M, HIT_LOW, {.second = {1.8f, 2.15f, {150, 150, 250, 150}, F_R}}},
    {11, D_ATT_2, {0.8f, 1.1f, {150, 150, 250, 200}, H_L},  6, 0, STOP_M, LAUNCH_M, HIT_MID, {.second = {1.8f, 2.15f, {150, 150, 250, 200}, H_R}}},
    {11, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {11, S_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_L},  9, 1, STOP_H, LAUNCH_H, HIT_MID, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_R}, .lunge = 30}},
    {11, D_ATT_3, {0.8f, 1.1f, {200, 150, 300, 150}, T_L},  9, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.second = {1.8f, 2.15f, {200, 150, 300, 150}, T_R}}},
    {11, J_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_L},  9, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_R}}},
    {12, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {12, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {12, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {12, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.hit_sound = 2, .hit_spark = 2}},
    {12, D_ATT_2, {0.8f, 1.1f, {150, 150, 250, 200}, H_R},  6, 0, STOP_M, LAUNCH_M, HIT_MID, {.second = {1.8f, 2.15f, {150, 150, 250, 200}, H_L}, .hit_sound = 2, .hit_spark = 2}},
    {12, J_ATT_2, {0.8f, 1.1f, {150, 150, 250, 300}, H_R},  6, 0, STOP_M, LAUNCH_M, HIT_HIGH, {.second = {1.8f, 2.15f, {150, 150, 250, 300}, H_L}}},
    {12, S_ATT_3, {0.9f, 1.0f, {150, 200, 280, 250}, F_R},  8, 1, STOP_H, LAUNCH_H, HIT_MID, {.second = {1.6f, 1.95f, {150, 200, 280, 250}, F_L}, .third = {2.8f, 3.2f, {150, 200, 280, 250}, F_R}}},
    {12, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.hit_sound = 3, .hit_spark = 2}},
    {12, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.hit_sound = 3, .hit_spark = 2}},
    {13, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM_TALL}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {13, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {13, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {13, S_ATT_2, {0.9f, 1.0f, {150, 150, 250, 200}, H_R},  5, 0, STOP_M, LAUNCH_M, HIT_MID, {.second = {1.6f, 1.95f, {150, 150, 250, 200}, H_L}, .third = {2.6f, 3.0f, {150, 200, 280, 250}, F_L}, .combo_step = 0.02f}},
    {13, D_ATT_2, {0.6f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_HALF_M, LAUNCH_M, HIT_MID, {.hit_sound = 2, .hit_spark = 2, .combo_step = 0.03f}},
    {13, J_ATT_2, {0.8f, 1.1f, {150, 150, 250, 300}, H_L},  6, 0, STOP_M, LAUNCH_M, HIT_HIGH, {.second = {1.8f, 2.15f, {150, 150, 250, 300}, H_R}}},
    {13, S_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_L},  9, 1, STOP_H, LAUNCH_H, HIT_MID, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_R}, .lunge = 30}},
    {13, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.hit_sound = 3, .hit_spark = 2}},
    {13, J_ATT_3, {0.9f, 1.0f, {150, 200, 280, 250}, F_L},  8, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.second = {1.6f, 1.95f, {150, 200, 280, 250}, F_R}, .third = {2.6f, 3.0f, {150, 200, 280, 250}, F_L}}},
    {14, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM_TALL}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {14, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {17, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {17, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {17, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {17, S_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {17, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {17, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {17, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 14, 1, STOP_H, LAUNCH_H, HIT_MID},
    {17, D_ATT_3, {0.85f, 1.0f, {200, 150, 300, 150}, T_L}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 20}},
    {17, J_ATT_3, {0.85f, 1.0f, {150, 200, 280, 250}, F_L}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {18, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {18, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {18, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {18, S_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {18, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_R},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {18, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_R},  9, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {18, S_ATT_3, {0.9f, 1.0f, {150, 200, 280, 250}, F_R}, 15, 1, STOP_H, LAUNCH_H, HIT_MID},
    {18, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 13, 1, STOP_H, LAUNCH_TOP, HIT_LOW},
    {18, J_ATT_3, {0.85f, 1.0f, {150, 200, 280, 250}, F_R}, 13, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {18, J_ATT_4, {2.6f, 3.0f, {200, 150, 250, 350}, FIST_L}, 14, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.hit_sound = 4}},
    {19, S_ATT_1, {0.8f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {19, D_ATT_1, {0.8f, 1.1f, {150, 150, 250, 150}, F_R},  6, 0, STOP_L, LAUNCH_L, HIT_LOW, {.second = {1.8f, 2.15f, {150, 150, 250, 150}, F_L}}},
    {19, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {19, S_ATT_2, {0.8f, 1.1f, {150, 150, 250, 200}, H_R},  6, 0, STOP_M, LAUNCH_M, HIT_MID, {.second = {1.8f, 2.15f, {150, 150, 250, 200}, H_L}}},
    {19, D_ATT_2, {0.8f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {19, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {19, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 14, 1, STOP_H, LAUNCH_H, HIT_MID, {.lunge = 23}},
    {19, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 20}},
    {19, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_L}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {20, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {20, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW, {.hit_sound = 2, .hit_spark = 2}},
    {20, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {20, S_ATT_2, {0.8f, 1.1f, {150, 150, 250, 150}, F_R},  6, 0, STOP_M, LAUNCH_M, HIT_LOW, {.second = {1.8f, 2.15f, {150, 150, 250, 150}, F_L}, .lunge = 25}},
    {20, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.hit_sound = 2, .hit_spark = 2}},
    {20, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH, {.hit_sound = 2, .hit_spark = 2}},
    {20, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_R}, 14, 1, STOP_H, LAUNCH_H, HIT_MID, {.lunge = 20, .hit_sound = 3, .hit_spark = 2}},
    {20, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 20, .hit_sound = 3, .hit_spark = 2}},
    {20, J_ATT_3, {0.85f, 1.0f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.hit_sound = 3, .hit_spark = 2}},
    {21, S_ATT_1, {0.8f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {21, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {21, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {21, S_ATT_2, {0.8f, 1.1f, {150, 150, 250, 200}, H_R},  6, 0, STOP_M, LAUNCH_M, HIT_MID, {.second = {1.8f, 2.15f, {150, 150, 250, 200}, H_L}}},
    {21, D_ATT_2, {0.8f, 1.1f, {150, 150, 250, 200}, H_L},  6, 0, STOP_M, LAUNCH_M, HIT_MID, {.second = {1.8f, 2.15f, {150, 150, 250, 200}, H_R}, .lunge = 20}},
    {21, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {21, S_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_L},  9, 1, STOP_H, LAUNCH_H, HIT_MID, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_R}, .lunge = 20}},
    {21, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 10}},
    {21, J_ATT_3, {0.85f, 1.0f, {150, 200, 280, 250}, F_L}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {22, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {22, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {22, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {22, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {22, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {22, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {22, S_ATT_3, {1.7f, 2.1f, {150, 150, 250, 150}, F_R}, 14, 1, STOP_H, LAUNCH_H, HIT_LOW},
    {22, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW},
    {22, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {23, S_ATT_1, {0.8f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {23, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {23, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {23, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  9, 0, STOP_M, LAUNCH_M, HIT_MID, {.lunge = 10}},
    {23, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {23, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {23, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 15, 1, STOP_H, LAUNCH_H, HIT_MID, {.lunge = 20}},
    {23, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 13, 1, STOP_H, LAUNCH_TOP, HIT_LOW},
    {23, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_L}, 13, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {24, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {24, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {24, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {24, S_ATT_2, {0.6f, 1.15f, {150, 150, 250, 150}, F_R},  8, 0, STOP_HALF_M, LAUNCH_M, HIT_LOW},
    {24, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {24, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {24, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_R}, 14, 1, STOP_H, LAUNCH_H, HIT_MID, {.lunge = 5}},
    {24, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW},
    {24, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {25, S_ATT_1, {0.8f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {25, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {25, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {25, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {25, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.lunge = 5}},
    {25, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {25, S_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_L},  9, 1, STOP_H, LAUNCH_H, HIT_MID, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_R}, .lunge = 15}},
    {25, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 17}},
    {25, J_ATT_3, {0.85f, 1.0f, {150, 200, 280, 250}, F_L}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {26, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {26, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {26, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {26, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 150}, F_R},  8, 0, STOP_M, LAUNCH_M, HIT_LOW, {.hit_sound = 2, .hit_spark = 1}},
    {26, D_ATT_2, {0.8f, 1.1f, {150, 150, 250, 200}, H_R},  6, 0, STOP_M, LAUNCH_M, HIT_MID, {.second = {1.8f, 2.15f, {150, 150, 250, 200}, H_L}, .hit_sound = 2, .hit_spark = 1}},
    {26, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {26, S_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_R},  9, 1, STOP_H, LAUNCH_H, HIT_MID, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_L}, .lunge = 6, .hit_sound = 3, .hit_spark = 2}},
    {26, D_ATT_3, {0.8f, 1.1f, {200, 150, 300, 150}, T_R},  9, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.second = {1.8f, 2.15f, {200, 150, 300, 150}, T_L}, .lunge = 13, .hit_sound = 3, .hit_spark = 2}},
    {26, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.hit_sound = 3, .hit_spark = 2}},
    {27, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {27, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {27, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {27, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {27, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {27, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {27, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 15, 1, STOP_H, LAUNCH_H, HIT_MID, {.lunge = 5}},
    {27, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 13, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 5}},
    {27, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_L}, 13, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {28, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {28, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {28, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {28, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID},
    {28, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.lunge = 30}},
    {28, J_ATT_2, {0.8f, 1.1f, {150, 150, 250, 300}, H_R},  6, 0, STOP_M, LAUNCH_M, HIT_HIGH, {.second = {1.8f, 2.15f, {150, 150, 250, 300}, H_L}}},
    {28, S_ATT_3, {1.7f, 2.1f, {150, 150, 250, 150}, F_R}, 14, 1, STOP_H, LAUNCH_H, HIT_LOW, {.lunge = 25}},
    {28, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_R}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 5}},
    {28, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {29, S_ATT_1, {0.98f, 1.0f, {150, 150, 300, S1_BOTTOM}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {29, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {29, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {29, S_ATT_2, {0.8f, 1.1f, {150, 150, 250, 200}, H_R},  6, 0, STOP_M, LAUNCH_M, HIT_MID, {.second = {1.8f, 2.15f, {150, 150, 250, 200}, H_L}, .lunge = 20}},
    {29, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.lunge = 15}},
    {29, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {29, S_ATT_3, {1.7f, 2.1f, {150, 200, 280, 250}, F_L}, 14, 1, STOP_H, LAUNCH_H, HIT_MID},
    {29, D_ATT_3, {1.7f, 2.1f, {200, 150, 300, 150}, T_L}, 12, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.lunge = 25}},
    {29, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_L}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {100, S_ATT_1, {0.98f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {100, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {100, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {100, S_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {100, D_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_R},  9, 0, STOP_M, LAUNCH_M, HIT_MID},
    {100, J_ATT_2, {0.85f, 1.0f, {150, 150, 250, 300}, H_R},  9, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {100, S_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_R}, 10, 1, STOP_H, LAUNCH_H, HIT_MID, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_L}, .lunge = 20}},
    {100, D_ATT_3, {0.8f, 1.1f, {200, 150, 300, 150}, T_R}, 10, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.second = {1.8f, 2.15f, {200, 150, 300, 150}, T_L}, .lunge = 10}},
    {100, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 13, 1, STOP_H, LAUNCH_H, HIT_HIGH},
    {102, S_ATT_1, {0.8f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_R},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {102, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, S1_BOTTOM}, F_L},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {102, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_R},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {102, S_ATT_2, {0.95f, 1.0f, {150, 150, 250, 200}, H_L},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.hit_sound = 2, .hit_spark = 2}},
    {102, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_MID, {.hit_sound = 2, .hit_spark = 2}},
    {102, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_R},  8, 0, STOP_M, LAUNCH_M, HIT_HIGH, {.hit_sound = 2, .hit_spark = 2}},
    {102, S_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_R},  9, 1, STOP_H, LAUNCH_H, HIT_MID, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_L}, .lunge = 20, .hit_sound = 3, .hit_spark = 2}},
    {102, D_ATT_3, {0.8f, 1.1f, {200, 150, 300, 150}, T_R},  9, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.second = {1.8f, 2.15f, {200, 150, 300, 150}, T_L}, .hit_sound = 3, .hit_spark = 2}},
    {102, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_R}, 12, 1, STOP_H, LAUNCH_H, HIT_HIGH, {.hit_sound = 3, .hit_spark = 2}},
    {103, S_ATT_1, {0.8f, 1.0f, {350, 100, 150, S1_BOTTOM}, H_L},  4, 0, STOP_L, LAUNCH_L, HIT_MID},
    {103, D_ATT_1, {0.95f, 1.0f, {150, 150, 250, 150}, F_R},  4, 0, STOP_L, LAUNCH_L, HIT_LOW},
    {103, J_ATT_1, {0.9f, 1.0f, {150, 200, 200, 250}, K_L},  5, 0, STOP_L, LAUNCH_L, HIT_HIGH},
    {103, S_ATT_2, {0.8f, 1.1f, {150, 150, 250, 200}, H_R},  7, 0, STOP_M, LAUNCH_M, HIT_MID, {.second = {1.8f, 2.15f, {150, 150, 250, 200}, H_L}, .lunge = 20}},
    {103, D_ATT_2, {0.9f, 1.15f, {150, 150, 250, 200}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_MID, {.lunge = 25}},
    {103, J_ATT_2, {0.95f, 1.2f, {150, 150, 250, 300}, H_L},  9, 0, STOP_M, LAUNCH_M, HIT_HIGH},
    {103, S_ATT_3, {0.8f, 1.1f, {150, 200, 280, 250}, F_L}, 10, 1, STOP_H, LAUNCH_H, HIT_MID, {.second = {1.8f, 2.15f, {150, 200, 280, 250}, F_R}, .lunge = 20}},
    {103, D_ATT_3, {0.8f, 1.1f, {200, 150, 300, 150}, T_L}, 10, 1, STOP_H, LAUNCH_TOP, HIT_LOW, {.second = {1.8f, 2.15f, {200, 150, 300, 150}, T_R}}},
    {103, J_ATT_3, {0.95f, 1.2f, {150, 200, 280, 250}, F_L}, 13, 1, STOP_H, LAUNCH_H, HIT_HIGH},
};

// ---------------------------------------------------------------------------
// Specials and supers: how each is requested and what it is

// When the computer may pick the move: a Cpu_Range and, when not 0, the n of
// "one time in n".
struct Cpu_Rule {
    // Copied unchanged into cpu_range. The constants below cover the values the table needs, so
    // rows name a rule instead of building the pair by hand.
    int range;
    // Here 0 means that no dice are rolled, not that the chance is nil. To keep the computer from
    // a move altogether, the rows use CPU_NEVER.
    int chance;
};
// The usual rule, and the only one the rows combine with One_In.
constexpr Cpu_Rule CPU_ANY = {CPU_RANGE_ANY, 0};
// Only object id 5 uses this rule, for SP_3, SP_4 and O_D_1. It is a different thing from the
// CPU_NEAR_ONLY flag, which Put_Special stores in a separate field.
constexpr Cpu_Rule CPU_NEAR = {CPU_RANGE_NEAR, 0};
// Used by 4 SP_2, 10 SP_1, 11 SP_2 and 12 SP_2. In object id 10 it splits the moves by situation:
// SP_1 has this rule and SP_2 has CPU_OPP_GROUND, while SP_3 may be picked in either case.
constexpr Cpu_Rule CPU_OPP_AIR = {CPU_RANGE_OPP_AIR, 0};
constexpr Cpu_Rule CPU_OPP_GROUND = {CPU_RANGE_OPP_GROUND, 0};
// Goes with moves the player can still command, such as 0 SP_7, as well as with entries that have
// no command at all, such as those of object id 14. It limits the computer only and says nothing
// about the command.
constexpr Cpu_Rule CPU_NEVER = {CPU_RANGE_NEVER, 0};
// Keeps the rule's range and replaces its chance, so One_In(CPU_ANY, 10) gives {CPU_RANGE_ANY,
// 10}. It is constexpr because the SPECIALS table is, and each row that calls it must be computed
// at compile time.
constexpr Cpu_Rule One_In(Cpu_Rule rule, int n)
{
    // An n of 0 would give the plain rule back, because 0 is the mark for "no chance limit".
    return {rule.range, n};
}

constexpr int LIGHT = BUTTON_LIGHT;
constexpr int MEDIUM = BUTTON_MEDIUM;
constexpr int HEAVY = BUTTON_HEAVY;
// The rows with this button have neither a box nor a shot slot. Except for 4 SP_4 they share the
// same form: CMD_63214 on the ground, one time in ten for the computer, and NO_STOCK_CANCEL.
constexpr int B4_INTRO = BUTTON_4_INTRO;
constexpr int GROUND = USABLE_GROUND;
constexpr int AIR = USABLE_AIR;
constexpr int BOTH = USABLE_BOTH;
// Cannot be 0, because slot 0 is a real slot that many rows use. Put_Special does not store this
// -1 anywhere; it leaves shot_slot and one_shot at 0.
constexpr int NO_SHOT = -1;   // the move does not wait for a shot slot
// Stands in the level column, where it tells Put_Special to leave hit_level_1 alone. The rows with
// a real level are exactly those that have a partner in SPECIAL_HITS, so a new move needs either
// NO_BOX or a row in both tables.
constexpr int NO_BOX = -1;    // no box of its own: its hits, if any, come from the script

// One bit each, so that a row can combine them with | in the single flags member. The bits exist
// only in this source table: Put_Special spreads them over separate fields of the entry. A new
// flag therefore needs its own line there, or setting it in a row would change nothing.
enum Special_Flag : unsigned {
    // Carried by most rows that have a box. The four rows with a hit_jump_clock, and the strings
    // of punches such as 17 SP_3 and 20 SP_4, go without it.
    LAUNCHER = 1u << 0,
    // All its rows have a box. In 17 SP_13 and 18 SP_7 it comes together with JUMP_CANCEL, and in
    // the rows of 19, 26 and 29 it comes together with NO_STANCE_EX.
    REARM = 1u << 1,            // a hit re-arms it
    // Set by two rows only, 17 SP_13 and 18 SP_7. Both also have LAUNCHER, REARM and a hit_sound
    // of 4. The shared S_ATT_4 entry sets the same field directly.
    JUMP_CANCEL = 1u << 2,
    // Set on every O_D row that has a box and on no other row. The O_D rows marked NO_BOX, such as
    // 0 O_D_2, leave it out, so a super that gains a box needs a look at this flag too.
    NO_GAUGE = 1u << 3,
    // Appears only on rows marked NO_BOX: the three CMD_63214 moves of object id 0 and the
    // BUTTON_4_INTRO moves entered with CMD_63214.
    NO_STOCK_CANCEL = 1u << 4,
    NO_STANCE_EX = 1u << 5,
    CPU_NO_CANCEL = 1u << 6,
    // Only 3 SP_3 and 6 SP_2 have it, and both also have CPU_NEVER as their rule. The flag and the
    // range are stored in separate fields, so neither replaces the other in the entry.
    CPU_NEAR_ONLY = 1u << 7,
    // Set by 18 SP_6 alone, and stored as turn_flag.
    TURN = 1u << 8,             // a hit turns the defender's back to the attacker
    START_FLAG = 1u << 9,       // immune to hits from the start
    // Set by 11 O_D_1 alone. Unlike the other bits it drives two fields, hit_mark_a and
    // hit_mark_b, which Put_Special sets together.
    HIT_MARK = 1u << 10,
};

// The optional part of a special. Every default is the "nothing special" value, so a row lists
// just what differs. The rows use designated initializers, so the members must stay in this order:
// 3 O_D_1, for example, writes .flags, .hit_jump_clock, .combo_step and .name.
struct Special_Extra {
    // Any combination of Special_Flag bits. It is plain unsigned because joining two enumerators
    // with | gives an integer, which C++ does not convert back to the enum without a cast.
    unsigned flags = 0;
    // Only rows without a box and without a shot slot set it, from 400 for 3 SP_6 to 1000 for 103
    // SP_2. 3 SP_5 writes 0, which is also the default, so the entry cannot tell the two apart.
    float reach = 0.0f;
    // Set by moves that hit repeatedly: 4 for 5 SP_3 and SP_4, then 6, 8, 9 and 10 for the O_D_1
    // rows of 4, 20, 25 and 27. The values are stored as they stand.
    int hold_frames = 0;
    // In each row that sets it, it equals the end of the first window in SPECIAL_HITS: 1 for 3
    // O_D_1 and 17 O_D_1, whose windows end at 1.0, and 2 for 7 SP_6 to SP_8 and 19 O_D_1, whose
    // windows end at 2.0. Moving such a window means looking at this number as well.
    int hit_jump_clock = 0;
    // A second launch value beside the one from SPECIAL_HITS. Only 5 O_D_1 (0.55) and 27 SP_5
    // (1.4) give one, and both keep LAUNCH_TOP as their main launch.
    float launch_alt = 0.0f;
    int hit_sound = 0;
    int hit_spark = 0;
    // Level of the second window. It is independent of the window itself: 17 SP_3 gives both,
    // while 4 SP_11 has a second window and leaves this at 0. Put_Special stores it without any
    // check.
    int level_2 = 0;
    // Set by the three moves that have a third window: HIT_HIGH for 17 SP_4 and HIT_MID for 27
    // O_D_1 and 28 SP_5.
    int level_3 = 0;
    // Among the specials only 4 SP_11 uses it, with 35, the same number as in the shared S_ATT_4
    // entry.
    int lunge = 0;
    // Only 3 O_D_1 replaces the default, with 0.15. Because 0 means "keep the default", a true
    // step of zero cannot be expressed here.
    float combo_step = 0.0f;   // 0: the default
    // Put_Special applies it after the slot handling, so it would win over the 1 that a shot slot
    // sets. 19 O_D_2 is the only row that uses it.
    int one_shot = 0;          // a value of its own, for an entry without a shot slot
    // Null means that the entry keeps the empty text left by the wipe in Init_Move_Data. The
    // pointer refers to a string literal, and Put_Name copies the bytes, so the entry does not
    // depend on the pointer afterwards.
    const char *name = nullptr;
};

// How a special is requested and how it behaves. Its clock windows, boxes and damage stand in
// SPECIAL_HITS under the same obj_id and action, and both rows are written into the same entry.
struct Special_Row {
    int obj_id;
    int action;
    // Not unique within an object id: 7 SP_1, SP_2 and SP_3 all have CMD_236 with HEAVY on the
    // ground. Rows cannot be looked up by their input alone. CMD_NONE marks entries without an
    // input, though their button column is still filled.
    int command;
    int button;
    // Separates moves that share an input. 4 SP_5 and 4 SP_8 are both CMD_214 with LIGHT, one on
    // the ground and one in the air.
    int place;
    Cpu_Rule cpu;
    // A slot number from 0 to 3 in these rows, or NO_SHOT. Each row with a slot is also marked
    // NO_BOX, so such a move has no hit window of its own in the entry.
    int shot_slot;
    // Level of the first window, or NO_BOX. HIT_UNBLOCKABLE occurs for 28 SP_3 and SP_4, which
    // accordingly have a guard damage of 0 in SPECIAL_HITS.
    int level;
    Special_Extra extra = {};
};

// Each comment in the table gives the object id of the group below it. The alternates are written
// here as OBJ_ALT_10, OBJ_ALT_19 and OBJ_ALT_04, while NORMALS and TIMING write 102, 103 and 100.
// Both spellings must keep the same value, or an alternate would be built with part of its rows.
constexpr Special_Row SPECIALS[] = {
    // 0
    {0, SP_1, CMD_CHARGE_4_6, LIGHT, GROUND, CPU_ANY, 0, NO_BOX, {.name = "蒼刃波"}},
    {0, SP_2, CMD_CHARGE_4_6, HEAVY, GROUND, CPU_ANY, 0, NO_BOX, {.name = "蒼刃波・烈"}},
    {0, SP_3, CMD_CHARGE_2_8, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG, .name = "昇雲脚"}},
    {0, SP_4, CMD_CHARGE_2_8, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .name = "昇雲脚・双"}},
    {0, SP_5, CMD_6, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER, .name = "落星踵"}},
    {0, SP_6, CMD_63214, LIGHT, GROUND, One_In(CPU_ANY, 10), NO_SHOT, NO_BOX, {.flags = NO_STOCK_CANCEL, .reach = 500, .name = "鷹落とし"}},
    {0, SP_7, CMD_63214, MEDIUM, GROUND, CPU_NEVER, NO_SHOT, NO_BOX, {.flags = NO_STOCK_CANCEL, .reach = 500, .name = "鷹落とし・中"}},
    {0, SP_8, CMD_63214, HEAVY, GROUND, CPU_NEVER, NO_SHOT, NO_BOX, {.flags = NO_STOCK_CANCEL, .reach = 500, .name = "鷹落とし・強"}},
    {0, SP_10, CMD_6, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = REARM, .name = "踏鉄肘"}},
    {0, SP_11, CMD_214, HEAVY, AIR, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .name = "逆巻き蹴り"}},
    {0, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .name = "三段昇雲脚"}},
    {0, O_D_2, CMD_641236, LIGHT, BOTH, CPU_ANY, 1, NO_BOX, {.name = "蒼天大刃波"}},
    // 1
    {1, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX, {.name = "氷輪"}},
    {1, SP_2, CMD_236, HEAVY, GROUND, CPU_ANY, 0, NO_BOX, {.name = "氷輪・迅"}},
    {1, SP_3, CMD_623, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG, .name = "破天拳"}},
    {1, SP_4, CMD_623, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG, .name = "破天拳・重"}},
    {1, SP_5, CMD_236, MEDIUM, BOTH, One_In(CPU_ANY, 50), NO_SHOT, HIT_HIGH, {.flags = LAUNCHER, .name = "飛燕脚"}},
    {1, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, 1, NO_BOX, {.name = "氷輪舞"}},
    // 2
    {2, SP_1, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .name = "猛進撃"}},
    {2, SP_3, CMD_641236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX, {.name = "地走り"}},
    {2, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .name = "猛進連撃"}},
    // 3
    {3, SP_1, CMD_6, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .name = "鉄槌突進"}},
    {3, SP_2, CMD_236, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.name = "掴み打ち"}},
    {3, SP_3, CMD_41236, LIGHT, GROUND, CPU_NEVER, NO_SHOT, NO_BOX, {.flags = CPU_NEAR_ONLY, .reach = 700, .name = "大蛇絞め"}},
    {3, SP_5, CMD_63214, MEDIUM, GROUND, CPU_NEVER, NO_SHOT, NO_BOX, {.reach = 0, .name = "返し落とし"}},
    {3, SP_6, CMD_63214, HEAVY, AIR, CPU_NEVER, NO_SHOT, NO_BOX, {.reach = 400, .name = "空蛇落とし"}},
    {3, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = CPU_NO_CANCEL | NO_GAUGE, .hit_jump_clock = 1, .combo_step = 0.15f, .name = "壁砕き"}},
    // 4
    {4, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    {4, SP_2, CMD_236, MEDIUM, GROUND, CPU_OPP_AIR, 0, NO_BOX},
    {4, SP_3, CMD_236, HEAVY, GROUND, CPU_ANY, 2, NO_BOX},
    {4, SP_4, CMD_236, B4_INTRO, GROUND, CPU_NEVER, NO_SHOT, NO_BOX, {.name = "装填"}},
    {4, SP_5, CMD_214, LIGHT, GROUND, CPU_ANY, 3, NO_BOX},
    {4, SP_6, CMD_214, MEDIUM, GROUND, CPU_ANY, 3, NO_BOX},
    {4, SP_7, CMD_214, HEAVY, GROUND, CPU_ANY, 3, NO_BOX},
    {4, SP_8, CMD_214, LIGHT, AIR, One_In(CPU_ANY, 10), NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {4, SP_9, CMD_214, MEDIUM, AIR, One_In(CPU_ANY, 10), NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {4, SP_10, CMD_214, HEAVY, AIR, One_In(CPU_ANY, 10), NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {4, SP_11, CMD_6, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.lunge = 35}},
    {4, SP_12, CMD_623, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {4, SP_13, CMD_623, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {4, SP_14, CMD_623, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {4, SP_15, CMD_63214, B4_INTRO, GROUND, One_In(CPU_ANY, 10), NO_SHOT, NO_BOX, {.flags = NO_STOCK_CANCEL, .name = "換装"}},
    {4, O_D_1, CMD_641236, HEAVY, AIR, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .hold_frames = 6, .level_2 = HIT_MID}},
    // 5
    {5, SP_1, CMD_214, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_LOW},
    {5, SP_3, CMD_623, LIGHT, GROUND, CPU_NEAR, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG, .hold_frames = 4}},
    {5, SP_4, CMD_623, HEAVY, GROUND, CPU_NEAR, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG, .hold_frames = 4}},
    {5, O_D_1, CMD_641236, HEAVY, GROUND, CPU_NEAR, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .launch_alt = 0.55f}},
    // 6
    {6, SP_2, CMD_641236, LIGHT, GROUND, CPU_NEVER, NO_SHOT, NO_BOX, {.flags = CPU_NEAR_ONLY, .reach = 800}},
    {6, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE}},
    // 7
    {7, SP_1, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = CPU_NO_CANCEL}},
    {7, SP_2, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | CPU_NO_CANCEL}},
    {7, SP_3, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {7, SP_4, CMD_623, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG}},
    {7, SP_5, CMD_623, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG}},
    {7, SP_6, CMD_63214, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = CPU_NO_CANCEL, .hit_jump_clock = 2}},
    {7, SP_7, CMD_63214, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = CPU_NO_CANCEL, .hit_jump_clock = 2}},
    {7, SP_8, CMD_63214, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = CPU_NO_CANCEL, .hit_jump_clock = 2}},
    // 8
    {8, SP_1, CMD_236, LIGHT, GROUND, One_In(CPU_ANY, 2), NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {8, SP_2, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {8, SP_3, CMD_214, HEAVY, AIR, One_In(CPU_ANY, 2), NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {8, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .hit_spark = 2}},
    // 9
    {9, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {9, SP_2, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {9, SP_3, CMD_214, LIGHT, BOTH, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {9, SP_4, CMD_214, HEAVY, BOTH, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {9, SP_5, CMD_CHARGE_4_6, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {9, SP_6, CMD_CHARGE_4_6, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {9, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE}},
    // 10
    {10, SP_1, CMD_214, LIGHT, GROUND, CPU_OPP_AIR, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {10, SP_2, CMD_214, MEDIUM, GROUND, CPU_OPP_GROUND, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {10, SP_3, CMD_214, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_LOW, {.flags = LAUNCHER, .hit_sound = 2, .hit_spark = 2}},
    {10, SP_10, CMD_63214, B4_INTRO, GROUND, One_In(CPU_ANY, 10), NO_SHOT, NO_BOX, {.flags = NO_STOCK_CANCEL}},
    {10, O_D_1, CMD_641236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    // 102
    {OBJ_ALT_10, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    {OBJ_ALT_10, SP_2, CMD_236, MEDIUM, GROUND, CPU_ANY, 0, NO_BOX},
    {OBJ_ALT_10, SP_3, CMD_236, HEAVY, GROUND, CPU_ANY, 0, NO_BOX},
    {OBJ_ALT_10, SP_10, CMD_63214, B4_INTRO, GROUND, One_In(CPU_ANY, 10), NO_SHOT, NO_BOX, {.flags = NO_STOCK_CANCEL}},
    // 11
    {11, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    {11, SP_2, CMD_236, MEDIUM, GROUND, CPU_OPP_AIR, 1, NO_BOX},
    {11, SP_3, CMD_236, HEAVY, GROUND, CPU_ANY, 2, NO_BOX},
    {11, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | HIT_MARK | NO_GAUGE}},
    // 12
    {12, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    {12, SP_2, CMD_236, MEDIUM, GROUND, CPU_OPP_AIR, 1, NO_BOX},
    {12, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER | NO_GAUGE}},
    // 13
    {13, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    {13, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, 1, NO_BOX},
    // 14: eight leaps that only the script starts
    {14, SP_1, CMD_NONE, LIGHT, BOTH, CPU_NEVER, NO_SHOT, NO_BOX},
    {14, SP_2, CMD_NONE, LIGHT, BOTH, CPU_NEVER, NO_SHOT, NO_BOX},
    {14, SP_3, CMD_NONE, LIGHT, BOTH, CPU_NEVER, NO_SHOT, NO_BOX},
    {14, SP_4, CMD_NONE, LIGHT, BOTH, CPU_NEVER, NO_SHOT, NO_BOX},
    {14, SP_5, CMD_NONE, LIGHT, BOTH, CPU_NEVER, NO_SHOT, NO_BOX},
    {14, SP_6, CMD_NONE, LIGHT, BOTH, CPU_NEVER, NO_SHOT, NO_BOX},
    {14, SP_7, CMD_NONE, LIGHT, BOTH, CPU_NEVER, NO_SHOT, NO_BOX},
    {14, SP_8, CMD_NONE, LIGHT, BOTH, CPU_NEVER, NO_SHOT, NO_BOX},
    // 17
    {17, SP_1, CMD_623, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {17, SP_2, CMD_236, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {17, SP_3, CMD_236, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.level_2 = HIT_MID}},
    {17, SP_4, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.level_2 = HIT_MID, .level_3 = HIT_HIGH}},
    {17, SP_5, CMD_214, HEAVY, AIR, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {17, SP_6, CMD_214, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {17, SP_7, CMD_214, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {17, SP_8, CMD_214, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {17, SP_9, CMD_6, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = REARM}},
    {17, SP_10, CMD_3, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_LOW, {.flags = LAUNCHER | REARM}},
    {17, SP_11, CMD_CHARGE_4_6, LIGHT, BOTH, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {17, SP_12, CMD_CHARGE_4_6, HEAVY, BOTH, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {17, SP_13, CMD_NONE, MEDIUM, GROUND, CPU_NEVER, NO_SHOT, HIT_MID, {.flags = LAUNCHER | REARM | JUMP_CANCEL, .hit_sound = 4}},
    {17, SP_14, CMD_641236, LIGHT, GROUND, CPU_NEVER, NO_SHOT, NO_BOX, {.reach = 500}},
    {17, SP_15, CMD_NONE, LIGHT, GROUND, CPU_NEVER, NO_SHOT, NO_BOX},
    {17, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = NO_GAUGE, .hit_jump_clock = 1}},
    {17, O_D_2, CMD_632146, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE}},
    // 18
    {18, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID},
    {18, SP_2, CMD_236, MEDIUM, AIR, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {18, SP_3, CMD_236, HEAVY, AIR, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {18, SP_4, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID},
    {18, SP_5, CMD_623, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {18, SP_6, CMD_214, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | TURN}},
    {18, SP_7, CMD_214, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER | REARM | JUMP_CANCEL, .hit_sound = 4}},
    {18, SP_8, CMD_623, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {18, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE}},
    {18, O_D_2, CMD_63214, LIGHT, AIR, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .hit_sound = 5}},
    // 19
    {19, SP_1, CMD_6, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_STANCE_EX | REARM}},
    {19, SP_2, CMD_6, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_LOW, {.flags = NO_STANCE_EX | REARM}},
    {19, SP_3, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    {19, SP_4, CMD_236, HEAVY, GROUND, CPU_ANY, 0, NO_BOX},
    {19, SP_5, CMD_214, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {19, SP_6, CMD_214, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {19, SP_7, CMD_214, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {19, SP_8, CMD_236, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {19, SP_9, CMD_214, LIGHT, AIR, One_In(CPU_ANY, 100), NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {19, SP_10, CMD_214, HEAVY, AIR, One_In(CPU_ANY, 100), NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {19, SP_11, CMD_3, MEDIUM, GROUND, One_In(CPU_ANY, 100), NO_SHOT, HIT_HIGH, {.flags = NO_STANCE_EX}},
    {19, SP_15, CMD_63214, B4_INTRO, GROUND, One_In(CPU_ANY, 10), NO_SHOT, NO_BOX, {.flags = NO_STOCK_CANCEL}},
    {19, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = NO_GAUGE, .hit_jump_clock = 2}},
    // one_shot 2 is not "set" for the move checks: the super never waits for a shot.
    {19, O_D_2, CMD_641236, LIGHT, BOTH, CPU_ANY, NO_SHOT, NO_BOX, {.flags = START_FLAG, .one_shot = 2}},
    {19, O_D_3, CMD_NONE, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .hit_sound = 5}},
    // 103
    {OBJ_ALT_19, SP_1, CMD_6, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {OBJ_ALT_19, SP_2, CMD_41236, MEDIUM, GROUND, CPU_NEVER, NO_SHOT, NO_BOX, {.reach = 1000}},
    {OBJ_ALT_19, SP_3, CMD_41236, LIGHT, GROUND, CPU_NEVER, NO_SHOT, NO_BOX, {.reach = 700}},
    {OBJ_ALT_19, SP_15, CMD_63214, B4_INTRO, GROUND, One_In(CPU_ANY, 10), NO_SHOT, NO_BOX, {.flags = NO_STOCK_CANCEL}},
    // 20
    {20, SP_1, CMD_214, HEAVY, BOTH, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 3, .hit_spark = 2}},
    {20, SP_4, CMD_236, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.hit_sound = 3, .hit_spark = 2}},
    {20, SP_5, CMD_236, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.hit_sound = 3, .hit_spark = 2}},
    {20, SP_6, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.hit_sound = 3, .hit_spark = 2}},
    {20, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .hold_frames = 8, .hit_sound = 2, .hit_spark = 2}},
    // 21
    {21, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    // 22
    {22, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    {22, SP_2, CMD_236, MEDIUM, GROUND, CPU_ANY, 0, NO_BOX},
    {22, SP_3, CMD_236, HEAVY, GROUND, CPU_ANY, 0, NO_BOX},
    {22, SP_4, CMD_214, LIGHT, AIR, CPU_ANY, NO_SHOT, NO_BOX},
    {22, SP_5, CMD_214, MEDIUM, AIR, CPU_ANY, NO_SHOT, NO_BOX},
    {22, SP_6, CMD_214, HEAVY, AIR, CPU_ANY, NO_SHOT, NO_BOX},
    // 23
    {23, SP_1, CMD_236, HEAVY, GROUND, CPU_ANY, 0, NO_BOX},
    // 24
    {24, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    {24, SP_2, CMD_236, MEDIUM, GROUND, CPU_ANY, 0, NO_BOX},
    {24, SP_3, CMD_236, HEAVY, GROUND, CPU_ANY, 0, NO_BOX},
    // 25
    {25, SP_1, CMD_236, LIGHT, GROUND, One_In(CPU_ANY, 2), NO_SHOT, HIT_LOW, {.flags = LAUNCHER}},
    {25, SP_2, CMD_236, HEAVY, GROUND, One_In(CPU_ANY, 2), NO_SHOT, HIT_LOW, {.flags = LAUNCHER}},
    {25, SP_3, CMD_236, LIGHT, AIR, One_In(CPU_ANY, 2), NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {25, SP_4, CMD_236, HEAVY, AIR, One_In(CPU_ANY, 2), NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {25, SP_5, CMD_CHARGE_2_8, LIGHT, GROUND, One_In(CPU_ANY, 2), NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG}},
    {25, SP_6, CMD_CHARGE_2_8, HEAVY, GROUND, One_In(CPU_ANY, 2), NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {25, SP_7, CMD_214, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {25, SP_8, CMD_214, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER}},
    {25, O_D_1, CMD_641236, HEAVY, BOTH, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .hold_frames = 9}},
    // 26
    {26, SP_1, CMD_CHARGE_2_8, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {26, SP_3, CMD_NONE, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_HIGH, {.flags = LAUNCHER, .hit_sound = 3, .hit_spark = 2}},
    {26, SP_4, CMD_CHARGE_2_8, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .hit_sound = 3, .hit_spark = 2}},
    {26, SP_5, CMD_6, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = NO_STANCE_EX | REARM}},
    {26, SP_6, CMD_2, HEAVY, AIR, CPU_ANY, NO_SHOT, HIT_MID, {.flags = NO_STANCE_EX | REARM}},
    {26, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE, .hit_sound = 5}},
    // 27
    {27, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {27, SP_2, CMD_236, MEDIUM, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {27, SP_3, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {27, SP_4, CMD_623, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG}},
    {27, SP_5, CMD_214, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER, .launch_alt = 1.4f}},
    {27, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = NO_GAUGE, .hold_frames = 10, .level_2 = HIT_MID, .level_3 = HIT_MID}},
    // 28
    {28, SP_1, CMD_236, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID},
    {28, SP_2, CMD_236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID},
    {28, SP_3, CMD_214, LIGHT, GROUND, One_In(CPU_ANY, 16), NO_SHOT, HIT_UNBLOCKABLE, {.flags = LAUNCHER}},
    {28, SP_4, CMD_214, MEDIUM, GROUND, One_In(CPU_ANY, 16), NO_SHOT, HIT_UNBLOCKABLE, {.flags = LAUNCHER}},
    {28, SP_5, CMD_236, MEDIUM, BOTH, One_In(CPU_ANY, 8), NO_SHOT, HIT_MID, {.level_2 = HIT_MID, .level_3 = HIT_MID}},
    {28, SP_6, CMD_214, LIGHT, AIR, One_In(CPU_ANY, 8), NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {28, SP_7, CMD_214, MEDIUM, AIR, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {28, SP_8, CMD_214, HEAVY, AIR, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {28, O_D_1, CMD_641236, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = NO_GAUGE}},
    {28, O_D_2, CMD_NONE, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | NO_GAUGE}},
    // 29
    {29, SP_1, CMD_6, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = NO_STANCE_EX | REARM}},
    {29, SP_2, CMD_623, HEAVY, BOTH, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG}},
    {29, SP_3, CMD_236, LIGHT, GROUND, CPU_ANY, 0, NO_BOX},
    {29, SP_4, CMD_236, MEDIUM, GROUND, CPU_ANY, 0, NO_BOX},
    {29, SP_5, CMD_236, HEAVY, GROUND, CPU_ANY, 0, NO_BOX},
    {29, O_D_1, CMD_641236, HEAVY, BOTH, CPU_ANY, 1, NO_BOX},
    // 100
    {OBJ_ALT_04, SP_1, CMD_214, LIGHT, GROUND, One_In(CPU_ANY, 2), NO_SHOT, HIT_MID, {.flags = LAUNCHER}},
    {OBJ_ALT_04, SP_3, CMD_623, LIGHT, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG}},
    {OBJ_ALT_04, SP_4, CMD_623, HEAVY, GROUND, CPU_ANY, NO_SHOT, HIT_MID, {.flags = LAUNCHER | START_FLAG}},
    {OBJ_ALT_04, SP_15, CMD_63214, B4_INTRO, GROUND, One_In(CPU_ANY, 10), NO_SHOT, NO_BOX, {.flags = NO_STOCK_CANCEL}},
};

// The windows and numbers of the specials and supers that have a box.
struct Special_Hit_Row {
    // The first two members must match a row in SPECIALS. At present the two tables agree one to
    // one: each special with a level has a row here, and each row here has a special with a level.
    int obj_id;
    int action;
    // The span belongs to the clock that the move's script steps through, not to a TIMING row,
    // since TIMING lists no SP or O_D action. Changing the script's clock values means checking
    // this window again.
    Hit_Window first;
    // Dealt by each window that connects, so it falls as windows are added. Object id 17 shows it:
    // SP_2 has one window with 22, SP_3 two with 14 (28 in all) and SP_4 three with 11 (33 in
    // all).
    float damage;
    float guard_damage;
    // Rows name a STOP_ constant; the exception is 4 O_D_1 with a plain 60, shorter than the
    // lightest preset of 80, because it hits many times.
    int hit_stop_ms;
    float launch;
    // Left out by most rows, and then all zero, which Put_Window_2 reads as absent. Where it is
    // given it starts after the first window has ended, as in 4 SP_11 with 1.6 to 2.0 and then 3.2
    // to 3.8.
    Hit_Window second = {};
    // Given by 17 SP_4, 27 O_D_1 and 28 SP_5, the same three rows that set level_3 in SPECIALS.
    Hit_Window third = {};
};

constexpr Special_Hit_Row SPECIAL_HITS[] = {
    {0, SP_3, {1.6f, 2.2f, RISE_BOX, F_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {0, SP_4, {1.6f, 2.6f, RISE_BOX, F_R}, 16, 2, STOP_H, LAUNCH_TOP},
    {0, SP_5, {2.2f, 3.0f, DIVE_BOX, H_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {0, SP_10, {1.8f, 2.1f, STRIKE_BOX, H_L}, 30, 4, STOP_H, LAUNCH_H},
    {0, SP_11, {1.5f, 2.0f, DIVE_BOX, F_L}, 30, 3, STOP_H, LAUNCH_TOP},
    {0, O_D_1, {1.6f, 2.8f, SUPER_BOX, K_R}, 15, 1, STOP_L, LAUNCH_TOP},
    {1, SP_3, {0.5f, 1.0f, RISE_BOX, H_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {1, SP_4, {0.5f, 1.0f, RISE_BOX, H_R}, 16, 2, STOP_H, LAUNCH_TOP},
    {1, SP_5, {1.4f, 2.0f, DIVE_BOX, F_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {2, SP_1, {1.7f, 2.0f, TACKLE_BOX, CHEST}, 30, 4, STOP_H, LAUNCH_TOP},
    {2, O_D_1, {1.7f, 2.0f, TACKLE_BOX, CHEST}, 15, 1, STOP_L, LAUNCH_TOP},
    {3, SP_1, {1.6f, 2.0f, STRIKE_BOX, H_L}, 30, 4, STOP_H, LAUNCH_TOP},
    {3, SP_2, {0.7f, 1.0f, STRIKE_BOX, H_L}, 18, 2, STOP_M, LAUNCH_M},
    {3, O_D_1, {0.8f, 1.0f, SUPER_BOX, H_L}, 40, 6, STOP_TOP, LAUNCH_M},
    {4, SP_8, {2.6f, 3.0f, DIVE_BOX, F_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {4, SP_9, {2.6f, 3.0f, DIVE_BOX, F_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {4, SP_10, {2.6f, 3.0f, DIVE_BOX, F_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {4, SP_11, {1.6f, 2.0f, STRIKE_BOX, H_R}, 14, 2, STOP_M, LAUNCH_M, {3.2f, 3.8f, STRIKE_BOX, H_L}},
    {4, SP_12, {1.0f, 2.0f, RISE_BOX, H_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {4, SP_13, {1.0f, 2.0f, RISE_BOX, H_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {4, SP_14, {1.0f, 2.0f, RISE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_TOP},
    // The rising super: many small hits with short stops.
    {4, O_D_1, {1.0f, 1.0f, {0, 100, 1150, 850}, HIPS}, 15, 1, 60, 1.4f, {5.0f, 5.0f, {0, 100, 1550, 1250}, HIPS}},
    {5, SP_1, {1.7f, 2.0f, LOW_BOX, FIST_R}, 22, 3, STOP_M, LAUNCH_M},
    {5, SP_3, {1.2f, 2.8f, RISE_BOX, H_R}, 9, 1, STOP_L, LAUNCH_TOP},
    {5, SP_4, {1.2f, 2.8f, RISE_BOX, H_R}, 9, 1, STOP_L, LAUNCH_TOP},
    {5, O_D_1, {2.5f, 3.0f, SUPER_BOX, H_R}, 15, 1, STOP_L, LAUNCH_TOP, {3.3f, 3.7f, SUPER_BOX, H_L}},
    {6, O_D_1, {1.4f, 1.8f, SUPER_BOX, FIST_L}, 15, 1, STOP_L, LAUNCH_TOP},
    {7, SP_1, {1.7f, 2.1f, STRIKE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_H},
    {7, SP_2, {1.7f, 2.1f, STRIKE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {7, SP_3, {1.7f, 2.1f, STRIKE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {7, SP_4, {0.5f, 1.0f, RISE_BOX, H_L}, 22, 3, STOP_H, LAUNCH_TOP},
    {7, SP_5, {0.5f, 1.0f, RISE_BOX, H_L}, 30, 4, STOP_H, LAUNCH_TOP},
    {7, SP_6, {1.7f, 2.0f, STRIKE_BOX, H_L}, 22, 3, STOP_M, LAUNCH_M},
    {7, SP_7, {1.7f, 2.0f, STRIKE_BOX, H_L}, 26, 3, STOP_M, LAUNCH_M},
    {7, SP_8, {1.7f, 2.0f, STRIKE_BOX, H_L}, 30, 4, STOP_M, LAUNCH_M},
    {8, SP_1, {1.6f, 2.0f, STRIKE_BOX, F_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {8, SP_2, {1.6f, 2.0f, STRIKE_BOX, F_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {8, SP_3, {1.6f, 2.0f, DIVE_BOX, F_L}, 30, 4, STOP_H, LAUNCH_TOP},
    {8, O_D_1, {1.8f, 2.0f, TACKLE_BOX, CHEST}, 20, 2, STOP_TOP, LAUNCH_TOP},
    {9, SP_1, {3.4f, 4.0f, STRIKE_BOX, GRIP_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {9, SP_2, {3.4f, 4.0f, STRIKE_BOX, GRIP_R}, 34, 5, STOP_TOP, LAUNCH_TOP},
    {9, SP_3, {2.8f, 3.0f, STRIKE_BOX, GRIP_R}, 14, 2, STOP_M, LAUNCH_TOP},
    {9, SP_4, {2.8f, 3.0f, STRIKE_BOX, GRIP_R}, 11, 1, STOP_M, LAUNCH_TOP},
    {9, SP_5, {1.7f, 2.0f, STRIKE_BOX, GRIP_R}, 14, 2, STOP_M, LAUNCH_TOP, {2.7f, 3.1f, STRIKE_BOX, GRIP_R}},
    {9, SP_6, {1.7f, 2.0f, STRIKE_BOX, GRIP_R}, 16, 2, STOP_M, LAUNCH_TOP, {2.7f, 3.1f, STRIKE_BOX, GRIP_R}},
    {9, O_D_1, {3.4f, 4.0f, SUPER_BOX, GRIP_R}, 60, 10, STOP_TOP, LAUNCH_BIG},
    {10, SP_1, {0.8f, 1.5f, RISE_BOX, H_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {10, SP_2, {0.8f, 1.5f, STRIKE_BOX, H_L}, 26, 3, STOP_H, LAUNCH_TOP},
    {10, SP_3, {0.8f, 1.5f, LOW_BOX, F_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {11, O_D_1, {1.6f, 2.1f, SUPER_BOX, H_R}, 30, 5, STOP_TOP, LAUNCH_TOP, {2.7f, 3.1f, SUPER_BOX, H_L}},
    {12, O_D_1, {1.6f, 2.0f, SUPER_BOX, H_R}, 60, 10, STOP_TOP, LAUNCH_BIG},
    {17, SP_1, {1.2f, 2.0f, RISE_BOX, K_R}, 9, 1, STOP_L, LAUNCH_TOP},
    {17, SP_2, {0.9f, 1.0f, STRIKE_BOX, H_L}, 22, 3, STOP_H, LAUNCH_TOP},
    {17, SP_3, {0.9f, 1.0f, STRIKE_BOX, H_L}, 14, 2, STOP_M, LAUNCH_M, {2.9f, 3.0f, STRIKE_BOX, H_R}},
    {17, SP_4, {0.9f, 1.0f, STRIKE_BOX, H_L}, 11, 1, STOP_M, LAUNCH_M, {2.9f, 3.0f, STRIKE_BOX, H_R}, {5.0f, 6.0f, STRIKE_BOX, F_R}},
    {17, SP_5, {1.0f, 2.0f, DIVE_BOX, F_L}, 30, 4, STOP_H, LAUNCH_TOP},
    {17, SP_6, {1.0f, 1.8f, DIVE_BOX, F_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {17, SP_7, {1.0f, 1.8f, DIVE_BOX, F_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {17, SP_8, {1.0f, 1.8f, DIVE_BOX, F_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {17, SP_9, {1.6f, 2.0f, STRIKE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_H},
    {17, SP_10, {0.8f, 1.0f, LOW_BOX, T_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {17, SP_11, {1.8f, 2.0f, TACKLE_BOX, CHEST}, 22, 3, STOP_H, LAUNCH_TOP},
    {17, SP_12, {1.8f, 2.0f, TACKLE_BOX, CHEST}, 30, 4, STOP_H, LAUNCH_TOP},
    {17, SP_13, {2.5f, 3.0f, STRIKE_BOX, H_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {17, O_D_1, {0.9f, 1.0f, SUPER_BOX, H_L}, 30, 5, STOP_TOP, LAUNCH_M},
    {17, O_D_2, {1.9f, 5.0f, SUPER_BOX, F_R}, 15, 1, STOP_L, LAUNCH_TOP},
    {18, SP_1, {0.5f, 1.0f, STRIKE_BOX, H_R}, 14, 2, STOP_M, LAUNCH_M},
    {18, SP_2, {0.9f, 1.0f, DIVE_BOX, F_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {18, SP_3, {0.9f, 1.0f, DIVE_BOX, F_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {18, SP_4, {0.5f, 1.0f, STRIKE_BOX, H_R}, 16, 2, STOP_M, LAUNCH_M},
    {18, SP_5, {3.4f, 4.0f, RISE_BOX, H_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {18, SP_6, {1.5f, 3.0f, DIVE_BOX, F_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {18, SP_7, {2.4f, 3.0f, STRIKE_BOX, H_L}, 26, 3, STOP_H, LAUNCH_TOP},
    {18, SP_8, {3.4f, 4.0f, RISE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {18, O_D_1, {1.4f, 1.9f, SUPER_BOX, H_R}, 60, 10, STOP_TOP, LAUNCH_BIG},
    {18, O_D_2, {1.5f, 2.0f, SUPER_BOX, F_R}, 50, 8, STOP_TOP, LAUNCH_BIG},
    {19, SP_1, {2.2f, 2.8f, STRIKE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {19, SP_2, {2.2f, 2.8f, LOW_BOX, F_R}, 26, 3, STOP_H, LAUNCH_H},
    {19, SP_5, {1.7f, 2.0f, STRIKE_BOX, H_L}, 22, 3, STOP_H, LAUNCH_TOP},
    {19, SP_6, {1.7f, 2.0f, STRIKE_BOX, H_L}, 30, 4, STOP_H, LAUNCH_TOP},
    {19, SP_7, {1.7f, 2.0f, TACKLE_BOX, CHEST}, 26, 3, STOP_H, LAUNCH_TOP},
    {19, SP_8, {1.5f, 2.0f, STRIKE_BOX, H_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {19, SP_9, {1.5f, 2.0f, DIVE_BOX, F_L}, 22, 3, STOP_H, LAUNCH_TOP},
    {19, SP_10, {1.5f, 2.0f, DIVE_BOX, F_L}, 30, 4, STOP_H, LAUNCH_TOP},
    {19, SP_11, {2.4f, 3.0f, STRIKE_BOX, H_R}, 26, 3, STOP_H, LAUNCH_H},
    {19, O_D_1, {1.9f, 2.0f, SUPER_BOX, H_R}, 30, 5, STOP_TOP, LAUNCH_M},
    {19, O_D_3, {2.2f, 2.8f, SUPER_BOX, H_R}, 15, 1, STOP_L, LAUNCH_TOP},
    {OBJ_ALT_19, SP_1, {1.6f, 2.0f, STRIKE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {20, SP_1, {1.5f, 2.0f, DIVE_BOX, F_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {20, SP_4, {1.6f, 2.0f, STRIKE_BOX, H_L}, 14, 2, STOP_M, LAUNCH_M, {3.6f, 4.0f, STRIKE_BOX, H_R}},
    {20, SP_5, {1.6f, 2.0f, STRIKE_BOX, H_L}, 12, 2, STOP_M, LAUNCH_M, {3.6f, 4.0f, STRIKE_BOX, H_R}},
    {20, SP_6, {1.6f, 2.0f, STRIKE_BOX, H_L}, 10, 1, STOP_M, LAUNCH_M, {3.6f, 4.0f, STRIKE_BOX, H_R}},
    {20, O_D_1, {1.5f, 2.0f, SUPER_BOX, H_R}, 10, 1, STOP_L, LAUNCH_TOP, {3.5f, 4.0f, SUPER_BOX, F_R}},
    {25, SP_1, {1.6f, 2.0f, LOW_BOX, F_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {25, SP_2, {1.6f, 2.0f, LOW_BOX, F_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {25, SP_3, {1.8f, 2.0f, DIVE_BOX, F_L}, 22, 3, STOP_H, LAUNCH_TOP},
    {25, SP_4, {1.8f, 2.0f, DIVE_BOX, F_L}, 30, 4, STOP_H, LAUNCH_TOP},
    {25, SP_5, {1.2f, 2.0f, RISE_BOX, K_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {25, SP_6, {1.2f, 2.0f, RISE_BOX, K_R}, 16, 2, STOP_H, LAUNCH_TOP, {4.0f, 5.0f, RISE_BOX, F_R}},
    {25, SP_7, {3.0f, 4.0f, STRIKE_BOX, H_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {25, SP_8, {3.0f, 4.0f, STRIKE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {25, O_D_1, {2.3f, 2.9f, SUPER_BOX, H_R}, 12, 1, STOP_L, LAUNCH_TOP},
    // Never opened by its script (the leap only carries the fighter); kept so the entry is whole.
    {26, SP_1, {0.5f, 1.0f, TACKLE_BOX, CHEST}, 26, 3, STOP_H, LAUNCH_TOP},
    {26, SP_3, {1.2f, 2.0f, DIVE_BOX, F_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {26, SP_4, {0.7f, 1.8f, RISE_BOX, F_L}, 26, 3, STOP_H, LAUNCH_TOP},
    {26, SP_5, {2.1f, 2.6f, STRIKE_BOX, H_R}, 16, 2, STOP_M, LAUNCH_M, {3.6f, 4.4f, DIVE_BOX, F_R}},
    {26, SP_6, {1.4f, 2.0f, DIVE_BOX, F_L}, 26, 3, STOP_M, LAUNCH_M},
    {26, O_D_1, {0.7f, 1.0f, SUPER_BOX, K_R}, 60, 10, STOP_TOP, LAUNCH_BIG},
    {27, SP_1, {1.6f, 2.0f, TACKLE_BOX, CHEST}, 22, 3, STOP_H, LAUNCH_TOP},
    {27, SP_2, {1.6f, 2.0f, TACKLE_BOX, CHEST}, 26, 3, STOP_H, LAUNCH_TOP},
    {27, SP_3, {1.6f, 2.0f, TACKLE_BOX, CHEST}, 30, 4, STOP_H, LAUNCH_TOP},
    {27, SP_4, {1.6f, 2.0f, STRIKE_BOX, H_R}, 34, 5, STOP_TOP, LAUNCH_TOP},
    {27, SP_5, {2.2f, 3.0f, STRIKE_BOX, H_L}, 30, 4, STOP_H, LAUNCH_TOP},
    {27, O_D_1, {0.6f, 1.0f, SUPER_BOX, H_R}, 25, 4, STOP_TOP, LAUNCH_TOP, {2.6f, 3.0f, SUPER_BOX, H_L}, {4.6f, 5.0f, SUPER_BOX, F_R}},
    {28, SP_1, {1.6f, 2.0f, STRIKE_BOX, H_L}, 12, 2, STOP_M, LAUNCH_M, {4.4f, 5.0f, STRIKE_BOX, F_R}},
    {28, SP_2, {1.6f, 2.0f, STRIKE_BOX, H_L}, 14, 2, STOP_M, LAUNCH_M, {4.4f, 5.0f, STRIKE_BOX, F_R}},
    {28, SP_3, {3.0f, 4.0f, STRIKE_BOX, H_R}, 30, 0, STOP_H, LAUNCH_TOP},
    {28, SP_4, {3.0f, 4.0f, STRIKE_BOX, H_R}, 30, 0, STOP_H, LAUNCH_TOP},
    {28, SP_5, {1.6f, 2.0f, STRIKE_BOX, H_L}, 8, 1, STOP_L, LAUNCH_M, {3.6f, 4.0f, STRIKE_BOX, H_R}, {5.6f, 6.0f, STRIKE_BOX, F_R}},
    {28, SP_6, {1.6f, 2.1f, DIVE_BOX, F_R}, 22, 3, STOP_H, LAUNCH_TOP},
    {28, SP_7, {1.6f, 2.1f, DIVE_BOX, F_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {28, SP_8, {1.6f, 2.1f, DIVE_BOX, F_R}, 30, 4, STOP_H, LAUNCH_TOP},
    {28, O_D_1, {2.2f, 2.8f, SUPER_BOX, H_R}, 12, 1, STOP_L, LAUNCH_M},
    {28, O_D_2, {1.2f, 3.0f, SUPER_BOX, F_R}, 10, 1, STOP_L, LAUNCH_TOP},
    {29, SP_1, {1.4f, 2.0f, STRIKE_BOX, H_R}, 30, 4, STOP_H, LAUNCH_H},
    {29, SP_2, {1.2f, 2.6f, RISE_BOX, F_L}, 26, 3, STOP_H, LAUNCH_TOP},
    {OBJ_ALT_04, SP_1, {1.5f, 2.0f, STRIKE_BOX, H_R}, 26, 3, STOP_H, LAUNCH_TOP},
    {OBJ_ALT_04, SP_3, {0.6f, 1.0f, RISE_BOX, H_L}, 22, 3, STOP_H, LAUNCH_TOP},
    {OBJ_ALT_04, SP_4, {0.6f, 1.0f, RISE_BOX, H_L}, 16, 2, STOP_H, LAUNCH_TOP},
};

// ---------------------------------------------------------------------------
// Timing overrides: the fields a row writes over the shared row; K keeps the
// shared value.

constexpr float K = std::numeric_limits<float>::quiet_NaN();
// The integer counterpart of K, needed because an int has no NaN. It works only as long as no END_
// or FINISH_ mode has the value -1.
constexpr int K_MODE = -1;

// A partial row: each number is either a new value or the mark to keep what is there. {7, DASH}
// changes the end mode and nothing else, and {13, DASH} only sets rate[1] and accel[1] to 0.
struct Timing_Row {
    int obj_id;
    int action;
    // One value for each of the three phases. Negative values are ordinary data: the jumping
    // attacks have -0.01 in the second phase, which runs the clock backwards. So neither 0 nor a
    // negative number could serve as the mark for "keep".
    float rate[3];
    // An explicit 0.0f is a real override and differs from K. {0, STAND} writes 0.0f to stop any
    // acceleration from the shared row, while {3, STAND} has K and keeps the shared acceleration.
    float accel[3];
    // The clock value at which each phase ends. The values need not rise: the rows with
    // END_REBLEND that give their own ends use 4.0 or 6.0 for the first phase and 1.0 for the
    // second.
    float phase_end[3];
    // Only WALK and DASH rows change it. The rows for STAND and for the attacks all pass K_MODE
    // and keep the shared mode.
    int end_mode;
    // Goes with the number of phases the row fills. FINISH_AT_ONCE stands in rows that fill one
    // phase, FINISH_AT_PHASE_END in rows that fill two, and FINISH_THIRD_PHASE in the three rows
    // that fill all three. Adding or dropping a phase usually means changing this as well.
    int finish_mode;
};

// The attack rows take one of a few shapes (wind-up to phase_end[0], then
// the recovery forward to phase_end[1]):
//   light      0.12/0.06 to 1.0, ends with phase 0          window 0.8-1.0
//   medium     0.08/0.02 to 1.2, recovery 0.08 to 2.0       window 0.9-1.15
//   heavy      0.05/0.01 to 2.2, recovery 0.07 to 3.0       window 1.7-2.1
//   two hits   0.07/0.006 to 2.2, recovery 0.08 to 3.2      windows 0.8-1.1 and 1.8-2.15
//   jumping    0.06/0.02 to 1.2, ends on landing            window 0.95-1.2
//   three hits third phase past phase_end[1]                windows near 1, 2 and 3
constexpr Timing_Row TIMING[] = {
    {0, STAND,     {0.03f, K, K}, {0.0f, K, K}, {4.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {0, DASH,      {0.22f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {0, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {0, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {0, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {0, J_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {1, STAND,     {0.02f, K, K}, {0.0f, K, K}, {2.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {1, DASH,      {0.24f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {1, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {1, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {1, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {1, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {2, STAND,     {0.025f, K, K}, {0.0f, K, K}, {3.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {2, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {2, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {2, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {2, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {2, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {2, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {3, STAND,     {0.004f, K, K}, {K, K, K}, {K, K, K}, K_MODE, K_MODE},
    {3, DASH,      {0.12f, K, K}, {K, K, K}, {3.0f, K, K}, END_HOLD, K_MODE},
    {3, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {3, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {3, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {4, DASH,      {0.2f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {4, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {4, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {4, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {4, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {5, STAND,     {0.04f, K, K}, {0.0f, K, K}, {4.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {5, DASH,      {0.2f, K, K}, {K, K, K}, {3.0f, K, K}, END_HOLD, K_MODE},
    {5, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {5, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {5, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {5, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {5, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {5, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {6, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {6, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {6, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {7, STAND,     {0.02f, K, K}, {0.0f, K, K}, {3.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {7, DASH,      {K, K, K}, {K, K, K}, {K, K, K}, END_REBLEND, K_MODE},
    {7, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {7, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {7, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {7, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {8, STAND,     {0.05f, K, K}, {0.0f, K, K}, {6.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {8, DASH,      {0.26f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {8, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {8, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {8, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {8, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {8, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {8, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {9, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {9, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {9, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {9, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {10, STAND,     {0.03f, K, K}, {0.0f, K, K}, {2.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {10, DASH,      {0.22f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {10, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {10, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {11, WALK,      {0.08f, K, K}, {0.0f, K, K}, {4.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {11, DASH,      {0.2f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {11, S_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {11, D_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {11, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {11, S_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {11, D_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {11, J_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {12, STAND,     {0.0005f, K, K}, {K, K, K}, {K, K, K}, K_MODE, K_MODE},
    {12, WALK,      {0.01f, K, K}, {K, K, K}, {2.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {12, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {12, D_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {12, J_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {12, S_ATT_3,   {0.1f, 0.1f, 0.08f}, {0.02f, 0.001f, 0.001f}, {1.0f, 2.0f, 4.0f}, K_MODE, FINISH_THIRD_PHASE},
    {12, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {12, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {13, STAND,     {0.015f, K, K}, {0.0f, K, K}, {2.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {13, DASH,      {K, 0.0f, K}, {K, 0.0f, K}, {K, K, K}, K_MODE, K_MODE},
    {13, S_ATT_2,   {0.12f, 0.1f, 0.09f}, {0.02f, 0.002f, 0.001f}, {1.0f, 2.0f, 3.6f}, K_MODE, FINISH_THIRD_PHASE},
    {13, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {13, J_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {13, S_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {13, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {13, J_ATT_3,   {0.1f, 0.1f, 0.1f}, {0.02f, 0.001f, 0.001f}, {1.0f, 2.0f, 3.4f}, K_MODE, FINISH_THIRD_PHASE},
    {17, STAND,     {0.06f, K, K}, {0.0f, K, K}, {6.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {17, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {18, STAND,     {0.035f, K, K}, {0.0f, K, K}, {5.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {18, DASH,      {0.24f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {18, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {18, J_ATT_4,   {0.11f, -0.02f, K}, {0.001f, -0.00004f, K}, {3.0f, K, K}, K_MODE, FINISH_ON_LANDING},
    {19, STAND,     {0.02f, K, K}, {0.0f, K, K}, {4.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {19, WALK,      {0.08f, K, K}, {0.0f, K, K}, {4.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {19, DASH,      {0.22f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {19, S_ATT_1,   {0.12f, K, K}, {0.06f, K, K}, {1.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {19, D_ATT_1,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {19, S_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {19, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {19, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {19, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {19, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {20, STAND,     {0.008f, K, K}, {K, K, K}, {K, K, K}, K_MODE, K_MODE},
    {20, DASH,      {0.25f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {20, S_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {20, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {20, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {20, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {20, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {21, STAND,     {0.025f, K, K}, {0.0f, K, K}, {2.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {21, S_ATT_1,   {0.12f, K, K}, {0.06f, K, K}, {1.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {21, S_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {21, D_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {21, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {21, S_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {21, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {22, STAND,     {0.04f, K, K}, {0.0f, K, K}, {3.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {22, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {22, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {22, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {22, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {22, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {22, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {23, STAND,     {0.003f, K, K}, {K, K, K}, {K, K, K}, K_MODE, K_MODE},
    {23, DASH,      {0.2f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {23, S_ATT_1,   {0.12f, K, K}, {0.06f, K, K}, {1.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {23, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {23, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {23, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {23, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {24, STAND,     {0.03f, K, K}, {0.0f, K, K}, {5.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {24, DASH,      {0.23f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {24, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {24, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {24, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {24, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {24, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {24, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {25, STAND,     {0.045f, K, K}, {0.0f, K, K}, {4.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {25, DASH,      {0.26f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {25, S_ATT_1,   {0.12f, K, K}, {0.06f, K, K}, {1.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {25, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {25, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {25, S_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {25, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {26, WALK,      {0.08f, K, K}, {0.0f, K, K}, {4.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {26, DASH,      {0.21f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {26, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {26, D_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {26, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {26, S_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {26, D_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {26, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {27, STAND,     {0.02f, K, K}, {0.0f, K, K}, {2.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {27, DASH,      {0.12f, K, K}, {K, K, K}, {3.0f, K, K}, END_HOLD, K_MODE},
    {27, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {27, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {27, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {27, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {28, STAND,     {0.1f, K, K}, {0.0f, K, K}, {6.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {28, WALK,      {0.08f, K, K}, {0.0f, K, K}, {4.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {28, DASH,      {0.24f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {28, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {28, J_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {28, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {28, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {28, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {29, STAND,     {0.035f, K, K}, {0.0f, K, K}, {3.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {29, DASH,      {0.22f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {29, S_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {29, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {29, S_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {29, D_ATT_3,   {0.05f, 0.07f, K}, {0.01f, 0.002f, K}, {2.2f, 3.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {29, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {100, DASH,      {0.2f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {100, S_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {100, S_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {100, D_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {100, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {102, STAND,     {0.03f, K, K}, {0.0f, K, K}, {4.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {102, WALK,      {0.08f, K, K}, {0.0f, K, K}, {4.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {102, DASH,      {0.23f, K, K}, {0.0f, K, K}, {6.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {102, S_ATT_1,   {0.12f, K, K}, {0.06f, K, K}, {1.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {102, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {102, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {102, S_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {102, D_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {102, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {103, STAND,     {0.025f, K, K}, {0.0f, K, K}, {3.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {103, WALK,      {0.08f, K, K}, {0.0f, K, K}, {4.0f, 1.0f, K}, END_REBLEND, K_MODE},
    {103, DASH,      {0.2f, K, K}, {K, K, K}, {3.0f, K, K}, END_HOLD, K_MODE},
    {103, S_ATT_1,   {0.12f, K, K}, {0.06f, K, K}, {1.0f, K, K}, K_MODE, FINISH_AT_ONCE},
    {103, S_ATT_2,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {103, D_ATT_2,   {0.08f, 0.08f, K}, {0.02f, 0.0f, K}, {1.2f, 2.0f, K}, K_MODE, FINISH_AT_PHASE_END},
    {103, J_ATT_2,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
    {103, S_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {103, D_ATT_3,   {0.07f, 0.08f, K}, {0.006f, 0.002f, K}, {2.2f, 3.2f, K}, K_MODE, FINISH_AT_PHASE_END},
    {103, J_ATT_3,   {0.06f, -0.01f, K}, {0.02f, -0.003f, K}, {1.2f, K, K}, K_MODE, K_MODE},
};

// ---------------------------------------------------------------------------
// The blocks in build order.

constexpr Move_Block MOVE_CATALOGUE[] = {
    {0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {OBJ_ALT_10}, {11}, {12}, {13}, {14},
    {17}, {18}, {19}, {OBJ_ALT_19}, {20}, {21}, {22}, {23}, {24}, {25}, {26}, {27}, {28}, {29}, {OBJ_ALT_04},
};

// Tells a real window from the all-zero one that an omitted second or third member becomes.
bool Has_Window(const Hit_Window &w)
{
    // Looks at the end and not at the width, so the point window 5.0 to 5.0 of 4 O_D_1 is
    // accepted, while a default window with until 0 is not.
    return w.until > 0.0f;
}

// Writes the first window without a presence test, because each row of NORMALS and SPECIAL_HITS
// has one. There is no mode field to set here, unlike for the second and third windows.
void Put_Window_1(Move_Data &m, const Hit_Window &w)
{
    m.hit_from = w.from;
    m.hit_until = w.until;
    m.hit_box = w.box;
    // Without this the joint number would be stored but not marked as the anchor. It is 1 for all
    // table rows, as their boxes are measured from a joint.
    m.hit_follows_joint = 1;
    m.hit_joint = w.joint;
}

// Adds the second window if the row has one. It shares its shape with Put_Window_3 but writes
// differently named fields, so a change to one usually belongs in the other too.
void Put_Window_2(Move_Data &m, const Hit_Window &w)
{
    // Leaving early keeps hit2_mode at the 0 set by the wipe in Init_Move_Data. Nothing is cleared
    // here, so a window that is already in the entry would survive; the function relies on being
    // called on a fresh entry.
    if (!Has_Window(w))
        return;
    // The mode is what marks the window as present in the entry. The times alone would not do it,
    // as Has_Window works on the source row and not on the Move_Data.
    m.hit2_mode = 1;
    m.hit2_from = w.from;
    m.hit2_until = w.until;
    m.hit2_box = w.box;
    m.hit2_follows_joint = 1;
    m.hit2_joint = w.joint;
}

// Works like Put_Window_2 for the third window. It does not check that a second one exists, but
// each row that has a third window also has a second.
void Put_Window_3(Move_Data &m, const Hit_Window &w)
{
    if (!Has_Window(w))
        return;
    // Set together with the times and the joint, so an entry does not end up with a mode and no
    // window behind it.
    m.hit3_mode = 1;
    m.hit3_from = w.from;
    m.hit3_until = w.until;
    m.hit3_box = w.box;
    m.hit3_follows_joint = 1;
    m.hit3_joint = w.joint;
}

// Builds one normal attack for the object id set by Begin_Move_Block. It touches only the hit
// fields, lunge, sound, spark and combo step; command, button, computer rule and flags stay at the
// zeros of the wiped table.
void Put_Normal(const Normal_Row &row)
{
    // The row's obj_id is not passed on: Begin_Move_Entry takes the id from g_Init_Char_Id. So the
    // row must already have been matched to the current block, as Fill_Block_Moves does. For an
    // action without a place in the table the reference leads to a scratch entry and the writes
    // are lost.
    Move_Data &m = Begin_Move_Entry(row.action);
    Put_Window_1(m, row.first);
    // Damage, guard damage, stop and launch exist once per entry, so the windows added below use
    // the same numbers as the first.
    m.damage = row.damage;
    m.guard_damage = row.guard_damage;
    m.hit_stop_ms = row.hit_stop_ms;
    m.launch = row.launch;
    m.hit_level_1 = row.level;
    // Called for every row. For a plain normal row.extra.second is all zero and the call returns
    // without a write.
    Put_Window_2(m, row.extra.second);
    Put_Window_3(m, row.extra.third);
    // Written without a test, unlike combo_step below, because the default of 0 in the row equals
    // the value already in the wiped entry.
    m.lunge = row.extra.lunge;
    m.hit_sound = row.extra.hit_sound;
    m.hit_spark = row.extra.hit_spark;
    // The test is needed because Init_Move_Data gives every entry MOVE_COMBO_STEP first. An
    // unconditional copy would replace that default with 0 for nearly all normals.
    if (row.extra.combo_step != 0.0f)
        m.combo_step = row.extra.combo_step;
}

// The name is UTF-8 and always fits; the copy still stops short of the end.
void Put_Name(Move_Data &m, const char *name)
{
    // Most specials from object id 4 onwards have no name. strncpy must not be given a null
    // pointer, so this test has to come before the copy.
    if (!name)
        return;
    // strncpy fills the rest of the field with zero bytes when the name is shorter. Sizes count
    // bytes, not characters: a name of three Japanese characters takes 9 bytes in UTF-8.
    std::strncpy(m.name, name, MOVE_TEXT_SIZE - 1);
    // strncpy adds no terminator when the source fills the whole count, so the last byte is set by
    // hand. A name that was too long would be cut at a byte, possibly in the middle of a
    // character.
    m.name[MOVE_TEXT_SIZE - 1] = '\0';
}

// Writes the request side of a special: input, place, computer rule, shot slot, levels, flags and
// name. Windows, damage, stop and launch are left to Put_Special_Hit, and no field is written by
// both.
void Put_Special(const Special_Row &row)
{
    // The same table lookup as for normals, driven by g_Init_Char_Id and the action. The entry is
    // not cleared on the way, so fields skipped below keep what Init_Move_Data put there.
    Move_Data &m = Begin_Move_Entry(row.action);
    const Special_Extra &x = row.extra;
    m.command = row.command;
    m.button = row.button;
    m.usable_in = row.place;
    m.cpu_range = row.cpu.range;
    // A rule without One_In stores 0 here, which reads as "no chance limit".
    m.cpu_chance = row.cpu.chance;
    // Slot 0 looks the same as an untouched shot_slot, so one_shot is what tells them apart. 0
    // SP_1 ends with slot 0 and one_shot 1; 0 SP_3 with NO_SHOT ends with slot 0 and one_shot 0.
    if (row.shot_slot != NO_SHOT) {
        m.shot_slot = row.shot_slot;
        m.one_shot = 1;
    }
    // Comes after the slot block so that a row's own value has the last word. For 19 O_D_2 the
    // block above was skipped and this leaves one_shot at 2 with shot_slot at 0.
    if (x.one_shot != 0)
        m.one_shot = x.one_shot;
    // NO_BOX is a mark of this table and must not reach the entry; without the test hit_level_1
    // would become -1 for every move without a box.
    if (row.level != NO_BOX)
        m.hit_level_1 = row.level;
    // Copied even when 0, since 0 is also what the wiped entry holds. The levels are not tied to
    // the windows here, so a row has to give both if both are wanted.
    m.hit_level_2 = x.level_2;
    m.hit_level_3 = x.level_3;
    // From here each flag bit becomes a 0 or 1 of its own. The ternary matters: the masked value
    // itself would be 2 for REARM or 512 for START_FLAG, not 1.
    m.launcher = (x.flags & LAUNCHER) ? 1 : 0;
    m.rearm_on_hit = (x.flags & REARM) ? 1 : 0;
    m.special_jump_cancel = (x.flags & JUMP_CANCEL) ? 1 : 0;
    m.no_gauge = (x.flags & NO_GAUGE) ? 1 : 0;
    m.no_stock_cancel = (x.flags & NO_STOCK_CANCEL) ? 1 : 0;
    m.no_stance_ex = (x.flags & NO_STANCE_EX) ? 1 : 0;
    m.cpu_no_cancel = (x.flags & CPU_NO_CANCEL) ? 1 : 0;
    m.cpu_near_only = (x.flags & CPU_NEAR_ONLY) ? 1 : 0;
    m.turn_flag = (x.flags & TURN) ? 1 : 0;
    m.start_flag = (x.flags & START_FLAG) ? 1 : 0;
    // One bit for two fields. There is no else branch, so without the flag both marks simply keep
    // the 0 of the wiped entry.
    if (x.flags & HIT_MARK) {
        m.hit_mark_a = 1;
        m.hit_mark_b = 1;
    }
    m.reach = x.reach;
    m.hold_frames = x.hold_frames;
    // An integer copy of a clock value; see the end of the move's first window, with which it
    // agrees in every row that sets it.
    m.hit_jump_clock = x.hit_jump_clock;
    m.launch_alt = x.launch_alt;
    m.hit_sound = x.hit_sound;
    m.hit_spark = x.hit_spark;
    m.lunge = x.lunge;
    // The same rule as in Put_Normal: 0 in the row means that MOVE_COMBO_STEP stays. Among the
    // specials only 3 O_D_1 gets past this test.
    if (x.combo_step != 0.0f)
        m.combo_step = x.combo_step;
    Put_Name(m, x.name);
}

// Adds windows and damage to an entry that Put_Special has described. Since the two write
// different fields, the result does not depend on which runs first, but both are needed for a
// complete move.
void Put_Special_Hit(const Special_Hit_Row &row)
{
    // Gives the same entry that Put_Special filled, because Begin_Move_Entry returns a reference
    // into g_Move_Data and clears only its scratch entry. If it cleared real entries, the command
    // and flags written before would be lost here.
    Move_Data &m = Begin_Move_Entry(row.action);
    // Also marks the box as following its joint. Moves without a row in SPECIAL_HITS do not get
    // here and keep all hit fields at 0.
    Put_Window_1(m, row.first);
    m.damage = row.damage;
    m.guard_damage = row.guard_damage;
    m.hit_stop_ms = row.hit_stop_ms;
    // The main launch value. The optional launch_alt comes from SPECIALS and is not touched here.
    m.launch = row.launch;
    Put_Window_2(m, row.second);
    Put_Window_3(m, row.third);
}

// Lays one partial row over the timing of an action. It expects the shared values to be in place
// already: whatever the row marks with K or K_MODE is left as found, so running it first would let
// the shared row wipe out the override.
void Put_Timing(const Timing_Row &row)
{
    // Only the action is passed, so the row is tied to its object id by the comparison in
    // Fill_Block_Timing, not here.
    Action_Timing &t = Begin_Timing_Row(row.action);
    // The three phases are handled one by one, and rate, accel and phase_end are tested
    // separately. {0, DASH} shows why: it gives rate and accel for phase 0 only, but an end for
    // phases 0 and 1.
    for (int p = 0; p < 3; p++) {
        // isnan is needed because NaN compares unequal to everything, itself included, so
        // row.rate[p] != K would be true even for K. The file must not be built with options that
        // assume there are no NaNs, such as -ffast-math, or the marks could be taken for values.
        if (!std::isnan(row.rate[p]))
            t.rate[static_cast<size_t>(p)] = row.rate[p];
        if (!std::isnan(row.accel[p]))
            t.accel[static_cast<size_t>(p)] = row.accel[p];
        // For {12, S_ATT_3} all three ends are written, 1.0, 2.0 and 4.0. For the two-phase
        // attacks the third one is K and the shared end remains.
        if (!std::isnan(row.phase_end[p]))
            t.phase_end[static_cast<size_t>(p)] = row.phase_end[p];
    }
    // The modes belong to the whole action and not to a phase, so they stand outside the loop.
    // Here a plain comparison is enough, because K_MODE is an ordinary integer.
    if (row.end_mode != K_MODE)
        t.end_mode = row.end_mode;
    if (row.finish_mode != K_MODE)
        t.finish_mode = row.finish_mode;
}

}  // namespace

// Hands out the list of blocks that Init_Move_Data walks. An object id gets its own entries only
// if it is listed there: rows in NORMALS, SPECIALS or SPECIAL_HITS for an unlisted id would be
// passed over without any message.
std::span<const Move_Block> Get_Move_Catalogue()
{
    // The array converts to a span without a copy. It has static storage, so the span stays valid
    // after the return.
    return MOVE_CATALOGUE;
}

// Writes all entries of the block chosen by the last Begin_Move_Block call. Called without that
// step it would fill the entries of whichever id g_Init_Char_Id still held. It expects a wiped
// table with the default combo steps, as Init_Move_Data prepares it.
void Fill_Block_Moves()
{
    // Scans the whole table for each block. The rows may therefore stand in any order, and an id
    // without rows simply adds nothing.
    for (const Normal_Row &row : NORMALS)
        if (row.obj_id == g_Init_Char_Id)
            Put_Normal(row);
    // Normals and specials use different actions, so this loop does not touch what the first one
    // wrote.
    for (const Special_Row &row : SPECIALS)
        if (row.obj_id == g_Init_Char_Id)
            Put_Special(row);
    // Runs over the entries of the loop before once more and completes those that have a box.
    // Moves marked NO_BOX have no row here and stay without a window.
    for (const Special_Hit_Row &row : SPECIAL_HITS)
        if (row.obj_id == g_Init_Char_Id)
            Put_Special_Hit(row);
}

// The counterpart of Fill_Block_Moves for the timing rows, with the same need for a current block.
// Init_Move_Data does not call it in its block loop, because it writes Action_Timing rows and not
// move entries.
void Fill_Block_Timing()
{
    // An action without a row here keeps the shared timing in full. That is why a normal such as 0
    // D_ATT_2, which has no row in TIMING, must keep its window at the end of the shared wind-up,
    // 0.95 to 1.0.
    for (const Timing_Row &row : TIMING)
        if (row.obj_id == g_Init_Char_Id)
            Put_Timing(row);
}
