// fighter_ids.h -- the object ids that carry data of their own, for the tests that go through all of them
#pragma once

#include <vector>

#include "movedata/movedata.h"

// Every character with a data folder (15 and 16 have none), then the three
// alternate forms.
inline std::vector<int> Fighter_Obj_Ids()
{
    std::vector<int> ids;
    for (int id = 0; id < CHAR_ID_COUNT; id++) {
        if (id != 15 && id != 16)
            ids.push_back(id);
    }
    ids.insert(ids.end(), {OBJ_ALT_04, OBJ_ALT_10, OBJ_ALT_19});
    return ids;
}
