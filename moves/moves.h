// moves.h -- the character scripts: what the program calls to set them up and what the battle runs
#pragma once

// Hands the scripts' entry points to the battle (Set_Char_Script_Table);
// the program calls it once at start-up, before the first battle frame.
void Init_Char_Scripts();

// One frame of the row's special, super or win-pose state, by the script of
// the character id (the alternate form's script for characters 4, 10 and 19
// while the row's alt_form is 1). An id without a script, negative or past
// the roster, does nothing: the row keeps its state and its clock stands.
// So does a row in WIN_0 whose script has no win pose.
void Update_Char_Special(int char_id, int row);

// 1 when the script that fighter row 0 or 1 runs now (by its char_id and
// alt_form) plays a win pose of its own, which ends by itself (end_state 3).
// A winner without one stands in WIN_0 until button 1 or 2 skips it.
int Has_Win_Pose(int row);
