// scrambler_test.cpp -- the scrambler, stored names and the whole-file read with its size rules
#include "tests/assets/assets_fixture.h"

#include <string>
#include <vector>

namespace {

// The extension carries its own dot, so the expected name is the logical path without its last
// extension, followed by this string as it stands.
struct Name_Case {
    const char *logical;
    const char *extension;
    const char *stored;
};

// The rows mix upper and lower case extensions and both kinds of slash. A path without an
// extension has nothing to cut and simply gains one, as "Plain" becomes "Plain.hxf".
const Name_Case NAME_CASES[] = {
    {"Gra\\Hit.png", ".dat", "Gra\\Hit.dat"},
    {"X_Data\\Yuka.bmp", ".dat", "X_Data\\Yuka.dat"},
    {"X_Data\\Ita.x", ".hxf", "X_Data\\Ita.hxf"},
    {"Utility\\Ef_0.fx", ".dat", "Utility\\Ef_0.dat"},
    {"Gra\\Sel_C_07.PNG", ".dat", "Gra\\Sel_C_07.dat"},
    {"Gra\\Sabaku.JPG", ".dat", "Gra\\Sabaku.dat"},
    {"Gra\\maru3.jpg", ".dat", "Gra\\maru3.dat"},
    {"C:\\Data\\a.b.png", ".dat", "C:\\Data\\a.b.dat"},   // drive kept, only the last extension goes
    {"dir.v2\\name", ".dat", "dir.v2\\name.dat"},         // a dot in a folder is no extension
    {"Gra/Eff.png", ".dat", "Gra/Eff.dat"},
    {"Plain", ".hxf", "Plain.hxf"},
};

class MakeStoredName : public testing::TestWithParam<Name_Case> {};

TEST_P(MakeStoredName, ReplacesTheExtension)
{
    const Name_Case &c = GetParam();
    EXPECT_EQ(Make_Stored_Name(c.logical, c.extension), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Rows, MakeStoredName, testing::ValuesIn(NAME_CASES));

TEST(XorBuffer, TwiceWithOneKeyRestoresTheBuffer)
{
    std::vector<uint8_t> data = {0, 1, 2, 0x7F, 0x80, 0xFF};
    const std::vector<uint8_t> original = data;
    EXPECT_EQ(Xor_Buffer(data.data(), 6, 0xA5), 6);
    EXPECT_NE(data, original);
    // Zero XOR the key is the key itself, so this byte shows exactly what was applied.
    EXPECT_EQ(data[0], 0xA5);
    EXPECT_EQ(Xor_Buffer(data.data(), 6, 0xA5), 6);
    EXPECT_EQ(data, original);
    EXPECT_EQ(Xor_Buffer(data.data(), 0, 0xA5), 0);
    // A negative count has to be handled like zero. Taken as an unsigned size, -3 would run far
    // past the six bytes.
    EXPECT_EQ(Xor_Buffer(data.data(), -3, 0xA5), 0);
    EXPECT_EQ(data, original);
}

TEST(XorBuffer, EveryFamilyChangesTheBytes)
{
    uint8_t image[SCRAMBLE_PASSES];
    uint8_t effect[SCRAMBLE_PASSES];
    Get_Image_Keys(image);
    Get_Effect_Keys(effect);
    // The array reference keeps SCRAMBLE_PASSES in the parameter's type, so a key table of another
    // length does not compile. Byte 5 stands for the whole buffer: passes that cancelled each
    // other out would leave it at 0x20.
    auto changes = [](const uint8_t (&keys)[SCRAMBLE_PASSES]) {
        std::vector<uint8_t> data(16, 0x20);
        Run_Scramble_Passes(data.data(), 16, keys);
        return data[5] != 0x20;
    };
    EXPECT_TRUE(changes(image));
    EXPECT_TRUE(changes(effect));
}

class ReadDataFile : public Assets_Test {};

TEST_F(ReadDataFile, UnscramblesWhatWasScrambledWithTheSameKeys)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Effect_Keys(keys);
    // These are 18 bytes, so the terminator is looked for at index 18 of g_Load_Buffer.
    const std::string text = "quillane-effect 1\n";
    Write_Scrambled("Utility\\Ef_0.dat", std::vector<uint8_t>(text.begin(), text.end()), keys);
    // Without this check, scrambling that did nothing at all would still pass the round trip
    // below.
    EXPECT_NE(dir.read("Utility/Ef_0.dat"), text);
    std::vector<uint8_t> work;
    ASSERT_EQ(Read_Data_File("Utility\\Ef_0.dat", keys, work), 1);
    EXPECT_EQ(std::string(work.begin(), work.end()), text);
    EXPECT_EQ(g_Load_Buffer[text.size()], 0);   // terminated after the last byte
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

TEST_F(ReadDataFile, MissingFileIsZeroWithoutAMessage)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Image_Keys(keys);
    // The vector starts filled so that the empty result proves old contents are dropped even when
    // nothing is read.
    std::vector<uint8_t> work = {1, 2, 3};
    EXPECT_EQ(Read_Data_File("Gra\\Nothing.dat", keys, work), 0);
    EXPECT_TRUE(work.empty());
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

TEST_F(ReadDataFile, LargeFileWarnsOnceAndStillLoads)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Image_Keys(keys);
    // The size lies above the 1000000 named in the message but within LOAD_BUFFER_MAX, so the file
    // draws the warning and is not refused.
    Write_Image_File("Gra\\Big.dat", std::vector<uint8_t>(1200000, 0x33));
    std::vector<uint8_t> work;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read_Data_File("Gra\\Big.dat", keys, work), 1);
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(work.size(), 1200000u);
    // The last byte shows that the load ran to the end and that the image keys undid the
    // scrambling.
    EXPECT_EQ(work[1199999], 0x33);
    EXPECT_EQ(Get_Message_Box_Count(), 1);
    EXPECT_NE(boxes.find("MSGBOX: 1000000オーバー"), std::string::npos);
    EXPECT_EQ(Trace(), "MB_OVER\n");
}

TEST_F(ReadDataFile, FileBeyondTheBufferIsRefusedNotCut)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Image_Keys(keys);
    // The two sizes sit on either side of the limit. The filler is written unscrambled because
    // only results and sizes are checked, not the bytes.
    dir.write("Gra/Huge.dat", std::string(LOAD_BUFFER_MAX + 1, 'x'));
    dir.write("Gra/Full.dat", std::string(LOAD_BUFFER_MAX, 'x'));
    std::vector<uint8_t> work;
    // A file that is too big gives -1, which callers can tell from the 0 of a missing file.
    EXPECT_EQ(Read_Data_File("Gra\\Huge.dat", keys, work), -1);
    EXPECT_TRUE(work.empty());
    EXPECT_EQ(Read_Data_File("Gra\\Full.dat", keys, work), 1);   // exactly the buffer still fits
    EXPECT_EQ(work.size(), static_cast<size_t>(LOAD_BUFFER_MAX));
    EXPECT_EQ(Get_Message_Box_Count(), 2);   // both are over the warning size
}

}  // namespace
