// hit_effect_test.cpp -- sparks, hit particles and flashes by kind, a full spark table, and the guard particle burst
#include "anim/anim.h"
#include "battle/hit_fixture.h"
#include "battle/battle_local.h"

#include <string>

using namespace hit_test;

namespace {

int Count_Sparks(const Char_Work &cw)
{
    int n = 0;
    for (int k : cw.spark_kind)
        n += k != 0;
    return n;
}

struct Effect_Case {
    const char *name;
    int kind;
    bool spark;
    bool directed;          // the spark stands along g_Hit_Angle
    int particle_kind;      // of all 50 hit particles; 0 none spawned
    bool flash;
};

const Effect_Case EFFECT_CASES[] = {
    {"SparkAndParticles", 1, true, false, 1, false},
    {"PlainSpark2", 2, true, false, 0, false},
    {"PlainSpark5", 5, true, false, 0, false},
    {"SparkParticlesFlash", 6, true, false, 1, true},
    {"PlainSpark9", 9, true, false, 0, false},
    {"DirectedSpark", 10, true, true, 0, false},
    {"DirectedSparkVariantParticles", 11, true, true, 2, false},
    {"DirectedSparkFlash", 12, true, true, 0, true},
    {"NothingBeyond", 13, false, false, 0, false},
};

class SpawnHitEffectKinds : public Hit_Test, public testing::WithParamInterface<Effect_Case> {};

TEST_P(SpawnHitEffectKinds, PlacesWhatTheKindAsks)
{
    const Effect_Case &c = GetParam();
    g_Hit_Pos = {120.0f, 340.0f};
    g_Hit_Angle = 1.0f;
    Char_Work &d = g_Char_Work[1];
    d.spark_kind[0] = 3;   // slot 0 busy: the first free slot is 1

    ASSERT_EQ(Spawn_Hit_Effect(0, c.kind), 1);
    EXPECT_EQ(Count_Sparks(g_Char_Work[0]), 0) << "the attacker gets nothing";
    EXPECT_EQ(Count_Sparks(d), c.spark ? 2 : 1);
    if (c.spark) {
        EXPECT_EQ(d.spark_kind[1], c.kind);
        EXPECT_EQ(d.spark_pos[1][0], 120.0f);
        EXPECT_EQ(d.spark_pos[1][1], 340.0f);
        EXPECT_EQ(d.spark_scale[1], 1.0f);
        if (c.directed) {
            EXPECT_EQ(d.spark_angle[1], 1.0f / g_Deg_To_Rad);
        } else {
            EXPECT_TRUE(d.spark_angle[1] >= 0.0f && d.spark_angle[1] < 360.0f);
        }
    }
    for (int i = 0; i < HIT_PARTICLE_SLOT_COUNT; i++) {
        ASSERT_EQ(d.hit_particle_kind[i], c.particle_kind) << i;
        if (c.particle_kind == 0)
            continue;
        EXPECT_EQ(d.hit_particle_pos[i][0], 120.0f);
        EXPECT_EQ(d.hit_particle_scale[i], 1.6f);
        EXPECT_TRUE(d.hit_particle_speed[i] >= 1.0f && d.hit_particle_speed[i] < 1.94f) << d.hit_particle_speed[i];
        EXPECT_TRUE(d.hit_particle_angle[i] >= 0.0f && d.hit_particle_angle[i] < 360.0f);
    }
    EXPECT_EQ(d.flash_kind[0], c.flash ? 1 : 0);
    EXPECT_EQ(d.flash_kind[1], 0);
    if (c.flash) {
        EXPECT_EQ(d.flash_pos[0][1], 340.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpawnHitEffectKinds, testing::ValuesIn(EFFECT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

class SpawnHitEffect : public Hit_Test {};

// With every spark slot in use no spark is placed, but the particles and
// the flash still come.
TEST_F(SpawnHitEffect, FullSparkTableStillGivesParticlesAndFlash)
{
    Char_Work &d = g_Char_Work[1];
    for (int kind : {1, 6, 11, 12}) {
        SCOPED_TRACE(kind);
        d.spark_kind.fill(4);
        d.hit_particle_kind.fill(0);
        d.flash_kind.fill(0);
        EXPECT_EQ(Spawn_Hit_Effect(0, kind), 1);
        for (int k : d.spark_kind)
            ASSERT_EQ(k, 4);
        EXPECT_EQ(d.hit_particle_kind[49], kind == 11 ? 2 : kind == 12 ? 0 : 1);
        EXPECT_EQ(d.flash_kind[0], kind == 6 || kind == 12 ? 1 : 0);
    }
}

// The first argument is an attacker row or a shot bank: the effect lands
// on the fighter it strikes. Anything else places nothing.
TEST_F(SpawnHitEffect, LandsOnTheStruckFighter)
{
    const int struck[] = {1, 0, 1, 0};
    for (int row = 0; row < SHOT_BANK_COUNT; row++) {
        SCOPED_TRACE(row);
        for (Char_Work &cw : g_Char_Work)
            cw.spark_kind.fill(0);
        ASSERT_EQ(Spawn_Hit_Effect(row, 2), 1);
        EXPECT_EQ(Count_Sparks(g_Char_Work[struck[row]]), 1);
        EXPECT_EQ(Count_Sparks(g_Char_Work[1 - struck[row]]), 0);
    }
    for (int row : {-1, 4, 7}) {
        for (Char_Work &cw : g_Char_Work)
            cw.spark_kind.fill(0);
        EXPECT_EQ(Spawn_Hit_Effect(row, 6), 0);
        for (const Char_Work &cw : g_Char_Work)
            EXPECT_EQ(Count_Sparks(cw), 0);
    }
}

// The same seed gives the same effect: the draws are taken in a fixed order.
TEST_F(SpawnHitEffect, SameSeedSameSparks)
{
    Set_Random_Seed(77);
    Spawn_Hit_Effect(1, 6);
    const Char_Work first = g_Char_Work[0];
    g_Char_Work[0].spark_kind.fill(0);
    Set_Random_Seed(77);
    Spawn_Hit_Effect(1, 6);
    EXPECT_EQ(g_Char_Work[0].spark_angle, first.spark_angle);
    EXPECT_EQ(g_Char_Work[0].hit_particle_speed, first.hit_particle_speed);
    EXPECT_EQ(g_Char_Work[0].flash_angle, first.flash_angle);
}

// ---------------------------------------------------------------------------
// Spawn_Particle_Burst

class SpawnParticleBurst : public Hit_Test {};

// All 50 particles of the row restart at the hit point, those still flying
// included, with three draws each: speed, angle, scale.
TEST_F(SpawnParticleBurst, RestartsAllFiftyAtTheHitPoint)
{
    g_Hit_Pos = {-75.0f, 410.0f};
    g_Char_Work[1].facing = -1;
    g_Particle[1][10].active = 1;
    g_Particle[1][10].scale = 0.5f;
    Set_Random_Seed(5);
    Spawn_Particle_Burst(1);

    Set_Random_Seed(5);
    for (int i = 0; i < PARTICLE_COUNT; i++) {
        SCOPED_TRACE(i);
        const Obj_Work &p = g_Particle[1][i];
        EXPECT_EQ(p.active, 1);
        EXPECT_EQ(p.pos_x, -75.0f);
        EXPECT_EQ(p.pos_y, 410.0f);
        EXPECT_EQ(p.dir, -1);
        const int speed = Random(50) + 30;
        const int angle = Random(180);
        const int scale = Random(30) / 10;
        EXPECT_EQ(p.speed, static_cast<float>(speed));
        EXPECT_EQ(p.angle, static_cast<float>(angle));
        EXPECT_EQ(p.scale, static_cast<float>(scale));
    }
    for (const Obj_Work &p : g_Particle[0])
        EXPECT_EQ(p.active, 0);
}

TEST_F(SpawnParticleBurst, OnlyFighterRows)
{
    for (int row : {-1, 2})
        Spawn_Particle_Burst(row);
    for (const auto &row : g_Particle)
        for (const Obj_Work &p : row)
            EXPECT_EQ(p.active, 0);
}

}  // namespace
