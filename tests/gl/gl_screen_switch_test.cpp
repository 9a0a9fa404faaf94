// gl_screen_switch_test.cpp -- the whole game on the OpenGL backend: F4 to fullscreen and back, the picture kept
#include "gl_scene.h"

#include <filesystem>

#include "support/demo_data.h"
#include "support/process.h"
#include "support/work_dir.h"

namespace {

// Frames of the main loop: the title for 20, up and Return into the options
// screen (which stands still, unlike the title), 20 frames there, F4, 10
// more, F4 again, 10 more, then Esc.
constexpr const char *F4_TWICE_SCRIPT = "20\nkey=R\nkey=RETURN\n20\nkey=F4\n10\nkey=F4\n10\nkey=ESCAPE\n";
constexpr int LOADING_SCREENS = 4;          // the start-up loader's presents
constexpr int FRAMES_BEFORE_SWITCH = 20 + 2 + 20;   // title, the two key frames, options
constexpr int FRAMES_AFTER_SWITCH = 10 + 10; // the F4 frames present nothing

std::string Shot_Name(int present)
{
    char name[32];
    std::snprintf(name, sizeof name, "shots/frame_%06d.png", present);
    return name;
}

class GlScreenSwitch : public Gl_Scene_Test {};

/*
The game is started windowed, shows the options screen, and gets F4 twice: the
device is reset into fullscreen and back. Every frame but the two F4 frames
presents (a switch that left the device busy would skip them all, one that
failed would close the game), and the pictures after each switch are the
one before, pixel for pixel, at the same size.
*/
TEST_F(GlScreenSwitch, F4TwiceInARunningGameKeepsThePicture)
{
    Scoped_Work_Dir dir;
    ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
    dir.write("f4.txt", F4_TWICE_SCRIPT);
    const int status = Run_Process(Offscreen_Game({"QUILLANE_INPUT=f4.txt", "QUILLANE_FRAMES=200"}));
    ASSERT_NE(status, -1);   // it exited
    ASSERT_EQ(status, 0) << dir.read("err.txt");
    EXPECT_EQ(dir.read("err.txt").find("gl:"), std::string::npos) << dir.read("err.txt");

    const int last_before = LOADING_SCREENS + FRAMES_BEFORE_SWITCH;
    const int last = last_before + FRAMES_AFTER_SWITCH;
    ASSERT_TRUE(dir.exists(Shot_Name(last)));
    EXPECT_FALSE(dir.exists(Shot_Name(last + 1)));

    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> before = Decode_Png(dir.path() + "/" + Shot_Name(last_before), &w, &h);
    ASSERT_EQ(w, 640u);
    ASSERT_EQ(h, 480u);
    ASSERT_EQ(before.size(), size_t{640} * 480);
    EXPECT_EQ(before[0] & 0xFFFFFF, 0x000000u);   // the options screen's black
    for (int present : {last_before + 1, last_before + 10, last_before + 11, last}) {
        uint32_t pw = 0, ph = 0;
        const std::vector<uint32_t> after = Decode_Png(dir.path() + "/" + Shot_Name(present), &pw, &ph);
        EXPECT_EQ(pw, w) << Shot_Name(present);
        EXPECT_EQ(ph, h) << Shot_Name(present);
        EXPECT_TRUE(after == before) << Shot_Name(present) << " differs from the picture before the switch";
    }
}

}  // namespace
