// jump_test.cpp -- flights of every air kind frame by frame: apex, landing frame, where and how they land
#include "tests/battle/fighter_fixture.h"
#include "platform/gfx/gfx_math.h"

#include <climits>
#include <ostream>
#include <string>

namespace {

using fighter_test::Fighters;

constexpr int FRAME_LIMIT = 200;

// Row 0 flies (from x, facing +x unless said otherwise); row 1 stands at
// +560. turn_frame is the first frame on which air_kind differs from the
// start kind, end_frame the frame on which the row is grounded
// (air_kind <= 0) or leaves its state. Expected values follow the flight
// rules frame by frame in single precision.
struct Flight_Case {
    const char *name;
    int state;
    int sub_state;
    int air_kind;
    float vel_y;
    float y;
    int turn_frame;
    int end_frame;
    int end_state;
    int end_sub_state;
    int end_air_kind;
    float end_x;
    float end_y;
    int dust;             // the row's landing dust was started
    int bounce_dust;      // the floor bounce started its dust (g_Effect_Obj record 0)
    float x = -560.0f;
    int facing = 1;
    int leap_dir = 0;
    int down_held = 0;
};

void PrintTo(const Flight_Case &c, std::ostream *os)
{
    *os << c.name;
}

constexpr float BOUNCE_SPEED = 66.666664f;

const Flight_Case FLIGHT_CASES[] = {
    // Ordinary jumps: rise 1.1 x vel_y, drift 15 a frame while above the floor.
    {"JumpUp", JUMP, 0, 2, 50, 0, 17, 35, BLEND, 1, 0, -560, 0, 1, 0},
    {"JumpForward", JUMP, 0, 3, 50, 0, 17, 35, BLEND, 1, 0, -50, 0, 1, 0},
    {"JumpBack", JUMP, 0, 1, 50, 0, 17, 35, BLEND, 1, 0, -1070, 0, 1, 0},
    // Kind 3 goes toward +x whichever way the row faces.
    {"JumpForwardFacingLeft", JUMP, 0, 3, 50, 0, 17, 35, BLEND, 1, 0, -50, 0, 1, 0, -560, -1},
    {"StanceJump", J_BG, 0, 2, 50, 0, 17, 35, ST_BG, 0, 0, -560, 0, 1, 0},
    {"StanceJumpDownHeld", J_BG, 0, 2, 50, 0, 17, 35, D_BG, 0, -1, -560, 0, 1, 0, -560, 1, 0, 1},
    {"StanceBlendJump", BLEND, 14, 2, 50, 0, 17, 35, ST_BG, 14, 0, -560, 0, 1, 0},
    // Back steps: straight back into STAND, no dust.
    {"BackStep", BACK_DASH, 0, 4, 40, 0, 10, 21, STAND, 0, 0, -980, 0, 0, 0},
    {"LongBackStep", BACK_DASH, 0, 1000, 40, 0, 10, 21, STAND, 0, 0, -1295, 0, 0, 0},
    // Air dashes: level flight, a fall of their own, then an ordinary fall.
    {"AirDashForward", J_DASH_ADV, 0, 6, 30, 800, 7, 30, BLEND, 1, 0, 195, 0, 1, 0},
    {"AirDashBack", J_DASH_BACK, 0, 7, 30, 800, 7, 30, BLEND, 1, 0, -1315, 0, 1, 0},
    // Guarded jump: dust, but no landing sounds.
    {"GuardedJump", J_GD, 0, 8, 30, 0, 12, 25, BLEND, 1, 0, -560, 0, 1, 0},
    // Launched: sinks to -400, bounces and starts rising again in that frame.
    {"Launched", J_DAM, 0, 5, 50, 0, 19, 44, BOUND, 0, 9, -560, -400 + BOUNCE_SPEED, 0, 1},
    {"FloorBounce", BOUND, 0, 9, BOUNCE_SPEED, -400, 20, 33, BOUND, 0, 0, -560, 0, 0, 0},
    // The leap: up, then an ordinary fall; up and forward; straight down.
    {"LeapUp", SP_5, 0, 130, 10, 0, 12, 28, BLEND, 1, 0, -560, 0, 1, 0, -560, 1, 4},
    {"LeapForwardUp", SP_5, 0, 130, 10, 0, 12, 22, BLEND, 1, 0, -1038.7295f, 0, 1, 0, -1500, 1, 3},
    {"LeapDown", SP_5, 0, 130, 5, 300, 11, 11, BLEND, 9, 0, -560, 0, 0, 0, -560, 1, 0},
};

class UpdateJump : public Fighters, public testing::WithParamInterface<Flight_Case> {};

void Start_Flight(Char_Work &cw, const Flight_Case &c)
{
    cw.state = c.state;
    cw.sub_state = c.sub_state;
    cw.air_kind = c.air_kind;
    cw.vel_y = c.vel_y;
    cw.pos_y = c.y;
    cw.pos_x = c.x;
    cw.facing = c.facing;
    cw.yaw = c.facing == 1 ? -HALF_PI : HALF_PI;
    cw.leap_dir = c.leap_dir;
    g_Stick_Dir[0][STICK_DOWN] = c.down_held;
}

TEST_P(UpdateJump, FliesAndLands)
{
    const Flight_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[0];
    Start_Flight(cw, c);

    int turn_frame = 0;
    int end_frame = 0;
    for (int frame = 1; frame <= FRAME_LIMIT && end_frame == 0; frame++) {
        Update_Jump(0);
        if (turn_frame == 0 && cw.air_kind != c.air_kind)
            turn_frame = frame;
        if (cw.air_kind <= 0 || cw.state != c.state)
            end_frame = frame;
    }

    EXPECT_EQ(turn_frame, c.turn_frame);
    EXPECT_EQ(end_frame, c.end_frame);
    EXPECT_EQ(cw.state, c.end_state);
    EXPECT_EQ(cw.sub_state, c.end_sub_state);
    EXPECT_EQ(cw.air_kind, c.end_air_kind);
    EXPECT_NEAR(cw.pos_x, c.end_x, 0.01f);
    EXPECT_FLOAT_EQ(cw.pos_y, c.end_y);
    EXPECT_EQ(g_Landing_Dust[0].active, c.dust);
    if (c.dust) {
        EXPECT_EQ(g_Landing_Dust[0].pos_x, cw.pos_x);
        EXPECT_EQ(g_Landing_Dust[0].scale, 0.0f);
    }
    EXPECT_EQ(g_Landing_Dust[1].active, 0);
    EXPECT_EQ(g_Effect_Obj[0][0].active, c.bounce_dust);
    if (c.bounce_dust) {
        EXPECT_EQ(g_Effect_Obj[0][0].pos_x, cw.pos_x);
        EXPECT_EQ(g_Effect_Obj[0][0].scale, 0.0f);
    }
    // The opponent stood out of the way throughout.
    EXPECT_EQ(g_Char_Work[1].pos_x, 560.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UpdateJump, testing::ValuesIn(FLIGHT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(UpdateJump, ApexStopsTheClockOutsideNormals)
{
    const struct {
        int state;
        float clock_speed_after;
    } cases[] = {{JUMP, 0.0f}, {J_ATT_1, 0.5f}, {D_ATT_4, 0.5f}, {S_ATT_4, 0.0f}, {SP_1, 0.0f}};
    for (const auto &c : cases) {
        fighter_test::Reset_Fighters();
        Char_Work &cw = g_Char_Work[0];
        cw.state = c.state;
        cw.air_kind = AIR_JUMP_FORWARD;
        cw.pos_y = 400.0f;
        cw.vel_y = 10.5f;   // below 10 after this frame
        cw.clock_speed = 0.5f;
        Update_Jump(0);
        EXPECT_EQ(cw.air_kind, AIR_JUMP_FORWARD_FALL) << c.state;
        EXPECT_EQ(cw.vel_y, 10.0f) << c.state;
        EXPECT_EQ(cw.clock_speed, c.clock_speed_after) << c.state;
        // The shared JUMP timing row holds at the apex, so the falling half plays.
        EXPECT_EQ(cw.air_phase, 1) << c.state;
    }
}

TEST_F(UpdateJump, OrdinaryLandingEndsTheAction)
{
    Char_Work &cw = g_Char_Work[0];
    cw.state = J_ATT_2;
    cw.air_kind = AIR_JUMP_UP_FALL;
    cw.pos_y = 5.0f;
    cw.vel_y = 10.0f;
    cw.attack_armed = 1;
    cw.attack_state = 2;
    cw.busy_b = 1;
    cw.guard_active = 1;
    cw.air_hits = 2;
    cw.clock = 1.5f;
    cw.phase = 1;
    cw.chain_used.fill(1);
    Update_Jump(0);
    EXPECT_EQ(cw.state, BLEND);
    EXPECT_EQ(cw.sub_state, 1);
    EXPECT_EQ(cw.pos_y, 0.0f);
    EXPECT_EQ(cw.clock, 0.0f);
    EXPECT_EQ(cw.phase, 0);
    EXPECT_EQ(cw.air_hits, 0);
    EXPECT_EQ(cw.attack_armed, 0);
    EXPECT_EQ(cw.attack_state, 0);
    EXPECT_EQ(cw.guard_active, 0);
    EXPECT_EQ(cw.busy_a, 1);
    EXPECT_EQ(cw.busy_b, 0);
    EXPECT_EQ(cw.free_timer, 10);
    for (int flag : cw.chain_used)
        EXPECT_EQ(flag, 0);
}

TEST_F(UpdateJump, StanceLandingFacesTheOpponent)
{
    Char_Work &cw = g_Char_Work[0];
    cw.state = J_BG;
    cw.air_kind = AIR_JUMP_UP_FALL;
    cw.pos_y = 5.0f;
    cw.vel_y = 10.0f;
    cw.pos_x = 1000.0f;   // landed past the opponent
    cw.invulnerable = 1;
    cw.downed = 1;
    Update_Jump(0);
    EXPECT_EQ(cw.state, ST_BG);
    EXPECT_EQ(cw.facing, -1);
    EXPECT_EQ(cw.invulnerable, 0);
    EXPECT_EQ(cw.downed, 0);
    EXPECT_EQ(cw.attack_armed, 1);
    EXPECT_EQ(cw.busy_a, 1);
    EXPECT_EQ(cw.busy_b, 1);
}

TEST_F(UpdateJump, DownKeyCountsAsHeld)
{
    g_Key_Down[0] = 0x50;
    g_Key_State[0x50] = 0x80;
    Char_Work &cw = g_Char_Work[0];
    cw.state = J_BG;
    cw.air_kind = AIR_JUMP_UP_FALL;
    cw.pos_y = 5.0f;
    cw.vel_y = 10.0f;
    Update_Jump(0);
    EXPECT_EQ(cw.state, D_BG);
    EXPECT_EQ(cw.air_kind, AIR_CROUCH);
}

TEST_F(UpdateJump, LeavesTheJumpSquatAlone)
{
    Char_Work &cw = g_Char_Work[0];
    cw.state = BLEND;
    cw.sub_state = 15;
    cw.air_kind = AIR_JUMP_UP;
    cw.vel_y = 50.0f;
    Update_Jump(0);
    EXPECT_EQ(cw.pos_y, 0.0f);
    EXPECT_EQ(cw.vel_y, 50.0f);
}

TEST_F(UpdateJump, HoldsAStruckRowInPlace)
{
    Char_Work &cw = g_Char_Work[0];
    cw.state = J_DAM;
    cw.air_kind = AIR_LAUNCHED;
    cw.pos_y = 300.0f;
    cw.vel_y = 40.0f;
    cw.hold_frames = 1;
    Update_Jump(0);
    EXPECT_EQ(cw.pos_y, 300.0f);
    EXPECT_EQ(cw.vel_y, 40.0f);
    cw.hold_frames = 0;
    Update_Jump(0);
    EXPECT_EQ(cw.pos_y, 340.0f);
}

TEST_F(UpdateJump, LeapFallSlidesOnSideways)
{
    const struct {
        int leap_dir;
        int facing;
        int fall_kind;
        int slide_dir;     // 0: no slide
        float fall_speed;
    } cases[] = {
        {1, 1, AIR_JUMP_FORWARD_FALL, 1, 30.0f},
        {3, 1, AIR_JUMP_FORWARD_FALL, 1, 10.0f},
        {3, -1, AIR_JUMP_BACK_FALL, -1, 10.0f},
        {4, 1, AIR_JUMP_UP_FALL, 0, 10.0f},
        {6, 1, AIR_JUMP_BACK_FALL, -1, 30.0f},
    };
    for (const auto &c : cases) {
        fighter_test::Reset_Fighters();
        Char_Work &cw = g_Char_Work[0];
        cw.state = SP_5;
        cw.air_kind = AIR_LEAP;
        cw.leap_dir = c.leap_dir;
        cw.facing = c.facing;
        cw.pos_y = 2000.0f;
        cw.vel_y = 28.0f;   // beyond 30 after this frame
        Update_Jump(0);
        SCOPED_TRACE("leap_dir " + std::to_string(c.leap_dir) + " facing " + std::to_string(c.facing));
        EXPECT_EQ(cw.air_kind, c.fall_kind);
        EXPECT_EQ(cw.vel_y, c.fall_speed);
        EXPECT_EQ(cw.air_phase, 1);
        EXPECT_EQ(cw.slide_mode, c.slide_dir != 0 ? 2 : 0);
        if (c.slide_dir != 0) {
            EXPECT_EQ(cw.slide_dir, c.slide_dir);
            EXPECT_EQ(cw.slide_speed, 5.0f);
            EXPECT_EQ(cw.dash_ramp, 5.0f);
        }
    }
}

// Table indices that come from the record are checked: an unknown
// character flies with unscaled factors, an unknown leap heading ends in a
// straight fall.
TEST_F(UpdateJump, WithIndicesOutsideTheTables)
{
    Char_Work &cw = g_Char_Work[0];
    cw.char_id = CHAR_ID_COUNT;
    cw.state = JUMP;
    cw.air_kind = AIR_JUMP_FORWARD;
    cw.vel_y = 50.0f;
    Update_Jump(0);
    EXPECT_EQ(cw.pos_y, 50.0f);
    EXPECT_EQ(cw.pos_x, -560.0f + fighter_test::TEST_WALK);

    for (int leap_dir : {-1, LEAP_DIR_COUNT, INT_MAX}) {
        fighter_test::Reset_Fighters();
        cw.state = SP_5;
        cw.air_kind = AIR_LEAP;
        cw.leap_dir = leap_dir;
        cw.pos_y = 500.0f;
        cw.vel_y = 12.0f;
        Update_Jump(0);
        EXPECT_EQ(cw.air_kind, AIR_JUMP_UP_FALL) << leap_dir;
        EXPECT_EQ(cw.vel_y, 10.0f) << leap_dir;
        EXPECT_EQ(cw.pos_x, -560.0f) << leap_dir;
        EXPECT_EQ(cw.pos_y, 500.0f) << leap_dir;
    }
}

TEST_F(UpdateJump, MovesOnlyTheFighterRows)
{
    for (int row : {-1, 2, CHAR_WORK_ROWS, INT_MIN}) {
        if (Char_Work *cw = Get_Char_Work(row)) {
            cw->state = JUMP;
            cw->air_kind = AIR_JUMP_UP;
            cw->vel_y = 50.0f;
        }
        Update_Jump(row);
        if (const Char_Work *cw = Get_Char_Work(row)) {
            EXPECT_EQ(cw->pos_y, 0.0f);
        }
    }
}

}  // namespace
