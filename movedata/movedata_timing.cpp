// movedata_timing.cpp -- Init_Action_Timing: the shared timing rows and the blocks' overrides
#include "movedata/movedata_local.h"

#include <cstring>

namespace {

// A shared row sets phases 0 and 1 only; everything else stays zero.
struct Shared_Timing_Row {
    int action;
    float rate_0, rate_1;
    float accel_0, accel_1;
    float phase_end_0;
    int end_mode;
    int finish_mode;
};

// A normal runs phase 0 up to clock 1.0 and plays its recovery backwards to 0;
// the jumping normals end on landing instead.
constexpr Shared_Timing_Row SHARED_TIMING_ROWS[] = {
    {STAND,       0.002f, -0.002f, 0.0025f, -0.0025f,  1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {WALK,        0.02f,  -0.02f,  0.00125f, -0.00125f, 1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {DASH,        0.01f,  -0.01f,  0.0085f, -0.0085f,  1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {J_DASH_ADV,  0.02f,  -0.01f,  0.005f,  -0.0025f,  1.0f, END_HOLD,       FINISH_AT_ZERO},
    {J_DASH_BACK, 0.02f,  -0.01f,  0.005f,  -0.0025f,  1.0f, END_HOLD,       FINISH_AT_ZERO},
    {SIT,         0.002f, -0.002f, 0.0025f, -0.0025f,  1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {S_ATT_1,     0.06f,  -0.06f,  0.08f,   -0.007f,   1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {D_ATT_1,     0.06f,  -0.06f,  0.08f,   -0.007f,   1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {J_ATT_1,     0.025f, -0.001f, 0.02f,   -0.004f,   1.0f, END_NEXT_PHASE, FINISH_ON_LANDING},
    {S_ATT_2,     0.04f,  -0.04f,  0.08f,   -0.005f,   1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {D_ATT_2,     0.04f,  -0.04f,  0.08f,   -0.004f,   1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {J_ATT_2,     0.04f,  -0.001f, 0.02f,   -0.004f,   1.0f, END_NEXT_PHASE, FINISH_ON_LANDING},
    {S_ATT_3,     0.03f,  -0.03f,  0.005f,  -0.005f,   1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {D_ATT_3,     0.04f,  -0.02f,  0.02f,   -0.005f,   1.0f, END_NEXT_PHASE, FINISH_AT_ZERO},
    {J_ATT_3,     0.04f,  -0.001f, 0.02f,   -0.004f,   1.0f, END_NEXT_PHASE, FINISH_ON_LANDING},
    {JUMP,        0.02f,   0.01f,  0.005f,   0.0025f,  1.0f, END_HOLD,       FINISH_AT_ZERO},
    {BACK_DASH,   0.02f,  -0.01f,  0.005f,  -0.0025f,  1.0f, END_HOLD,       FINISH_AT_ZERO},
    {BOUND,       0.02f,  -0.01f,  0.005f,  -0.0025f,  1.0f, END_HOLD,       FINISH_AT_ZERO},
    {DOWN,        0.02f,  -0.01f,  0.005f,  -0.0025f,  1.0f, END_HOLD,       FINISH_AT_ZERO},
};

// Only written by the catalogue's slips; never read.
constinit Action_Timing s_timing_discard = {};

Action_Timing Make_Shared_Row(const Shared_Timing_Row &row)
{
    Action_Timing t = {};
    t.rate[0] = row.rate_0;
    t.rate[1] = row.rate_1;
    t.accel[0] = row.accel_0;
    t.accel[1] = row.accel_1;
    t.phase_end[0] = row.phase_end_0;
    t.end_mode = row.end_mode;
    t.finish_mode = row.finish_mode;
    return t;
}

}  // namespace

Action_Timing &Begin_Timing_Row(int action)
{
    int index = Get_Action_Timing_Index(g_Init_Char_Id, action);
    if (index < 0) {
        s_timing_discard = {};
        return s_timing_discard;
    }
    return g_Action_Timing[index];
}

void Init_Action_Timing()
{
    // Nothing writes the timing rows after the build, but clearing keeps a
    // second build identical to the first whatever happened in between.
    std::memset(g_Action_Timing.data(), 0, sizeof(g_Action_Timing));

    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++) {
        for (const Shared_Timing_Row &row : SHARED_TIMING_ROWS)
            g_Action_Timing[Get_Action_Timing_Index(obj_id, row.action)] = Make_Shared_Row(row);
    }

    for (const Move_Block &block : Get_Move_Catalogue()) {
        Begin_Move_Block(block.obj_id);
        Fill_Block_Timing();
    }
}
