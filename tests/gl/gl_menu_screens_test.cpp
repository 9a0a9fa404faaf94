// gl_menu_screens_test.cpp -- the whole game on the OpenGL backend: the title and the options screen as
// presented, checked by pixel probes of their screenshots
#include "gl_game_run.h"

namespace {

// The start-up loader presents this many loading screens before the title.
constexpr int LOADING_SCREENS = 4;

bool Is_Red(Rgb c)
{
    return c.r > 100 && c.r > 4 * c.g && c.r > 4 * c.b;
}

bool Is_Orange(Rgb c)
{
    return c.r > 200 && c.g > 80 && c.g < 230 && c.b < 170 && c.r > c.b + 60;
}

bool Is_Pale_Blue(Rgb c)
{
    return c.b > 200 && c.r > 150 && c.b >= c.r;
}

bool Is_Green(Rgb c)
{
    return c.g > 150 && c.r < 100 && c.b < 100;
}

bool Is_Gold(Rgb c)
{
    return c.r > 200 && c.g > 140 && c.b < 100;
}

bool Is_White(Rgb c)
{
    return c.r > 200 && c.g > 200 && c.b > 200;
}

class GlMenuScreens : public Gl_Game_Run {};

/*
The title after 30 frames: the logo in orange over the dark sky, the menu's
labels in pale blue, the red marker spinning left of "ARCADE", and the
video memory in green at the bottom left.
*/
TEST_F(GlMenuScreens, TitleShowsLogoMenuAndMarker)
{
    Run("30\nkey=ESCAPE\n");
    // The reset frame presents nothing: title frame 29 is present 4 + 29.
    Load_Shot(LOADING_SCREENS + 29);

    EXPECT_GT(Count(40, 30, 600, 110, Is_Orange), 3000);        // the logo
    EXPECT_GT(Count(160, 200, 180, 225, Is_Red), 60);           // the marker on arcade
    EXPECT_EQ(Count(160, 375, 260, 400, Is_Red), 0);            // none by the options item
    EXPECT_GT(Count(185, 200, 330, 222, Is_Pale_Blue), 150);    // "ARCADE"
    EXPECT_GT(Count(250, 378, 400, 400, Is_Pale_Blue), 150);    // "OPTION"
    EXPECT_GT(Count(10, 420, 140, 450, Is_Green), 50);          // "Total:" and "Free :"
    const Rgb sky = At(600, 240);
    EXPECT_LT(sky.r, 0x60);
    EXPECT_LT(sky.g, 0x60);
    EXPECT_GT(sky.b, sky.r);
}

/*
Up and Return open the options screen on its first line; two presses of
down move the cursor to the third. The eight lines are white text on black
with the gold cursor beside the line it is on.
*/
TEST_F(GlMenuScreens, OptionsShowEightLinesAndTheCursor)
{
    Run("5\nkey=R\nkey=RETURN\n5\nkey=F\n1\nkey=F\n5\nkey=ESCAPE\n");
    // Title frames 2-7 (the last one confirms), then options frames.
    const int first_options = LOADING_SCREENS + 6 + 1;
    Load_Shot(first_options + 2);
    EXPECT_GT(Count(50, 42, 86, 78, Is_Gold), 100);
    EXPECT_EQ(Count(50, 122, 86, 158, Is_Gold), 0);

    Load_Shot(first_options + 5 + 3 + 2);
    EXPECT_EQ(Count(50, 42, 86, 78, Is_Gold), 0);
    EXPECT_GT(Count(50, 122, 86, 158, Is_Gold), 100);
    for (int line = 0; line < 8; line++)
        EXPECT_GT(Count(100, 50 + 40 * line, 300, 72 + 40 * line, Is_White), 40) << "line " << line;
    EXPECT_EQ(Count(0, 0, 640, 40, Is_White), 0);
    EXPECT_EQ(Count(0, 380, 640, 480, Is_White), 0);
    const Rgb corner = At(639, 479);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
}

}  // namespace
