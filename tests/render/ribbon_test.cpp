// ribbon_test.cpp -- swing ribbons: the joint history, its widths and scrolling, hit-stop and the drawn band
#include "anim/anim.h"
#include "battle_draw_fixture.h"

#include <cstring>

namespace {

constexpr int BONE = 5;
constexpr float REQUEST = 2.0f;

class DrawSwingRibbons : public Battle_Draw_Test {
protected:
    void SetUp() override
    {
        Battle_Draw_Test::SetUp();
        g_Ribbon_Point = {};
        g_Ribbon_Width = {};
        g_Ribbon_Angle = {};
        g_Ribbon_Count = {};
        g_Ribbon_Full = {};
        g_Char_Work[0].arc_trace_bone = BONE;
        Move_Joint(100.0f, 200.0f, 300.0f);
    }

    void Move_Joint(float x, float y, float z)
    {
        Gfx_Matrix &m = g_Char_Bone_Matrix[0][BONE];
        m._41 = x, m._42 = y, m._43 = z;
    }

    // A band of one point at the origin, the joint then 100 up, the
    // fighter at (0, fighter_y) with the flag given.
    void SetUp_Case(int flag, float fighter_y)
    {
        g_Char_Work[0].ribbon_flag = flag;
        g_Char_Work[0].pos_x = 0.0f;
        g_Char_Work[0].pos_y = fighter_y;
        Move_Joint(0.0f, 0.0f, 0.0f);
        Frame(0.0f);
        Frame(REQUEST);
        Move_Joint(0.0f, 100.0f, 0.0f);
    }

    // One drawn frame with this request; the quads it drew.
    std::vector<Seen_Draw> Frame(float request)
    {
        seen.clear();
        g_Char_Work[0].arc_trace = request;
        Draw_Swing_Ribbons();
        return seen;
    }
};

// The frame without a request filled the history with the joint, so the
// first band has no width yet.
TEST_F(DrawSwingRibbons, FirstRequestDrawsOneQuadOfNoWidth)
{
    EXPECT_TRUE(Frame(0.0f).empty());
    const std::vector<Seen_Draw> quads = Frame(REQUEST);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(g_Ribbon_Count[0], 1);
    for (const Quad_Vertex &v : quads[0].quad) {
        EXPECT_EQ((std::vector<float>{v.x, v.y, v.z}), (std::vector<float>{100.0f, 200.0f, 300.0f}));
        EXPECT_EQ(v.color, 0xFFFFFFD4u);
    }
    EXPECT_EQ(quads[0].texture, 75);
    EXPECT_EQ(Blend_Mode_Of(quads[0].src, quads[0].dest), BLEND_MODULATE_ALPHA);
    EXPECT_EQ(quads[0].cull, GFX_CULL_NONE);
    EXPECT_EQ(State(GFX_RS_CULLMODE), GFX_CULL_CW);
    EXPECT_EQ(State(GFX_RS_ALPHATESTENABLE), GFX_FALSE);
    EXPECT_EQ(State(GFX_RS_LIGHTING), GFX_TRUE);
}

// Each point is 40 wider than the one before (20 x the request of 2.0);
// ten frames fill the history, the eleventh scrolls it toward the oldest
// while the newest keeps its width, until the band is uniformly wide.
TEST_F(DrawSwingRibbons, WidensThenScrolls)
{
    Frame(0.0f);
    for (int f = 0; f < 10; f++)
        Frame(REQUEST);
    EXPECT_EQ(g_Ribbon_Full[0], 1);
    EXPECT_EQ(g_Ribbon_Count[0], 9);
    for (int k = 0; k < RIBBON_POINTS; k++)
        EXPECT_FLOAT_EQ(g_Ribbon_Width[0][k], 40.0f * static_cast<float>(k)) << k;
    EXPECT_EQ(Frame(REQUEST).size(), 9u);
    EXPECT_EQ(g_Ribbon_Full[0], 2);
    EXPECT_FLOAT_EQ(g_Ribbon_Width[0][0], 40.0f);
    EXPECT_FLOAT_EQ(g_Ribbon_Width[0][8], 360.0f);
    EXPECT_FLOAT_EQ(g_Ribbon_Width[0][9], 360.0f);
    for (int f = 0; f < 9; f++)
        Frame(REQUEST);
    for (int k = 0; k < RIBBON_POINTS; k++)
        EXPECT_FLOAT_EQ(g_Ribbon_Width[0][k], 360.0f) << k;
}

TEST_F(DrawSwingRibbons, HitStopDrawsTheSameBand)
{
    Frame(0.0f);
    for (int f = 0; f < 3; f++) {
        Move_Joint(100.0f * static_cast<float>(f), 0.0f, 0.0f);
        Frame(REQUEST);
    }
    g_Hit_Stop = 4;
    Move_Joint(900.0f, 900.0f, 0.0f);
    const std::vector<Seen_Draw> first = Frame(REQUEST);
    const std::vector<Seen_Draw> second = Frame(REQUEST);
    g_Hit_Stop = 0;
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    for (size_t q = 0; q < first.size(); q++)
        EXPECT_EQ(0, std::memcmp(first[q].quad.data(), second[q].quad.data(), 4 * sizeof(Quad_Vertex))) << q;
    EXPECT_EQ(g_Ribbon_Count[0], 3);
}

TEST_F(DrawSwingRibbons, FrameWithoutRequestLosesTheHistory)
{
    Frame(0.0f);
    for (int f = 0; f < 4; f++)
        Frame(REQUEST);
    Move_Joint(-5.0f, -6.0f, -7.0f);
    EXPECT_TRUE(Frame(0.0f).empty());
    EXPECT_EQ(g_Ribbon_Count[0], 0);
    EXPECT_EQ(g_Ribbon_Full[0], 0);
    for (int k = 0; k < RIBBON_POINTS; k++) {
        EXPECT_EQ(g_Ribbon_Point[0][k], (std::array<float, 3>{-5.0f, -6.0f, -7.0f}));
        EXPECT_EQ(g_Ribbon_Width[0][k], 0.0f);
    }
}

// The band's cross-section is square to the joint's path (or, with the
// flag, to the direction from the fighter); every segment maps the whole
// picture, u from 1 at the older point to 0 at the newer.
TEST_F(DrawSwingRibbons, CrossSectionAndPictureOfASegment)
{
    const struct {
        int flag;
        float fighter_y;
        float edge_x, edge_y;   // vertex C: the newer point moved across by its width
    } cases[] = {
        {0, 0.0f, -40.0f, 100.0f},    // path straight up: the band spreads along -x
        {1, 200.0f, 40.0f, 100.0f},   // from a fighter above: straight down, spread along +x
    };
    for (const auto &c : cases) {
        SetUp_Case(c.flag, c.fighter_y);
        const std::vector<Seen_Draw> quads = Frame(REQUEST);
        ASSERT_EQ(quads.size(), 2u);
        // Quad 1 joins the oldest point to the newest; the second reaches on to
        // the next point, still where the joint was when the ribbon began.
        const Quad_Vertex &edge = quads[0].quad[2];
        EXPECT_NEAR(edge.x, c.edge_x, 0.1) << c.flag;
        EXPECT_NEAR(edge.y, c.edge_y, 0.1) << c.flag;
        const float uv[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int i = 0; i < 4; i++) {
            EXPECT_NEAR(quads[0].quad[static_cast<size_t>(i)].u, uv[i][0], 1e-3);
            EXPECT_NEAR(quads[0].quad[static_cast<size_t>(i)].v, uv[i][1], 1e-3);
        }
    }
}

}  // namespace
