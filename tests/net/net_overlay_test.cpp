// net_overlay_test.cpp -- the network overlay's lines on the recording device: delay, chat lines, input method
#include "net_fixture.h"
#include "shell/shell_fixture.h"

#include "platform/gfx_draw_capture.h"
#include "platform/text.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using Quad_Key = std::vector<std::tuple<float, float, uint32_t, float, float>>;

// Colours are packed as 0xAARRGGBB, so all four are fully opaque.
constexpr uint32_t WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, YELLOW = 0xFFFFFF00, CYAN = 0xFF00FFFF;

/*
NetOverlay

The overlay on a 1280 x 960 screen (scale 2 x 2, text at its own scale
1), compared quad for quad with the texts drawn straight through Draw_Text
at the places and in the colours the overlay must use.
*/
class NetOverlay : public ShellTest {
protected:
    // The scale is set after the base set-up, and the capture is attached before the scene opens.
    // That one scene stays open for the whole test, and TearDown ends it.
    void SetUp() override
    {
        ShellTest::SetUp();
        Reset_Net_State();
        // Every height the expected texts use needs its font first: 12 for the input method state,
        // 16 for chat and composition, 20 for the delay.
        for (int h : {12, 16, 20})
            ASSERT_EQ(Create_Font(h), 1);
        g_Scale_X = 2.0f;
        g_Scale_Y = 2.0f;
        g_Screen_Width = 1280.0f;
        g_Screen_Height = 960.0f;
        g_Text_Scale_X = 1.0f;
        g_Text_Scale_Y = 1.0f;
        capture.Attach(g_Device);
        g_Device->BeginScene();
    }
    void TearDown() override
    {
        g_Device->EndScene();
        Reset_Net_State();
        ShellTest::TearDown();
    }

    // Clears the earlier draws, runs f and flattens its quads vertex by vertex. Equal keys
    // therefore mean the same quads in the same order, with exactly equal positions, colours and
    // texture coordinates.
    template <class F>
    Quad_Key Drawn(F f)
    {
        capture.draws.clear();
        f();
        Quad_Key key;
        for (const auto &quad : capture.Quads())
            for (const Captured_Vertex &v : quad)
                key.emplace_back(v.x, v.y, v.color, v.u, v.v);
        return key;
    }

    // The text at virtual (x, y).
    static void Text(int height, const std::string &utf8, float x, float y, uint32_t color)
    {
        // Doubling matches g_Scale_X and g_Scale_Y: virtual (200, 100) lands at (400, 200).
        Draw_Text(height, utf8.c_str(), x * 2.0f, y * 2.0f, color);
    }

    Draw_Capture capture;
};

TEST_F(NetOverlay, DelayLineShowsMessagesPerSecondWhileItsTimerRuns)
{
    // The number shown is 60 divided by the delay: 2 gives 30, and 4 gives 15 below.
    g_Net_Delay = 2;
    g_Net_Delay_Timer = NET_DELAY_TIMER_FRAMES;
    const Quad_Key with_line = Drawn([] {
        Text(20, "ディレイ:30 KeyFrame", 200, 100, RED);
        Text(12, "IME OFF", 0, 440, WHITE);
    });
    const Quad_Key without = Drawn([] { Text(12, "IME OFF", 0, 440, WHITE); });
    // Guards against an empty capture, which would let the comparisons below pass with nothing
    // drawn.
    ASSERT_GT(with_line.size(), without.size());
    ASSERT_FALSE(without.empty());
    // Each overlay draw uses up one timer frame, so the line must last exactly this many calls and
    // be gone on the next.
    for (int frame = 0; frame < NET_DELAY_TIMER_FRAMES; frame++)
        ASSERT_EQ(Drawn(Draw_Net_Overlay), with_line) << "frame " << frame;
    EXPECT_EQ(Drawn(Draw_Net_Overlay), without);

    g_Net_Delay = 4;
    g_Net_Delay_Timer = 1;
    EXPECT_EQ(Drawn(Draw_Net_Overlay), Drawn([] {
                  Text(20, "ディレイ:15 KeyFrame", 200, 100, RED);
                  Text(12, "IME OFF", 0, 440, WHITE);
              }));
}

TEST_F(NetOverlay, ChatLinesAreDrawnFromShiftJisWhileTheirTimersRun)
{
    // The chat buffers hold Shift-JIS, while the expected texts are UTF-8. The extra byte copied
    // is the terminating zero.
    const std::string own = Utf8_To_Sjis("こんにちは"), peer = Utf8_To_Sjis("よろしく");
    std::memcpy(g_Chat_Out, own.c_str(), own.size() + 1);
    std::memcpy(g_Chat_In, peer.c_str(), peer.size() + 1);
    // Unequal timers make the own line vanish one draw before the peer's.
    g_Chat_Out_Timer = 1;
    g_Chat_In_Timer = 2;
    EXPECT_EQ(Drawn(Draw_Net_Overlay), Drawn([] {
                  Text(16, "こんにちは", 0, 23, YELLOW);
                  Text(16, "よろしく", 0, 3, CYAN);
                  Text(12, "IME OFF", 0, 440, WHITE);
              }));
    EXPECT_EQ(Drawn(Draw_Net_Overlay), Drawn([] {
                  Text(16, "よろしく", 0, 3, CYAN);
                  Text(12, "IME OFF", 0, 440, WHITE);
              }));
    // After two draws the timer that began at 1 must rest at 0, not run on to -1.
    EXPECT_EQ(g_Chat_Out_Timer, 0);
    EXPECT_EQ(g_Chat_In_Timer, 0);
}

TEST_F(NetOverlay, CompositionIsDrawnCharacterByCharacterWithItsCursor)
{
    Test_Compose_Text("あいうえ", 2);   // the whole text is the target of the conversion
    // Characters start 20 virtual units apart. The cursor mark comes last, under the second
    // character and one unit lower.
    EXPECT_EQ(Drawn(Draw_Net_Overlay), Drawn([] {
                  Text(12, "IME ON", 0, 440, WHITE);
                  Text(16, "あ", 0, 460, YELLOW);
                  Text(16, "い", 20, 460, YELLOW);
                  Text(16, "う", 40, 460, YELLOW);
                  Text(16, "え", 60, 460, YELLOW);
                  Text(16, "＿", 20, 461, WHITE);
              }));
    // Committing ends the composition, so its characters and cursor must vanish from the next
    // draw.
    Test_Commit_Text("あいうえ");
    EXPECT_EQ(Drawn(Draw_Net_Overlay), Drawn([] { Text(12, "IME OFF", 0, 440, WHITE); }));
}

}  // namespace
