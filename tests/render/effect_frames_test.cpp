// effect_frames_test.cpp -- the frames on which each effect is drawn over a run of battle frames on the
// recording device, its drawn sizes, and the same lifetime and state in a run without the drawing
#include "battle_draw_fixture.h"

#include <cmath>
#include <functional>

namespace {

Char_Work &Row(int r)
{
    return g_Char_Work[static_cast<size_t>(r)];
}

// A battle as the fixture clears it, with the camera back at rest, so that
// two runs from the same start can be compared state for state.
void Reset_Run()
{
    battle_test::Reset_Battle_State();
    g_Camera_Smooth = {};
    g_Camera_Prev = {};
    g_Camera_Span = CAMERA_SPAN_REST;
    g_Camera_Shake = 0;
}

constexpr int FOREVER = -1;

// One effect: how the battle starts it, which draw shows it (mesh row and
// picture), while when it is live, and what the drawing shows. frames: the
// frames 1..frames draw it and no later one; FOREVER: every frame of the
// run. first and last: the x scale of its first and of its last drawn frame.
struct Effect_Frames_Case {
    const char *name;
    std::function<void()> start;
    int mesh, texture;
    std::function<bool()> live;
    int frames;
    float first, last;
};

const Effect_Frames_Case EFFECT_FRAMES_CASES[] = {
    // A jab's sparks: scale 1 times 1.16 a frame up to their kind's end, drawn at s + 1.
    {"SparkKind5",
     [] {
         Row(0).spark_kind[0] = 5;
         Row(0).spark_scale[0] = 1.0f;
     },
     4, 4, [] { return Row(0).spark_kind[0] == 5; }, 8, 2.0f, 3.8262f},
    {"SparkKind4",
     [] {
         Row(1).spark_kind[7] = 4;
         Row(1).spark_scale[7] = 1.0f;
     },
     4, 4, [] { return Row(1).spark_kind[7] == 4; }, 13, 2.0f, 6.9360f},
    {"SparkKind3",
     [] {
         Row(0).spark_kind[29] = 3;
         Row(0).spark_scale[29] = 1.0f;
     },
     4, 29, [] { return Row(0).spark_kind[29] == 3; }, 16, 2.0f, 10.2655f},
    {"HitFlash",
     [] {
         Row(1).flash_kind[0] = 1;
         Row(1).flash_scale[0] = 1.0f;
     },
     4, 72, [] { return Row(1).flash_kind[0] == 1; }, 15, 3.5f, 13.9820f},
    // The particles shrink by a factor: they never reach zero, so a burst
    // stays drawn until the next one takes its slots.
    {"HitParticles",
     [] {
         Row(0).hit_particle_kind[0] = 1;
         Row(0).hit_particle_scale[0] = 1.6f;
     },
     4, 56, [] { return Row(0).hit_particle_kind[0] == 1; }, FOREVER, 1.6f, 0.0f},
    {"StanceAura0",
     [] {
         g_Mode_Aura[0][0].active = 1;
         g_Mode_Aura[0][0].scale = 3.0f;
     },
     4, 24, [] { return g_Mode_Aura[0][0].active == 1; }, 12, 3.0f, 0.25f},
    {"StanceAura1",
     [] {
         g_Mode_Aura[1][1].active = 1;
         g_Mode_Aura[1][1].scale = 6.0f;
     },
     4, 15, [] { return g_Mode_Aura[1][1].active == 1; }, 12, 6.0f, 0.5f},
    {"ParticleBurst",
     [] {
         g_Particle[1][3].active = 1;
         g_Particle[1][3].scale = 0.25f;
     },
     4, 24, [] { return g_Particle[1][3].active == 1; }, 3, 0.25f, 0.05f},
    {"AirDashRing",
     [] {
         Row(0).dash_ring_active = 1;
         Row(0).dash_ring_size = 0.0f;
         Row(0).dash_ring_dir = 1.0f;
     },
     4, 63, [] { return Row(0).dash_ring_active == 1; }, 10, 1.0f, 10.0f},
    // A freeze of 25 shows 23, 21, ... 1 and ends after 13 frames (its last
    // size is -1, a board of length 1).
    {"SuperStartFlash", [] { Row(1).freeze = 25; }, 4, 28, [] { return Row(1).freeze > 0; }, 13, 23.0f, 1.0f},
    {"HitMark",
     [] {
         Row(0).hit_mark_shown = 1;
         Row(0).hit_mark_kind = 1;
         Row(0).hit_mark_timer = 93;
     },
     3, 13, [] { return Row(0).hit_mark_shown == 1; }, 93, 4.0f, 4.0f},
    {"Smoke", [] { g_Effect_Obj[1][0].active = 1; }, 15, -1, [] { return g_Effect_Obj[1][0].active == 1; }, 16,
     0.0f, 15.0f},
    {"LandingDust", [] { g_Landing_Dust[0].active = 1; }, 4, 10, [] { return g_Landing_Dust[0].active == 1; }, 11,
     0.5f, 5.5f},
    {"DashTrail",
     [] {
         g_Effect_Trail[1][2].active = 1;
         g_Effect_Trail[1][2].scale_end = 5.0f;
     },
     4, 74, [] { return g_Effect_Trail[1][2].active == 1; }, 11, 0.0f, 5.0f},
    {"Sphere",
     [] {
         g_Shot[0][1].kind = 13;
         g_Shot[0][1].state = SHOT_LIVE;
     },
     43, 106, [] { return g_Shot[0][1].state == SHOT_LIVE; }, 30, 2.0f, 60.0f},
    {"VanishingShotFirstLayer",
     [] {
         g_Shot[1][0].kind = 0;
         g_Shot[1][0].state = SHOT_VANISH;
         g_Shot[1][0].fade = 1.0f;
     },
     4, 66, [] { return g_Shot[1][0].state == SHOT_VANISH; }, 8, 5.0f, 0.625f},
    {"ExplosionSecondLayer",
     [] {
         g_Shot[2][0].kind = 13;
         g_Shot[2][0].state = SHOT_LIVE;
         g_Shot[2][0].size = 1.0f;
     },
     4, 89, [] { return g_Shot[2][0].state == SHOT_LIVE; }, 5, 5.0f, 80.0f},
    {"Slash",
     [] {
         g_Shot[0][2].kind = 4;
         g_Shot[0][2].state = SHOT_LIVE;
         g_Shot[0][2].size = 3.0f;
     },
     4, 67, [] { return g_Shot[0][2].state == SHOT_LIVE; }, 3, 3.0f, 0.6f},
    {"Ring",
     [] {
         g_Shot[3][1].kind = 21;
         g_Shot[3][1].state = SHOT_LIVE;
     },
     0, 92, [] { return g_Shot[3][1].state == SHOT_LIVE; }, 10, 0.0f, 13.5f},
    {"KoBackdrop", [] { Row(1).super_backdrop = 1; }, -2, 95, [] { return Row(1).super_backdrop == 1; }, 67, 0.0f,
     0.0f},
};

void PrintTo(const Effect_Frames_Case &c, std::ostream *os)
{
    *os << c.name;
}

constexpr int RUN_FRAMES = 120;

// Battle frames of the game, as the frame step presents them, on the
// fixture's recording device; the fixture's own scene is not left open.
class Battle_Frames_Test : public Battle_Draw_Test {
protected:
    void SetUp() override
    {
        Battle_Draw_Test::SetUp();
        g_Device->EndScene();   // each frame opens its own
    }

