// battle_presentation_test.cpp -- what ages per battle frame: freezes, marks, effects, vanishing and growing shots, mob clocks
#include "anim/anim.h"
#include "battle/battle_fixture.h"
#include "battle/battle_local.h"

#include <cmath>
#include <string>

using namespace battle_test;

namespace {

// Runs battle frames without drawing and checks how the records kept between frames age: freezes,
// marks, trails, sparks, particles, shots and stage mobs. The table-driven tests put one record of
// the shared battle globals into a known state, step frames through Tick and compare what is left;
// the single tests do the same by hand for behaviour that spans several records or frames. The mob
// cycle tests call Update_Stage_Object directly, so a call count stands in for frames there. A
// record has to be set up before the first step, because each step ages what is already in the
// globals.
constexpr float NO_CHECK = -12345.0f;
constexpr int NEVER = -1;

// n battle frames without the drawing.
void Tick(int n)
{
    // Passing no draw function leaves only the ageing half of the frame. A count of zero or less
    // runs no frame at all, which the lifetime test relies on for effects that last a single
    // frame.
    for (int i = 0; i < n; i++)
        Present_Battle_Frame(nullptr);
}

// How many frames an effect lives: still live after frames - 1 frames,
// ended after frames.
struct Lifetime_Case {
    const char *name;
    // A plain function pointer, so the lambdas in the table can capture nothing and have to reach
    // their record through the globals or Row0.
    void (*start)();
    bool (*live)();
    // Counted in calls of Present_Battle_Frame, not in the effect's own units: a freeze of 25
    // loses 2 a frame, is 1 after 12 frames and -1 after the 13th, so its row says 13. NEVER marks
    // an effect that must not end.
    int frames;
};

// Returns a reference, so that the table's lambdas write into the real record. It has to stand
// before the table that uses it.
Char_Work &Row0()
{
    return g_Char_Work[0];
}

const Lifetime_Case LIFETIME_CASES[] = {
    {"SuperFreezeOf25", [] { Row0().freeze = 25; }, [] { return Row0().freeze > 0; }, 13},
    {"HitMark",
     [] {
         Row0().hit_mark_shown = 1;
         Row0().hit_mark_timer = 93;
     },
     [] { return Row0().hit_mark_shown == 1; }, 93},
    {"DashRing", [] { Row0().dash_ring_active = 1; }, [] { return Row0().dash_ring_active == 1; }, 10},
    {"Trail",
     [] {
         g_Effect_Trail[1][4].active = 1;
         // The end scale has to be given by hand here, since no weapon started this trail; 10 is
         // also the value a thrown weapon's trail gets in WeaponLeavesTrails.
         g_Effect_Trail[1][4].scale_end = 10.0f;
     },
     [] { return g_Effect_Trail[1][4].active == 1; }, 21},
    {"Smoke", [] { g_Effect_Obj[1][1].active = 1; }, [] { return g_Effect_Obj[1][1].active == 1; }, 16},
    {"SmokeRecord2NotAged", [] { g_Effect_Obj[1][2].active = 1; }, [] { return g_Effect_Obj[1][2].active == 1; },
     NEVER},
    {"LandingDust", [] { g_Landing_Dust[1].active = 1; }, [] { return g_Landing_Dust[1].active == 1; }, 11},
    {"SparkKind5",
     [] {
         Row0().spark_kind[29] = 5;
         Row0().spark_scale[29] = 1.0f;
     },
     [] { return Row0().spark_kind[29] == 5; }, 8},
    {"SparkKind1",
     [] {
         Row0().spark_kind[0] = 1;
         Row0().spark_scale[0] = 1.0f;
     },
     [] { return Row0().spark_kind[0] == 1; }, 15},
    // Kinds without a look end at once instead of holding their slot for ever.
    {"SparkKind7Ends",
     [] {
         Row0().spark_kind[0] = 7;
         Row0().spark_scale[0] = 1.0f;
     },
     [] { return Row0().spark_kind[0] == 7; }, 1},
    {"HitParticleKind3Ends",
     [] {
         // Particle 0 is made live first because the burst only moves on while its first particle
         // is in use; with slot 0 free, slot 7 would stand still and never reach its end.
         Row0().hit_particle_kind[0] = 1;
         Row0().hit_particle_scale[0] = 1.6f;
         Row0().hit_particle_kind[7] = 3;
     },
     [] { return Row0().hit_particle_kind[7] == 3; }, 1},
    {"HitParticleBurstOfKind3Ends",
     [] {
         // Here the first particle is itself of the kind that ends at once. The last slot must
         // still be cleared in that same frame, as a burst whose first particle is free is no
         // longer stepped.
         for (int i = 0; i < HIT_PARTICLE_SLOT_COUNT; i++)
             Row0().hit_particle_kind[static_cast<size_t>(i)] = 3;
     },
     [] { return Row0().hit_particle_kind[49] == 3; }, 1},
    {"HitFlash",
     [] {
         Row0().flash_kind[0] = 1;
         Row0().flash_scale[0] = 1.0f;
     },
     [] { return Row0().flash_kind[0] == 1; }, 15},
    {"StanceAura0",
     [] {
         g_Mode_Aura[1][0].active = 1;
         g_Mode_Aura[1][0].scale = 3.0f;
     },
     [] { return g_Mode_Aura[1][0].active == 1; }, 12},
    {"StanceAura1",
     [] {
         g_Mode_Aura[1][1].active = 1;
         g_Mode_Aura[1][1].scale = 6.0f;
     },
     [] { return g_Mode_Aura[1][1].active == 1; }, 12},
    {"GuardParticle",
     [] {
         g_Particle[0][49].active = 1;
         g_Particle[0][49].scale = 0.25f;
     },
     [] { return g_Particle[0][49].active == 1; }, 3},
    // Only row 0's fade is grown, whichever fighter's backdrop runs.
    {"KoBackdrop", [] { g_Char_Work[1].super_backdrop = 1; }, [] { return g_Char_Work[1].super_backdrop == 1; },
     67},
};

class PresentBattleFrameLifetime : public Battle_Test, public testing::WithParamInterface<Lifetime_Case> {};

TEST_P(PresentBattleFrameLifetime, EndsAfterItsFrames)
{
    const Lifetime_Case &c = GetParam();
    c.start();
    // This has to come before the counting below: with frames at -1, Tick would run nothing and
    // the final check would then demand an end that never comes.
    if (c.frames == NEVER) {
        Tick(200);
        EXPECT_TRUE(c.live());
        return;
    }
    // Checking on both sides of the last frame pins the exact length, so an effect that ends a
    // frame early fails as surely as one that ends late. With frames at 1 this runs no frame and
    // only proves that start made the effect live.
    Tick(c.frames - 1);
    EXPECT_TRUE(c.live());
    Tick(1);
    EXPECT_FALSE(c.live());
}

// The case name becomes part of the test's name, so it must be unique within the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Effects, PresentBattleFrameLifetime, testing::ValuesIn(LIFETIME_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A shot as the drawing leaves it after some frames.
struct Shot_Age_Case {
    const char *name;
    int bank = 0;
    int slot = 0;
    int kind = 0;
    int state = SHOT_LIVE;
    float size = 0.0f;
    float fade = 1.0f;
    float anim = 0.0f;
    int timer = 0;
    int ticks = 1;
    // Checked for every row, unlike the three values below: a row that leaves it out still demands
    // that the shot is live at the end.
    int state_after = SHOT_LIVE;
    // NO_CHECK skips the comparison. Zero would not do as the marker, since some rows expect a
    // half height of exactly 0.
    float size_after = NO_CHECK;
    float half_w_after = NO_CHECK;
    float half_h_after = NO_CHECK;
};

// The explosion rows fit a half width of 300 times the size and a half height of 700 divided by
// it: size 2 gives 600 and 350, size 14 gives 4200 and 50. Record 0 doubles each frame, 1, 2, 4,
// 8, 16, 32, and is freed on the fifth. The slash keeps 0.6 of its size, 3 to 1.8. Slot matters as
// much as kind, as kind 13 behaves differently in slots 0, 1, 3 and 6.
const Shot_Age_Case SHOT_AGE_CASES[] = {
    {.name = "FadesOverEightFrames", .state = SHOT_VANISH, .ticks = 7, .state_after = SHOT_VANISH},
    {.name = "FreedOnEighthFrame", .state = SHOT_VANISH, .ticks = 8, .state_after = SHOT_FREE},
    // Kind 1 record 0 fades in both layers.
    {.name = "BothLayersFadeKind1", .kind = 1, .state = SHOT_VANISH, .ticks = 4, .state_after = SHOT_FREE},
    {.name = "TakenOverFadesToo", .bank = 3, .slot = 1, .kind = 29, .state = SHOT_VANISH, .ticks = 8,
     .state_after = SHOT_FREE},
    {.name = "UnknownKindNotFreed", .kind = 50, .state = SHOT_VANISH, .ticks = 20, .state_after = SHOT_VANISH},
    {.name = "WaveNotFreed", .kind = 10, .state = SHOT_VANISH, .ticks = 20, .state_after = SHOT_VANISH},
    {.name = "ExplosionRecord0Grows", .kind = 13, .size = 1, .size_after = 2, .half_w_after = 600,
     .half_h_after = 350},
    {.name = "ExplosionRecord0Ends", .kind = 13, .size = 1, .ticks = 5, .state_after = SHOT_FREE, .size_after = 32},
    {.name = "ExplosionGrowsSlowly", .slot = 6, .kind = 13, .state = SHOT_VANISH, .size = 10, .ticks = 1,
     .state_after = SHOT_VANISH, .size_after = 14, .half_w_after = 4200, .half_h_after = 50},
    // A size of zero or less has no box to divide by: the explosion ends.
    {.name = "ExplosionOfSizeZeroEnds", .slot = 19, .kind = 13, .size = 0, .state_after = SHOT_FREE,
     .half_h_after = 0},
    {.name = "ExplosionOfNegativeSizeEnds", .slot = 6, .kind = 13, .size = -1, .state_after = SHOT_FREE,
     .half_h_after = 0},
    {.name = "Kind13Record3Untouched", .slot = 3, .kind = 13, .size = 1, .size_after = 1},
    {.name = "SphereStopsAt60AndEnds", .slot = 1, .kind = 13, .size = 56, .ticks = 2, .state_after = SHOT_FREE,
     .size_after = 60},
    {.name = "SphereWithTimerHoldsAt60", .slot = 1, .kind = 13, .size = 56, .timer = 1, .ticks = 5,
     .size_after = 60},
    {.name = "RingAboutYEnds", .slot = 1, .kind = 21, .size = 12.5f, .state_after = SHOT_FREE, .size_after = 14,
     .half_w_after = 1250},
    {.name = "RingAboutXEnds", .slot = 3, .kind = 21, .state = SHOT_VANISH, .size = 13, .ticks = 2,
     .state_after = SHOT_FREE, .size_after = 15},
    {.name = "SlashShrinks", .slot = 2, .kind = 4, .size = 3, .size_after = 1.8f, .half_w_after = 450,
     .half_h_after = 150},
    {.name = "SlashEndsOnThirdFrame", .slot = 2, .kind = 4, .size = 3, .ticks = 3, .state_after = SHOT_FREE},
    {.name = "Kind19Record2Lives20", .slot = 2, .kind = 19, .ticks = 20},
    {.name = "Kind19Record2Ends", .slot = 2, .kind = 19, .ticks = 21, .state_after = SHOT_FREE},
    {.name = "PillarWidthFromAnim", .kind = 24, .anim = 2.0f, .half_w_after = 300},
};

class PresentBattleFrameShots : public Battle_Test, public testing::WithParamInterface<Shot_Age_Case> {};

TEST_P(PresentBattleFrameShots, AgesShot)
{
    const Shot_Age_Case &c = GetParam();
    // A reference to the record in the bank itself, so the checks after the ticks read what the
    // frames left there, including a record that was freed.
    Obj_Work &s = g_Shot[c.bank][c.slot];
    s.kind = c.kind;
    s.state = c.state;
    s.size = c.size;
    s.fade = c.fade;
    s.anim = c.anim;
    s.timer = c.timer;
    Tick(c.ticks);
    EXPECT_EQ(s.state, c.state_after);
    if (c.size_after != NO_CHECK) {
        EXPECT_FLOAT_EQ(s.size, c.size_after);
    }
    if (c.half_w_after != NO_CHECK) {
        EXPECT_FLOAT_EQ(s.half_w, c.half_w_after);
    }
    if (c.half_h_after != NO_CHECK) {
        EXPECT_FLOAT_EQ(s.half_h, c.half_h_after);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PresentBattleFrameShots, testing::ValuesIn(SHOT_AGE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

class PresentBattleFrame : public Battle_Test {};

TEST_F(PresentBattleFrame, FreezeCountsDownByTwo)
{
    Row0().freeze = 25;
    g_Char_Work[1].freeze = 0;
    std::vector<int> seen;
    for (int i = 0; i < 14; i++) {
        Tick(1);
        seen.push_back(Row0().freeze);
    }
    // An odd start steps over zero: 1 becomes -1 and then stays there, so code that waits for a
    // freeze to end must test for zero or less, not for equality with zero.
    EXPECT_EQ(seen, (std::vector<int>{23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1, -1, -1}));
    EXPECT_EQ(g_Char_Work[1].freeze, 0);
}

// A flying kind-2 weapon leaves one trail a frame, 100 units ahead, until
// its row's ten records are taken; a taken-over one leaves none.
TEST_F(PresentBattleFrame, WeaponLeavesTrails)
{
    g_Anim_Phase = 0.5f;
    Obj_Work &w = g_Shot[1][0];
    w.kind = 2;
    w.state = SHOT_LIVE;
    w.dir = -1;
    w.pos_x = 300.0f;
    w.pos_y = 40.0f;
    Obj_Work &taken = g_Shot[2][0];
    // Copied only after the weapon's fields are filled in, so the two shots differ in nothing but
    // their bank.
    taken = w;

    Tick(1);
    const Obj_Work &t = g_Effect_Trail[1][0];
    EXPECT_EQ(t.active, 1);
    EXPECT_FLOAT_EQ(t.pos_x, 200.0f + 10.0f * std::sin(t.angle));
    EXPECT_FLOAT_EQ(t.pos_y, 40.0f);
    EXPECT_FLOAT_EQ(t.angle, 5.0f * (0.5f / g_Deg_To_Rad));
    EXPECT_FLOAT_EQ(t.scale, 0.5f);
    EXPECT_FLOAT_EQ(t.scale_end, 10.0f);

    // Twelve frames in all for ten records, two more than fit. None of the trails has ended by
    // then, as one lives 21 frames, so the count stays at the limit.
    Tick(11);
    int active = 0;
    for (const Obj_Work &r : g_Effect_Trail[1])
        active += r.active;
    EXPECT_EQ(active, EFFECT_TRAIL_COUNT);
    for (const Obj_Work &r : g_Effect_Trail[0])
        EXPECT_EQ(r.active, 0);
}

// The 50 particles of a hit burst live as long as the first: when it is
// free the others stand still.
TEST_F(PresentBattleFrame, HitParticlesShareTheFirstOnesLife)
{
    Char_Work &cw = Row0();
    for (int i = 0; i < 2; i++) {
        cw.hit_particle_kind[i] = 1;
        cw.hit_particle_scale[i] = 1.0f;
        cw.hit_particle_speed[i] = 2.0f;
        cw.hit_particle_angle[i] = 0.0f;
    }
    Tick(1);
    EXPECT_FLOAT_EQ(cw.hit_particle_pos[1][1], 60.0f);
    // One frame takes the scale from 1 to 1/1.1, about 0.909.
    EXPECT_FLOAT_EQ(cw.hit_particle_scale[1], 0.90909088f);

    // Only the first particle is freed; the second keeps its kind, so its unchanged position and
    // scale below show that it was not stepped.
    cw.hit_particle_kind[0] = 0;
    Tick(1);
    EXPECT_FLOAT_EQ(cw.hit_particle_pos[1][1], 60.0f);
    EXPECT_FLOAT_EQ(cw.hit_particle_scale[1], 0.90909088f);
}

// A burst shrinks away and ends within a thousand frames: the shrinking
// alone would stop at the smallest denormal scale and draw it for ever.
TEST_F(PresentBattleFrame, HitBurstEnds)
{
    Char_Work &cw = Row0();
    cw.hit_particle_kind[0] = 1;
    cw.hit_particle_scale[0] = 1.6f;
    int frames = 0;
    // The cap of 2000 keeps a burst that never ends from hanging the test; it then fails on both
    // checks below.
    while (cw.hit_particle_kind[0] != 0 && frames < 2000) {
        Tick(1);
        frames++;
    }
    EXPECT_EQ(cw.hit_particle_kind[0], 0);
    EXPECT_LT(frames, 1000);
}

// A guard particle that falls through the floor stays on it and turns.
TEST_F(PresentBattleFrame, ParticleBouncesOffTheFloor)
{
    Obj_Work &p = g_Particle[1][0];
    p.active = 1;
    p.angle = 180.0f;
    p.speed = 50.0f;
    p.dir = -1;
    p.pos_y = 30.0f;
    p.scale = 2.0f;
    // At 180 degrees the particle drops by its full speed, 30 - 50 = -20, is put back to 0 and
    // turned to 90 degrees. The next frame then moves it sideways, to the negative side because
    // dir is -1.
    Tick(1);
    EXPECT_FLOAT_EQ(p.pos_y, 0.0f);
    EXPECT_FLOAT_EQ(p.angle, 90.0f);
    Tick(1);
    EXPECT_NEAR(p.pos_x, -50.0f, 0.01f);
}

// The drawing ages nothing, with or without a device; the battle ages the
// frame's records after it.
TEST_F(PresentBattleFrame, AgesAfterTheDrawingNotInIt)
{
    Row0().freeze = 25;
    Draw_Battle();
    EXPECT_EQ(Row0().freeze, 25);
    Present_Battle_Frame(Draw_Battle);
    // One whole frame with the drawing takes off 2 just once, so the draw function adds no ageing
    // of its own.
    EXPECT_EQ(Row0().freeze, 23);
}

// Whether the mobs' clocks run in a frame.
struct Mob_Gate_Case {
    const char *name;
    void (*set)();
    bool runs;
};

// Each row changes one condition from the Plain row, so a failure points at a single gate.
const Mob_Gate_Case MOB_GATE_CASES[] = {
    {"Plain", [] {}, true},
    {"SuperRunning", [] { g_Char_Work[1].hit_react = 1; }, false},
    {"KoBackdrop", [] { g_Char_Work[0].super_backdrop = 1; }, false},
    {"StageObjectsOff", [] { g_Custom.stage_objects = 0; }, false},
    {"NoShader", [] { g_Custom.no_shader = 1; }, false},
    {"GreyBackdrop", [] { g_Custom.grey_clear = 1; }, false},
    {"SphereInBank2",
     [] {
         g_Shot[2][1].kind = 13;
         g_Shot[2][1].state = SHOT_VANISH;
         // The timer keeps the sphere from ending, as in SphereWithTimerHoldsAt60.
         g_Shot[2][1].timer = 1;
     },
     false},
    {"SphereInSlot0", [] {
         g_Shot[2][0].kind = 13;
         g_Shot[2][0].state = SHOT_LIVE;
         // Slot 0 of this kind is the explosion, not the sphere, and does not stop the mobs. It
         // needs a size above zero, or it would end in the very frame under test.
         g_Shot[2][0].size = 1.0f;
     },
     true},
};

class PresentBattleFrameMobs : public Battle_Test, public testing::WithParamInterface<Mob_Gate_Case> {};

TEST_P(PresentBattleFrameMobs, RunsOnlyWhenDrawn)
{
    g_Stage_Type = 3;
    Stage_Mob &m = g_Stage_Mob[29];
    m.active = 1;
    m.clock_rate = 0.05f;
    // Given the same rate as the active mob, so that the active flag alone explains why its clock
    // stays at 0.
    g_Stage_Mob[0].clock_rate = 0.05f;   // not active: never runs
    GetParam().set();
    Tick(1);
    EXPECT_EQ(m.clock > 0.0f, GetParam().runs);
    EXPECT_FLOAT_EQ(g_Stage_Mob[0].clock, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Conditions, PresentBattleFrameMobs, testing::ValuesIn(MOB_GATE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Mob_Case {
    const char *name;
    int stage_type;
    int mob_type;
    int phase;
    float clock;
    float rate;
    int wait;
    int reload;
    // The number of direct updates, which lets a row stop exactly on a boundary or one step past
    // it.
    int calls;
    int phase_after;
    float clock_after;
    int wait_after;
};

// In the two-phase cycle 0.99 + 0.01 reaches 1.0 on the first call, and the second call holds
// there and loads the wait of 300. When the wait runs out the phase changes but the clock moves
// only on the next call, to 1.01. Phase 1 passes 2, goes back to clock 0 and waits again. The bell
// clamps to the end of its phase, 1.99 + 0.03 giving 2.0, and the loop never counts its wait down.
const Mob_Case MOB_CASES[] = {
    {"TwoPhaseRunsThroughOne", 0, 0, 0, 0.99f, 0.01f, 0, 300, 1, 0, 1.0f, 0},
    {"TwoPhaseHoldsPastOne", 0, 0, 0, 0.99f, 0.01f, 0, 300, 2, 0, 1.0f, 300},
    {"TwoPhaseSwitchesAsWaitEnds", 0, 0, 0, 1.0f, 0.01f, 1, 300, 1, 1, 1.0f, 0},
    {"TwoPhaseRunsAgainNextCall", 0, 0, 0, 1.0f, 0.01f, 1, 300, 2, 1, 1.01f, 0},
    {"TwoPhaseBackToZero", 0, 1, 1, 1.995f, 0.01f, 0, 480, 1, 1, 0.0f, 480},
    {"TwoPhaseHoldsInPhase1", 0, 1, 1, 0.0f, 0.01f, 3, 480, 1, 1, 0.0f, 2},
    {"LoopRestarts", 3, 2, 0, 0.98f, 0.05f, 0, 0, 1, 0, 0.0f, 0},
    {"LoopStopsOnAWait", 3, 2, 0, 0.5f, 0.05f, 2, 0, 3, 0, 0.5f, 2},
    {"BellPhase0Ends", 4, 3, 0, 1.99f, 0.03f, 0, 0, 1, 1, 2.0f, 0},
    {"BellPhase1Ends", 4, 3, 1, 2.99f, 0.03f, 0, 0, 1, 2, 3.0f, 0},
    {"BellPhase3Wraps", 4, 3, 3, 5.99f, 0.03f, 0, 0, 1, 0, 0.0f, 0},
    {"BellOutsideCycleStill", 4, 3, 7, 1.0f, 0.03f, 0, 0, 1, 7, 1.0f, 0},
    {"OtherStageStill", 2, 0, 0, 0.5f, 0.05f, 0, 0, 1, 0, 0.5f, 0},
};

class UpdateStageObject : public Battle_Test, public testing::WithParamInterface<Mob_Case> {};

TEST_P(UpdateStageObject, RunsItsCycle)
{
    const Mob_Case &c = GetParam();
    g_Stage_Type = c.stage_type;
    Stage_Mob &m = g_Stage_Mob[5];
    m.active = 1;
    m.mob_type = c.mob_type;
    m.phase = c.phase;
    m.clock = c.clock;
    m.clock_rate = c.rate;
    m.wait = c.wait;
    m.wait_reload = c.reload;
    for (int i = 0; i < c.calls; i++)
        Update_Stage_Object(5);
    EXPECT_EQ(m.phase, c.phase_after);
    // Compared with a tolerance because the clocks are sums of float steps that decimal fractions
    // such as 0.01 cannot hit exactly.
    EXPECT_NEAR(m.clock, c.clock_after, 1e-5f);
    EXPECT_EQ(m.wait, c.wait_after);
}

INSTANTIATE_TEST_SUITE_P(Cycles, UpdateStageObject, testing::ValuesIn(MOB_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(PresentBattleFrame, UpdateStageObjectIgnoresOtherIndexes)
{
    g_Stage_Type = 3;
    // The two indexes just outside the mob array, one at each end; both calls must return without
    // moving a mob's clock.
    Update_Stage_Object(-1);
    Update_Stage_Object(STAGE_MOB_MAX);
    for (const Stage_Mob &m : g_Stage_Mob)
        EXPECT_FLOAT_EQ(m.clock, 0.0f);
}

}  // namespace
