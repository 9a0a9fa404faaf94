// battle_fighter_look.cpp -- what the loaders read of a fighter's record, handed to them by the battle
#include "assets/assets.h"
#include "battle/battle_records.h"

// Hands the asset loaders a fighter's character and costume, copied out of its g_Char_Work row.
// Load_Char_Motion_Mot takes that copy first, loads the motion with it, then applies the palette
// kinds to the slot's model.
bool Get_Fighter_Look(int slot, Fighter_Look *look)
{
    if (slot < 0 || slot >= MODEL_SLOT_MAX || !look)
        return false;
    // Slot 3, say, would read row 3 itself but row 1's costume (3 % 2).
    const Char_Work &row = g_Char_Work[slot];
    *look = {row.char_id, row.costume, row.costume_state, g_Char_Work[slot % 2].costume};
    return true;
}

void Load_Char_Motion_Mot(int model_id, const char *path, int slot, bool costume_scale)
{
    Fighter_Look look;
    if (!Get_Fighter_Look(slot, &look))
        return;
    Load_Slot_Motion_Mot(model_id, path, slot, costume_scale, &look);
    Apply_Palette_Kinds(g_Model_Work[slot]);
}

bool Check_Costume_Scale(int row)
{
    const Char_Work *cw = Get_Char_Work(row);
    return cw && Is_Costume_Scaled(cw->char_id, cw->costume);
}
