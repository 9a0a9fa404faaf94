// movedata_tables.cpp -- the move and timing tables and the lookups into them
#include "movedata/movedata_local.h"

// Zeroed static storage: both tables read all zero until Init_Move_Data runs.
constinit std::array<Move_Data, MOVE_DATA_COUNT> g_Move_Data = {};
constinit std::array<Action_Timing, ACTION_TIMING_COUNT> g_Action_Timing = {};

constinit int g_Init_Char_Id = 0;
constinit int g_Init_Move_Index = 0;

namespace {

// What a lookup without an entry gets. Handed out as const, so it stays zero.
constinit const Move_Data s_no_move_data = {};
constinit const Action_Timing s_no_action_timing = {};

bool Is_Obj_Id_In_Table(int obj_id)
{
    return obj_id >= 0 && obj_id < OBJ_ID_COUNT;
}

}  // namespace

int Get_Move_Data_Index(int obj_id, int action)
{
    // Actions 0-8 have no entry: their slots would fall into the previous
    // object id's block (or before the table for object id 0).
    if (!Is_Obj_Id_In_Table(obj_id) || action < MOVE_FIRST_ACTION || action >= ACTION_MAX)
        return -1;
    return obj_id * ACTION_MAX + action - MOVE_FIRST_ACTION;
}

int Get_Action_Timing_Index(int obj_id, int action)
{
    if (!Is_Obj_Id_In_Table(obj_id) || action < 0 || action >= ACTION_MAX)
        return -1;
    return obj_id * ACTION_MAX + action;
}

const Move_Data &Get_Move_Data(int obj_id, int action)
{
    int index = Get_Move_Data_Index(obj_id, action);
    if (index < 0)
        return s_no_move_data;
    return g_Move_Data[index];
}

const Action_Timing &Get_Action_Timing(int obj_id, int action)
{
    int index = Get_Action_Timing_Index(obj_id, action);
    if (index < 0)
        return s_no_action_timing;
    return g_Action_Timing[index];
}

int Set_Move_Launch(int obj_id, int action, float launch)
{
    int index = Get_Move_Data_Index(obj_id, action);
    if (index < 0)
        return 0;
    g_Move_Data[index].launch = launch;
    return 1;
}

// Written by the character scripts, checksummed by the battle.
constinit std::array<std::array<Char_Special_Statics, 2>, CHAR_ID_COUNT> g_Char_Special_Statics = {};
