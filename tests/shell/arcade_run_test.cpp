// arcade_run_test.cpp -- whole arcade runs of the game program from scripted input: the scenes they pass
// through, the trace of their loads and the battle's state checksums, on generated demo data and on
// graphics settings that differ from it
#include "anim/anim.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/process.h"
#include "support/split_lines.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The scripts live beside this file, so that a person can run them as well.
const std::string INPUTS = SOURCE_ROOT "/tests/shell/inputs/";

// The select's loader thread reads both previews (player 1's fighter, then
// the opponent under player 1's second cursor); the pre-battle screen loads
// both fighters with their blend keys; the first stage loads its two
// background figures.
const std::vector<std::string> SELECT_PREVIEW_TAGS = {
    "M_St", "E_5", "Ch:0", "E_5_1", "pcf_Load", "M_St", "E_5", "Ch:1", "E_5_1", "pcf_Load",
};
const std::vector<std::string> FIGHTER_LOAD_TAGS = {
    "M_St", "E_5", "Ch:0", "E_5_1", "pcf_Load", "Init_Char_Motion", "Init_Char_Motion_2",
    "M_St", "E_5", "Ch:1", "E_5_1", "pcf_Load", "Init_Char_Motion", "Init_Char_Motion_2",
};
const std::vector<std::string> STAGE_FIGURE_TAGS = {"E_5", "Ch:0", "E_5_1", "pcf_Load", "E_5", "Ch:1", "E_5_1", "pcf_Load"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string> &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class ArcadeRun : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Copy_Demo_Data(dir.path()), 1); }

    // "Option.dat" holds a label line and a value line per setting; the
    // labels stay as the demo data wrote them.
    void Set_Options(int difficulty, int rounds)
    {
        std::vector<std::string> lines = Split_Lines(dir.read("Option.dat"));
        ASSERT_GE(lines.size(), 4u);
        lines[1] = std::to_string(difficulty);
        lines[3] = std::to_string(rounds);
        std::string text;
        for (const std::string &l : lines)
            text += l + "\n";
        dir.write("Option.dat", text);
    }

    // Runs the game headless on the script; env adds variables.
    int Run_Script(const std::string &script, const std::vector<std::string> &env = {})
    {
        std::remove("scenes.txt");
        std::vector<std::string> settings = {"QUILLANE_MSGBOX=no", "QUILLANE_INPUT=" + INPUTS + script,
                                             "QUILLANE_SCENE_TRACE=scenes.txt"};
        settings.insert(settings.end(), env.begin(), env.end());
        return Run_Game(settings);
    }

    // The scenes in the order the frames ended in them.
    std::vector<int> Scenes() const
    {
        std::vector<int> scenes;
        for (const std::string &line : Split_Lines(dir.read("scenes.txt"))) {
            const size_t at = line.find(" scene=");
            if (at != std::string::npos)
                scenes.push_back(std::stoi(line.substr(at + 7)));
        }
        return scenes;
    }

    size_t Checksum_Lines() const
    {
        const std::vector<std::string> lines = Split_Lines(dir.read("scenes.txt"));
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string &l) {
            return l.find(" sum=") != std::string::npos;
        }));
    }

    // The trace's tags from the frame loop's start up to its end.
    std::vector<std::string> Loop_Tags() const
    {
        const std::vector<std::string> lines = Split_Lines(dir.read("Game_Debug.txt"));
        auto start = std::find(lines.begin(), lines.end(), "M_Loop_Start");
        auto end = std::find(lines.begin(), lines.end(), "M_Loop_End");
        if (start == lines.end() || end == lines.end() || end < start)
            return {};
        return std::vector<std::string>(start + 1, end);
    }

    void Expect_Whole_Shutdown() const
    {
        const std::string text = dir.read("Game_Debug.txt");
        ASSERT_GE(text.size(), 16u);
        EXPECT_EQ(text.substr(text.size() - 16), "\nAll_Close:0\nEnd");
    }

    Scoped_Work_Dir dir;
};

