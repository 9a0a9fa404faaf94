// moves_script.cpp -- Update_Char_Special: the special states of a fighter handed to its character's script,
// and the entry every script runs its frame through
#include "moves/moves_script.h"
#include "moves/moves.h"
#include "battle/battle.h"

namespace {

// Each character's scripts go in as they are written; until then its row
// here is empty and its special states stand still.
constexpr std::array<Char_Special_Route, CHAR_ID_COUNT> Make_Char_Special_Routes()
{
    std::array<Char_Special_Route, CHAR_ID_COUNT> r = {};
    r[0] = {{Update_Char_Special_00, 1}, {}};
    r[1] = {{Update_Char_Special_01, 0}, {}};
    r[2] = {{Update_Char_Special_02, 0}, {}};
    r[3] = {{Update_Char_Special_03, 0}, {}};
    r[4] = {{Update_Char_Special_04, 0}, {Update_Char_Special_04_Alt, 0}};
    r[5] = {{Update_Char_Special_05, 0}, {}};
    r[6] = {{Update_Char_Special_06, 0}, {}};
    r[7] = {{Update_Char_Special_07, 0}, {}};
    r[8] = {{Update_Char_Special_08, 0}, {}};
    r[9] = {{Update_Char_Special_09, 0}, {}};
    r[10] = {{Update_Char_Special_10, 1}, {Update_Char_Special_10_Alt, 1}};
    r[11] = {{Update_Char_Special_11, 0}, {}};
    r[12] = {{Update_Char_Special_12, 0}, {}};
    r[13] = {{Update_Char_Special_13, 0}, {}};
    r[14] = {{Update_Char_Special_14, 0}, {}};
    r[17] = {{Update_Char_Special_17, 0}, {}};
    r[18] = {{Update_Char_Special_18, 1}, {}};
    r[19] = {{Update_Char_Special_19, 1}, {Update_Char_Special_19_Alt, 0}};
    r[20] = {{Update_Char_Special_20, 0}, {}};
    r[21] = {{Update_Char_Special_21, 0}, {}};
    r[22] = {{Update_Char_Special_22, 0}, {}};
    r[23] = {{Update_Char_Special_23, 0}, {}};
    r[24] = {{Update_Char_Special_24, 0}, {}};
    r[25] = {{Update_Char_Special_25, 0}, {}};
    r[26] = {{Update_Char_Special_26, 0}, {}};
    r[27] = {{Update_Char_Special_27, 0}, {}};
    r[28] = {{Update_Char_Special_28, 0}, {}};
    r[29] = {{Update_Char_Special_29, 0}, {}};
    return r;
}
constexpr std::array<Char_Special_Route, CHAR_ID_COUNT> CHAR_SPECIAL_ROUTES = Make_Char_Special_Routes();

// Ids 15 and 16 have no data and never get a script.
constexpr bool Is_Char_Without_Data(int char_id)
{
    return char_id == 15 || char_id == 16;
}

constexpr bool Has_Alternate_Form(int char_id)
{
    return char_id == 4 || char_id == 10 || char_id == 19;
}

constexpr bool Check_Routes(const std::array<Char_Special_Route, CHAR_ID_COUNT> &routes)
{
    for (int id = 0; id < CHAR_ID_COUNT; id++) {
        const Char_Special_Route &r = routes[static_cast<size_t>(id)];
        if (Is_Char_Without_Data(id) && (r.base.script || r.alt.script))
            return false;
        if (!Has_Alternate_Form(id) && r.alt.script)
            return false;
    }
    return true;
}
static_assert(Check_Routes(CHAR_SPECIAL_ROUTES), "only characters with data have scripts, only 4, 10 and 19 two");

Char_Special_Statics g_Scratch_Statics = {};

// The entry the dispatcher runs for the row: nullptr for an id outside the
// roster (no table row is read for it).
const Char_Script_Entry *Get_Script_Entry(int char_id, const Char_Work &cw)
{
    if (char_id < 0 || char_id >= CHAR_ID_COUNT)
        return nullptr;
    const Char_Special_Route &route = g_Char_Special_Route[static_cast<size_t>(char_id)];
    return cw.alt_form == 1 && Has_Alternate_Form(char_id) ? &route.alt : &route.base;
}

Script_Frame Begin_Script(int row)
{
    return {row, g_Char_Work[static_cast<size_t>(row)], g_Char_Work[static_cast<size_t>(1 - row)],
            g_Char_Work[static_cast<size_t>(row)].facing, 0, 0};
}

}  // namespace

constinit std::array<Char_Special_Route, CHAR_ID_COUNT> g_Char_Special_Route = CHAR_SPECIAL_ROUTES;
static_assert(sizeof(g_Char_Special_Statics[0]) == sizeof(Char_Special_Statics) * FIGHTER_ROWS);

/*
Update_Char_Special

WIN_0 goes to the script like any other special state. A script without
a WIN_0 case leaves the winner standing in it with its clock still; the
round end waits for button 1 or 2 (battle_frame_end.cpp).
*/
void Update_Char_Special(int char_id, int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return;
    const Char_Script_Entry *entry = Get_Script_Entry(char_id, g_Char_Work[static_cast<size_t>(row)]);
    if (!entry || Is_Char_Without_Data(char_id) || !entry->script)
        return;
    entry->script(row);
}

int Has_Win_Pose(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    const Char_Script_Entry *entry = Get_Script_Entry(cw.char_id, cw);
    return entry && !Is_Char_Without_Data(cw.char_id) && entry->script && entry->win_pose == 1;
}

/*
Run_Script

A pass that ends a phase and asks to run on is followed by a pass for the
new phase. The window latch lives for the whole frame: a window opened by
one pass is not closed by the next before the battle frame has tested it.
*/
int Run_Script(int row, Script_Body body)
{
    if (row < 0 || row >= FIGHTER_ROWS || !body)
        return 1;
    Script_Frame s = Begin_Script(row);
    body(s);
    for (int pass = 1; pass < RUN_ON_MAX && s.run_on == 1; pass++) {
        s.run_on = 0;
        s.f = s.me.facing;
        body(s);
    }
    return 1;
}

int Run_Two_Form_Script(int row, Script_Body base, Script_Body alt)
{
    const bool alt_form = row >= 0 && row < FIGHTER_ROWS && g_Char_Work[static_cast<size_t>(row)].alt_form == 1;
    return Run_Script(row, alt_form ? alt : base);
}

void Run_On(Script_Frame &s)
{
    s.run_on = 1;
}

Char_Special_Statics &Script_Vars(const Script_Frame &s)
{
    const int id = s.me.char_id;
    if (id < 0 || id >= CHAR_ID_COUNT || s.row < 0 || s.row >= FIGHTER_ROWS) {
        g_Scratch_Statics = {};
        return g_Scratch_Statics;
    }
    return g_Char_Special_Statics[static_cast<size_t>(id)][static_cast<size_t>(s.row)];
}

const Move_Data &Move_Entry(const Script_Frame &s)
{
    return Get_Move_Data(s.me.obj_id, s.me.state);
}

void Init_Char_Scripts()
{
    Set_Char_Script_Table({Update_Char_Special, Has_Win_Pose});
}
