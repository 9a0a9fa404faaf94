// settings_option_test.cpp -- "Option.dat", "Pass.dat" and "Net_Custom.dat": reading,
// saving and the round trip through the file
#include "shell/settings_reset.h"

#include "platform/text.h"
#include "scenes/scenes.h"
#include "shell/shell.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Joins the copies byte for byte, so times counts copies and not bytes: Repeat("山", 100) is 300
// bytes of UTF-8. Zero times gives an empty string.
std::string Repeat(const std::string &s, int times)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += s;
    return out;
}

// One file and what the globals must hold after it loads. The eight ints and the volume stand in
// the order of the pairs in the file, and a row is filled by position, so a new field has to keep
// that order.
struct Option_Case {
    const char *name;
    std::string text;          // UTF-8; stored as Shift-JIS
    int difficulty, rounds, skill, voice, speed, render, mirror, aspect;
    // The global's scale, not the file's: the file holds tenths, so 12 there is 1.2 here.
    float volume;
};

// A pair that is missing and a number out of range need not give the same result. The aspect 7
// loads as 1 but a missing aspect as 0; a volume of 0 is valid and loads as 0.0, while a missing
// or unreadable one loads as 0.1. Labels can be any text, as the one-letter rows show: values are
// taken by position.
const Option_Case OPTION_CASES[] = {
    {"AllInRange",
     "難易度\n1\nラウンド数\n5\nスキルカウント\n7\n台詞\n1\nゲームスピード\n2\nレンダリング\n1\n左右対称\n0\nアスペクト比\n0\nボリューム\n12\n",
     1, 5, 7, 1, 2, 1, 0, 0, 1.2f},
    {"RoundsFourLoadsAsThree",
     "a\n0\nb\n4\nc\n0\nd\n0\ne\n0\nf\n0\ng\n1\nh\n1\ni\n1\n", 0, 3, 0, 0, 0, 0, 1, 1, 0.1f},
    {"DifficultySevenLoadsAsZero",
     "a\n7\nb\n1\nc\n9\nd\n0\ne\n3\nf\n2\ng\n1\nh\n1\ni\n10\n", 0, 1, 9, 0, 3, 2, 1, 1, 1.0f},
    {"VolumeFifteen", "a\n0\nb\n3\nc\n3\nd\n0\ne\n0\nf\n0\ng\n1\nh\n1\ni\n15\n", 0, 3, 3, 0, 0, 0, 1, 1, 1.5f},
    {"EveryValueOutOfRange",
     "a\n-1\nb\n2\nc\n10\nd\n2\ne\n4\nf\n3\ng\n2\nh\n7\ni\n0\n", 0, 3, 3, 0, 0, 0, 0, 1, 0.0f},
    {"VolumeAboveTwoClamped", "a\n0\nb\n3\nc\n3\nd\n0\ne\n0\nf\n0\ng\n1\nh\n1\ni\n99\n", 0, 3, 3, 0, 0, 0, 1, 1, 2.0f},
    {"VolumeNegativeClamped", "a\n0\nb\n3\nc\n3\nd\n0\ne\n0\nf\n0\ng\n1\nh\n1\ni\n-4\n", 0, 3, 3, 0, 0, 0, 1, 1, 0.0f},
    // A file cut after three pairs: the rest take their fallbacks, the volume 0.1.
    {"EndsEarly", "難易度\n3\nラウンド数\n1\nスキルカウント\n9\n", 3, 1, 9, 0, 0, 0, 0, 0, 0.1f},
    {"Empty", "", 0, 3, 3, 0, 0, 0, 0, 0, 0.1f},
    // A damaged value takes its fallback and the later pairs still line up.
    {"WordInsteadOfNumber", "a\nabc\nb\n5\nc\n4\nd\n1\ne\n1\nf\n1\ng\n1\nh\n1\ni\nxyz\n", 0, 5, 4, 1, 1, 1, 1, 1, 0.1f},
    {"NumberTooLarge", "a\n99999999999\nb\n5\nc\n4\nd\n1\ne\n1\nf\n1\ng\n1\nh\n1\ni\n3\n", 0, 5, 4, 1, 1, 1, 1, 1, 0.3f},
    {"WindowsLineEnds", "a\r\n2\r\nb\r\n5\r\nc\r\n4\r\nd\r\n1\r\ne\r\n1\r\nf\r\n1\r\ng\r\n0\r\nh\r\n1\r\ni\r\n7\r\n",
     2, 5, 4, 1, 1, 1, 0, 1, 0.7f},
    {"LongLabelStaysInStep", std::string(3000, 'L') + "\n2\nb\n5\nc\n4\nd\n1\ne\n1\nf\n1\ng\n1\nh\n1\ni\n8\n",
     2, 5, 4, 1, 1, 1, 1, 1, 0.8f},
};

