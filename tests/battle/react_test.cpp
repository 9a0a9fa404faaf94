// react_test.cpp -- blend and reaction states on generated fighters: knock-back, guard push at the stage edge,
// the floor bounce and the knock-down, the knock-back float, stances, landings and the jump squat
#include "tests/battle/action_fixture.h"
#include "battle/battle_local.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace action_test;

// What the battle frame's hit and guard steps leave on a row they put into
// a reaction; the reaction itself runs from there.
void Strike(Char_Work &cw, int state, float launch)
{
    cw.guard_active = 0;
    cw.stance_move = 0;
    cw.launch = launch;
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.phase = 0;
    cw.slide_speed = 0.0f;
    cw.busy_a = 1;
    cw.busy_b = 1;
    cw.attack_state = 0;
    cw.state = state;
}

void Launch(Char_Work &cw, float launch)
{
    Strike(cw, J_DAM, launch);
    cw.air_phase = 0;
    cw.vel_y = launch * 28.5714f;
    cw.air_kind = AIR_LAUNCHED;
    cw.launch_lock = 1;
    cw.damage_divisor = 1.0f;
}

// The blend keeps whole degrees of the rotation keys, reduced modulo 360.
float Blended_Angle(float degrees)
{
    return std::fmod(std::trunc(degrees), 360.0f) + 0.0f;
}

std::vector<float> Rotations(const Motion &m, int key, bool blended)
{
    std::vector<float> r;
    for (int b = 0; b < m.bone_count; b++)
        for (int a = 0; a < 3; a++) {
            const float v = m.bones[b].rotation_keys[key * 3 + a];
            r.push_back(blended ? Blended_Angle(v) : v);
        }
    return r;
}

// ---------------------------------------------------------------------------
// DAM and S_DAM: pushed back from the second frame while the clock rises to
// 1.0, then the motion plays back to 0 and the combo against the row ends.

struct Damage_Case {
    const char *name;
    int state;
    float launch;
    int hits_shown;
    float push;        // per frame
    int peak_frame;    // the clock reaches 1.0
    int end_frame;
    int end_state;
};

