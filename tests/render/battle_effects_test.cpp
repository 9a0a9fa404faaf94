// battle_effects_test.cpp -- the battle frame's effect sprites: what each draws, in which order, and that none ages
#include "anim/anim.h"
#include "battle_draw_fixture.h"

#include <functional>

namespace {

Char_Work &Row(int r)
{
    return g_Char_Work[static_cast<size_t>(r)];
}

// A fighter row in one state of one character, at a clock value.
void Set_Move(int r, int char_id, int state, float clock)
{
    Row(r).char_id = char_id;
    Row(r).state = state;
    Row(r).clock = clock;
}

// ---------------------------------------------------------------------------
// One effect at a time through Draw_Fighter_Effects

struct Effect_Case {
    const char *name;
    std::function<void()> start;
    std::vector<std::string> draws;
    int random_draws;
};

const Effect_Case EFFECT_CASES[] = {
    {"HitMarkKind2AtElevenJoints",
     [] {
         Row(1).hit_mark_shown = 1;
         Row(1).hit_mark_kind = 2;
         Row(1).hit_mark_timer = 50;
     },
     {"m3 t24 b3 s4,3,3 p560,350,0", "m3 t24 b3 s4,3,3 p0,-150,0", "m3 t24 b3 s4,3,3 p0,-150,0",
      "m3 t24 b3 s4,3,3 p0,-150,0", "m3 t24 b3 s4,3,3 p0,-150,0", "m3 t24 b3 s4,3,3 p0,-150,0",
      "m3 t24 b3 s4,3,3 p0,-150,0", "m3 t24 b3 s4,3,3 p0,-150,0", "m3 t24 b3 s4,3,3 p0,-150,0",
      "m3 t24 b3 s4,3,3 p0,-150,0", "m3 t24 b3 s4,3,3 p0,-150,0"},
     0},
    {"HitMarkOfAnotherKindDrawsNothing",
     [] {
         Row(0).hit_mark_shown = 1;
         Row(0).hit_mark_kind = 4;
     },
     {},
     0},
    // The flash counts the freeze down by 2 before it shows the frames left.
    {"SuperFlashAtTheFramesLeft", [] { Row(0).freeze = 25; }, {"m4 t28 b3 s23,23,23 p-560,500,0"}, 1},
    {"NoSuperFlashOnceTheFreezeIsOver", [] { Row(0).freeze = -1; }, {}, 0},
    {"Char8SparkEarlyInItsState", [] { Set_Move(1, 8, 43, 1.0f); }, {"m4 t70 b3 s1.5,1.5,1 p0,0,0"}, 1},
    {"Char8SparkEndsAtClock2", [] { Set_Move(1, 8, 43, 2.0f); }, {}, 0},
    {"Char4FlashAtClock5", [] { Set_Move(0, 4, 42, 5.0f); }, {"m4 t67 b1 s10,10,10 p290,250,0"}, 0},
    {"Char4FlashAtClock2", [] { Set_Move(1, 4, 42, 2.0f); }, {"m4 t67 b1 s5,5,5 p-90,350,0"}, 0},
    {"Char4NoFlashBetweenKeys", [] { Set_Move(0, 4, 42, 4.5f); }, {}, 0},
    {"Char12AuraParticles",
     [] {
         Row(1).char_id = 12;
         Obj_Work &p = g_Aura_Particle[1][3];
         p.state = 1;
         p.size = 2.0f;
         p.pos_x = 1.0f, p.pos_y = 2.0f, p.pos_z = 3.0f;
         g_Aura_Particle[0][4].state = 1;   // row 0 is not character 12
     },
     {"m4 t91 b3 s2,2,2 p1,2,3"},
     0},
    {"Trail",
     [] {
         Obj_Work &t = g_Effect_Trail[0][2];
         t.active = 1;
         t.scale = 1.5f;
         t.pos_x = 10.0f, t.pos_y = 20.0f, t.pos_z = 30.0f;
     },
     {"m4 t74 b0 s1.5,1.5,1.5 p10,20,30"},
     0},
    {"Char1FlameInThreeLayers",
     [] { Set_Move(0, 1, SP_3, 1.5f); },
     {"m4 t70 b4 s2,2,2 p100,0,0", "m4 t70 b3 s2,2,2 p100,0,0", "m4 t70 b3 s2,2,2 p100,0,0"},
     1},
    {"Char1NoFlameAfterClock2", [] { Set_Move(0, 1, SP_4, 2.5f); }, {}, 0},
    // The ring grows by 1 before it is drawn.
    {"AirDashRing",
     [] {
         Row(1).dash_ring_active = 1;
         Row(1).dash_ring_size = 3.0f;
         Row(1).dash_ring_dir = -1.0f;
         Row(1).dash_ring_pos = {100.0f, 0.0f, 0.0f};
     },
     {"m4 t63 b3 s4,4,4 p100,600,0", "m0 t15 b3 s2,2,4 p300,600,0"},
     0},
    {"SparksByKind",
     [] {
         const int kinds[] = {5, 10, 2, 3, 7, 12};
         for (int i = 0; i < 6; i++) {
             Row(0).spark_kind[static_cast<size_t>(i)] = kinds[i];
             Row(0).spark_scale[static_cast<size_t>(i)] = 2.0f;
             Row(0).spark_pos[static_cast<size_t>(i)] = {5.0f, 6.0f, 99.0f};
         }
     },
     {"m4 t4 b3 s3,3,3 p5,6,0", "m4 t77 b3 s3,4,3 p5,6,0", "m4 t18 b3 s3,3,3 p5,6,0", "m4 t29 b3 s3,3,3 p5,6,0",
      "m4 t77 b3 s3,4,3 p5,6,0"},
     0},
    {"HitParticlesByKind",
     [] {
         Char_Work &cw = Row(0);
         cw.hit_particle_kind[0] = 1;
         cw.hit_particle_scale[0] = 1.6f;
         cw.hit_particle_pos[0] = {1.0f, 2.0f, 3.0f};
         cw.hit_particle_kind[1] = 2;
         cw.hit_particle_scale[1] = 0.5f;
     },
     {"m4 t56 b3 s1.6,1.6,1.6 p1,2,0", "m4 t77 b3 s0.5,0.5,0.5 p0,0,0"},
     0},
    {"HitParticlesLiveWithTheFirst",
     [] {
         Row(0).hit_particle_kind[1] = 1;
         Row(0).hit_particle_scale[1] = 1.0f;
     },
     {},
     0},
    {"StanceAuras",
     [] {
         g_Mode_Aura[0][1].active = 1;
         g_Mode_Aura[0][1].scale = 3.0f;
         g_Mode_Aura[1][0].active = 1;
         g_Mode_Aura[1][0].scale = 2.0f;
     },
     {"m4 t15 b3 s3,3,3 p-560,500,0", "m4 t24 b3 s2,2,2 p560,500,0"},
     0},
    {"ParticleBurst",
     [] {
         Obj_Work &p = g_Particle[1][49];
         p.active = 1;
         p.scale = 0.5f;
         p.pos_x = 7.0f, p.pos_y = 8.0f, p.pos_z = 9.0f;
     },
     {"m4 t24 b3 s0.5,0.5,0.5 p7,8,0"},
     0},
    {"HitFlash",
     [] {
         Row(0).flash_kind[0] = 1;
         Row(0).flash_scale[0] = 2.0f;
         Row(0).flash_pos[0] = {3.0f, 4.0f, 5.0f};
         Row(0).flash_kind[1] = 1;   // only entry 0 is drawn
     },
     {"m4 t72 b3 s5,5,5 p3,4,0"},
     0},
};

void PrintTo(const Effect_Case &c, std::ostream *os)
{
    *os << c.name;
}

class DrawFighterEffects : public Battle_Draw_Test, public testing::WithParamInterface<Effect_Case> {};

TEST_P(DrawFighterEffects, DrawsTheRecordAsItStands)
{
    const Effect_Case &c = GetParam();
    c.start();
    Draw_Fighter_Effects();
    EXPECT_EQ(Descriptions(), c.draws);
    EXPECT_EQ(Draw_Random_Draws_Since_Seed(), c.random_draws);
}

INSTANTIATE_TEST_SUITE_P(Effects, DrawFighterEffects, testing::ValuesIn(EFFECT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// The whole frame's effects at once

// One of everything on both fighters (character 4 on row 0, 12 on row 1).
void Start_Every_Effect()
{
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        Char_Work &cw = Row(r);
        cw.hit_mark_shown = 1;
        cw.hit_mark_kind = 1;
        cw.freeze = 5;
        cw.dash_ring_active = 1;
        cw.dash_ring_size = 2.0f;
        cw.spark_kind[29] = 1;
        cw.spark_scale[29] = 1.0f;
        cw.hit_particle_kind[0] = 1;
        cw.hit_particle_scale[0] = 1.0f;
        cw.flash_kind[0] = 1;
        cw.flash_scale[0] = 1.0f;
        g_Mode_Aura[static_cast<size_t>(r)][0].active = 1;
        g_Mode_Aura[static_cast<size_t>(r)][0].scale = 1.0f;
        g_Particle[static_cast<size_t>(r)][0].active = 1;
        g_Particle[static_cast<size_t>(r)][0].scale = 1.0f;
        g_Effect_Trail[static_cast<size_t>(r)][0].active = 1;
        g_Effect_Trail[static_cast<size_t>(r)][0].scale = 1.0f;
        g_Effect_Obj[static_cast<size_t>(r)][1].active = 1;
        g_Landing_Dust[static_cast<size_t>(r)].active = 1;
        g_Landing_Dust[static_cast<size_t>(r)].scale = 1.0f;
    }
    Set_Move(0, 4, 42, 1.0f);
    Row(1).char_id = 12;
    g_Aura_Particle[1][0].state = 1;
    g_Aura_Particle[1][0].size = 1.0f;
}

using BattleEffectOrder = Battle_Draw_Test;

std::string Order_Key(const Seen_Draw &d)
{
    char text[32];
    std::snprintf(text, sizeof text, "m%d t%d z%u%u", d.mesh, d.texture, d.zenable, d.zwrite);
    return text;
}

// Marks and super flashes are drawn with the depth test but no depth
// writes; from character 4's flash on the depth test is off.
TEST_F(BattleEffectOrder, FighterEffectsInTheFramesOrder)
{
    Start_Every_Effect();
    Draw_Fighter_Effects();
    std::vector<std::string> expected(2 * HIT_MARK_BONES, "m3 t13 z10");   // both rows' marks
    expected.insert(expected.end(), 2, "m4 t28 z10");                      // both super flashes
    const std::vector<std::string> rest = {
        "m4 t67 z01",   // row 0: character 4's flash
        "m4 t91 z01",   // row 1: character 12's aura
        "m4 t74 z01", "m4 t74 z01",   // the trails of both rows
        "m4 t63 z01", "m0 t15 z01", "m4 t4 z01", "m4 t56 z01", "m4 t24 z01", "m4 t24 z01", "m4 t72 z01",   // row 0
        "m4 t63 z01", "m0 t15 z01", "m4 t4 z01", "m4 t56 z01", "m4 t24 z01", "m4 t24 z01", "m4 t72 z01",   // row 1
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    std::vector<std::string> order;
    for (const Seen_Draw &d : seen)
        order.push_back(Order_Key(d));
    EXPECT_EQ(order, expected);
    EXPECT_EQ(Draw_Random_Draws_Since_Seed(), 2);   // the two super flashes' rolls
    EXPECT_EQ(State(GFX_RS_ZENABLE), GFX_FALSE);
    EXPECT_EQ(State(GFX_RS_ZWRITEENABLE), GFX_TRUE);
    EXPECT_EQ(State(GFX_RS_CULLMODE), GFX_CULL_CW);
}

// The drawing only reads the battle, its random turns included: the battle
// is as it was after a whole frame's effect drawing.
TEST_F(BattleEffectOrder, DrawingChangesNoBattleRecord)
{
    Start_Every_Effect();
    g_Shot[2][1].kind = 13;
    g_Shot[2][1].state = SHOT_LIVE;
    g_Shot[2][1].size = 10.0f;
    g_Shot[0][0].beam = 1;
    g_Shot[0][0].state = SHOT_VANISH;
    const uint64_t before = Battle_State_Checksum();
    Draw_Blob_Shadows();
    Draw_Sphere_Shots();
    Draw_Char_9_Weapon();
    Draw_Smoke_Objects();
    Draw_Landing_Dust();
    Draw_Fighter_Effects();
    Draw_Beams();
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(Battle_State_Checksum(), before);
}

// ---------------------------------------------------------------------------
// The effects drawn outside the battle's effect pass

using BattleEffects = Battle_Draw_Test;

// The shadow shrinks with the height and is gone at 2000 and above.
TEST_F(BattleEffects, BlobShadowsShrinkWithHeight)
{
    const struct {
        float height;
        const char *draw;
    } cases[] = {{0.0f, "m0 t1 b4 s5.5,5.5,5.5 p-560,1,0"},
                 {1000.0f, "m0 t1 b4 s2.75,2.75,2.75 p-560,1,0"},
                 {2500.0f, "m0 t1 b4 s0,0,0 p-560,1,0"}};
    for (const auto &c : cases) {
        seen.clear();
        Row(0).pos_y = c.height;
        Draw_Blob_Shadows();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(Describe(seen[0]), c.draw) << c.height;
        EXPECT_EQ(Describe(seen[1]), "m0 t1 b4 s5.5,5.5,5.5 p560,1,0");
    }
}

// Only slot 1 carries the sphere, grown by 2 before it is drawn; it turns
// with the wave phase the other way for a shot flying left.
TEST_F(BattleEffects, SphereOfSlot1)
{
    Obj_Work &s = g_Shot[2][1];
    s.kind = 13;
    s.state = SHOT_LIVE;
    s.size = 10.0f;
    s.dir = -1;
    s.pos_x = 100.0f;
    g_Shot[3][4].kind = 13;
    g_Shot[3][4].state = SHOT_LIVE;
    g_Wave_Phase = 0.5f;
    Draw_Sphere_Shots();
    ASSERT_EQ(Descriptions(), std::vector<std::string>{"m43 t106 b0 s12,12,12 p100,0,0"});
    // Yaw 90 + 3 x 0.5 / 0.017444444 degrees about y: the board's x axis turns into -z and round.
    const float yaw = (90.0f + 1.5f / g_Deg_To_Rad) * 0.017453292f;
    EXPECT_NEAR(seen[0].world._11, 12.0f * std::cos(yaw), 1e-3);
    EXPECT_EQ(State(GFX_RS_CULLMODE), GFX_CULL_CW);

    seen.clear();
    Row(1).super_backdrop = 1;
    Draw_Sphere_Shots();
    EXPECT_TRUE(seen.empty());
}

TEST_F(BattleEffects, SmokeOfRecords0And1AndDust)
{
    g_Effect_Obj[0][0].active = 1;
    g_Effect_Obj[0][0].scale = 3.0f;
    g_Effect_Obj[1][1].active = 1;
    g_Effect_Obj[1][1].scale = 15.0f;
    g_Effect_Obj[1][1].pos_x = 40.0f;
    g_Effect_Obj[1][2].active = 1;   // not a smoke record
    Draw_Smoke_Objects();
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"m15 t-1 b1 s3,3,3 p0,0,0", "m15 t-1 b1 s15,15,15 p40,0,0"}));

