// game_entry_test.cpp -- the game program's entry on the SDL backend, run headless as a subprocess
#include "support/process.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameEntry, StartsHeadlessAndEnds)
{
    Scoped_Work_Dir dir;
    dir.write("ok.txt", "key=ESCAPE\n");
    EXPECT_EQ(Run_Game({"QUILLANE_FRAMES=5", "QUILLANE_INPUT=ok.txt"}), 0) << dir.read("err.txt");
}

// Both runs write to the same err.txt and the whole text is compared each time, so the second
// comparison passes only if the missing-file message replaced the first one. The line number in
// the first message counts from one.
TEST(GameEntry, RefusesABadInputScriptWithItsLine)
{
    Scoped_Work_Dir dir;
    dir.write("bad.txt", "key=A\npad1.b99\n");
    EXPECT_EQ(Run_Game({"QUILLANE_INPUT=bad.txt"}), 2);
    EXPECT_EQ(dir.read("err.txt"), "QUILLANE_INPUT: bad.txt: line 2: bad pad input 'pad1.b99'\n");
    EXPECT_EQ(Run_Game({"QUILLANE_INPUT=missing.txt"}), 2);
    EXPECT_EQ(dir.read("err.txt"), "QUILLANE_INPUT: cannot open missing.txt\n");
}

}  // namespace