/*
Player 1 presses Return through the title and the select, then holds
nothing: the computer wins the match on the shipped settings, its win
screen leads to the continue prompt, giving up leads to the arcade end,
and that fades back into the title, where Esc ends the game normally.
*/
TEST_F(ArcadeRun, LostMatchGoesThroughContinueAndTheArcadeEndBackToTheTitle)
{
    EXPECT_EQ(Run_Script("arcade_lost.txt"), 0) << dir.read("err.txt");
    const std::vector<int> expected = {SCENE_TITLE,  SCENE_SELECT_START, SCENE_SELECT,   SCENE_PRE_BATTLE,
                                       SCENE_BATTLE_START, SCENE_BATTLE, SCENE_RESULT, SCENE_CONTINUE,
                                       SCENE_CONTINUE_END, SCENE_RESET, SCENE_TITLE};
    EXPECT_EQ(Scenes(), expected) << dir.read("err.txt");
    EXPECT_GT(Checksum_Lines(), 0u);
    EXPECT_EQ(Loop_Tags(), Join({SELECT_PREVIEW_TAGS, FIGHTER_LOAD_TAGS, STAGE_FIGURE_TAGS}));
    Expect_Whole_Shutdown();
}

/*
Against the easiest computer in one-round matches, player 1's attacks win
the first stage: the win screen goes on to the second stage's pre-battle,
which loads player 1 again and a new opponent drawn for that stage, and
runs into its battle.
*/
TEST_F(ArcadeRun, WonStageGoesOnToTheNextStage)
{
    Set_Options(0, 1);
    EXPECT_EQ(Run_Script("arcade_won.txt"), 0) << dir.read("err.txt");
    const std::vector<int> expected = {SCENE_TITLE,        SCENE_SELECT_START, SCENE_SELECT, SCENE_PRE_BATTLE,
                                       SCENE_BATTLE_START, SCENE_BATTLE,       SCENE_RESULT, SCENE_PRE_BATTLE,
                                       SCENE_BATTLE_START, SCENE_BATTLE};
    EXPECT_EQ(Scenes(), expected);

    // The second load of the fighters: player 1's again, then an opponent
    // the first stage did not have.
    const std::vector<std::string> tags = Loop_Tags();
    const std::vector<std::string> first = Join({SELECT_PREVIEW_TAGS, FIGHTER_LOAD_TAGS, STAGE_FIGURE_TAGS});
    ASSERT_GT(tags.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.begin() + static_cast<long>(first.size())), first);
    const std::vector<std::string> second(tags.begin() + static_cast<long>(first.size()), tags.end());
    ASSERT_EQ(second.size(), FIGHTER_LOAD_TAGS.size());
    EXPECT_EQ(second[2], "Ch:0");
    EXPECT_EQ(second[0], "M_St");
    EXPECT_EQ(second[7], "M_St");
    EXPECT_NE(second[9], "Ch:1");
    Expect_Whole_Shutdown();
}

/*
A scripted run is a function of its script: the same script gives the same
scenes on the same frames and the same battle state after every battle
frame, and the same trace. The run is cut once the first stage's win
screen is up, after a whole won match.
*/
TEST_F(ArcadeRun, SameScriptGivesTheSameTraceAndChecksums)
{
    Set_Options(0, 1);
    const std::vector<std::string> frames = {"QUILLANE_FRAMES=4600"};
    ASSERT_EQ(Run_Script("arcade_won.txt", frames), 0) << dir.read("err.txt");
    const std::string first_scenes = dir.read("scenes.txt");
    const std::string first_trace = dir.read("Game_Debug.txt");
    ASSERT_EQ(Scenes().back(), SCENE_RESULT);
    EXPECT_GT(Checksum_Lines(), 1000u);

    ASSERT_EQ(Run_Script("arcade_won.txt", frames), 0) << dir.read("err.txt");
    EXPECT_TRUE(dir.read("scenes.txt") == first_scenes) << "the scene traces differ";
    EXPECT_EQ(dir.read("Game_Debug.txt"), first_trace);
}

// The names and the last line of sums of a checksum parts file, as words.
struct Parts_File {
    std::vector<std::string> names;
    std::vector<std::string> last;
};