    // The dust grows by 0.5 before it is drawn.
    seen.clear();
    g_Landing_Dust[1].active = 1;
    g_Landing_Dust[1].scale = 5.0f;
    g_Landing_Dust[1].pos_x = 1234.0f;   // the dust stands under its fighter, whatever the record says
    Draw_Landing_Dust();
    EXPECT_EQ(Descriptions(), std::vector<std::string>{"m4 t10 b3 s5.5,5.5,5.5 p560,0,0"});
}

// A beam of bank 2 is anchored at a joint of fighter 0 and reaches out to 5000 along its turned axis.
TEST_F(BattleEffects, BeamFromItsOwnersJoint)
{
    g_Char_Bone_Matrix[0][5]._41 = 300.0f;
    g_Char_Bone_Matrix[0][5]._42 = 700.0f;
    Obj_Work &b = g_Shot[2][1];
    b.beam = 1;
    b.state = SHOT_LIVE;
    b.origin_bone = 5;
    b.beam_texture = 8;
    b.beam_start = 100;
    b.beam_half_width = 40;
    b.angle = 1.5707964f;
    g_Shot[0][2].beam = 1;   // only slots 0 and 1 carry beams
    g_Shot[0][2].state = SHOT_LIVE;
    Draw_Beams();
    ASSERT_EQ(seen.size(), 1u);
    const Seen_Draw &d = seen[0];
    EXPECT_EQ(d.texture, 8);
    EXPECT_EQ(Blend_Mode_Of(d.src, d.dest), BLEND_MODULATE_ALPHA);
    EXPECT_EQ(d.cull, GFX_CULL_CCW);
    EXPECT_FLOAT_EQ(d.world._41, 300.0f);
    EXPECT_FLOAT_EQ(d.world._42, 700.0f);
    EXPECT_NEAR(d.world._12, 1.0f, 1e-6);   // x turned a quarter into y
    ASSERT_EQ(d.quad.size(), 4u);
    const float expected[4][5] = {{100, -40, 0, 1, 1}, {100, 40, 0, 1, 0}, {5000, 40, 0, 0, 0}, {5000, -40, 0, 0, 1}};
    for (int i = 0; i < 4; i++) {
        const Quad_Vertex &v = d.quad[static_cast<size_t>(i)];
        EXPECT_EQ((std::vector<float>{v.x, v.y, v.z, v.u, v.v}),
                  (std::vector<float>(expected[i], expected[i] + 5)));
        EXPECT_EQ(v.color, 0xFFFFFFD4u);
    }
    EXPECT_EQ(State(GFX_RS_ALPHATESTENABLE), GFX_TRUE);
    EXPECT_EQ(State(GFX_RS_LIGHTING), GFX_FALSE);
}

// ---------------------------------------------------------------------------
// The drawing's own phases

TEST(AdvanceEffectPulse, RunsFrom1_25To2_5AndRepeats)
{
    g_Effect_Pulse = EFFECT_PULSE_START;
    const float expected[] = {1.25f, 1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 1.25f, 1.5f};
    for (float e : expected) {
        Advance_Effect_Pulse();
        EXPECT_FLOAT_EQ(g_Effect_Pulse, e);
    }
}

TEST(AdvanceWavePhase, WrapsAt6_28)
{
    g_Wave_Phase = 6.15f;
    Advance_Wave_Phase();
    EXPECT_NEAR(g_Wave_Phase, 6.25f, 1e-5);
    Advance_Wave_Phase();
    EXPECT_NEAR(g_Wave_Phase, 0.07f, 1e-5);
    g_Wave_Phase = 0.0f;
}

}  // namespace
