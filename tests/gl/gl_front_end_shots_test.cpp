// gl_front_end_shots_test.cpp -- the arcade's front end on the OpenGL backend: the character select and the
// pre-battle screen as the whole game presents them, and the win screen as the game draws it, checked by
// pixel probes of their screenshots
#include "gl_game_run.h"

#include <cstdio>

#include "battle/battle.h"
#include "render/render.h"
#include "scenes/scenes.h"
#include "shell/shell.h"
#include "support/battle_scene.h"
#include "support/split_lines.h"

namespace {

// From the select on, frame f of the scene trace is present f + 2: the
// start-up loader presents 4 loading screens, and neither the title's reset
// frame nor the select's set-up frame presents.
constexpr int PRESENT_LEAD = 2;
constexpr int SHOT_EVERY = 10;

// Return takes arcade; 80 frames later both cards have come in and every
// cell has turned to face the screen; Return confirms player 1's fighter,
// and 40 frames later the opponent. The pre-battle screen runs into the
// battle, where Esc ends the game.
constexpr const char *SELECT_SCRIPT = "5\nkey=RETURN\n80\nkey=RETURN\n40\nkey=RETURN\n260\nkey=ESCAPE\n";
constexpr int SELECT_SHOT_FRAME = 68;   // the select settled, before the first confirm (frame 87)
constexpr int PRE_BATTLE_FADE_FRAMES = 128;

// The grid's first three cells on a 640 x 480 screen: player 1's cursor
// rests on cell 0, the computer side's on cell 1, none on cell 2.
struct Cell_Box {
    int x0, y0, x1, y1;
};
constexpr Cell_Box GRID_CELL[3] = {{205, 129, 222, 146}, {259, 129, 276, 146}, {313, 129, 330, 146}};

bool Is_Cursor_Red(Rgb c)
{
    return c.r > 80 && c.r > 3 * c.g && c.r > 3 * c.b;
}

// The second cursor's blue, told from the backdrop's blue (which has more
// green than red) by its equal red and green.
bool Is_Cursor_Blue(Rgb c)
{
    return c.b > 80 && c.b > 2 * c.r && c.b > 2 * c.g && std::abs(c.r - c.g) < 12;
}

bool Is_Fighter_Green(Rgb c)
{
    return c.g > c.r + 40 && c.g > c.b + 20;
}

bool Is_White(Rgb c)
{
    return c.r > 230 && c.g > 230 && c.b > 230;
}

bool Is_Label_Yellow(Rgb c)
{
    return c.r > 200 && c.g > 200 && c.b < 170;
}

bool Is_Navy(Rgb c)
{
    return c.b > c.r + 30 && c.b > c.g + 30;
}

bool Is_Lit(Rgb c)
{
    return c.r + c.g + c.b > 60;
}

// The heading's letters and their shadow are dark on its blue plate.
bool Is_Letter_Dark(Rgb c)
{
    return c.r + c.g + c.b < 150;
}

// The heading "CHARACTER SELECT" spans x 277-363, y 79-111 of the settled
// select; the space between its words lies at x 326-330. Read mirrored, the
// space comes out at 310-314, where the T of CHARACTER stands.
constexpr Cell_Box HEADING_SPACE = {326, 79, 331, 112};
constexpr Cell_Box HEADING_SPACE_MIRRORED = {310, 79, 315, 112};

class GlFrontEndShots : public Gl_Game_Run {
protected:
    // The frames of the run at which each scene began, from the scene trace.
    std::vector<std::pair<int, int>> Scene_Starts() const
    {
        std::vector<std::pair<int, int>> starts;
        for (const std::string &line : Split_Lines(dir.read("scenes.txt"))) {
            int frame = 0, scene = 0;
            if (std::sscanf(line.c_str(), "frame=%d scene=%d", &frame, &scene) == 2)
                starts.emplace_back(frame, scene);
        }
        return starts;
    }
};

/*
One run from the title into the first battle, a screenshot every 10th
present. The select shows both cursors on their cells and player 1's
preview fighter; the pre-battle screen, once faded in, shows both name
plates and the VS mark on its backdrop.
*/
TEST_F(GlFrontEndShots, SelectAndPreBattleAsPresented)
{
    Run(SELECT_SCRIPT, {"QUILLANE_SCREENSHOT_EVERY=10", "QUILLANE_SCENE_TRACE=scenes.txt"});
    const std::vector<std::pair<int, int>> starts = Scene_Starts();
    ASSERT_GE(starts.size(), 6u) << dir.read("scenes.txt");
    ASSERT_EQ(starts[2], std::make_pair(7, static_cast<int>(SCENE_SELECT)));
    ASSERT_EQ(starts[3].second, SCENE_PRE_BATTLE);
    ASSERT_EQ(starts[4].second, SCENE_BATTLE_START);
    ASSERT_LT(SELECT_SHOT_FRAME, starts[3].first);

    Load_Shot(SELECT_SHOT_FRAME + PRESENT_LEAD);
    EXPECT_GT(Count(GRID_CELL[0].x0, GRID_CELL[0].y0, GRID_CELL[0].x1, GRID_CELL[0].y1, Is_Cursor_Red), 20);
    EXPECT_GT(Count(GRID_CELL[1].x0, GRID_CELL[1].y0, GRID_CELL[1].x1, GRID_CELL[1].y1, Is_Cursor_Blue), 20);
    for (int cell : {1, 2})
        EXPECT_EQ(Count(GRID_CELL[cell].x0, GRID_CELL[cell].y0, GRID_CELL[cell].x1, GRID_CELL[cell].y1, Is_Cursor_Red), 0)
            << "cell " << cell;
    for (int cell : {0, 2})
        EXPECT_EQ(Count(GRID_CELL[cell].x0, GRID_CELL[cell].y0, GRID_CELL[cell].x1, GRID_CELL[cell].y1, Is_Cursor_Blue),
                  0)
            << "cell " << cell;
    // Player 1's preview stands at the left, over the backdrop's blue and orange.
    EXPECT_GT(Count(0, 170, 170, 480, Is_Fighter_Green), 2000);
    // The heading reads left to right.
    EXPECT_EQ(Count(HEADING_SPACE.x0, HEADING_SPACE.y0, HEADING_SPACE.x1, HEADING_SPACE.y1, Is_Letter_Dark), 0);
    EXPECT_GT(Count(HEADING_SPACE_MIRRORED.x0, HEADING_SPACE_MIRRORED.y0, HEADING_SPACE_MIRRORED.x1,
                    HEADING_SPACE_MIRRORED.y1, Is_Letter_Dark),
              40);

    // The last shot of the pre-battle screen's hold, after its fade.
    const int pre_battle_end = starts[4].first;
    const int present = (pre_battle_end + PRESENT_LEAD - 1) / SHOT_EVERY * SHOT_EVERY;
    ASSERT_GE(present - PRESENT_LEAD, starts[3].first + PRE_BATTLE_FADE_FRAMES);
    Load_Shot(present);
    EXPECT_GT(Count(40, 60, 281, 131, Is_White), 1000);    // player 1's plate: frame and name
    EXPECT_GT(Count(360, 360, 601, 431, Is_White), 1000);  // the opponent's plate
    EXPECT_GT(Count(162, 254, 294, 410, Is_White), 1500);  // VS
    EXPECT_EQ(Count(320, 30, 630, 200, Is_White), 0);
    EXPECT_EQ(Count(10, 180, 150, 470, Is_White), 0);
    const Rgb backdrop = At(600, 200);
    EXPECT_GT(backdrop.r, backdrop.b + 60);
    EXPECT_GT(backdrop.g, backdrop.b + 30);
}

/*
The win screen as the game draws it once a match is over: the winner
posed on black at the left, the band at the bottom with the winner's quote
on it, and "WINNER" above the numbers on the right. Drawn here on the gl
device from a loaded battle, since a whole match drawn on this backend
would take minutes.
*/
class GlWinScreen : public Gl_Scene_Test {
protected:
    void SetUp() override
    {
        Gl_Scene_Test::SetUp();
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        g_Device = device;
        g_D3d = d3d;
        ASSERT_EQ(Load_Battle_Scene(BATTLE_SCENE_DEMO), 1);
        g_Text_Scale_X = g_Text_Scale_Y = 1.0f;
        for (int height : {18, 20, 24, 40})
            ASSERT_EQ(Create_Font(height), 1);
    }

