// movedata_build.cpp -- Init_Move_Data: the move table from the catalogue blocks and the shared entries
#include "movedata/movedata_local.h"

#include <cstring>

namespace {

// Every object id's standing button-4 attack: a jointed rush blow.
constexpr Move_Data Make_Shared_S_Att_4()
{
    Move_Data m = {};
    m.hit_from = 1.9f;
    m.hit_until = 2.0f;
    m.hit_box = {.left = 100, .top = 150, .right = 280, .bottom = 350};
    m.hit_stop_ms = 200;
    m.damage = 30.0f;
    m.launch = g_Move_Launch_Preset[2];
    m.hit_level_1 = HIT_HIGH;
    m.launcher = 1;
    m.no_gauge = 1;
    m.hit_follows_joint = 1;
    m.hit_joint = 2;
    m.special_jump_cancel = 1;
    m.hit_sound = 4;
    m.continue_on_hit = 1;
    m.lunge = 35;
    m.combo_step = MOVE_COMBO_STEP;
    return m;
}

// Every object id's guard cancel: an unblockable burst around joint 0 that clears shots.
constexpr Move_Data Make_Shared_Burst()
{
    Move_Data m = {};
    m.hit_box = {.left = g_Move_Rect_Base_2 + 800,
                 .top = g_Move_Rect_Base_2 + 600,
                 .right = g_Move_Rect_Base_2 + 800,
                 .bottom = g_Move_Rect_Base_2 + 1100};
    m.hit_stop_ms = 200;
    m.damage = 0.0f;
    m.guard_damage = 0.0f;
    m.launch = 3.0f;
    m.hit_level_1 = HIT_UNBLOCKABLE;
    m.launcher = 1;
    m.breaks_shots = 100;
    m.hit_follows_joint = 1;
    m.hit_joint = 0;
    m.no_stock_cancel = 1;
    m.combo_step = MOVE_COMBO_STEP;
    return m;
}

constexpr Move_Data SHARED_S_ATT_4 = Make_Shared_S_Att_4();
constexpr Move_Data SHARED_BURST = Make_Shared_Burst();

// Object id 6 swings its S_ATT_4 from another joint, stops shorter and cannot stock-cancel it.
constexpr int OBJ_6 = 6;
constexpr int OBJ_6_S_ATT_4_HIT_STOP_MS = 100;
constexpr int OBJ_6_S_ATT_4_JOINT = 19;

// Only written by the catalogue's slips; never read.
constinit Move_Data s_move_discard = {};

void Write_Shared_Moves(int obj_id)
{
    g_Move_Data[Get_Move_Data_Index(obj_id, S_ATT_4)] = SHARED_S_ATT_4;
    g_Move_Data[Get_Move_Data_Index(obj_id, BURST)] = SHARED_BURST;
}

}  // namespace

void Begin_Move_Block(int obj_id)
{
    g_Init_Char_Id = obj_id;
    g_Init_Move_Index = 0;
}

Move_Data &Begin_Move_Entry(int action)
{
    g_Init_Move_Index = action - MOVE_FIRST_ACTION;
    int index = Get_Move_Data_Index(g_Init_Char_Id, action);
    if (index < 0) {
        s_move_discard = {};
        return s_move_discard;
    }
    return g_Move_Data[index];
}

void Init_Move_Data()
{
    // The battle rewrites S_ATT_4 launches, so a second build must start from
    // nothing to give the same tables as the first.
    std::memset(g_Move_Data.data(), 0, sizeof(g_Move_Data));
    for (Move_Data &m : g_Move_Data)
        m.combo_step = MOVE_COMBO_STEP;

    for (const Move_Block &block : Get_Move_Catalogue()) {
        Begin_Move_Block(block.obj_id);
        Fill_Block_Moves();
    }

    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++)
        Write_Shared_Moves(obj_id);

    Move_Data &s_att_4 = g_Move_Data[Get_Move_Data_Index(OBJ_6, S_ATT_4)];
    s_att_4.hit_stop_ms = OBJ_6_S_ATT_4_HIT_STOP_MS;
    s_att_4.hit_joint = OBJ_6_S_ATT_4_JOINT;
    s_att_4.no_stock_cancel = 1;

    Init_Action_Timing();
}
