// battle_hud_test.cpp -- the HUD over time: round intro and knock-out banners, combo counters, readouts,
// the frames it draws and presents, full-screen fills and the move list
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "hud_fixture.h"

#include <string>
#include <utility>

using namespace hud_test;

namespace {

// The tests set the battle's globals by hand, run frames with Frame or Present_Battle_Frame, and
// compare the drawn quads and the globals with worked values. Frame returns what one frame drew;
// Pictures and Contains_Text pick quads out of it by texture cell or by text. Tests without a
// table of cases share this fixture, while the tabled ones derive their own from Hud_Test.
class BattleHud : public Hud_Test {};

// ---------------------------------------------------------------------------
// Round intro: a round start as the battle makes it, then drawn frames.

void Start_Round(int round_index)
{
    // The whole intro state is written here because the globals outlive a test. Ms_To_Frames(2000)
    // comes to 125 frames of 16 ms, the value IntroWaitsForDrawnFrames checks.
    g_Round_Phase = ROUND_INTRO;
    g_Round_Banner_Zoom = ROUND_BANNER_ZOOM_START;
    g_Round_Banner_Alpha = 0.0f;
    g_Ko_Timer = Ms_To_Frames(2000);
    g_Round_Index = round_index;
}

// A battle frame without the drawing.
void Undrawn_Frame()
{
    Present_Battle_Frame(nullptr);
}

// The frame (1 = the first after the round start) in which each step begins.
std::vector<std::pair<int, int>> Intro_Steps()
{
    std::vector<std::pair<int, int>> steps;
    // The phase is compared with the one after the previous frame, so two changes inside one frame
    // would show up as a single step. The limit of 400 frames ends the loop if the intro stalls;
    // the list is then too short and the comparison fails instead of the test hanging.
    int phase = g_Round_Phase;
    for (int frame = 1; frame <= 400 && phase != ROUND_FIGHT; frame++) {
        Undrawn_Frame();
        if (g_Round_Phase != phase)
            steps.emplace_back(frame, g_Round_Phase);
        phase = g_Round_Phase;
    }
    return steps;
}

// The zoom timer runs out in 19 frames; each hold lasts 93 frames counted
// from the frame that began it.
const std::vector<std::pair<int, int>> INTRO_STEPS = {
    {19, ROUND_INTRO_NUMBER_HOLD}, {111, ROUND_INTRO_DUEL}, {130, ROUND_INTRO_DUEL_HOLD}, {222, ROUND_FIGHT}};

TEST_F(BattleHud, IntroStepsToTheFight)
{
    Start_Round(1);
    // The expected frames form a chain: 19, then 19 + 92 = 111, then 111 + 19 = 130, then 130 + 92
    // = 222. A hold adds 92 and not 93 because the frame that begins it already counts as its
    // first.
    EXPECT_EQ(Intro_Steps(), INTRO_STEPS);
    // The fight call started again from nothing.
    EXPECT_FLOAT_EQ(g_Round_Banner_Zoom, 1.2f);
    EXPECT_FLOAT_EQ(g_Round_Banner_Alpha, 255.0f);
}

TEST_F(BattleHud, IntroWaitsForDrawnFrames)
{
    Start_Round(1);
    // A negative g_Draw_Frame marks a frame that is not shown. 300 of them are more than the 222 a
    // whole intro takes, so a phase that still stands at ROUND_INTRO proves that nothing advanced.
    g_Draw_Frame = -1;
    for (int i = 0; i < 300; i++)
        Undrawn_Frame();
    EXPECT_EQ(g_Round_Phase, ROUND_INTRO);
    EXPECT_FLOAT_EQ(g_Round_Banner_Zoom, ROUND_BANNER_ZOOM_START);
    EXPECT_EQ(g_Ko_Timer, 125);
    g_Draw_Frame = 1;
    EXPECT_EQ(Intro_Steps(), INTRO_STEPS);
}

// A battle that is never drawn (no device at all) leaves its intro through
// the battle's presentation steps alone.
TEST(BattleHudWithoutDevice, HeadlessBattleLeavesTheIntro)
{
    ASSERT_EQ(g_Device, nullptr);
    for (Char_Work &cw : g_Char_Work)
        cw = {};
    g_Draw_Frame = 1;
    Start_Round(1);
    // One frame short of the 222 in INTRO_STEPS, so the next call has to be the one that enters
    // the fight.
    for (int i = 0; i < 221; i++)
        Present_Battle_Frame(Draw_Battle);
    EXPECT_EQ(g_Round_Phase, ROUND_INTRO_DUEL_HOLD);
    Present_Battle_Frame(Draw_Battle);
    EXPECT_EQ(g_Round_Phase, ROUND_FIGHT);
    // No fixture puts this global back, so the test leaves the camera target cleared for those
    // that follow.
    g_Camera_Target = {};
}

struct Intro_Draw_Case {
    const char *name;
    int frames;            // ticks after the round start
    int round_index;
    // Index into g_Texture: 99 plus the round number for the round call, so round 3 uses 102, and
    // 105 for the fight call.
    int call_entry;        // the banner over the backing; 0: nothing drawn
    float call_y;
    // The alpha is repeated in all four bytes, so the colour fades along with it. At frame 121 the
    // fight call has faded for 10 frames: 10 * 5 = 50 = 0x32, giving 0x32323232. At frame 60 the
    // number would be at 300 and is clamped to 0xFF.
    uint32_t color;
};

const Intro_Draw_Case INTRO_DRAW_CASES[] = {
    // Alpha rises by 5 a frame from the first.
    {"FirstFrame", 1, 1, 100, 200, 0x05050505},
    {"NumberHeld", 60, 3, 102, 200, 0xFFFFFFFF},
    {"LastRoundNumber", 60, 5, 104, 200, 0xFFFFFFFF},
    // The frame that ended the number's hold starts the fight call at alpha 0.
    {"CallStarts", 111, 1, 105, 190, 0x00000000},
    {"CallFading", 121, 1, 105, 190, 0x32323232},
    {"FightBegins", 222, 1, 0, 0, 0},
};

class BattleHudIntroDraw : public Hud_Test, public testing::WithParamInterface<Intro_Draw_Case> {};

TEST_P(BattleHudIntroDraw, DrawsTheBannerOfItsStep)
{
    const Intro_Draw_Case &c = GetParam();
    Start(SCREEN_WIDE);
    Start_Round(c.round_index);
    // Runs one frame fewer than the case asks for, because Frame below makes the last tick itself.
    // FirstFrame therefore skips the loop.
    for (int i = 1; i < c.frames; i++)
        Undrawn_Frame();
    const std::vector<Drawn_Quad> quads = Frame();
    const std::vector<Drawn_Quad> backing = Pictures(quads, g_Texture[27], 0, 0, 1024, 256);
    if (c.call_entry == 0) {
        EXPECT_TRUE(backing.empty());
        for (int entry = 100; entry <= 105; entry++)
            EXPECT_TRUE(Pictures(quads, g_Texture[static_cast<size_t>(entry)], 0, 0, 512, 128).empty());
        return;
    }
    // Both centred on x 320 at 0.7 of their size, on the virtual screen.
    ASSERT_EQ(backing.size(), 1u);
    // The wide screen is 1280 x 720 and the virtual one 640 x 480, hence the factors 2 and 1.5.
    // Half of 1024 at 0.7 is 358.4, so the left edge lies at (320 - 358.4) * 2 = -76.8, outside
    // the screen.
    EXPECT_NEAR(backing[0].x0, (320.0f - 512.0f * 0.7f) * 2.0f, 0.01f);
    EXPECT_NEAR(backing[0].y1, (200.0f + 128.0f * 0.7f) * 1.5f, 0.01f);
    EXPECT_EQ(backing[0].color, c.color);
    const std::vector<Drawn_Quad> call = Pictures(quads, g_Texture[static_cast<size_t>(c.call_entry)], 0, 0, 512, 128);
    ASSERT_EQ(call.size(), 1u);
    EXPECT_NEAR(call[0].x0, (320.0f - 256.0f * 0.7f) * 2.0f, 0.01f);
    // The fight call sits 10 units higher than the round number: (190 - 44.8) * 1.5 = 217.8
    // against (200 - 44.8) * 1.5 = 232.8.
    EXPECT_NEAR(call[0].y0, (c.call_y - 64.0f * 0.7f) * 1.5f, 0.01f);
    EXPECT_EQ(call[0].color, c.color);
}

INSTANTIATE_TEST_SUITE_P(Steps, BattleHudIntroDraw, testing::ValuesIn(INTRO_DRAW_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Knock-out banner

struct Ko_Case {
    int frame;           // drawn frames since the knock-out
    float alpha;
    // The rows fit a scale of 3.3 - alpha / 100 across and 3.4 - alpha / 100 down, plus 0.1 for
    // each frame of the fade-out. Frame 74 is the twelfth of these: 3.3 - 0.15 + 1.2 = 4.35. The
    // picture therefore grows faster than 0.1 a frame while the alpha falls.
    float width, height; // of the 512 x 256 picture, virtual units
};

// In by 10 a frame to 255 at frame 26 while shrinking from 3.3 x 3.4 to
// 0.75 x 0.85; held to frame 62; then out by 20 a frame, growing by 0.1.
const Ko_Case KO_CASES[] = {
    {1, 10, 512 * 3.2f, 256 * 3.3f},
    {25, 250, 512 * 0.8f, 256 * 0.9f},
    {26, 255, 512 * 0.75f, 256 * 0.85f},
    {62, 255, 512 * 0.75f, 256 * 0.85f},
    {63, 235, 512 * 1.05f, 256 * 1.15f},
    {74, 15, 512 * 4.35f, 256 * 4.45f},
    {75, 0, 512 * 4.6f, 256 * 4.7f},
};

TEST_F(BattleHud, KoBannerFadesInHoldsAndFadesOutGrowing)
{
    Start(SCREEN_640);
    g_Round_Phase = ROUND_KO;
    g_Round_Banner_Zoom = ROUND_BANNER_ZOOM_START;
    g_Ko_Banner_Frames = 0;
    g_Ko_Banner_Grow = 0.0f;
    int frame = 0;
    for (const Ko_Case &c : KO_CASES) {
        std::vector<Drawn_Quad> quads;
        // Frames run on from one case to the next, so KO_CASES must stay in rising frame order. A
        // row that repeated a frame would skip this loop and leave quads empty.
        while (frame < c.frame) {
            quads = Frame();
            frame++;
        }
        EXPECT_FLOAT_EQ(g_Round_Banner_Alpha, c.alpha) << "frame " << c.frame;
        const std::vector<Drawn_Quad> ko = Pictures(quads, g_Texture[35], 0, 0, 512, 256);
        // One picture is expected at alpha 0 too: frame 75 comes to 15 - 20, which is clamped to
        // 0, and the banner is still drawn.
        ASSERT_EQ(ko.size(), 1u) << "frame " << c.frame;
        EXPECT_NEAR(ko[0].x1 - ko[0].x0, c.width, 0.05f) << "frame " << c.frame;
        EXPECT_NEAR(ko[0].y1 - ko[0].y0, c.height, 0.05f) << "frame " << c.frame;
        EXPECT_NEAR((ko[0].x0 + ko[0].x1) / 2, 320.0f, 0.01f);
    }
    // The banner timing is the HUD's; the knock-out pause is the battle's.
    EXPECT_EQ(g_Round_Phase, ROUND_KO);
}

// ---------------------------------------------------------------------------
// Combo counter

void Start_Combo(int row, int hits, float damage)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    // Setting the timer back to 0 matters: a finished combo leaves it at -1, and the fade is
    // counted from it.
    cw.combo_show = 1;
    cw.combo_show_timer = 0;
    cw.combo_hits_shown = hits;
    cw.combo_damage_shown = damage;
}

// The label and the digits of a combo counter drawn in a frame.
std::vector<Drawn_Quad> Combo_Pictures(const std::vector<Drawn_Quad> &quads, int left, int top, int right,
                                       int bottom)
{
    return Pictures(quads, g_Texture[22], left, top, right, bottom);
}

// 32 frames in by 8 (clamped at 255), 62 held, 32 out; each frame draws
// the fade it has before its step.
TEST_F(BattleHud, ComboCounterFadesInHoldsAndFadesOut)
{
    Start(SCREEN_640);
    Start_Combo(1, 12, 345.6f);
    std::vector<int> drawn;
    // The counter clears combo_show when its fade-out ends. The limit of 200 frames keeps a
    // counter that never ends from looping forever; the size check then fails.
    for (int frame = 0; frame < 200 && g_Char_Work[1].combo_show != 0; frame++) {
        const std::vector<Drawn_Quad> quads = Frame();
        const std::vector<Drawn_Quad> label = Combo_Pictures(quads, 0, 313, 100, 375);
        ASSERT_EQ(label.size(), 1u) << "frame " << frame;
        // The digits 1 and 2 of 12 hits.
        EXPECT_EQ(Combo_Pictures(quads, 32, 388, 64, 433).size(), 1u);
        EXPECT_EQ(Combo_Pictures(quads, 64, 388, 96, 433).size(), 1u);
        drawn.push_back(static_cast<int>(label[0].color >> 24));
    }
    // Frames 0 to 31 draw 0 to 248 in steps of 8, frames 32 to 94 draw 255, and frames 95 to 125
    // draw 247 down to 7. The step after 7 gives -1, which ends the counter and is the timer value
    // checked below.
    ASSERT_EQ(drawn.size(), 126u);
    EXPECT_EQ(drawn[0], 0);
    EXPECT_EQ(drawn[31], 248);
    EXPECT_EQ(drawn[32], 255);
    EXPECT_EQ(drawn[93], 255);
    EXPECT_EQ(drawn[94], 255);
    EXPECT_EQ(drawn[95], 247);
    EXPECT_EQ(drawn[125], 7);
    const Char_Work &cw = g_Char_Work[1];
    EXPECT_EQ(cw.combo_hits_shown, 0);
    EXPECT_FLOAT_EQ(cw.combo_damage_shown, 0.0f);
    EXPECT_EQ(cw.combo_show_timer, -1);   // kept for the next combo to reset
    EXPECT_TRUE(Combo_Pictures(Frame(), 0, 313, 100, 375).empty());
}

TEST_F(BattleHud, ComboCounterWaitsForItsSecondHitAndForDrawnFrames)
{
    Start(SCREEN_640);
    Start_Combo(0, 1, 30.0f);
    // One hit is not yet a combo: nothing is drawn and the fade does not start, so the second hit
    // begins from 0 and not partway in.
    for (int i = 0; i < 50; i++)
        EXPECT_TRUE(Combo_Pictures(Frame(), 0, 313, 100, 375).empty());
    EXPECT_EQ(g_Char_Work[0].combo_show_timer, 0);
    g_Char_Work[0].combo_hits_shown = 2;
    g_Draw_Frame = -1;
    for (int i = 0; i < 50; i++)
        EXPECT_TRUE(Combo_Pictures(Frame(), 0, 313, 100, 375).empty());
    EXPECT_EQ(g_Char_Work[0].combo_show_timer, 0);
    g_Draw_Frame = 1;
    EXPECT_EQ(Combo_Pictures(Frame(), 0, 313, 100, 375).size(), 1u);
    EXPECT_EQ(g_Char_Work[0].combo_show_timer, 8);
}

struct Combo_Draw_Case {
    const char *name;
    int row, hits;
    // Digits stand 32 units apart. For player 1 the first digit stays at 7 and longer numbers grow
    // to the right, so 105 has its 5 at 71, its 0 at 39 and its 1 at 7. In virtual units 71
    // becomes 71 * 0.75 = 53.25.
    std::vector<float> digit_x;   // cells from the last digit, units of 0.75 virtual
    float label_x;
};

const Combo_Draw_Case COMBO_DRAW_CASES[] = {
    {"NineHits", 0, 9, {7}, 42},
    {"TenHits", 0, 10, {39, 7}, 74},
    {"HundredAndFive", 0, 105, {71, 39, 7}, 106},
    {"Player2TenHits", 1, 10, {709, 677}, 745},
};

class BattleHudComboDraw : public Hud_Test, public testing::WithParamInterface<Combo_Draw_Case> {};

TEST_P(BattleHudComboDraw, PlacesDigitsAndLabel)
{
    const Combo_Draw_Case &c = GetParam();
    Start(SCREEN_640);
    Start_Combo(c.row, c.hits, 10.0f);
    // A timer of 100 is within the fade-in, so the frame draws with alpha 100 = 0x64, the top byte
    // of the colour checked below.
    g_Char_Work[static_cast<size_t>(c.row)].combo_show_timer = 100;
    const std::vector<Drawn_Quad> quads = Frame();
    int value = c.hits;
    for (float x : c.digit_x) {
        const int d = value % 10;
        value /= 10;
        const std::vector<Drawn_Quad> cell = Pictures(quads, g_Texture[22], 32 * d, 388, 32 * d + 32, 433);
        ASSERT_FALSE(cell.empty()) << "digit " << d;
        // A number with a repeated digit uses the same cell more than once, so one match at the
        // expected place is enough.
        const bool at_place = std::any_of(cell.begin(), cell.end(), [&](const Drawn_Quad &q) {
            return std::fabs(q.x0 - x * 0.75f) < 0.01f && std::fabs(q.y0 - 145.0f * 0.75f) < 0.01f &&
                   q.color == 0x64FFFFFFu;
        });
        EXPECT_TRUE(at_place) << "digit " << d << " at " << x;
    }
    const std::vector<Drawn_Quad> label = Pictures(quads, g_Texture[22], 0, 313, 100, 375);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_FLOAT_EQ(label[0].x0, c.label_x * 0.75f);
    EXPECT_FLOAT_EQ(label[0].y0, 128.0f * 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Counts, BattleHudComboDraw, testing::ValuesIn(COMBO_DRAW_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The damage line under the counter: white over a dark shadow, red for a
// combo that was broken.
TEST_F(BattleHud, ComboDamageLineTurnsRedWhenBroken)
{
    Start(SCREEN_640);
    Start_Combo(0, 3, 123.9f);
    g_Char_Work[0].combo_show_timer = 0x40;
    const std::vector<Drawn_Quad> plain = Frame();
    EXPECT_TRUE(Contains_Text(plain, Text(14, "123 Damage", 18, 149, 0x40101010)));
    EXPECT_TRUE(Contains_Text(plain, Text(14, "123 Damage", 17, 148, 0x40FFFFFF)));

    Start_Combo(1, 3, 50.0f);
    g_Char_Work[1].combo_show_timer = 0x40;
    // The value 2 marks the combo as broken. It changes the shadow too: 0x101010 becomes 0x100000,
    // so the shadow loses green and blue like the text.
    g_Char_Work[1].combo_escapable = 2;
    const std::vector<Drawn_Quad> broken = Frame();
    EXPECT_TRUE(Contains_Text(broken, Text(14, "50 Damage", 546, 149, 0x40100000)));
    EXPECT_TRUE(Contains_Text(broken, Text(14, "50 Damage", 545, 148, 0x40FF0000)));
}

// ---------------------------------------------------------------------------
// Readouts

struct Readout_Case {
    const char *name;
    int Char_Work::*timer;
    int row;
    const char *text;
    float x, y;
    uint32_t color;
};

const Readout_Case READOUT_CASES[] = {
    {"CounterHit", &Char_Work::counter_hit_timer, 0, "Positive Counter", 10, 125, 0xFFFFFFFF},
    {"TradeHit", &Char_Work::trade_hit_timer, 1, "Negative Counter", 520, 145, 0xFFFFFFFF},
    {"EscapePenalty", &Char_Work::escape_penalty_timer, 1, "Escape Penalty", 520, 165, 0xFFFFFF80},
    {"Throw", &Char_Work::throw_show_timer, 1, "Throw Damage X1.40:", 500, 185, 0xFFFF0000},
};

class BattleHudReadout : public Hud_Test, public testing::WithParamInterface<Readout_Case> {};

// A timer of n shows its readout in n frames, drawn or not, and stays at 0.
TEST_P(BattleHudReadout, ShowsWhileItsTimerRuns)
{
    const Readout_Case &c = GetParam();
    Start(SCREEN_640);
    Char_Work &cw = g_Char_Work[static_cast<size_t>(c.row)];
    cw.throw_show_power = 1.4f;
    cw.*c.timer = 2;
    const std::vector<Drawn_Quad> text = Text(12, c.text, c.x, c.y, c.color);
    g_Draw_Frame = -1;
    EXPECT_TRUE(Contains_Text(Frame(), text));
    EXPECT_EQ(cw.*c.timer, 1);
    g_Draw_Frame = 1;
    EXPECT_TRUE(Contains_Text(Frame(), text));
    EXPECT_EQ(cw.*c.timer, 0);
    EXPECT_FALSE(Contains_Text(Frame(), text));
    EXPECT_EQ(cw.*c.timer, 0);
}

INSTANTIATE_TEST_SUITE_P(Timers, BattleHudReadout, testing::ValuesIn(READOUT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(BattleHud, TrainingReadoutsShowPlayerOnesCombosAndTheDummy)
{
    Start(SCREEN_WIDE);
    Char_Work &p1 = g_Char_Work[0];
    // Fractions are dropped in the readouts: 432.9 shows as 432, while the scale of 0.93 is shown
    // as a percentage.
    p1.combo_hits_max = 17.0f;
    p1.combo_damage_max = 432.9f;
    p1.combo_scale = 0.93f;
    g_Dummy_Mode = 1;
    struct Line {
        const char *text;
        float x, y;
    };
    const Line lines[] = {
        {"MAX COMBO:17", 500, 95}, {"MAX DAMAGE:432", 500, 118}, {"COMBO ADJ:93％", 500, 141},
        {"F2 状態変更", 500, 175}, {"ガード＆反撃", 520, 200},
    };
    // Both frames are drawn from the same character state, so a line present in one and absent
    // from the other depends on the game mode alone.
    g_Game_Mode = GAME_MODE_TRAINING;
    const std::vector<Drawn_Quad> training = Frame();
    g_Game_Mode = GAME_MODE_VERSUS;
    const std::vector<Drawn_Quad> versus = Frame();
    for (const Line &l : lines) {
        EXPECT_TRUE(Contains_Text(training, Text(16, l.text, l.x + 1, l.y + 1, 0xFF101010))) << l.text;
        const std::vector<Drawn_Quad> text = Text(16, l.text, l.x, l.y, 0xFFFFFFFF);
        EXPECT_TRUE(Contains_Text(training, text)) << l.text;
        EXPECT_FALSE(Contains_Text(versus, text)) << l.text;
    }
}

// ---------------------------------------------------------------------------
// The frame: what is left out of frames that are not shown, the present,
// the frame rate, the winner, the fills over the whole screen

TEST_F(BattleHud, UndrawnFrameKeepsReadoutsAndFrameRateButNotThePictures)
{
    Start(SCREEN_640);
    g_Char_Work[0].life_max = g_Char_Work[0].life = 100.0f;
    g_Char_Work[0].stocks = 1;
    g_Char_Work[1].end_state = 2;
    Gfx_Core_Device *core = Get_Record_Device(g_Device);
    const std::vector<Drawn_Quad> fps = Text(12, "FPS", 310, 16, 0xFFFFFFFF);
    const std::vector<Drawn_Quad> rate = Text(14, "60", 311.5f, 27, 0xFFFFFFFF);
    const std::vector<Drawn_Quad> winner = Text(70, "WINNER", 470, 125, 0xFFFFFF80);

    for (int debug : {-1, 1}) {
        g_Debug_Display = debug;
        const uint32_t presents = core->Stats().presents;
        const std::vector<Drawn_Quad> shown = Frame();
        EXPECT_EQ(core->Stats().presents, presents + 1);
        EXPECT_TRUE(Contains_Text(shown, fps));
        EXPECT_TRUE(Contains_Text(shown, rate));
        EXPECT_TRUE(Contains_Text(shown, winner));
        EXPECT_FALSE(Pictures(shown, g_Texture[2], 54, 97, 55, 117).empty());
        EXPECT_FALSE(Pictures(shown, g_Texture[2], 54, 283, 85, 304).empty());
    }

    g_Debug_Display = -1;
    g_Draw_Frame = -1;
    const uint32_t presents = core->Stats().presents;
    const std::vector<Drawn_Quad> hidden = Drawn([] {
        Present_Battle_Frame([] {
            Draw_Battle_Hud();
            return 1;
        });
    });
    EXPECT_EQ(core->Stats().presents, presents);
    EXPECT_EQ(g_Device->EndScene(), GFX_ERR_INVALID_CALL);   // the HUD ended it
    g_Device->BeginScene();
    // A hidden frame still gets its texts, the FPS label and the winner among them, but not the
    // number beside the label, the two cells of texture 2 or the balance marker in texture 60.
    EXPECT_TRUE(Contains_Text(hidden, fps));
    EXPECT_FALSE(Contains_Text(hidden, rate));
    EXPECT_TRUE(Contains_Text(hidden, winner));
    EXPECT_TRUE(Pictures(hidden, g_Texture[2], 54, 97, 55, 117).empty());
    EXPECT_TRUE(Pictures(hidden, g_Texture[2], 54, 283, 85, 304).empty());
    EXPECT_TRUE(Pictures(hidden, g_Texture[60], 0, 0, 128, 128).empty());
}

struct Fill_Case {
    const char *name;
    // From -10 to 10 in the cases: the sign picks the texel and the size sets the alpha, 255 * 5 /
    // 10 = 127.5 for a brightness of 5.
    int brightness;
    int flash_done;
    int texel_left, texel_top;   // 0, 0 with flash_done 1 and brightness 0: no fill
    uint32_t color;
};

const Fill_Case FILL_CASES[] = {
    {"Brightest", 10, 1, 318, 351, 0xFFFFFFFF},
    {"Darkest", -10, 1, 305, 351, 0xFFFFFFFF},
    {"HalfBright", 5, 1, 318, 351, 0x7FFFFFFF},   // 127.5 truncated
    {"FirstFrameFlash", 0, 0, 0, 0, 0xFFFFFFFF},
    {"Plain", 0, 1, -1, -1, 0},
};

class BattleHudFill : public Hud_Test, public testing::WithParamInterface<Fill_Case> {};

TEST_P(BattleHudFill, CoversTheScreenWithOneTexel)
{
    const Fill_Case &c = GetParam();
    Start(SCREEN_WIDE);
    g_Brightness = c.brightness;
    g_Hud_Flash_Done = c.flash_done;
    const std::vector<Drawn_Quad> quads = Frame();
    // Whatever it was before, the flash counts as done after one frame, so it fills the screen
    // only once.
    EXPECT_EQ(g_Hud_Flash_Done, 1);
    std::vector<Drawn_Quad> fills;
    // The fill shares texture 22 with the combo digits and label, so the width tells it apart: it
    // is the full-screen quad that exceeds 1000 of the 1280 pixels.
    for (const Drawn_Quad &q : quads)
        if (q.texture == g_Texture[22] && q.x1 - q.x0 > 1000.0f)
            fills.push_back(q);
    // A negative texel_left stands for no fill at all; 0, 0 is a real texel, the one the flash
    // uses.
    if (c.texel_left < 0) {
        EXPECT_TRUE(fills.empty());
        return;
    }
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].left, static_cast<float>(c.texel_left));
    EXPECT_FLOAT_EQ(fills[0].top, static_cast<float>(c.texel_top));
    EXPECT_FLOAT_EQ(fills[0].right, static_cast<float>(c.texel_left + 1));
    EXPECT_FLOAT_EQ(fills[0].x0, 0.0f);
    EXPECT_FLOAT_EQ(fills[0].y0, 0.0f);
    EXPECT_FLOAT_EQ(fills[0].x1, 1280.0f);
    EXPECT_FLOAT_EQ(fills[0].y1, 720.0f);
    EXPECT_EQ(fills[0].color, c.color);
}

INSTANTIATE_TEST_SUITE_P(Fills, BattleHudFill, testing::ValuesIn(FILL_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The balance marker alternates its blend each time it is drawn.
TEST_F(BattleHud, BalanceMarkerFlickers)
{
    Start(SCREEN_640);
    std::vector<std::pair<uint32_t, uint32_t>> blends;
    capture.Attach(g_Device, [&](Gfx_Device *, const Captured_Draw &d) {
        if (d.texture == g_Texture[60])
            blends.emplace_back(d.src_blend, d.dest_blend);
    });
    Frame();
    Frame();
    // The third frame shows that the blend returns to the first pair; two frames would also pass
    // if it changed once and stayed.
    Frame();
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{GFX_BLEND_ONE, GFX_BLEND_ONE},
                                                                 {GFX_BLEND_SRCCOLOR, GFX_BLEND_SRCALPHA},
                                                                 {GFX_BLEND_ONE, GFX_BLEND_ONE}};
    EXPECT_EQ(blends, expected);
}

// Weather over the stage: the first layer added and scrolled down, the
// second multiplied and scrolled left, each tile stretched over the screen.
TEST_F(BattleHud, WeatherLayersScrollWithTheirOwnBlends)
{
    Start(SCREEN_640);
    g_Stage_Gimmick = 1;
    // Each frame moves the layers by 25, and the scroll wraps at 512, two tiles of 256: 525 - 512
    // = 13 and -525 + 512 = -13. Starting near the limit makes the wrap happen in one frame.
    g_Rain_Scroll_Y = 500.0f;
    g_Rain_Scroll_X = -500.0f;
    std::vector<std::pair<uint32_t, uint32_t>> blends[2];
    capture.Attach(g_Device, [&](Gfx_Device *, const Captured_Draw &d) {
        for (int layer = 0; layer < 2; layer++)
            if (d.texture == g_Texture[static_cast<size_t>(45 + layer)])
                blends[layer].emplace_back(d.alpha_blend, d.src_blend);
    });
    const std::vector<Drawn_Quad> quads = Frame();
    g_Stage_Gimmick = 0;
    // 500 + 25 wraps to 13; -500 - 25 wraps to -13.
    EXPECT_FLOAT_EQ(g_Rain_Scroll_Y, 13.0f);
    EXPECT_FLOAT_EQ(g_Rain_Scroll_X, -13.0f);
    const std::vector<Drawn_Quad> down = Pictures(quads, g_Texture[45], 0, 0, 256, 256);
    const std::vector<Drawn_Quad> left = Pictures(quads, g_Texture[46], 0, 0, 256, 256);
    ASSERT_EQ(down.size(), 3u);
    ASSERT_EQ(left.size(), 3u);
    // Three tiles are enough for any scroll below 512: from top - 512 to top + 256 they cover the
    // whole 256 units of the screen's height. The factors below are 480 / 256 = 1.875 and 640 /
    // 256 = 2.5.
    const float tops[] = {13.0f, 13.0f - 256.0f, 13.0f - 512.0f};
    const float lefts[] = {-13.0f, 243.0f, 499.0f};
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(down[i].y0, tops[i] * 1.875f);
        EXPECT_FLOAT_EQ(down[i].x1 - down[i].x0, 640.0f);
        EXPECT_FLOAT_EQ(left[i].x0, lefts[i] * 2.5f);
        EXPECT_FLOAT_EQ(left[i].y1 - left[i].y0, 480.0f);
    }
    // One draw per layer, though it holds three quads: the tiles of a layer go out together.
    ASSERT_EQ(blends[0].size(), 1u);
    ASSERT_EQ(blends[1].size(), 1u);
    EXPECT_EQ(blends[0][0], std::make_pair(uint32_t{GFX_TRUE}, uint32_t{GFX_BLEND_ONE}));
    EXPECT_EQ(blends[1][0], std::make_pair(uint32_t{GFX_TRUE}, uint32_t{GFX_BLEND_SRCCOLOR}));
}

// ---------------------------------------------------------------------------
// Move list

TEST_F(BattleHud, MoveListShowsEachCharactersCommandedMoves)
{
    Init_Move_Data();
    Start(SCREEN_640);
    g_Char_Work[0].char_id = 0;
    g_Char_Work[0].obj_id = 0;
    g_Char_Work[1].char_id = 4;
    g_Char_Work[1].obj_id = OBJ_ALT_04;   // the alternate form lists the character's own moves
    g_Debug_Display = 1;
    const std::vector<Drawn_Quad> quads = Frame();

    struct Line {
        int height;
        const char *text;
        float x, y;
        uint32_t color;
    };
    // The titles are kept in named strings because the table stores only their c_str pointers,
    // which must stay valid until the loop below is done.
    const std::string title1 = std::string("１Ｐ:") + g_Char_Name[0];
    const std::string title2 = std::string("２Ｐ:") + g_Char_Name[4];
    // Rows start at 115 and are 18 apart, so 259 is 115 + 8 * 18, the ninth row. The second
    // player's column starts at x 320.
    const Line lines[] = {
        {18, title1.c_str(), 40, 90, 0xFFFFFFFF},
        {14, "蒼刃波 地上 4タメ6 + 弱", 40, 115, 0xFFFFFFFF},
        {14, "蒼刃波・烈 地上 4タメ6 + 強", 40, 133, 0xFFFFFFFF},
        // SP_9 has no command and leaves no gap: SP_10 follows SP_8.
        {14, "踏鉄肘 地上 6 + 強", 40, 259, 0xFFFFFFFF},
        {14, "逆巻き蹴り 空中 214 + 強", 40, 277, 0xFFFFFFFF},
        {14, "三段昇雲脚 地上 641236 + 強", 40, 295, 0xFFFFFF00},
        {14, "蒼天大刃波 地空 641236 + 弱", 40, 313, 0xFFFFFF00},
        {18, title2.c_str(), 320, 90, 0xFFFFFFFF},
        {14, " 地上 236 + 弱", 320, 115, 0xFFFFFFFF},
    };
    for (const Line &l : lines)
        EXPECT_TRUE(Contains_Text(quads, Text(l.height, l.text, l.x, l.y, l.color))) << l.text;

    // The veil: the black texel over 1280 x 550 virtual units in 0x8FFFFFFF.
    const std::vector<Drawn_Quad> veil = Pictures(quads, g_Texture[22], 305, 351, 306, 352);
    ASSERT_EQ(veil.size(), 1u);
    EXPECT_FLOAT_EQ(veil[0].x1, 1280.0f);
    EXPECT_FLOAT_EQ(veil[0].y1, 550.0f);
    EXPECT_EQ(veil[0].color, 0x8FFFFFFFu);

    g_Debug_Display = -1;
    EXPECT_FALSE(Contains_Text(Frame(), Text(18, title1.c_str(), 40, 90, 0xFFFFFFFF)));
}

}  // namespace