std::vector<std::string> Words(const std::string &line)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        const size_t end = std::min(line.find(' ', at), line.size());
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

Parts_File Read_Parts(const Scoped_Work_Dir &dir, const std::string &name)
{
    const std::vector<std::string> lines = Split_Lines(dir.read(name));
    if (lines.size() < 2)
        return {};
    return {Words(lines.front()), Words(lines.back())};
}

// The graphics settings that decide whether the stage mobs are set up and
// animated. The drawing follows them; the fight does not.
struct Setting_Case {
    const char *name;
    int entry;
    int value;   // the shipped settings hold the other one
};

const Setting_Case SETTING_CASES[] = {
    {"NoShaders", 4, 1},
    {"GreyClear", 6, 1},
    {"NoStageObjects", 28, 0},
};

void PrintTo(const Setting_Case &c, std::ostream *os)
{
    *os << c.name << " (entry " << c.entry << " = " << c.value << ")";
}

class ArcadeRunSettings : public ArcadeRun, public testing::WithParamInterface<Setting_Case> {};

/*
Both kept scripts, whole, on the shipped graphics settings and on settings
that differ in one entry that stops the stage mobs: the scene traces, the
battle's checksums included, are the same line for line, as two machines
of a network battle with those settings must write them. A short run with
the checksum's parts shows that the mobs did go their own way: their local
parts differ by the battle's first frames.
*/
TEST_P(ArcadeRunSettings, LeaveTheSceneTracesAsTheyAre)
{
    const Setting_Case &c = GetParam();
    const std::string shipped = dir.read("Custom.dat");
    const std::string changed = With_Custom_Entries(shipped, {{c.entry, c.value}});
    ASSERT_FALSE(changed.empty());
    ASSERT_NE(changed, shipped) << "the shipped settings already hold " << c.value << " in entry " << c.entry;

    // The lost run on the shipped options, the won run on the easiest
    // computer in one-round matches, as the tests above run them.
    for (const char *script : {"arcade_lost.txt", "arcade_won.txt"}) {
        if (std::string(script) == "arcade_won.txt")
            Set_Options(0, 1);
        dir.write("Custom.dat", shipped);
        ASSERT_EQ(Run_Script(script), 0) << dir.read("err.txt");
        const std::string shipped_scenes = dir.read("scenes.txt");
        ASSERT_GT(Checksum_Lines(), 1000u) << script;
        dir.write("Custom.dat", changed);
        ASSERT_EQ(Run_Script(script), 0) << dir.read("err.txt");
        EXPECT_TRUE(dir.read("scenes.txt") == shipped_scenes) << script << ": the scene traces differ";
    }

    // The first battle frame is frame 307 of the won script.
    const std::vector<std::string> short_run = {"QUILLANE_FRAMES=320", "QUILLANE_CHECKSUM_PARTS=parts.txt"};
    dir.write("Custom.dat", shipped);
    ASSERT_EQ(Run_Script("arcade_won.txt", short_run), 0) << dir.read("err.txt");
    const Parts_File shipped_parts = Read_Parts(dir, "parts.txt");
    dir.write("Custom.dat", changed);
    ASSERT_EQ(Run_Script("arcade_won.txt", short_run), 0) << dir.read("err.txt");
    const Parts_File changed_parts = Read_Parts(dir, "parts.txt");
    ASSERT_EQ(changed_parts.names, shipped_parts.names);
    ASSERT_EQ(changed_parts.last.size(), changed_parts.names.size());
    ASSERT_EQ(shipped_parts.last.size(), shipped_parts.names.size());
    std::vector<std::string> differing;
    for (size_t i = 1; i < shipped_parts.names.size(); i++)
        if (changed_parts.last[i] != shipped_parts.last[i])
            differing.push_back(shipped_parts.names[i]);
    ASSERT_FALSE(differing.empty()) << "the mobs ran alike: the setting did not take";
    for (const std::string &name : differing)
        EXPECT_EQ(name.rfind("local:g_Stage_Mob", 0), 0u) << name << " differs";
}

INSTANTIATE_TEST_SUITE_P(Entries, ArcadeRunSettings, testing::ValuesIn(SETTING_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
