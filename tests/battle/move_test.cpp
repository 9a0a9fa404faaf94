// move_test.cpp -- the movers' limits (camera span, stage edges, body boxes, pushing) and the facing turns
#include "tests/battle/fighter_fixture.h"
#include "platform/gfx/gfx_math.h"
#include "battle/battle_local.h"

#include <climits>
#include <cmath>
#include <ostream>
#include <string>

namespace {

using fighter_test::Fighters;


enum Mover { PLAIN, BASIC };

struct Fighter_Setup {
    float x;
    float y = 0.0f;
    int facing = 1;
    int air_kind = 0;
    int pass_through = 0;
};

// The mover is row 0 unless mover_row says otherwise; the other fighter row
// is its opponent. Expected positions are the mover's and the opponent's x
// after the call (the mover's unchanged for a free move: the caller steps).
struct Move_Case {
    const char *name;
    Mover mover;
    Fighter_Setup me;
    Fighter_Setup op;
    float dx;
    int result;
    float me_x_after;
    float op_x_after;
    int mover_row = 0;
    float span = CAMERA_SPAN_REST;
};

void PrintTo(const Move_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Move_Case MOVE_CASES[] = {
    {"FreeStepForward", PLAIN, {-560}, {560, 0, -1}, 10, MOVE_FREE, -560, 560},
    {"FreeStepForwardBasic", BASIC, {-560}, {560, 0, -1}, 10, MOVE_FREE, -560, 560},
    // Camera span: a step back that would part the fighters beyond it is refused.
    {"BackBeyondSpanRefused", PLAIN, {-1240}, {1250, 0, -1}, -20, MOVE_REFUSED, -1240, 1250},
    {"BackBeyondSpanRefusedBasic", BASIC, {-1240}, {1250, 0, -1}, -20, MOVE_REFUSED, -1240, 1250},
    {"BackWithinWiderSpan", PLAIN, {-1240}, {1250, 0, -1}, -20, MOVE_FREE, -1240, 1250, 0, 3300},
    {"ForwardBeyondSpanAllowed", PLAIN, {-1260}, {1250, 0, -1}, 5, MOVE_FREE, -1260, 1250},
    {"FacingLeftBackBeyondSpanRefused", PLAIN, {1240, 0, -1}, {-1250}, 20, MOVE_REFUSED, 1240, -1250, 1},
    // A fighter beyond the span on its own facing side is pulled back to it.
    {"PastSpanAheadPulledBack", PLAIN, {3000}, {0, 0, -1}, 10, MOVE_REFUSED, 2750, 0},
    {"PastSpanAheadPulledBackMirrored", BASIC, {-3000, 0, -1}, {0}, -10, MOVE_REFUSED, -2750, 0},
    // Stage edges.
    {"ClampedAtRightEdge", PLAIN, {3990, 0, -1}, {2000}, 20, MOVE_AT_EDGE, 4000, 2000, 1},
    {"ClampedAtLeftEdge", BASIC, {-3990}, {-2000, 0, -1}, -20, MOVE_AT_EDGE, -4000, -2000},
    // Body boxes.
    {"IntoBodyPlacedAgainst", PLAIN, {-400}, {0, 0, -1}, 100, MOVE_AGAINST, -330, 0},
    {"IntoBodyFromRightPlacedAgainst", PLAIN, {400, 0, -1}, {0}, -100, MOVE_AGAINST, 330, 0, 1},
    {"TouchingBodyIsFree", PLAIN, {-400}, {0, 0, -1}, 70, MOVE_FREE, -400, 0},
    {"FullHeightAboveIsFree", PLAIN, {-400, 600, 1, 2}, {0, 0, -1}, 100, MOVE_FREE, -400, 0},
    {"JustBelowFullHeightPlaced", PLAIN, {-400, 599, 1, 2}, {0, 0, -1}, 100, MOVE_AGAINST, -330, 0},
    {"UnderHighAirborneOpponentFree", PLAIN, {-400}, {0, 601, -1, 2}, 100, MOVE_FREE, -400, 0},
    {"UnderHighAirborneOpponentFreeBasic", BASIC, {-400}, {0, 601, -1, 2}, 100, MOVE_FREE, -400, 0},
    // Passing through, unless the opponent has its back to the stage edge.
    {"PassThroughOwnFlag", PLAIN, {-400, 0, 1, 0, 1}, {0, 0, -1}, 100, MOVE_FREE, -400, 0},
    {"PassThroughOpponentFlag", PLAIN, {-400}, {0, 0, -1, 0, 1}, 100, MOVE_FREE, -400, 0},
    {"PassThroughOpponentFlagBasic", BASIC, {-400}, {0, 0, -1, 0, 1}, 100, MOVE_FREE, -400, 0},
    {"PassThroughCorneredOpponentPlaced", PLAIN, {3600, 0, 1, 0, 1}, {4000, 0, -1}, 100, MOVE_AGAINST, 3670, 4000},
    {"PassThroughOpponentAtEdgeFacingOut", PLAIN, {3600, 0, 1, 0, 1}, {4000, 0, 1}, 100, MOVE_FREE, 3600, 4000},
    // Pushing: the pusher keeps half its step (a third in the air), the
    // opponent goes along 330 ahead.
    {"PushGroundedOpponent", BASIC, {-320}, {0, 0, -1}, 30, MOVE_REFUSED, -305, 25},
    {"PushFromTheAir", BASIC, {-320, 100, 1, 2}, {0, 0, -1}, 30, MOVE_REFUSED, -310, 20},
    {"PushLeftward", BASIC, {320, 0, -1}, {0}, -30, MOVE_REFUSED, 305, -25, 1},
    {"AirborneOpponentNotPushed", BASIC, {-320}, {0, 300, -1, 2}, 30, MOVE_REFUSED, -330, 0},
    {"PushedIntoRightEdge", BASIC, {3600}, {3900, 0, -1}, 200, MOVE_AT_EDGE, 3670, 4000},
    {"PushedIntoLeftEdge", BASIC, {-3600, 0, -1}, {-3900}, -200, MOVE_AT_EDGE, -3670, -4000, 1},
};

class MoveCharX : public Fighters, public testing::WithParamInterface<Move_Case> {};

void Place(Char_Work &cw, const Fighter_Setup &s)
{
    cw.pos_x = s.x;
    cw.pos_y = s.y;
    cw.facing = s.facing;
    cw.yaw = s.facing == 1 ? -HALF_PI : HALF_PI;
    cw.air_kind = s.air_kind;
    cw.pass_through = s.pass_through;
}

TEST_P(MoveCharX, ResultAndPositions)
{
    const Move_Case &c = GetParam();
    Char_Work &me = g_Char_Work[c.mover_row];
    Char_Work &op = g_Char_Work[1 - c.mover_row];
    Place(me, c.me);
    Place(op, c.op);
    g_Camera_Span = c.span;
    const float me_y = me.pos_y;
    const float op_y = op.pos_y;

    const int result = c.mover == PLAIN ? Move_Char_X(c.mover_row, c.dx) : Move_Char_X_Basic(c.mover_row, c.dx);

    EXPECT_EQ(result, c.result);
    EXPECT_FLOAT_EQ(me.pos_x, c.me_x_after);
    EXPECT_FLOAT_EQ(op.pos_x, c.op_x_after);
    // Movement is along x only; heights are never touched.
    EXPECT_EQ(me.pos_y, me_y);
    EXPECT_EQ(op.pos_y, op_y);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveCharX, testing::ValuesIn(MOVE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(MoveCharX, RefusesRowsThatDoNotExist)
{
    for (int row : {-1, CHAR_WORK_ROWS, INT_MIN, INT_MAX}) {
        EXPECT_EQ(Move_Char_X(row, 10.0f), MOVE_REFUSED);
        EXPECT_EQ(Move_Char_X_Basic(row, 10.0f), MOVE_REFUSED);
    }
    EXPECT_EQ(g_Char_Work[0].pos_x, -560.0f);
    EXPECT_EQ(g_Char_Work[1].pos_x, 560.0f);
}

// ---------------------------------------------------------------------------
// Facing

enum Facing_Call { FACING, FACING_ALWAYS };

struct Facing_Case {
    const char *name;
    Facing_Call call;
    int state;
    int facing;
    float x;          // row 0; the opponent stands at 0
    int facing_after;
};

void PrintTo(const Facing_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Facing_Case FACING_CASES[] = {
    {"OpponentBehindTurns", FACING, STAND, 1, 100, -1},
    {"OpponentBehindTurnsLeftFacer", FACING, WALK, -1, -100, 1},
    {"OpponentAheadKeeps", FACING, STAND, 1, -100, 1},
    {"SameSpotKeeps", FACING, STAND, 1, 0, 1},
    {"DashingPastKeeps", FACING, DASH, 1, 1500, 1},
    {"DashingFarPastTurns", FACING, DASH, 1, 1501, -1},
    {"DashingFarPastTurnsLeftFacer", FACING, DASH, -1, -1501, 1},
    {"AlwaysTurnsWhileDashing", FACING_ALWAYS, DASH, 1, 100, -1},
};

class UpdateFacing : public Fighters, public testing::WithParamInterface<Facing_Case> {};

TEST_P(UpdateFacing, TurnsTowardOpponent)
{
    const Facing_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[0];
    g_Char_Work[1].pos_x = 0.0f;
    cw.state = c.state;
    cw.facing = c.facing;
    cw.yaw = 0.25f;   // out of line with facing: every call puts it back
    cw.pos_x = c.x;
    cw.cmd_flag.fill(1);

    if (c.call == FACING)
        Update_Facing(0);
    else
        Update_Facing_Always(0);

    EXPECT_EQ(cw.facing, c.facing_after);
    EXPECT_EQ(cw.yaw, c.facing_after == 1 ? -HALF_PI : HALF_PI);
    // A turn forgets the commands entered for the old facing.
    const int flags_left = c.facing_after == c.facing ? 1 : 0;
    for (int flag : cw.cmd_flag)
        EXPECT_EQ(flag, flags_left);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateFacing, testing::ValuesIn(FACING_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(UpdateFacing, AnotherRowLooksAtItsPairedFighter)
{
    // Row 3 is paired with fighter row 0, row 2 with row 1.
    g_Char_Work[3].facing = -1;
    g_Char_Work[3].pos_x = -1000.0f;
    Update_Facing(3);
    EXPECT_EQ(g_Char_Work[3].facing, 1);
    Update_Facing(-1);
    Update_Facing(CHAR_WORK_ROWS);
    Update_Facing_Always(INT_MIN);
}

using ResetFacingAngles = Fighters;

TEST_F(ResetFacingAngles, AlignsBothModels)
{
    g_Char_Work[0].model_yaw = 1.0f;
    g_Char_Work[1].model_yaw = -1.0f;
    g_Char_Work[2].model_yaw = 1.0f;
    for (int row = 0; row < 3; row++) {
        g_Char_Work[row].pass_through = 1;
        g_Char_Work[row].guard_cancel = 1;
    }
    Reset_Facing_Angles();
    EXPECT_EQ(g_Char_Work[0].model_yaw, -HALF_PI);
    EXPECT_EQ(g_Char_Work[1].model_yaw, HALF_PI);
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        EXPECT_EQ(g_Char_Work[row].pass_through, 0);
        EXPECT_EQ(g_Char_Work[row].guard_cancel, 0);
    }
    // Only the fighters are realigned.
    EXPECT_EQ(g_Char_Work[2].model_yaw, 1.0f);
    EXPECT_EQ(g_Char_Work[2].pass_through, 1);
}

// ---------------------------------------------------------------------------
// Helpers

TEST(MsToFrames, TruncatesTowardZero)
{
    const struct {
        int ms;
        int frames;
    } cases[] = {{200, 12}, {15, 0}, {16, 1}, {0, 0}, {-15, 0}, {-31, -1}, {-32, -2}, {1500, 93}, {2000, 125}};
    for (const auto &c : cases)
        EXPECT_EQ(Ms_To_Frames(c.ms), c.frames) << c.ms << " ms";
}

TEST(GetAngle, QuadrantsWithPiAsThreePointFourteen)
{
    const struct {
        float x2, y2;
        float angle;
    } cases[] = {
        {1, 1, 0.7853982f},             // up-right
        {-1, -1, 0.7853982f + 3.14f},   // down-left: between 3.14 and 4.71
        {1, -1, 6.28f - 0.7853982f},    // down-right wraps below 6.28
        {-1, 0, 3.14f},
        {1, 0, 0.0f},
        {0, 1, 1.5706963f},             // vertical: dx taken as 0.0001
        {0, -1, 6.28f - 1.5706963f},
    };
    for (const auto &c : cases) {
        const float a = Get_Angle(10.0f, 20.0f, 10.0f + c.x2, 20.0f + c.y2);
        EXPECT_NEAR(a, c.angle, 1e-5f) << c.x2 << ", " << c.y2;
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 6.28f);
    }
}

using GetModelSlot = Fighters;

TEST_F(GetModelSlot, OfEachRow)
{
    g_Char_Work[1].alt_form = 1;
    g_Char_Work[2].alt_form = 1;
    EXPECT_EQ(Get_Model_Slot(0), 0);
    EXPECT_EQ(Get_Model_Slot(1), 3);
    EXPECT_EQ(Get_Model_Slot(3), 3);
    // No slot beyond the four.
    EXPECT_EQ(Get_Model_Slot(2), -1);
    EXPECT_EQ(Get_Model_Slot(5), -1);
    EXPECT_EQ(Get_Model_Slot(-1), -1);
    EXPECT_EQ(Get_Model_Slot(CHAR_WORK_ROWS), -1);
}

}  // namespace