// Each row runs as a test of its own, with a new work directory and reset globals, so no row sees
// the file or the settings of the one before.
class LoadOption : public testing::TestWithParam<Option_Case> {
protected:
    void SetUp() override { Reset_Settings_Globals(); }
    Scoped_Work_Dir dir_;
};

// The rounds, the mirror mode and the volume exist twice, as a live value and a saved copy. A load
// must set both from the same pair, or the next save would write a stale copy.
TEST_P(LoadOption, SetsOptions)
{
    const Option_Case &c = GetParam();
    dir_.write("Option.dat", Utf8_To_Sjis(c.text));
    ASSERT_EQ(Load_Option(), 1);
    EXPECT_EQ(g_Difficulty, c.difficulty);
    EXPECT_EQ(g_Round_Count, c.rounds);
    EXPECT_EQ(g_Round_Count_Saved, c.rounds);
    EXPECT_EQ(g_Skill_Count, c.skill);
    EXPECT_EQ(g_Voice_Lines, c.voice);
    EXPECT_EQ(g_Game_Speed, c.speed);
    EXPECT_EQ(g_Render_Type, c.render);
    EXPECT_EQ(g_Mirror_Mode, c.mirror);
    EXPECT_EQ(g_Mirror_Mode_Saved, c.mirror);
    EXPECT_EQ(g_Aspect_Fixed, c.aspect);
    EXPECT_FLOAT_EQ(g_Master_Volume, c.volume);
    EXPECT_FLOAT_EQ(g_Master_Volume_Saved, c.volume);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadOption, testing::ValuesIn(OPTION_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A missing file is not treated like an empty one: the difficulty becomes 2 here but 0 for the
// "Empty" row, and the call returns 0 instead of 1. The rounds and skill count get 3, which
// differs from the reset value 0 and so shows that the load wrote them.
TEST(LoadOptionMissing, SetsDefaultsAndKeepsTheRest)
{
    Reset_Settings_Globals();
    Scoped_Work_Dir dir;
    // Neither this nor the volume below equals its reset value (0 and 0.1), so a load that put
    // back defaults for them would be noticed.
    g_Game_Speed = 2;
    g_Master_Volume = 0.7f;
    EXPECT_EQ(Load_Option(), 0);
    EXPECT_EQ(g_Difficulty, 2);
    EXPECT_EQ(g_Round_Count, 3);
    EXPECT_EQ(g_Skill_Count, 3);
    EXPECT_EQ(g_Game_Speed, 2);
    EXPECT_FLOAT_EQ(g_Master_Volume, 0.7f);
}

// ---------------------------------------------------------------------------

float Float_Adds(float start, float step, int times)
{
    // volatile makes each sum be stored as a float before the next add. Without it the compiler
    // could keep extra precision or fold the loop, and the rounding error the volume cases depend
    // on could change.
    volatile float v = start;   // one float add per press, as the volume keys do
    for (int i = 0; i < times; i++)
        v = v + step;
    return v;
}

struct Volume_Case {
    const char *name;
    float volume;
    // The whole number expected in the file, in tenths.
    int saved;
};

const Volume_Case VOLUME_CASES[] = {
    {"PointOneFiveTruncates", 0.15f, 1},
    {"PointOne", 0.1f, 1},
    {"TenRaisesOfPointOne", Float_Adds(0.2f, 0.1f, 10), 12},
    // A hundred F8 steps of 0.01 from 0.2 add up to 1.1999992 in float.
    {"TenthsMadeOfKeySteps", Float_Adds(0.2f, 0.01f, 100), 12},
    {"HundredKeyStepsUp", Float_Adds(0.0f, 0.01f, 100), 10},
    {"KeyStepsDown", Float_Adds(2.0f, -0.01f, 110), 9},
    {"Top", 2.0f, 20},
    {"Zero", 0.0f, 0},
    {"AboveTopClamped", 3.5f, 20},
    {"NegativeClamped", -0.5f, 0},
};

class SaveOptionVolume : public testing::TestWithParam<Volume_Case> {
protected:
    void SetUp() override { Reset_Settings_Globals(); }
    Scoped_Work_Dir dir_;
};

// Only the saved copy is set. The live volume stays at the reset value 0.1, so a save that used it
// would write 1 in every row. The volume is the last pair, which is why comparing the end of the
// file is enough.
TEST_P(SaveOptionVolume, WritesTenths)
{
    g_Master_Volume_Saved = GetParam().volume;
    ASSERT_EQ(Save_Option(), 1);
    const std::string text = Sjis_To_Utf8(dir_.read("Option.dat"));
    const std::string tail = "ボリューム\n" + std::to_string(GetParam().saved) + "\n";
    // Guards the unsigned subtraction below: with a shorter text it would wrap around to a huge
    // position and substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

INSTANTIATE_TEST_SUITE_P(Volumes, SaveOptionVolume, testing::ValuesIn(VOLUME_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

class SaveOption : public testing::Test {
protected:
    void SetUp() override { Reset_Settings_Globals(); }
    Scoped_Work_Dir dir_;
};

// Compares the whole file as Shift-JIS bytes, so labels, order and line ends are all fixed by this
// test. The rounds (5 live, 3 saved) and the mirror mode (1 live, 0 saved) differ on purpose: the
// file must show 3 and 0.
TEST_F(SaveOption, WritesShiftJisLabelsAndSavedCopies)
{
    g_Difficulty = 1;
    g_Round_Count = 5;          // the match's rounds are not what is saved
    g_Round_Count_Saved = 3;
    g_Skill_Count = 4;
    g_Voice_Lines = 1;
    g_Game_Speed = 2;
    g_Render_Type = 1;
    g_Mirror_Mode = 1;
    g_Mirror_Mode_Saved = 0;
    g_Aspect_Fixed = 1;
    g_Master_Volume_Saved = 0.5f;
    ASSERT_EQ(Save_Option(), 1);
    EXPECT_EQ(dir_.read("Option.dat"),
              Utf8_To_Sjis("難易度\n1\nラウンド数\n3\nスキルカウント\n4\n台詞\n1\nゲームスピード\n2\n"
                           "レンダリング\n1\n左右対称\n0\nアスペクト比\n1\nボリューム\n5\n"));
}

// The values are all in range, since a load would replace others by fallbacks and the trip would
// not come back equal. Rounds, mirror mode and volume go in through the saved copies and are
// checked in the live ones.
TEST_F(SaveOption, RoundTripsEveryOption)
{
    g_Difficulty = 3;
    g_Round_Count_Saved = 1;
    g_Skill_Count = 9;
    g_Voice_Lines = 1;
    g_Game_Speed = 3;
    g_Render_Type = 2;
    g_Mirror_Mode_Saved = 0;
    g_Aspect_Fixed = 0;
    // Ten float adds bring this near 1.2; it is written as 12 and comes back as 1.2.
    g_Master_Volume_Saved = Float_Adds(0.2f, 0.1f, 10);
    ASSERT_EQ(Save_Option(), 1);
    // Wipes the globals between save and load, so the values checked below can only have come from
    // the file.
    Reset_Settings_Globals();
    ASSERT_EQ(Load_Option(), 1);
    EXPECT_EQ(g_Difficulty, 3);
    EXPECT_EQ(g_Round_Count, 1);
    EXPECT_EQ(g_Skill_Count, 9);
    EXPECT_EQ(g_Voice_Lines, 1);
    EXPECT_EQ(g_Game_Speed, 3);
    EXPECT_EQ(g_Render_Type, 2);
    EXPECT_EQ(g_Mirror_Mode, 0);
    EXPECT_EQ(g_Aspect_Fixed, 0);
    EXPECT_FLOAT_EQ(g_Master_Volume, 1.2f);
}

// The old content is longer than the new text, so a save that wrote over it without cutting the
// file would leave a tail of x. The single directory entry counted at the end shows that no helper
// file stays behind.
TEST_F(SaveOption, ReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    dir_.write("Option.dat", std::string(5000, 'x'));
    ASSERT_EQ(Save_Option(), 1);
    EXPECT_EQ(dir_.read("Option.dat"), Format_Option_Text());
    int files = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir_.path()))
        files++;
    EXPECT_EQ(files, 1);
}

// A directory with the file's name makes it impossible to put a file there. The save has to report
// 0, leave that directory in place and clean up after itself: one entry remains.
TEST_F(SaveOption, FileThatCannotBeCreatedFailsAndKeepsTheOldOne)
{
    std::filesystem::create_directory(dir_.path() + "/Option.dat");
    EXPECT_EQ(Save_Option(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() + "/Option.dat"));
    int files = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir_.path()))
        files++;
    EXPECT_EQ(files, 1);
}

// ---------------------------------------------------------------------------

struct Pass_Case {
    // In the arrays below, index i of unlocked and locked stands for roster entry 10 + i, while
    // values follows the order of the pairs in the file.
    const char *name;
    std::string text;
    int values[5];
    int unlocked[4];   // roster entries 10-13
    int locked[4];
};

// The markers as decimal text, the form the file holds. Both strings must stay above PASS_CASES:
// globals in one source file are initialized from top to bottom, and the table builds its texts
// from them.
const std::string M12 = std::to_string(PASS_MARKER_C12);
const std::string M13 = std::to_string(PASS_MARKER_C13);

// The first two entries take the stored number itself as their unlock value, so 2 gives 2. The
// last two compare it with their own marker and become 1 on a match, otherwise 0; a plain 1 or the
// other entry's marker earns nothing.
const Pass_Case PASS_CASES[] = {
    {"NothingEarned", "C10\n0\nC11\n0\nC12\n0\nC13\n0\n", {0, 0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}},
    {"AllEarned", "C10\n1\nC11\n1\nC12\n" + M12 + "\nC13\n" + M13 + "\n",
     {1, 1, PASS_MARKER_C12, PASS_MARKER_C13, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}},
    // Two counts as true for the unlock but only 1 clears the lock.
    {"C10TwoUnlocksAndStaysLocked", "C10\n2\nC11\n0\nC12\n0\nC13\n0\n", {2, 0, 0, 0, 0}, {2, 0, 0, 0}, {1, 1, 1, 1}},
    {"C12PlainOneStaysLocked", "C10\n0\nC11\n0\nC12\n1\nC13\n1\n", {0, 0, 1, 1, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}},
    {"MarkersSwappedStayLocked", "C10\n0\nC11\n0\nC12\n" + M13 + "\nC13\n" + M12 + "\n",
     {0, 0, PASS_MARKER_C13, PASS_MARKER_C12, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}},
    {"ShortFile", "C10\n1\n", {1, 0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 1, 1}},
    {"FifthPairIntoSpare", "C10\n0\nC11\n0\nC12\n0\nC13\n0\nC14\n7\n", {0, 0, 0, 0, 7}, {0, 0, 0, 0}, {1, 1, 1, 1}},
    {"DamagedValueReadsZero", "C10\nzz\nC11\n1\nC12\n0\nC13\n0\n", {0, 1, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 1, 1}},
};

class LoadPass : public testing::TestWithParam<Pass_Case> {
protected:
    void SetUp() override { Reset_Settings_Globals(); }
    Scoped_Work_Dir dir_;
};

TEST_P(LoadPass, SetsValuesAndRoster)
{
    const Pass_Case &c = GetParam();
    dir_.write("Pass.dat", c.text);
    // 99 occurs in no row, so a slot the file does not reach must really be set to 0 by the load,
    // as in "ShortFile".
    for (int &v : g_Pass_Values)
        v = 99;
    ASSERT_EQ(Load_Pass(), 1);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(g_Pass_Values[i], c.values[i]) << "value " << i;
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(g_Roster_Unlocked[10 + i], c.unlocked[i]) << "entry " << 10 + i;
        EXPECT_EQ(g_Roster_Locked[10 + i], c.locked[i]) << "entry " << 10 + i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadPass, testing::ValuesIn(PASS_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The roster is put in the opposite of its reset state, unlocked and not locked, so a load that
// rebuilt it from the zeroed values would show.
TEST(LoadPassMissing, ZeroesValuesAndLeavesRoster)
{
    Reset_Settings_Globals();
    Scoped_Work_Dir dir;
    g_Pass_Values[0] = 1;
    g_Roster_Unlocked[10] = 1;
    g_Roster_Locked[10] = 0;
    EXPECT_EQ(Load_Pass(), 0);
    EXPECT_EQ(g_Pass_Values[0], 0);
    EXPECT_EQ(g_Roster_Unlocked[10], 1);
    EXPECT_EQ(g_Roster_Locked[10], 0);
}

// Mixes earned and unearned entries: 1 and the C12 marker against two zeros. After the reset and
// the load, entry 12 is open and 13 locked again, so the roster is rebuilt from the file alone.
TEST(SavePass, RoundTripsTheProgress)
{
    Reset_Settings_Globals();
    Scoped_Work_Dir dir;
    const int values[4] = {1, 0, PASS_MARKER_C12, 0};
    for (int i = 0; i < 4; i++)
        g_Pass_Values[i] = values[i];
    g_Pass_Values[4] = 55;   // the spare slot is not saved
    ASSERT_EQ(Save_Pass(), 1);
    EXPECT_EQ(dir.read("Pass.dat"), "C10\n1\nC11\n0\nC12\n" + M12 + "\nC13\n0\n");
    Reset_Settings_Globals();
    ASSERT_EQ(Load_Pass(), 1);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(g_Pass_Values[i], values[i]);
    // Four pairs were saved, so the fifth slot finds none and reads 0, not the 55 set before.
    EXPECT_EQ(g_Pass_Values[4], 0);
    EXPECT_EQ(g_Roster_Unlocked[12], 1);
    EXPECT_EQ(g_Roster_Locked[12], 0);
    EXPECT_EQ(g_Roster_Locked[13], 1);
}

// The unlock rules rest on this: a marker of 0 or 1 would let an ordinary value open an entry, and
// equal markers would let the two be swapped.
TEST(PassMarkers, AreNeitherZeroNorOneAndDiffer)
{
    EXPECT_GT(PASS_MARKER_C12, 1);
    EXPECT_GT(PASS_MARKER_C13, 1);
    EXPECT_NE(PASS_MARKER_C12, PASS_MARKER_C13);
}

// ---------------------------------------------------------------------------

struct Net_Case {
    const char *name;
    std::string text;          // UTF-8; stored as Shift-JIS
    // Put into g_Net_Mode before the load, because an enable value other than 0 and 1 makes the
    // result depend on it.
    int mode_before;
    // delay is the value after loading, one more than the index in the file: index 3 gives 4.
    int mode, server, delay;
    std::string host, port, name_text;
};

// Builds all nine pairs in file order. The connection type and the two spare pairs are fixed at 0,
// so no row varies them.
std::string Net_File(const char *enable, const char *host, const char *port, const char *server,
                     const char *delay, const char *name)
{
    return std::string("ネット対戦\n") + enable + "\n接続方式\n0\nホスト\n" + host + "\nポート\n" + port +
           "\n予備\n0\n予備2\n0\nサーバー\n" + server + "\n入力遅延\n" + delay + "\n名前\n" + name + "\n";
}

// A refused delay index leaves the reset value 2; so does a file that ends early. Texts are cut at
// 255 bytes of UTF-8, not of the Shift-JIS in the file: 85 characters of three bytes fill that
// exactly.
const Net_Case NET_CASES[] = {
    {"ClientOfAHost", Net_File("1", "192.168.0.5", "10000", "0", "3", "山田"), NET_MODE_OFF,
     NET_MODE_DIRECTPLAY, 0, 4, "192.168.0.5", "10000", "山田"},
    {"OffStaysOff", Net_File("0", "h", "1", "1", "0", "p"), NET_MODE_OFF, NET_MODE_OFF, 1, 1, "h", "1", "p"},
    {"OtherValueKeepsEarlierModeAsDirectPlay", Net_File("5", "h", "1", "1", "1", "p"), NET_MODE_WINSOCK,
     NET_MODE_DIRECTPLAY, 1, 2, "h", "1", "p"},
    {"DelayIndexAboveRangeRefused", Net_File("0", "h", "1", "1", "7", "p"), NET_MODE_OFF, NET_MODE_OFF, 1, 2,
     "h", "1", "p"},
    {"DelayIndexNegativeRefused", Net_File("0", "h", "1", "1", "-1", "p"), NET_MODE_OFF, NET_MODE_OFF, 1, 2,
     "h", "1", "p"},
    {"LongHostCut", Net_File("0", Repeat("h", 300).c_str(), "1", "1", "0", "p"), NET_MODE_OFF,
     NET_MODE_OFF, 1, 1, Repeat("h", 255), "1", "p"},
    // 100 two-byte characters are 300 bytes of UTF-8: cut on a character boundary.
    {"LongJapaneseNameCutWhole", Net_File("0", "h", "1", "1", "0", Repeat("山", 100).c_str()), NET_MODE_OFF,
     NET_MODE_OFF, 1, 1, "h", "1", Repeat("山", 85)},
    {"CutShortKeepsTheRest", "ネット対戦\n1\n接続方式\n0\nホスト\nabc\n", NET_MODE_OFF, NET_MODE_DIRECTPLAY, 1, 2,
     "abc", "", ""},
};

class LoadNetCustom : public testing::TestWithParam<Net_Case> {
protected:
    void SetUp() override { Reset_Settings_Globals(); }
    Scoped_Work_Dir dir_;
};

TEST_P(LoadNetCustom, SetsNetworkSettings)
{
    const Net_Case &c = GetParam();
    dir_.write("Net_Custom.dat", Utf8_To_Sjis(c.text));
    // Has to come after the reset in SetUp, which turns the mode off, and before the load.
    g_Net_Mode = c.mode_before;
    ASSERT_EQ(Load_Net_Custom(), 1);
    EXPECT_EQ(g_Net_Mode, c.mode);
    EXPECT_EQ(g_Net_Is_Server, c.server);
    EXPECT_EQ(g_Net_Delay, c.delay);
    EXPECT_EQ(std::string(g_Net_Host), c.host);
    EXPECT_EQ(std::string(g_Net_Port_Text), c.port);
    EXPECT_EQ(std::string(g_Net_Player_Name), c.name_text);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadNetCustom, testing::ValuesIn(NET_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The expected values are those of Reset_Settings_Globals, so a change to the network defaults
// there has to be made here too.
TEST(LoadNetCustomMissing, ChangesNothing)
{
    Reset_Settings_Globals();
    Scoped_Work_Dir dir;
    EXPECT_EQ(Load_Net_Custom(), 0);
    EXPECT_EQ(g_Net_Mode, NET_MODE_OFF);
    EXPECT_EQ(g_Net_Is_Server, 1);
    EXPECT_EQ(g_Net_Delay, 2);
}

}  // namespace
