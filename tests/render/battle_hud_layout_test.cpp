// battle_hud_layout_test.cpp -- where the HUD's pictures land at 640 x 480 and in the wide pillarbox
#include "hud_fixture.h"

#include <string>

using namespace hud_test;

namespace {

// A fight in its second round of three: player 1 at full life with one round
// won, half its gauge and two stocks; player 2 at half life with a trail
// back to 800, two rounds won, a full gauge; the balance all the way to
// player 1's side.
void Set_Fight()
{
    Char_Work &p1 = g_Char_Work[0];
    Char_Work &p2 = g_Char_Work[1];
    p1.life_max = p2.life_max = 1000.0f;
    p1.life = p1.trail_life = p1.trail_target = 1000.0f;
    p2.life = p2.trail_target = 500.0f;
    p2.trail_life = 800.0f;
    p1.round_wins = 1;
    p2.round_wins = 2;
    p1.gauge = 50.0f;
    p2.gauge = 100.0f;
    p1.stocks = p2.stocks = 2;
    g_Balance_Meter = -100.0f;
}

enum Picture_Source : int {
    LIFE_STRIP,
    TOP_PANEL,
    WON_MARKER,
    PORTRAIT_1,
    PORTRAIT_2,
    SIDE_PANEL,
    STOCK_ICON,
    STOCK_SLOT,
    GAUGE_BAR,
    GAUGE_LABEL,
    GAUGE_FRAME,
    BALANCE_MARKER,
};

struct Source {
    int entry;   // g_Texture entry, or -1 and -2 for the portraits of rows 0 and 1
    int left, top, right, bottom;
};

constexpr Source SOURCES[] = {
    {2, 54, 97, 55, 117},  {2, 0, 0, 320, 65},       {2, 0, 247, 63, 257},    {-1, 0, 0, 128, 128},
    {-2, 0, 0, 128, 128},  {20, 0, 0, 256, 256},     {2, 54, 283, 85, 304},   {2, 18, 283, 49, 304},
    {2, 57, 174, 251, 184}, {2, 113, 201, 152, 210}, {2, 43, 137, 293, 171},  {60, 0, 0, 128, 128},
};

struct Layout_Case {
    const char *name;
    const Screen *screen;
    Picture_Source picture;
    int nth;                  // which of the picture's quads, in drawing order
    float x0, y0, x1, y1;     // pixels
};

// 640 x 480: layout units are pixels. Wide 1280 x 720 with the fixed aspect:
// layout units of 1.5 pixels, pictures 107 layout units in, the life bars
// 161 pixels in, the balance marker on the virtual screen (2 x 1.5 pixels).
const Layout_Case LAYOUT_CASES[] = {
    // Life bars: X(v) = 64 + 229 (1 - v / 1000); player 2's at half life ends at 640 - 178.5.
    {"LifeBar1", &SCREEN_640, LIFE_STRIP, 0, 64, 20, 293, 44},
    {"LifeBar2", &SCREEN_640, LIFE_STRIP, 1, 347, 20, 461, 44},
    {"Trail2", &SCREEN_640, LIFE_STRIP, 2, 461, 20, 530, 44},
    {"LifeBar1Wide", &SCREEN_WIDE, LIFE_STRIP, 0, 257, 30, 600, 66},
    {"LifeBar2Wide", &SCREEN_WIDE, LIFE_STRIP, 1, 681, 30, 853, 66},
    {"Trail2Wide", &SCREEN_WIDE, LIFE_STRIP, 2, 853, 30, 956, 66},
    // Stretched wide (no fixed aspect): no pillarbox, layout units of 2 pixels.
    {"LifeBar1Stretched", &SCREEN_STRETCHED, LIFE_STRIP, 0, 128, 30, 586, 66},
    {"Panel1Stretched", &SCREEN_STRETCHED, TOP_PANEL, 0, 0, 0, 640, 97.5f},
    // Top panels, the second mirrored against the right edge.
    {"Panel1", &SCREEN_640, TOP_PANEL, 0, 0, 0, 320, 65},
    {"Panel2", &SCREEN_640, TOP_PANEL, 1, 320, 0, 640, 65},
    {"Panel1Wide", &SCREEN_WIDE, TOP_PANEL, 0, 160.5f, 0, 640.5f, 97.5f},
    {"Panel2Wide", &SCREEN_WIDE, TOP_PANEL, 1, 640.5f, 0, 1120.5f, 97.5f},
    // Won markers: player 1's first at x 40, then player 2's first and second from the right.
    {"WonMarker1", &SCREEN_640, WON_MARKER, 0, 40, 42, 103, 52},
    {"WonMarker2First", &SCREEN_640, WON_MARKER, 1, 537, 42, 600, 52},
    {"WonMarker2Second", &SCREEN_640, WON_MARKER, 2, 519, 42, 582, 52},
    {"WonMarker1Wide", &SCREEN_WIDE, WON_MARKER, 0, 220.5f, 63, 315, 78},
    {"WonMarker2SecondWide", &SCREEN_WIDE, WON_MARKER, 2, 939, 63, 1033.5f, 78},
    // Portraits at half size in the corners; in the pillarbox at 0.62 by their own rule.
    {"Portrait1", &SCREEN_640, PORTRAIT_1, 0, 0, 2.5f, 64, 66.5f},
    {"Portrait2", &SCREEN_640, PORTRAIT_2, 0, 576, 2.5f, 640, 66.5f},
    {"Portrait1Wide", &SCREEN_WIDE, PORTRAIT_1, 0, 122.016f, 0, 241.056f, 119.04f},
    {"Portrait2Wide", &SCREEN_WIDE, PORTRAIT_2, 0, 1034.16f, 0, 1153.2f, 119.04f},
    {"SidePanel1Wide", &SCREEN_WIDE, SIDE_PANEL, 0, 26.658f, -20.7f, 257.058f, 209.7f},
    {"SidePanel2Wide", &SCREEN_WIDE, SIDE_PANEL, 1, 1020.402f, -20.7f, 1250.802f, 209.7f},
    // Stocks: player 1's two, then player 2's from x 620 leftwards; slots for g_Skill_Count 3.
    {"Stock1", &SCREEN_640, STOCK_ICON, 0, 20, 432, 51, 453},
    {"Stock2", &SCREEN_640, STOCK_ICON, 2, 589, 432, 620, 453},
    {"Stock1Wide", &SCREEN_WIDE, STOCK_ICON, 0, 190.5f, 648, 237, 679.5f},
    {"Stock2Wide", &SCREEN_WIDE, STOCK_ICON, 2, 1044, 648, 1090.5f, 679.5f},
    {"ThirdSlot1", &SCREEN_640, STOCK_SLOT, 4, 86, 432, 117, 453},
    {"ThirdSlot1Wide", &SCREEN_WIDE, STOCK_SLOT, 4, 289.5f, 648, 336, 679.5f},
    // Super gauges: half of 194 from x 14; player 2's full bar ending at 626 with its label.
    {"Gauge1", &SCREEN_640, GAUGE_BAR, 0, 14, 459, 111, 469},
    {"Gauge2", &SCREEN_640, GAUGE_BAR, 1, 432, 459, 626, 469},
    {"GaugeLabel2", &SCREEN_640, GAUGE_LABEL, 0, 507, 459, 546, 468},
    {"Gauge1Wide", &SCREEN_WIDE, GAUGE_BAR, 0, 181.5f, 688.5f, 327, 703.5f},
    {"Gauge2Wide", &SCREEN_WIDE, GAUGE_BAR, 1, 808.5f, 688.5f, 1099.5f, 703.5f},
    {"GaugeLabel2Wide", &SCREEN_WIDE, GAUGE_LABEL, 0, 921, 688.5f, 979.5f, 702},
    {"GaugeFrame1", &SCREEN_640, GAUGE_FRAME, 0, 0, 448, 250, 482},
    {"GaugeFrame2", &SCREEN_640, GAUGE_FRAME, 1, 390, 448, 640, 482},
    {"GaugeFrame2Wide", &SCREEN_WIDE, GAUGE_FRAME, 1, 745.5f, 672, 1120.5f, 723},
    // Balance at -100: left edge 307.2 - 176 = 131.2; in the pillarbox 307.2 - 132 = 175.2.
    {"Balance", &SCREEN_640, BALANCE_MARKER, 0, 131.2f, 32, 156.8f, 57.6f},
    {"BalanceWide", &SCREEN_WIDE, BALANCE_MARKER, 0, 350.4f, 48, 401.6f, 86.4f},
};

class BattleHudLayout : public Hud_Test, public testing::WithParamInterface<Layout_Case> {};

TEST_P(BattleHudLayout, PlacesThePicture)
{
    const Layout_Case &c = GetParam();
    Start(*c.screen);
    Set_Fight();
    const std::vector<Drawn_Quad> quads = Frame();
    const Source &s = SOURCES[c.picture];
    Gfx_Texture *texture = s.entry >= 0 ? g_Texture[static_cast<size_t>(s.entry)]
                                        : g_Portrait_Texture[static_cast<size_t>(-s.entry - 1)];
    const std::vector<Drawn_Quad> found = Pictures(quads, texture, s.left, s.top, s.right, s.bottom);
    ASSERT_GT(found.size(), static_cast<size_t>(c.nth));
    const Drawn_Quad &q = found[static_cast<size_t>(c.nth)];
    EXPECT_NEAR(q.x0, c.x0, 0.01f);
    EXPECT_NEAR(q.y0, c.y0, 0.01f);
    EXPECT_NEAR(q.x1, c.x1, 0.01f);
    EXPECT_NEAR(q.y1, c.y1, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleHudLayout, testing::ValuesIn(LAYOUT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The side panels are the pillarbox's only: without it there are none, and
// the trail and bars take the colours of the strip.
TEST_F(BattleHudLayout, ColoursAndPillarboxOnlyPictures)
{
    Start(SCREEN_640);
    Set_Fight();
    const std::vector<Drawn_Quad> quads = Frame();
    EXPECT_TRUE(Pictures(quads, g_Texture[20], 0, 0, 256, 256).empty());
    const std::vector<Drawn_Quad> strip = Pictures(quads, g_Texture[2], 54, 97, 55, 117);
    ASSERT_EQ(strip.size(), 3u);
    // The pulse has moved one step (2) before the first frame's bars.
    EXPECT_EQ(strip[0].color, 0xAF00FDFDu);
    EXPECT_EQ(strip[1].color, 0xAF00FDFDu);
    EXPECT_EQ(strip[2].color, 0xAFAF0000u);
    const std::vector<Drawn_Quad> gauges = Pictures(quads, g_Texture[2], 57, 174, 251, 184);
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_EQ(gauges[0].color, 0xAFFF0000u);
    EXPECT_EQ(gauges[1].color, 0xAFFFFFFFu);
}

// ---------------------------------------------------------------------------
// Stocks and gauges at their edges

struct Stock_Case {
    const char *name;
    int stocks, revive_timer, cancel_charges, air_action_flag;
    float gauge;
    int blink;                          // g_Stock_Blink before the frame
    std::vector<uint32_t> icon_colors;  // player 1's icons
    uint32_t bar_color;                 // 0: no bar
    int label;
};

const Stock_Case STOCK_CASES[] = {
    // b = 11 after the frame's step: cancels ready show (89 - b, 255 - b, 172 - b).
    {"CancelReady", 2, 0, 2, 0, 50.0f, 10, {0xFF4EF4A1, 0xFF4EF4A1}, 0xAFFF0000, 0},
    {"CancelUsed", 2, 0, 2, 1, 50.0f, 10, {0xFF0000A1, 0xFF0000A1}, 0xAFFF0000, 0},
    {"NoCancels", 1, 0, 0, 0, 50.0f, 10, {0xFF0000A1}, 0xAFFF0000, 0},
    // A stock being spent: only the last icon turns red, (255 - b, 0, 0).
    {"SpendingLastStock", 3, 90, 2, 0, 50.0f, 10, {0xFF4EF4A1, 0xFF4EF4A1, 0xFFF40000}, 0xAFFF0000, 0},
    // The blink wraps after 80: b is 0 again.
    {"BlinkWraps", 1, 90, 2, 0, 50.0f, 80, {0xFFFF0000}, 0xAFFF0000, 0},
    {"NoStocks", 0, 0, 2, 0, 50.0f, 10, {}, 0xAFFF0000, 0},
    {"FullGauge", 1, 0, 0, 0, 100.0f, 10, {0xFF0000A1}, 0xAFFFFFFF, 1},
    {"AlmostFull", 1, 0, 0, 0, 99.9f, 10, {0xFF0000A1}, 0xAFFF0000, 0},
    {"EmptyGauge", 1, 0, 0, 0, 0.0f, 10, {0xFF0000A1}, 0, 0},
};

class BattleHudStocks : public Hud_Test, public testing::WithParamInterface<Stock_Case> {};

TEST_P(BattleHudStocks, ShowStocksSlotsAndGauge)
{
    const Stock_Case &c = GetParam();
    Start(SCREEN_640);
    Char_Work &p1 = g_Char_Work[0];
    p1.stocks = c.stocks;
    p1.revive_timer = c.revive_timer;
    p1.cancel_charges = c.cancel_charges;
    p1.air_action_flag = c.air_action_flag;
    p1.gauge = c.gauge;
    g_Stock_Blink = c.blink;
    const std::vector<Drawn_Quad> quads = Frame();

    const std::vector<Drawn_Quad> icons = Pictures(quads, g_Texture[2], 54, 283, 85, 304);
    ASSERT_EQ(icons.size(), c.icon_colors.size());
    for (size_t i = 0; i < icons.size(); i++) {
        EXPECT_EQ(icons[i].color, c.icon_colors[i]) << "icon " << i;
        EXPECT_FLOAT_EQ(icons[i].x0, 20.0f + 33.0f * static_cast<float>(i));
    }
    // The slots of both players are there whatever the stocks.
    EXPECT_EQ(Pictures(quads, g_Texture[2], 18, 283, 49, 304).size(), 6u);

    const std::vector<Drawn_Quad> bars = Pictures(quads, g_Texture[2], 57, 174, 251, 184);
    if (c.bar_color == 0) {
        EXPECT_TRUE(bars.empty());
    } else {
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].color, c.bar_color);
        EXPECT_NEAR(bars[0].x1 - bars[0].x0, 194.0f * c.gauge / 100.0f, 0.01f);
    }
    EXPECT_EQ(Pictures(quads, g_Texture[2], 113, 201, 152, 210).size(), static_cast<size_t>(c.label));
}

INSTANTIATE_TEST_SUITE_P(Edges, BattleHudStocks, testing::ValuesIn(STOCK_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Round markers: one position per round a match needs, and the knock-out's
// negative life drawing a sliver past the inner end of the bar.
TEST_F(BattleHudLayout, MarkersFollowTheRoundsAndANegativeLifeShowsASliver)
{
    Start(SCREEN_640);
    Set_Fight();
    for (int rounds : {1, 3, 5}) {
        g_Round_Count = rounds;
        const std::vector<Drawn_Quad> quads = Frame();
        const size_t positions = static_cast<size_t>(rounds - rounds / 2);
        EXPECT_EQ(Pictures(quads, g_Texture[2], 0, 221, 67, 239).size(), 2 * positions) << rounds << " rounds";
        EXPECT_EQ(Pictures(quads, g_Texture[2], 0, 247, 63, 257).size(), std::min<size_t>(1, positions) +
                                                                            std::min<size_t>(2, positions))
            << rounds << " rounds";
    }
    g_Char_Work[0].life = -50.0f;   // X = 64 + 229 x 1.05 = 304.45
    const std::vector<Drawn_Quad> strip = Pictures(Frame(), g_Texture[2], 54, 97, 55, 117);
    ASSERT_FALSE(strip.empty());
    EXPECT_FLOAT_EQ(strip[0].x0, 293.0f);
    EXPECT_FLOAT_EQ(strip[0].x1, 304.0f);
}

// Training: the input log's arrows from x 20 in steps of 35, none for 0 and 5.
TEST_F(BattleHudLayout, InputLogLeavesGapsForNeutral)
{
    Start(SCREEN_WIDE);
    g_Game_Mode = GAME_MODE_TRAINING;
    g_Input_Log = {6, 0, 2, 5, 8, 1};
    const std::vector<Drawn_Quad> arrows = Pictures(Frame(), g_Texture[22], 107, 338, 127, 369);
    ASSERT_EQ(arrows.size(), 4u);
    const int positions[] = {0, 2, 4, 5};
    for (size_t i = 0; i < arrows.size(); i++) {
        // Centred on (20 + 35 k, 420) whatever the turn (the sheet's arrow is 31
        // texels high, its centre taken at 15).
        EXPECT_NEAR((arrows[i].x0 + arrows[i].x1) / 2, (20.0f + 35.0f * positions[i]) * 2.0f, 1.1f) << i;
        EXPECT_NEAR((arrows[i].y0 + arrows[i].y1) / 2, 420.0f * 1.5f, 1.1f) << i;
    }
    // 6 is turned a quarter: lying down, twice the width of the sheet's 20 x 31 arrow.
    EXPECT_NEAR(arrows[0].x1 - arrows[0].x0, 31.0f * 2.0f, 0.1f);
    EXPECT_NEAR(arrows[1].x1 - arrows[1].x0, 20.0f * 2.0f, 0.1f);
    g_Game_Mode = GAME_MODE_VERSUS;
    EXPECT_TRUE(Pictures(Frame(), g_Texture[22], 107, 338, 127, 369).empty());
}

}  // namespace
