// battle_command.cpp -- motion commands: the patterns, their recognition from the direction history, the move test
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"

#include "movedata/movedata.h"
#include "core/core.h"

#include <string_view>

namespace {

constexpr int CMD_FLAG_FRAMES = 100 / 16;   // 6: frames a recognised command stays entered

/*
The motions, in codes relative to the row's facing (6 forward, 4 back),
oldest first: the last code must be the newest history entry. A 5 is a
neutral frame between two directions. Several spellings per command let
sloppy or rolled inputs through.
*/
struct Command_Pattern {
    int command;            // Command_Type
    std::string_view codes;
    bool older_forward = false;  // an entry older than the pattern must also be 6 or 3
};

constexpr Command_Pattern COMMAND_PATTERNS[] = {
    {CMD_623, "623"}, {CMD_623, "6523"}, {CMD_623, "636"}, {CMD_623, "6323"}, {CMD_623, "63236"},
    {CMD_623, "653"},
    {CMD_421, "421"}, {CMD_421, "4521"}, {CMD_421, "414"}, {CMD_421, "4121"}, {CMD_421, "41214"},
    {CMD_421, "451"},
    {CMD_236, "236"}, {CMD_236, "26"}, {CMD_236, "265"},
    {CMD_214, "214"}, {CMD_214, "24"}, {CMD_214, "245"},
    {CMD_41236, "1236"}, {CMD_41236, "4236"}, {CMD_41236, "4136"}, {CMD_41236, "4126"},
    {CMD_63214, "3214"}, {CMD_63214, "6214"}, {CMD_63214, "6314"}, {CMD_63214, "6324"},
    {CMD_632146, "32146"}, {CMD_632146, "64126"}, {CMD_632146, "6426"}, {CMD_632146, "64136"},
    {CMD_632146, "321456"}, {CMD_632146, "32156"}, {CMD_632146, "3216"}, {CMD_632146, "32143"},
    {CMD_632146, "321453"}, {CMD_632146, "32153"}, {CMD_632146, "3213"},
    {CMD_412364, "12364"}, {CMD_412364, "46324"}, {CMD_412364, "4624"}, {CMD_412364, "46314"},
    {CMD_412364, "123654"}, {CMD_412364, "12354"}, {CMD_412364, "1234"}, {CMD_412364, "12361"},
    {CMD_412364, "123651"}, {CMD_412364, "12351"}, {CMD_412364, "1231"},
    {CMD_641236, "6541236"}, {CMD_641236, "641236"}, {CMD_641236, "651236"}, {CMD_641236, "61236"},
    {CMD_641236, "654236"}, {CMD_641236, "64236"}, {CMD_641236, "654123"}, {CMD_641236, "64123"},
    {CMD_641236, "65123"}, {CMD_641236, "6123"},
    {CMD_641236, "1236", true}, {CMD_641236, "4136", true}, {CMD_641236, "4236", true},
};

// One motion is read in screen codes, not mirrored: for a row facing -x it
// gives the partner of what it gives facing +x.
constexpr std::string_view SCREEN_PATTERN = "1214";
constexpr int SCREEN_PATTERN_FACING_RIGHT = CMD_421;
constexpr int SCREEN_PATTERN_FACING_LEFT = CMD_623;

// Mirror-image commands: raising one drops the other's flag.
int Get_Partner_Command(int command)
{
    switch (command) {
    case CMD_623: return CMD_421;
    case CMD_421: return CMD_623;
    case CMD_236: return CMD_214;
    case CMD_214: return CMD_236;
    case CMD_41236: return CMD_63214;
    case CMD_63214: return CMD_41236;
    case CMD_632146: return CMD_412364;
    case CMD_412364: return CMD_632146;
    default: return -1;
    }
}

using History = std::array<int, DIR_HISTORY_LEN>;

History Relative_History(const Char_Work &cw)
{
    History rel = cw.dir_history;
    for (int &code : rel)
        code = Relative_Code(code, cw.facing);
    return rel;
}

bool Ends_With(const History &history, std::string_view codes)
{
    size_t len = codes.size();
    for (size_t i = 0; i < len; i++)
        if (history[i] != codes[len - 1 - i] - '0')
            return false;
    return true;
}

bool Has_Older_Forward(const History &rel, size_t from)
{
    for (size_t i = from; i < rel.size(); i++)
        if (rel[i] == 6 || rel[i] == 3)
            return true;
    return false;
}

void Raise_Command(Char_Work &cw, int command)
{
    cw.cmd_flag[command] = 1;
    cw.cmd_timer[command] = CMD_FLAG_FRAMES;
    int partner = Get_Partner_Command(command);
    if (partner >= 0)
        cw.cmd_flag[partner] = 0;
}

// A full charge stays ready for a few frames after its release (the battle
// frame counts the ready counters down), so the release may come first.
void Check_Charges(Char_Work &cw, int newest)
{
    if (cw.back_charge_ready > 0 && newest == 6)
        Raise_Command(cw, CMD_CHARGE_4_6);
    if (cw.back_charge_ready > 0 && newest == 4)
        Raise_Command(cw, CMD_CHARGE_6_4);
    if (cw.down_charge_ready > 0 && (newest == 7 || newest == 8 || newest == 9))
        Raise_Command(cw, CMD_CHARGE_2_8);
}

int Is_Flag_Up(const Char_Work &cw, int command)
{
    return cw.cmd_flag[command] == 1;
}

}  // namespace

int Check_Command_Input(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    Char_Work &cw = g_Char_Work[row];
    History rel = Relative_History(cw);
    for (const Command_Pattern &p : COMMAND_PATTERNS)
        if (Ends_With(rel, p.codes) && (!p.older_forward || Has_Older_Forward(rel, p.codes.size())))
            Raise_Command(cw, p.command);
    if (Ends_With(cw.dir_history, SCREEN_PATTERN))
        Raise_Command(cw, cw.facing < 0 ? SCREEN_PATTERN_FACING_LEFT : SCREEN_PATTERN_FACING_RIGHT);
    Check_Charges(cw, rel[0]);
    return 1;
}

/*
Check_Move_Command

The quarter circles are also satisfied by the longer motions that pass
through them, so a half circle toward the front still gives a 236 move.
The single-direction commands test what is held now, not the history.
*/
bool Check_Move_Command(int row, int action)
{
    if (row < 0 || row >= FIGHTER_ROWS || action == g_Char_Work[row].state)
        return false;
    const Char_Work &cw = g_Char_Work[row];
    int command = Get_Move_Data(cw.obj_id, action).command;
    switch (command) {
    case CMD_236:
        return Is_Flag_Up(cw, CMD_236) || Is_Flag_Up(cw, CMD_41236);
    case CMD_214:
        return Is_Flag_Up(cw, CMD_214) || Is_Flag_Up(cw, CMD_63214);
    case CMD_3:
        return Is_Dir_Held(row, STICK_DOWN) && Is_Forward_Held(row);
    case CMD_6:
        return Is_Forward_Held(row) && !Is_Dir_Held(row, STICK_DOWN);
    case CMD_2:
        return Is_Dir_Held(row, STICK_DOWN) && !Is_Dir_Held(row, STICK_LEFT) && !Is_Dir_Held(row, STICK_RIGHT);
    default:
        if (command >= CMD_632146 && command <= CMD_CHARGE_6_4)
            return Is_Flag_Up(cw, command);
        return false;
    }
}
