// gl_main.cpp -- the entry of gl_tests: the desktop platform on SDL's offscreen driver, one window, the gl backend
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx_test_device.h"
#include "platform/desktop.h"
#include "platform/gl/gl_gfx.h"
#include "platform/window.h"
#include "support/case_list.h"
#include "moves/moves.h"

namespace {

// The recording adapter's client area, which the shared device tests expect.
constexpr int TEST_WINDOW_WIDTH = 640;
constexpr int TEST_WINDOW_HEIGHT = 480;

}  // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The battle runs the character scripts through the table the program sets at start-up.
    Init_Char_Scripts();
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], CASE_LIST_FLAG) == 0)
            return Print_Cases_By_Folder();
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // No display is needed: EGL on Mesa draws without one. A caller may pick another driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    unsetenv("QUILLANE_HEADLESS");
    if (!Start_Desktop_Platform())
        return 1;
    const Window_Class wc = {sizeof(Window_Class), 0, Def_Window_Proc, nullptr, IDC_ARROW, "QuillaneGlTest"};
    Register_Class_Ex(&wc);
    Window_Handle window = Create_Window_Ex(0, "QuillaneGlTest", "gl tests", WS_POPUP, 0, 0, TEST_WINDOW_WIDTH,
                                            TEST_WINDOW_HEIGHT, nullptr, nullptr, nullptr, nullptr);
    Gfx_Direct3D *probe = window ? Create_Gl_Direct3D() : nullptr;
    if (!probe) {
        std::fprintf(stderr, "gl_tests: no window or no OpenGL 3.3 core context on this machine\n");
        Stop_Desktop_Platform();
        return 1;
    }
    probe->Release();
    g_Gfx_Test_Direct3D = Create_Gl_Direct3D;
    g_Gfx_Test_Window = window;
    const int result = RUN_ALL_TESTS();
    Destroy_Window(window);
    Stop_Desktop_Platform();
    return result;
}