void PrintTo(const Damage_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Damage_Case DAMAGE_CASES[] = {
    {"Standing", DAM, 1.0f, 0, 23.0f, 11, 19, STAND},
    {"Crouching", S_DAM, 1.0f, 0, 23.0f, 11, 19, SIT},
    {"LongCombo", DAM, 1.0f, 30, 46.0f, 11, 19, STAND},
    {"HardLaunch", DAM, 1.45f, 0, 33.35f, 12, 20, STAND},
    {"LaunchZero", DAM, 0.0f, 0, 0.0f, 11, 19, STAND},
};

class DamageReaction : public Action_Test, public testing::WithParamInterface<Damage_Case> {};

TEST_P(DamageReaction, PushesBackThenEndsTheCombo)
{
    const Damage_Case &c = GetParam();
    Char_Work &cw = Row(0);
    Char_Work &attacker = Row(1);
    attacker.combo_hits_shown = c.hits_shown;
    attacker.combo_hits = 5;
    attacker.combo_scale = 0.5f;
    attacker.combo_damage = 80.0f;
    Strike(cw, c.state, c.launch);
    const float x = cw.pos_x;

    Run_Action_Frame();
    EXPECT_EQ(cw.pos_x, x);
    EXPECT_EQ(1 + Run_Until([&] { return cw.phase == 1; }), c.peak_frame);
    EXPECT_NEAR(cw.pos_x, x - c.push * static_cast<float>(c.peak_frame - 1), 0.01f);
    EXPECT_EQ(c.peak_frame + Run_Until([&] { return cw.state != c.state; }), c.end_frame);
    EXPECT_EQ(cw.state, c.end_state);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b, 0);
    EXPECT_EQ(attacker.combo_hits, 0);
    EXPECT_EQ(attacker.combo_scale, 1.0f);
    EXPECT_EQ(attacker.combo_damage, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Hits, DamageReaction, testing::ValuesIn(DAMAGE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Guard push: the guarding row slides back; stuck at the stage edge, the
// attacker gives way instead (not for a shot, half as far from the air,
// and an air guard moves only a grounded attacker, by half).

struct Push_Case {
    const char *name;
    int state;
    float x;
    int attacker_airborne;
    int hit_by_shot;
    int frames;
    float end_x;
    float attacker_moved;
};

void PrintTo(const Push_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Push_Case PUSH_CASES[] = {
    {"Free", GD, -2000.0f, 0, 0, 11, -2230.0f, 0.0f},
    {"AtTheEdge", GD, -3990.0f, 0, 0, 11, -4000.0f, 230.0f},
    {"AtTheEdgeFromAShot", GD, -3990.0f, 0, 1, 11, -4000.0f, 0.0f},
    {"AtTheEdgeAirborneAttacker", GD, -3990.0f, 1, 0, 11, -4000.0f, 115.0f},
    {"CrouchingAtTheEdge", S_GD, -3990.0f, 0, 0, 11, -4000.0f, 230.0f},
    {"AirGuardAtTheEdge", J_GD, -3990.0f, 0, 0, 5, -4000.0f, 57.5f},
    {"AirGuardAirborneAttacker", J_GD, -3990.0f, 1, 0, 5, -4000.0f, 0.0f},
};

class GuardPush : public Action_Test, public testing::WithParamInterface<Push_Case> {};

TEST_P(GuardPush, MovesTheGuardOrTheAttacker)
{
    const Push_Case &c = GetParam();
    Char_Work &cw = Row(0);
    Char_Work &attacker = Row(1);
    cw.pos_x = c.x;
    attacker.pos_x = c.x + 500.0f;
    if (c.attacker_airborne) {
        // In the air under its script's control, which the flight code leaves alone.
        attacker.state = SP_1;
        attacker.air_kind = AIR_SCRIPT;
        attacker.pos_y = 300.0f;
    }
    const float attacker_x = attacker.pos_x;
    Strike(cw, c.state, 1.0f);
    cw.hit_by_shot = c.hit_by_shot;
    if (c.state == J_GD) {
        cw.air_kind = AIR_GUARD;
        cw.vel_y = 11.7647f;
        cw.pos_y = 200.0f;
    }

    for (int frame = 0; frame < c.frames; frame++)
        Run_Action_Frame();
    EXPECT_NEAR(cw.pos_x, c.end_x, 0.01f);
    EXPECT_NEAR(attacker.pos_x - attacker_x, c.attacker_moved, 0.01f);
    if (c.state != J_GD) {
        EXPECT_EQ(cw.state, BLEND);
        EXPECT_EQ(cw.sub_state, c.state == GD ? BLEND_GUARD_END : BLEND_CROUCH_GUARD_END);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, GuardPush, testing::ValuesIn(PUSH_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(GuardPush, GuardBlendsBackIntoItsStance)
{
    const struct {
        int state;
        int end_state;
    } cases[] = {{GD, STAND}, {S_GD, SIT}};
    for (const auto &c : cases) {
        Reset_Fighter(0, ROW0_CHAR);
        Char_Work &cw = Row(0);
        Strike(cw, c.state, 1.0f);
        EXPECT_EQ(Run_Until([&] { return cw.state == BLEND; }), 11);
        EXPECT_EQ(11 + Run_Until([&] { return cw.state != BLEND; }), 19);
        EXPECT_EQ(cw.state, c.end_state);
        EXPECT_EQ(cw.wake_timer, 2);
    }
}

// ---------------------------------------------------------------------------
// A launched row sinks 400 below the floor and bounces: BOUND for 15
// frames (DOWN's first key becomes BOUND's last pose), then DOWN slides
// 17 frames to the floor, lies 29 more and gets up in 28, unless knocked out.

class FloorBounce : public Action_Test, public testing::WithParamInterface<int> {};

TEST_P(FloorBounce, BouncesLiesDownAndGetsUp)
{
    const int ko = GetParam();
    Char_Work &attacker = Row(0);
    Char_Work &cw = Row(1);
    attacker.pos_x = 0.0f;
    cw.pos_x = 400.0f;
    attacker.combo_hits = 4;
    cw.ko = ko;
    Launch(cw, 1.0f);

    ASSERT_GT(Run_Until([&] { return cw.state == BOUND; }), 0);
    const Obj_Work &bounce_dust = g_Effect_Obj[1][0];
    EXPECT_EQ(bounce_dust.active, 1);
    EXPECT_EQ(bounce_dust.pos_x, cw.pos_x);
    EXPECT_EQ(bounce_dust.scale, 0.0f);
    EXPECT_EQ(cw.downed, 1);
    EXPECT_EQ(cw.pos_y, -400.0f + 66.666664f);   // already rising in the frame it bounced

    EXPECT_EQ(Run_Until([&] { return cw.state == DOWN; }), 15);
    EXPECT_EQ(Rotations(Slot_Motion(1, DOWN), 0, false), Rotations(Slot_Motion(1, BOUND), 1, false));
    const float down_x = cw.pos_x;
    EXPECT_EQ(Run_Until([&] { return g_Effect_Obj[1][1].active == 1; }), 17);
    EXPECT_NEAR(cw.pos_x - down_x, 340.0f, 0.01f);   // slid back 20 a frame
    EXPECT_EQ(g_Effect_Obj[1][1].pos_x, cw.pos_x - 200.0f);
    EXPECT_EQ(cw.down_timer, 29);

    if (ko) {
        Run_Until([] { return false; }, 100);
        EXPECT_EQ(cw.state, DOWN);
        EXPECT_EQ(cw.phase, 2);
        EXPECT_EQ(cw.downed, 1);
        return;
    }
    EXPECT_EQ(Run_Until([&] { return cw.state == BLEND; }), 29);
    EXPECT_EQ(cw.sub_state, BLEND_GET_UP);
    EXPECT_EQ(Run_Until([&] { return cw.state == STAND; }), 28);
    EXPECT_EQ(cw.downed, 0);
    EXPECT_EQ(cw.down_timer, 0);
    EXPECT_EQ(cw.wake_timer, 15);
    EXPECT_EQ(attacker.combo_hits, 0);
}

INSTANTIATE_TEST_SUITE_P(KnockOut, FloorBounce, testing::Values(0, 1),
                         [](const auto &i) { return std::string(i.param ? "KnockedOut" : "Alive"); });

// A victim a script lets fall (BLEND 6) gets up, or lies there when knocked out.
TEST_F(FloorBounce, KnockedDownVictimGetsUpUnlessKnockedOut)
{
    for (int ko : {0, 1}) {
        Reset_Fighter(0, ROW0_CHAR);
        Char_Work &cw = Row(0);
        cw.state = BLEND;
        cw.sub_state = BLEND_KNOCKED;
        cw.ko = ko;
        cw.hit_lock = 1;
        if (ko) {
            Run_Until([] { return false; }, 100);
            EXPECT_EQ(cw.state, BLEND);
            EXPECT_EQ(cw.sub_state, BLEND_KNOCKED);
            EXPECT_EQ(cw.phase, 2);
            continue;
        }
        EXPECT_EQ(Run_Until([&] { return cw.sub_state == BLEND_GET_UP; }), 28);
        EXPECT_EQ(cw.hit_lock, 0);
        EXPECT_EQ(28 + Run_Until([&] { return cw.state == STAND; }), 56);
    }
}

// ---------------------------------------------------------------------------
// The knock-back float of a released victim: it drifts back 25 x launch a
// frame and its knock-back clock reaches 1.0 the later the harder it was
// launched (a launch of 0 counts as 1); it bounces once it sinks below -400.

struct Float_Case {
    const char *name;
    int sub_state;
    float launch;
    int clock_frames;
    int lock_after;
};

void PrintTo(const Float_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Float_Case FLOAT_CASES[] = {
    {"Plain", BLEND_FLOAT, 1.0f, 28, 0},
    {"Hard", BLEND_FLOAT, 2.0f, 34, 0},
    {"LaunchZero", BLEND_FLOAT, 0.0f, 28, 0},
    {"KeepsItsLock", BLEND_FLOAT_ARMED, 1.0f, 28, 1},
};

class KnockBackFloat : public Action_Test, public testing::WithParamInterface<Float_Case> {};

TEST_P(KnockBackFloat, DriftsBackAndBounces)
{
    const Float_Case &c = GetParam();
    Char_Work &cw = Row(0);
    // A script's release.
    cw.state = BLEND;
    cw.sub_state = c.sub_state;
    cw.air_kind = AIR_FLOAT;
    cw.vel_y = 40.0f;
    cw.launch = c.launch;
    cw.launch_lock = 1;
    cw.attack_state = 1;
    cw.hit_lock = 1;
    const float x = cw.pos_x;

    for (int frame = 0; frame < 5; frame++)
        Run_Action_Frame();
    EXPECT_FLOAT_EQ(cw.pos_x, x - 5.0f * 25.0f * c.launch);
    EXPECT_EQ(cw.hit_lock, 0);
    EXPECT_EQ(cw.attack_state, c.sub_state == BLEND_FLOAT ? 0 : 1);
    EXPECT_EQ(5 + Run_Until([&] { return cw.clock == 1.0f; }), c.clock_frames);
    EXPECT_TRUE(std::isfinite(cw.clock_speed));
    EXPECT_EQ(cw.launch_lock, c.lock_after);
    EXPECT_GT(Run_Until([&] { return cw.state == BOUND; }), 0);
    EXPECT_EQ(g_Effect_Obj[0][0].active, 1);
}

INSTANTIATE_TEST_SUITE_P(Launches, KnockBackFloat, testing::ValuesIn(FLOAT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Stances hold 12 counted frames once their clock has passed 1.0 (counted
// double, on a doubled clock, while the guard holds), then blend back.

struct Stance_Case {
    const char *name;
    int state;
    int guard;
    int blend_frame;
    int end_frame;
    int end_state;
};

void PrintTo(const Stance_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Stance_Case STANCE_CASES[] = {
    {"Standing", ST_BG, 0, 22, 30, STAND},
    {"StandingGuarded", ST_BG, 1, 11, 15, STAND},
    {"Crouching", D_BG, 0, 22, 30, SIT},
    {"Air", J_BG, 0, 22, 30, JUMP},
};

class Stance : public Action_Test, public testing::WithParamInterface<Stance_Case> {};

TEST_P(Stance, HoldsItsCountedFramesThenBlendsBack)
{
    const Stance_Case &c = GetParam();
    Char_Work &cw = Row(0);
    // The stance input's entry.
    cw.state = c.state;
    cw.guard_active = c.guard;
    cw.attack_armed = cw.busy_a = cw.busy_b = 1;
    if (c.state == D_BG)
        cw.air_kind = AIR_CROUCH;
    if (c.state == J_BG) {
        cw.air_kind = AIR_JUMP_UP_FALL;
        cw.vel_y = 10.0f;
        cw.pos_y = 3000.0f;
    }

    Run_Action_Frame();
    EXPECT_EQ(cw.wake_timer, c.guard ? 2 : 0);
    EXPECT_EQ(cw.free_timer, c.guard ? 10 : 0);
    EXPECT_EQ(1 + Run_Until([&] { return cw.state == BLEND; }), c.blend_frame);
    EXPECT_EQ(c.blend_frame + Run_Until([&] { return cw.state != BLEND; }), c.end_frame);
    EXPECT_EQ(cw.state, c.end_state);
    EXPECT_EQ(cw.guard_active, 0);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b, 0);
    if (c.state == J_BG) {
        EXPECT_EQ(cw.clock, 1.0f);
        EXPECT_GT(cw.pos_y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Stances, Stance, testing::ValuesIn(STANCE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Landings. A script's landing accelerates its clock by the blend speed:
// after n frames the clock is speed x n x (n - 1) / 2.

struct Landing_Case {
    const char *name;
    float blend_speed;
    int frames;
};

void PrintTo(const Landing_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Landing_Case LANDING_CASES[] = {
    {"Leap", 0.007f, 18},
    {"Medium", 0.009f, 16},
    {"Quick", 0.01f, 15},
};

class StartLandingBlend : public Action_Test, public testing::WithParamInterface<Landing_Case> {};

TEST_P(StartLandingBlend, StandsAfterItsFrames)
{
    const Landing_Case &c = GetParam();
    Char_Work &cw = Row(0);
    cw.state = SP_1;
    cw.air_kind = AIR_SCRIPT;
    cw.pos_y = 20.0f;
    cw.attack_armed = cw.busy_a = cw.busy_b = 1;
    Start_Landing_Blend(0, c.blend_speed);
    EXPECT_EQ(cw.state, BLEND);
    EXPECT_EQ(cw.pos_y, 0.0f);
    EXPECT_EQ(cw.air_kind, AIR_STAND);
    // The blend runs from the crouch into the stand.
    EXPECT_EQ(Rotations(Slot_Motion(0, BLEND), 0, false), Rotations(Slot_Motion(0, SIT), 0, true));
    EXPECT_EQ(Rotations(Slot_Motion(0, BLEND), 1, false), Rotations(Slot_Motion(0, STAND), 0, true));

    EXPECT_EQ(Run_Until([&] { return cw.state != BLEND; }), c.frames);
    EXPECT_EQ(cw.state, STAND);
    EXPECT_EQ(cw.free_timer, 10);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, StartLandingBlend, testing::ValuesIn(LANDING_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The jump squat leaves the floor on its second frame with five dust
// trails across the fighter; the landing blend stands (or, with down held,
// crouches) six frames after touching down.
class JumpSquat : public Action_Test, public testing::WithParamInterface<int> {};

TEST_P(JumpSquat, TakesTwoFramesAndTheLandingSix)
{
    const int down = GetParam();
    Char_Work &cw = Row(0);
    // The jump input's start of a grounded jump.
    Rekey_Motion(0, BLEND, {STAND, 0.0f}, {SIT, 0.0f});
    cw.clock_speed = cw.clock = 0.0f;
    cw.sub_state = BLEND_JUMP_SQUAT;
    cw.state = BLEND;
    cw.jump_start_timer = 5;
    cw.air_kind = AIR_JUMP_UP;
    cw.vel_y = 50.0f;
    cw.air_action_flag = 1;

    Run_Action_Frame();
    EXPECT_EQ(cw.state, BLEND);
    EXPECT_EQ(cw.pos_y, 0.0f);
    EXPECT_EQ(cw.air_action_flag, 0);
    Run_Action_Frame();
    EXPECT_EQ(cw.state, JUMP);
    EXPECT_EQ(cw.jump_start_timer, 5);
    EXPECT_GT(cw.pos_y, 0.0f);
    const float dust_x[] = {200.0f, 100.0f, 0.0f, -100.0f, -200.0f};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(g_Effect_Trail[0][static_cast<size_t>(i)].active, 1);
        EXPECT_EQ(g_Effect_Trail[0][static_cast<size_t>(i)].pos_x, cw.pos_x + dust_x[i]);
    }
    EXPECT_EQ(g_Effect_Trail[0][5].active, 0);

    g_Stick_Dir[0][STICK_DOWN] = down;
    ASSERT_GT(Run_Until([&] { return cw.state == BLEND; }), 0);
    EXPECT_EQ(cw.sub_state, BLEND_LANDING);
    EXPECT_EQ(Run_Until([&] { return cw.state != BLEND; }), 6);
    EXPECT_EQ(cw.state, down ? SIT : STAND);
    EXPECT_EQ(cw.air_kind, down ? AIR_CROUCH : AIR_STAND);
}

INSTANTIATE_TEST_SUITE_P(DownHeld, JumpSquat, testing::Values(0, 1),
                         [](const auto &i) { return std::string(i.param ? "Crouches" : "Stands"); });

}  // namespace
