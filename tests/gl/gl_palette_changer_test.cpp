// gl_palette_changer_test.cpp -- the game in palette-changer mode on the OpenGL backend: the fighter drawn
// in the colour the scripted dialog gives one of its materials, checked by pixel probes of the screenshots
#include "gl_game_run.h"

#include "platform/window.h"

namespace {

// The start-up loader presents this many loading screens before the changer's first frame.
constexpr int LOADING_SCREENS = 4;
constexpr int FRAMES_BEFORE_EDIT = 8;

// The changer runs in a 640 x 480 window with a frame; its back buffer is the client area.
constexpr int WIDTH = 640 - 2 * WINDOW_FRAME_BORDER;
constexpr int HEIGHT = 480 - 2 * WINDOW_FRAME_BORDER - WINDOW_FRAME_CAPTION;

// None of the demo fighter's materials is this colour as the data gives it.
bool Is_Magenta(Rgb c)
{
    return c.r > 120 && c.b > 120 && c.g < 50;
}

// The dark blue the changer clears to.
bool Is_Clear_Colour(Rgb c)
{
    return c.r == 0 && c.g == 0 && c.b == 0x40;
}

class GlPaletteChanger : public Gl_Game_Run {};

/*
Player 1's fighter stands in the middle of the window over the changer's
dark blue. The dialog's trackbars turn material 0's diffuse colour (the torso) magenta,
and the following frames draw the torso magenta, toon-shaded.
*/
TEST_F(GlPaletteChanger, FighterShowsTheEditedColour)
{
    Run(std::to_string(FRAMES_BEFORE_EDIT) + "\nslider=1004:255\nslider=1005:0\nslider=1006:255\n4\nkey=ESCAPE\n",
        {"QUILLANE_PALETTE=1"});
    Load_Shot(LOADING_SCREENS + FRAMES_BEFORE_EDIT, WIDTH, HEIGHT);
    EXPECT_GT(Count(0, 0, WIDTH, HEIGHT, Is_Clear_Colour), WIDTH * HEIGHT / 2);
    EXPECT_LT(Count(200, 80, 440, 300, Is_Clear_Colour), 240 * 220 - 5000);   // the fighter
    EXPECT_EQ(Count(0, 0, WIDTH, HEIGHT, Is_Magenta), 0);

    // The trackbars' messages reach the dialog before the frame after their lines.
    Load_Shot(LOADING_SCREENS + FRAMES_BEFORE_EDIT + 3 + 4, WIDTH, HEIGHT);
    EXPECT_GT(Count(200, 80, 440, 300, Is_Magenta), 3000);
    EXPECT_EQ(Count(0, 0, 200, HEIGHT, Is_Magenta), 0);
    EXPECT_EQ(Count(440, 0, WIDTH, HEIGHT, Is_Magenta), 0);
}

// The changer's dialog as drawn: 327 x 276 pixels with the IPA Gothic face.
constexpr int DIALOG_WIDTH = 327;
constexpr int DIALOG_HEIGHT = 276;
// A row through the top of the "データ初期化" button, below its top border,
// and the rows of its label.
constexpr int DATA_RESET_ROW = 102;
constexpr int DATA_RESET_LABEL_TOP = 103;
constexpr int DATA_RESET_LABEL_BOTTOM = 118;
constexpr int DATA_RESET_LEFT = 11;

bool Is_Border(Rgb c)
{
    return c.r + c.g + c.b >= 200 && c.r + c.g + c.b < 560;
}

bool Is_Label(Rgb c)
{
    return c.r + c.g + c.b < 200;
}

/*
The template's "データ初期化" button is narrower than its label in the
face the dialog finds: the button grows to hold it, so the label ends
before the button's right border with room to spare rather than running
into it and being cut.
*/
TEST_F(GlPaletteChanger, ButtonsHoldTheirLabels)
{
    Run("4\nkey=ESCAPE\n", {"QUILLANE_PALETTE=1"});
    Load_Shot_File("shots/dialog_000002.png", DIALOG_WIDTH, DIALOG_HEIGHT);
    int right = DATA_RESET_LEFT + 1;
    while (right < DIALOG_WIDTH && !Is_Border(At(right, DATA_RESET_ROW)))
        right++;
    ASSERT_LT(right, DIALOG_WIDTH);
    EXPECT_GT(Count(DATA_RESET_LEFT + 1, DATA_RESET_LABEL_TOP, right, DATA_RESET_LABEL_BOTTOM, Is_Label), 100);
    EXPECT_EQ(Count(right - 3, DATA_RESET_LABEL_TOP, right, DATA_RESET_LABEL_BOTTOM, Is_Label), 0);
}

}  // namespace