    void TearDown() override
    {
        g_Device->BeginScene();
        Battle_Draw_Test::TearDown();
    }

    // The draws of one frame with the given mesh row and picture.
    std::vector<Seen_Draw> Drawn_Frame(int mesh, int texture)
    {
        seen.clear();
        Present_Battle_Frame(Draw_Battle);
        std::vector<Seen_Draw> mine;
        for (const Seen_Draw &d : seen)
            if (d.mesh == mesh && d.texture == texture)
                mine.push_back(d);
        return mine;
    }
};

class EffectFrames : public Battle_Frames_Test, public testing::WithParamInterface<Effect_Frames_Case> {};

/*
The drawn run: the frames that show the effect, and its size on the first
and last of them. The run without the drawing: the frames that begin with
the effect live, and after every frame the same battle state as the drawn
run (the drawing ages nothing, the ageing needs no drawing, and the random
turns of some pictures come from the drawing's own generator).
*/
TEST_P(EffectFrames, DrawnOnEachFrameItLivesThenAged)
{
    const Effect_Frames_Case &c = GetParam();
    Reset_Run();
    c.start();
    std::vector<int> drawn;
    std::vector<float> sizes;
    std::vector<uint64_t> drawn_sums;
    for (int frame = 1; frame <= RUN_FRAMES; frame++) {
        const std::vector<Seen_Draw> mine = Drawn_Frame(c.mesh, c.texture);
        if (!mine.empty()) {
            drawn.push_back(frame);
            sizes.push_back(Row_Scale(mine.front().world, 0));
        }
        drawn_sums.push_back(Battle_State_Checksum());
    }

    Reset_Run();
    c.start();
    std::vector<int> lived;
    std::vector<uint64_t> undrawn_sums;
    for (int frame = 1; frame <= RUN_FRAMES; frame++) {
        if (c.live())
            lived.push_back(frame);
        Present_Battle_Frame(nullptr);
        undrawn_sums.push_back(Battle_State_Checksum());
    }

    const int frames = c.frames == FOREVER ? RUN_FRAMES : c.frames;
    std::vector<int> expected;
    for (int frame = 1; frame <= frames; frame++)
        expected.push_back(frame);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(lived, expected);
    EXPECT_EQ(undrawn_sums, drawn_sums);
    if (c.mesh >= 0 && !sizes.empty()) {
        EXPECT_NEAR(sizes.front(), c.first, 1e-3f);
        if (c.frames != FOREVER) {
            EXPECT_NEAR(sizes.back(), c.last, 1e-3f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EffectFrames, testing::ValuesIn(EFFECT_FRAMES_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

using BattleFrames = Battle_Frames_Test;

// A flying weapon leaves a trail as it is drawn, and the trail is drawn in
// that frame from its first size, 100 ahead of the weapon, until it passes
// its end size of 10.
TEST_F(BattleFrames, WeaponTrailDrawnFromTheFrameThatLeavesIt)
{
    Reset_Run();
    Obj_Work &weapon = g_Shot[0][0];
    weapon.kind = 2;
    weapon.state = SHOT_LIVE;
    weapon.dir = 1;
    weapon.fade = 1.0f;
    weapon.pos_x = 300.0f;
    std::vector<int> drawn;
    std::vector<float> sizes;
    for (int frame = 1; frame <= 30; frame++) {
        const std::vector<Seen_Draw> trail = Drawn_Frame(4, 74);
        if (frame == 1) {
            ASSERT_EQ(trail.size(), 1u);
            EXPECT_FLOAT_EQ(trail[0].world._41, 400.0f);
            weapon.state = SHOT_FREE;
        }
        if (!trail.empty()) {
            drawn.push_back(frame);
            sizes.push_back(Row_Scale(trail[0].world, 0));
        }
    }
    ASSERT_EQ(drawn.size(), 21u);
    EXPECT_EQ(drawn.back(), 21);
    EXPECT_FLOAT_EQ(sizes.front(), 0.0f);
    EXPECT_FLOAT_EQ(sizes.back(), 10.0f);
}

// A fading kind-1 glow loses a step in each shot layer: the second layer
// draws it one step smaller than the first in the same frame, and the
// frame in which the second layer frees it still draws both.
TEST_F(BattleFrames, GlowFadesThroughBothShotLayers)
{
    Reset_Run();
    Obj_Work &glow = g_Shot[1][0];
    glow.kind = 1;
    glow.state = SHOT_VANISH;
    glow.fade = 1.0f;
    // Sizes in thousandths, per frame that draws the glow.
    std::vector<std::vector<long>> sizes;
    for (int frame = 1; frame <= 6; frame++) {
        std::vector<long> layers;
        for (const Seen_Draw &d : Drawn_Frame(4, 70))
            layers.push_back(std::lround(Row_Scale(d.world, 0) * 1000.0f));
        if (!layers.empty())
            sizes.push_back(layers);
    }
    // Each picture of a fading glow is drawn twice: darkening, then adding.
    const std::vector<std::vector<long>> expected = {
        {5000, 5000, 4375, 4375}, {3750, 3750, 3125, 3125}, {2500, 2500, 1875, 1875}, {1250, 1250, 625, 625}};
    EXPECT_EQ(sizes, expected);
    EXPECT_EQ(glow.state, SHOT_FREE);
}

// The knock-out picture is drawn in the frame that ends it, at its largest;
// the sphere it held back grows and is drawn again in that same frame.
TEST_F(BattleFrames, SphereReturnsInTheFrameTheKoBackdropEnds)
{
    Reset_Run();
    Row(1).super_backdrop = 1;
    Row(0).super_backdrop_fade = 9.75f;
    Obj_Work &sphere = g_Shot[2][1];
    sphere.kind = 13;
    sphere.state = SHOT_VANISH;
    sphere.timer = 5;
    sphere.size = 10.0f;

    std::vector<Seen_Draw> spheres = Drawn_Frame(43, 106);
    EXPECT_TRUE(spheres.empty());
    EXPECT_FLOAT_EQ(sphere.size, 10.0f);
    EXPECT_FLOAT_EQ(Row(0).super_backdrop_fade, 9.9f);

    spheres = Drawn_Frame(43, 106);
    std::vector<Seen_Draw> pictures;
    for (const Seen_Draw &d : seen)
        if (d.mesh == -2 && d.texture == 95)
            pictures.push_back(d);
    EXPECT_EQ(pictures.size(), 1u);
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_NEAR(Row_Scale(spheres[0].world, 0), 12.0f, 1e-4f);
    EXPECT_EQ(Row(1).super_backdrop, 0);
    EXPECT_FLOAT_EQ(sphere.size, 12.0f);
}

}  // namespace
