// scene_trace_test.cpp -- the scene trace of a game process: whole up to its last frame when a signal ends the game,
// and emptied by a start that fails
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/process.h"
#include "support/split_lines.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int GAME_WAIT_S = 120;

// Title, select, pre-battle, then the pause in the first battle frames: the
// battle stays up and writes a sum line every frame until the game ends.
const char PAUSED_BATTLE_SCRIPT[] = "5\nkey=RETURN\n40\nkey=RETURN\n40\nkey=RETURN\n400\nkey=SPACE\n";

const std::vector<std::string> GAME_ENV = {"QUILLANE_MSGBOX=no", "QUILLANE_INPUT=paused.txt",
                                           "QUILLANE_SCENE_TRACE=scenes.txt"};

std::vector<std::string> With(std::vector<std::string> env, const std::string &setting)
{
    if (!setting.empty())
        env.push_back(setting);
    return env;
}

int Wait_For_Text(const Scoped_Work_Dir &dir, const std::string &name, const std::string &text)
{
    for (int waited_ms = 0; waited_ms < GAME_WAIT_S * 1000; waited_ms += 2) {
        if (dir.read(name).find(text) != std::string::npos)
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

// The CPU time the process has had so far, in clock ticks (0 once it is gone).
long Cpu_Ticks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(name_end + 2));
    std::string field;
    long user = 0, system = 0;
    // From the state on, user and system time are the 12th and 13th.
    for (int i = 0; i < 11 && fields >> field; i++) {
    }
    fields >> user >> system;
    return user + system;
}

// Lets the game run on for a few clock ticks of its own: on a loaded machine
// a wait in wall time alone may give it no frame at all.
void Let_It_Run(Child_Process &game)
{
    const long start = Cpu_Ticks(game.pid);
    for (int waited_ms = 0; waited_ms < GAME_WAIT_S * 1000 && game.Running() && Cpu_Ticks(game.pid) < start + 3;
         waited_ms += 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

int Last_Frame(const std::string &trace)
{
    const std::vector<std::string> lines = Split_Lines(trace);
    if (lines.empty() || lines.back().rfind("frame=", 0) != 0)
        return 0;
    return std::stoi(lines.back().substr(6));
}

struct Signal_Case {
    const char *name;
    const char *env;
    bool closes;   // the desktop turns the signal into the window's close
};

const Signal_Case SIGNAL_CASES[] = {
    {"DesktopClosesTheGame", "", true},
    {"DefaultEndsTheProcess", "SDL_NO_SIGNAL_HANDLERS=1", false},
};

class SceneTraceSignal : public testing::TestWithParam<Signal_Case> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        dir.write("paused.txt", PAUSED_BATTLE_SCRIPT);
    }

    Scoped_Work_Dir dir;
};

/*
SIGTERM in the middle of a battle, a few frames after the battle began:
their lines sit in memory (far fewer than the buffer holds), yet the trace
holds every frame up to the game's last, the same lines a run cut at that
frame writes, whether the desktop closes the game on the signal or the
signal ends the process.
*/
TEST_P(SceneTraceSignal, KeepsEveryFrameUpToTheLast)
{
    const Signal_Case &c = GetParam();
    Child_Process game;
    ASSERT_EQ(game.Start(Headless_Game(With(GAME_ENV, c.env))), 1);
    const bool in_battle = Wait_For_Text(dir, "scenes.txt", " scene=3\n");
    Let_It_Run(game);
    game.Signal(SIGTERM);
    const int status = game.Wait_Status(GAME_WAIT_S * 1000);
    ASSERT_TRUE(in_battle) << dir.read("err.txt");
    if (c.closes) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    }

    const std::string killed = dir.read("scenes.txt");
    ASSERT_FALSE(killed.empty());
    EXPECT_EQ(killed.back(), '\n');
    const int last = Last_Frame(killed);
    ASSERT_GT(last, 0);
    // Lines past the battle's first frame, which went out with the scene change.
    const std::vector<std::string> lines = Split_Lines(killed);
    EXPECT_GT(std::count_if(lines.begin(), lines.end(),
                            [](const std::string &l) { return l.find(" sum=") != std::string::npos; }),
              1);

    ASSERT_EQ(Run_Game(With(GAME_ENV, "QUILLANE_FRAMES=" + std::to_string(last))), 0) << dir.read("err.txt");
    EXPECT_TRUE(dir.read("scenes.txt") == killed) << "the trace differs from a run cut at frame " << last;
}

INSTANTIATE_TEST_SUITE_P(Signals, SceneTraceSignal, testing::ValuesIn(SIGNAL_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A start that fails before the first frame ("Custom.dat" is missing) leaves
// an empty trace, not the lines of the run before it.
TEST(SceneTrace, FailedStartLeavesItsOwnEmptyTrace)
{
    Scoped_Work_Dir dir;
    ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
    std::remove((dir.path() + "/Custom.dat").c_str());
    dir.write("scenes.txt", "frame=1 scene=1\nframe=2 sum=0123456789abcdef\n");
    EXPECT_EQ(Run_Game({"QUILLANE_MSGBOX=ok", "QUILLANE_SCENE_TRACE=scenes.txt"}), 0) << dir.read("err.txt");
    EXPECT_TRUE(dir.exists("scenes.txt"));
    EXPECT_EQ(dir.read("scenes.txt"), "");
}

}  // namespace
