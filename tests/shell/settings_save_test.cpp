// settings_save_test.cpp -- "Option.dat" and "Pass.dat" saved over every way the old file can stand:
// locked files and folders stay as they are, links keep pointing at their replaced targets, and no
// temporary file is left
#include "shell/settings_reset.h"

#include "shell/shell.h"
#include "support/save_cases.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

struct Game_Save {
    const char *name;
    const char *file;
    int (*save)();
    std::string (*text)();
};

const Game_Save GAME_SAVES[] = {
    {"Option", "Option.dat", Save_Option, Format_Option_Text},
    {"Pass", "Pass.dat", Save_Pass, Format_Pass_Text},
};

void PrintTo(const Game_Save &s, std::ostream *os)
{
    *os << s.name;
}

class GameSave : public testing::TestWithParam<std::tuple<Game_Save, Save_Case>> {
protected:
    void SetUp() override
    {
        Reset_Settings_Globals();
        g_Difficulty = 3;
        g_Pass_Values[0] = 1;
    }
    void TearDown() override
    {
        Finish_Save_Case();
        Reset_Settings_Globals();
    }
    Scoped_Work_Dir dir_;
};

// A save that cannot be made says nothing and leaves every file as it was.
TEST_P(GameSave, ReplacesOnlyWhatThePlayerLetsItWrite)
{
    const auto &[save, c] = GetParam();
    const std::string old_text = "old values\n";
    const Save_Folder before = Prepare_Save_Case(c, save.file, old_text);
    const int saved = save.save();
    const Save_Folder after = Read_Save_Folder();

    EXPECT_EQ(saved, c.writable ? 1 : 0);
    const std::string new_text = save.text();
    const Save_Folder expected = c.writable ? Expect_Saved(c, before, save.file, new_text) : before;
    EXPECT_EQ(Describe(after, old_text, new_text), Describe(expected, old_text, new_text));
}

INSTANTIATE_TEST_SUITE_P(Files, GameSave, testing::Combine(testing::ValuesIn(GAME_SAVES), testing::ValuesIn(SAVE_CASES)),
                         [](const auto &i) {
                             return std::string(std::get<0>(i.param).name) + std::get<1>(i.param).name;
                         });

}  // namespace
