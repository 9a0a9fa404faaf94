// moves_script.cpp -- Update_Char_Special: the special states of a fighter handed to its character's script
#include "moves/moves.h"

#include "battle/battle.h"

namespace {

// A script: one frame of the row's special state. Returns 1.
using Char_Special_Script = int (*)(int row);

// The scripts of one character id: its own, and for the characters with an
// alternate form the one that runs while the row is in that form.
struct Char_Special_Route {
    Char_Special_Script base;
    Char_Special_Script alt;
};

// Each character's scripts go in as they are written; until then its row
// here is empty and its special states stand still.
constexpr std::array<Char_Special_Route, CHAR_ID_COUNT> CHAR_SPECIAL_ROUTES = {};

bool Has_Alternate_Form(int char_id)
{
    return char_id == 4 || char_id == 10 || char_id == 19;
}

}  // namespace

void Update_Char_Special(int char_id, int row)
{
    if (char_id < 0 || char_id >= CHAR_ID_COUNT)
        return;
    const Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    const Char_Special_Route &route = CHAR_SPECIAL_ROUTES[static_cast<size_t>(char_id)];
    const Char_Special_Script script = cw->alt_form == 1 && Has_Alternate_Form(char_id) ? route.alt : route.base;
    if (script)
        script(row);
}
