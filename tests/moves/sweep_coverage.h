// sweep_coverage.h -- which specials and supers of an object id the move data fills, so that a sweep's list
// of moves can be held against it: a move left off the list is a move nobody saw end
#pragma once

#include "movedata/movedata.h"

#include <cstring>
#include <set>
#include <string>

namespace sweep_coverage {

// An entry the build left alone: zero apart from the common combo step.
inline bool Is_Filled(const Move_Data &m)
{
    Move_Data plain = {};
    plain.combo_step = 0.07f;
    return std::memcmp(&m, &plain, sizeof plain) != 0;
}

// The names of the filled specials and supers of obj_id missing from swept, one space before each
// (BURST is every object id's own common move, not a script's).
inline std::string Unswept_Moves(int obj_id, const std::set<int> &swept)
{
    std::string missing;
    for (int action = SP_1; action <= O_D_5; action++)
        if (action != BURST && Is_Filled(Get_Move_Data(obj_id, action)) && swept.count(action) == 0)
            missing += std::string(" ") + g_Motion_Name[static_cast<size_t>(action)];
    return missing;
}

}  // namespace sweep_coverage
