// battle_cancel_window.cpp -- the fixed clock windows of the attacks in which a fighter's weapon is drawn out
#include "battle/battle.h"

#include "moves/moves.h"

namespace {

// Clock windows, open at both ends (a window without an end runs to the
// motion's last key).
struct Cancel_Window {
    int first_state, last_state;
    float open, close;
};

constexpr float NO_CLOSE = 1.0e30f;

constexpr Cancel_Window CANCEL_WINDOWS[] = {
    {J_ATT_2, J_ATT_3, 1.0f, NO_CLOSE},
    {SP_1, SP_2, 1.0f, 5.0f},
    {SP_3, SP_4, 1.0f, 6.0f},
    {SP_5, SP_6, 1.0f, 4.0f},
    {O_D_1, O_D_1, 1.0f, 6.0f},
};

}  // namespace

bool Is_In_Cancel_Window(int row)
{
    const Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return false;
    for (const Cancel_Window &w : CANCEL_WINDOWS) {
        if (cw->state >= w.first_state && cw->state <= w.last_state)
            return cw->clock > w.open && cw->clock < w.close;
    }
    return false;
}
