// movedata_local.h -- the tables themselves and the pieces of their build, private to movedata/
#pragma once

#include "movedata/movedata.h"

#include <array>
#include <span>

// Both tables live for the whole process. Outside this folder they are read
// through Get_Move_Data and Get_Action_Timing only.
extern std::array<Move_Data, MOVE_DATA_COUNT> g_Move_Data;
extern std::array<Action_Timing, ACTION_TIMING_COUNT> g_Action_Timing;

// Scratch words of the build: the object id being filled and the entry within it (action - 9).
extern int g_Init_Char_Id;
extern int g_Init_Move_Index;

// Presets that the object ids' own blocks copy their values from.
inline constexpr std::array<float, 4> g_Move_Launch_Preset = {1.05f, 1.35f, 1.45f, 1.6f};
inline constexpr std::array<int, 4> g_Move_Hit_Stop_Preset = {80, 100, 120, 140};
inline constexpr int g_Move_Rect_Base = 150;    // S_ATT_1 boxes reach down this + 200
inline constexpr int g_Move_Rect_Base_2 = 300;  // the shared BURST box is built on it

inline constexpr float MOVE_COMBO_STEP = 0.07f; // combo_step of every entry the blocks leave alone

// One object id with data of its own. Its entries and timing overrides are
// the rows of the catalogue's source tables that carry its id.
struct Move_Block {
    int obj_id;
};

// The blocks with data of their own, in build order.
std::span<const Move_Block> Get_Move_Catalogue();

// Write the current block's own entries (before the shared entries go in)
// and its timing overrides (after the shared rows); the block is the one
// Begin_Move_Block selected.
void Fill_Block_Moves();
void Fill_Block_Timing();

// Select the block being filled; the entry helpers address it through g_Init_Char_Id.
void Begin_Move_Block(int obj_id);
// The entry (or timing row) of the current block for the action. An action
// or block without an entry yields a discarded scratch record, so a slip in
// the data can never write into a neighbouring entry.
Move_Data &Begin_Move_Entry(int action);
Action_Timing &Begin_Timing_Row(int action);

// The timing half of the build: shared rows, then the blocks' overrides.
// Init_Move_Data runs it as its last step; nothing else calls it.
void Init_Action_Timing();
