// game_entry_test.cpp -- the game program's entry on the SDL backend, run headless as a subprocess
#include "support/work_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the game in the working folder with extra environment; the exit code, stderr in "err.txt".
int Run_Game(const std::string &env)
{
    std::string cmd = "env QUILLANE_HEADLESS=1 QUILLANE_FAST=1 " + env + " '" GAME_BINARY "' 2> err.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameEntry, StartsHeadlessAndEnds)
{
    Scoped_Work_Dir dir;
    dir.write("ok.txt", "key=ESCAPE\n");
    EXPECT_EQ(Run_Game("QUILLANE_FRAMES=5 QUILLANE_INPUT=ok.txt"), 0) << dir.read("err.txt");
}

TEST(GameEntry, RefusesABadInputScriptWithItsLine)
{
    Scoped_Work_Dir dir;
    dir.write("bad.txt", "key=A\npad1.b99\n");
    EXPECT_EQ(Run_Game("QUILLANE_INPUT=bad.txt"), 2);
    EXPECT_EQ(dir.read("err.txt"), "QUILLANE_INPUT: bad.txt: line 2: bad pad input 'pad1.b99'\n");
    EXPECT_EQ(Run_Game("QUILLANE_INPUT=missing.txt"), 2);
    EXPECT_EQ(dir.read("err.txt"), "QUILLANE_INPUT: cannot open missing.txt\n");
}

}  // namespace