    void TearDown() override
    {
        for (Gfx_Font *&font : g_Font)
            Release_Object(font);
        Release_Battle_Scene();
        g_Player_Lost = 0;
        g_Win_Fade = 0;
        g_Device = nullptr;
        g_D3d = nullptr;
        Gl_Scene_Test::TearDown();
    }

    Rgb Pixel(int x, int y) const
    {
        const uint32_t c = At(x, y);
        return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
    }

    int Count(int x0, int y0, int x1, int y1, const Pixel_Test &test) const
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }

    Scoped_Work_Dir dir;
};

TEST_F(GlWinScreen, WinnerQuoteAndLabelsAfterTheFade)
{
    // Player 1 (fighter 5) beat the computer; the fade starts black.
    g_Scene = SCENE_RESULT;
    g_Cpu_Control[1] = 1;
    g_Player_Lost = 0;
    g_Win_Fade = 255;
    for (int frame = 0; frame < 30; frame++)
        ASSERT_EQ(Update_Win_Screen(), 1);
    EXPECT_EQ(g_Scene, SCENE_RESULT);   // nobody confirmed
    Read();
    Save_Shot("win_screen.png");
    ASSERT_EQ(width, 640u);
    ASSERT_EQ(height, 480u);

    EXPECT_GT(Count(20, 362, 620, 400, Is_White), 150);            // the quote
    EXPECT_EQ(Count(20, 410, 620, 478, Is_White), 0);              // one line of it only
    EXPECT_GT(Count(395, 45, 640, 95, Is_Label_Yellow), 100);      // "WINNER"
    EXPECT_GT(Count(425, 85, 640, 135, Is_White), 100);            // "1PLAYER"
    EXPECT_GT(Count(0, 0, 400, 355, Is_Lit), 3000);                // the winner
    EXPECT_EQ(Count(0, 0, 60, 60, Is_Lit), 0);                     // black behind it
    EXPECT_GT(Count(0, 360, 640, 480, Is_Navy), 5000);             // the band under the quote
    EXPECT_EQ(Count(0, 0, 640, 350, Is_Navy), 0);
}

}  // namespace
