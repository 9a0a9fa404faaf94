// motion_pack_test.cpp -- the motion pack readers: slots, the end of the data, text-mode bytes, the costume and
// character rules, the refused blocks and the temporary file
#include "tests/assets/figure_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace figure_test;

namespace {

constexpr const char *PACK = "Obj\\Motion.mot";

class MotionPack : public Figure_Test {
protected:
    // Loads PACK into slot 1 (model id 0 for its motion 0).
    void Load(bool costume_scale = false) { Load_Char_Motion_Mot(0, PACK, 1, costume_scale); }

    std::vector<int> Loaded(int slots)
    {
        std::vector<int> out;
        for (int k = 0; k < slots; k++)
            out.push_back(Set_Motion(1, k).loaded);
        return out;
    }
};

// Slot 0 stays empty so that no model is read; slot 1 holds the block
// under test and slot 2 a good block, which a refused block keeps unread.
struct Pack_Case {
    const char *name;
    std::string block;            // after the token of slot 1
    std::vector<int> loaded;      // slots 0-3
};

std::vector<Pack_Case> Pack_Cases()
{
    const std::string key = "0 0 0 0 0 0 1 1 1\n";
    return {
        {"GoodBlock", Block(2, 2), {0, 1, 1, 0}},
        {"NoBonesNoKeys", "0 0\nObj\\Char\n", {0, 1, 1, 0}},
        {"BoneCountAboveMax", "101 1\n", {0, 0, 0, 0}},
        {"BoneCountTooLongForInt", "99999999999 1\n", {0, 0, 0, 0}},
        {"NegativeBoneCount", "-1 1\n", {0, 0, 0, 0}},
        {"NegativeKeyCount", "1 -1\nB0 -1\n", {0, 0, 0, 0}},
        {"KeyCountBeyondTheData", "2 100000000\nB0 -1\n" + key, {0, 0, 0, 0}},
        {"ParentPastTheBones", "2 1\nB0 -1\n" + key + "B1 2\n" + key + "Obj\\Char\n", {0, 0, 0, 0}},
        {"ParentBelowRoot", "1 1\nB0 -2\n" + key + "Obj\\Char\n", {0, 0, 0, 0}},
        {"OwnParent", "1 1\nB0 0\n" + key + "Obj\\Char\n", {0, 0, 0, 0}},
        {"ParentCycle", "3 1\nB0 -1\n" + key + "B1 2\n" + key + "B2 1\n" + key + "Obj\\Char\n", {0, 0, 0, 0}},
        {"WordInAKey", "1 1\nB0 -1\n0 0 abc 0 0 0 1 1 1\nObj\\Char\n", {0, 0, 0, 0}},
        {"EndInsideTheKeys", "1 2\nB0 -1\n" + key + "0 0 0", {0, 0, 0, 0}},
        {"BoneNameTooLong", "1 1\n" + std::string(300, 'N') + " -1\n" + key + "Obj\\Char\n", {0, 0, 0, 0}},
        {"ModelNameTooLong", "1 1\nB0 -1\n" + key + std::string(300, 'M') + "\n", {0, 0, 0, 0}},
        {"FloatThatIsNotFinite", "1 1\nB0 -1\n0 0 0 0 inf 0 1 1 1\nObj\\Char\n", {0, 0, 0, 0}},
    };
}

class MotionPackBlocks : public MotionPack, public testing::WithParamInterface<Pack_Case> {};

TEST_P(MotionPackBlocks, LoadsGoodBlocksAndEndsThePackAtABadOne)
{
    const Pack_Case &c = GetParam();
    Write_Pack(PACK, "0\nS_1\n" + c.block + "S_2\n" + Block(2, 2));
    Load();
    ASSERT_NE(g_Motion_Set[1], nullptr);
    EXPECT_EQ(Loaded(4), c.loaded);
    const bool refused = c.loaded[1] == 0;
    EXPECT_EQ(Trace().find("Mot_Err") != std::string::npos, refused) << Trace();
    if (refused) {
        // Nothing of a refused block is kept.
        EXPECT_EQ(Set_Motion(1, 1).bones, nullptr);
        EXPECT_EQ(Set_Motion(1, 1).bone_count, 0);
    }
    EXPECT_EQ(Get_Message_Box_Count(), 0);
    EXPECT_TRUE(Holds_Filler(MOTION_TEMP_FILE));
    EXPECT_EQ(g_Quit_Request, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MotionPackBlocks, testing::ValuesIn(Pack_Cases()),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(MotionPack, EmptySlotsAndTheEndOfTheData)
{
    // Only the first character of a token is tested; the data ends after slot 3.
    Write_Pack(PACK, "0\nSTAND\n" + Block(2, 3) + "0abc\n1\n" + Block(3, 1));
    Load();
    EXPECT_EQ(Loaded(5), (std::vector<int>{0, 1, 0, 1, 0}));
    const Motion &m = Set_Motion(1, 1);
    EXPECT_EQ(m.bone_count, 2);
    EXPECT_EQ(m.key_count, 3);
    EXPECT_EQ(m.bones_allocated, 1);
    EXPECT_EQ(m.bone_enable[1], 1);
    EXPECT_EQ(m.bone_enable[2], 0);
    EXPECT_EQ(m.bones[1].parent, &m.bones[0]);
    EXPECT_EQ(m.bones[1].translation_keys[2 * 3 + 1], 2.0f);
    EXPECT_EQ(m.bones[1].rotation_keys[2 * 3 + 1], 20.0f);
    EXPECT_EQ(m.bones[1].scale_keys[2 * 3 + 2], 1.0f);
    EXPECT_EQ(Set_Motion(1, 3).bone_count, 3);
    EXPECT_EQ(Trace().find("Mot_Err"), std::string::npos);
    // No model was asked for: slot 0 is empty.
    EXPECT_EQ(g_Model_Work[1]->loaded, 0);
}

TEST_F(MotionPack, BlockCutBeforeItsModelNameIsRefused)
{
    Write_Pack(PACK, "0\nS\n" + Block(2, 2) + "T\n1 1\nB0 -1\n0 0 0 0 0 0 1 1 1\n");
    Load();
    EXPECT_EQ(Loaded(3), (std::vector<int>{0, 1, 0}));
    EXPECT_NE(Trace().find("Mot_Err"), std::string::npos);
}

TEST_F(MotionPack, SecondRootInTheMiddleOfTheList)
{
    Write_Pack(PACK, "0\nS\n3 1\nA -1\n0 0 0 0 0 0 1 1 1\nB -1\n0 0 0 0 0 0 1 1 1\nC 1\n0 0 0 0 0 0 1 1 1\nM\n");
    Load();
    const Motion &m = Set_Motion(1, 1);
    ASSERT_EQ(m.loaded, 1);
    EXPECT_EQ(m.bones[1].parent, nullptr);
    EXPECT_EQ(m.bones[1].parent_index, -1);
    EXPECT_EQ(m.bones[2].parent, &m.bones[1]);
}

TEST_F(MotionPack, ByteOfEndOfFileEndsTheStoredData)
{
    dir.write(Map_Path(PACK), Scrambled_Pack("0\nA\n" + Block(2, 2)) + "\x1A" + Scrambled_Pack("B\n" + Block(2, 2)));
    Load();
    EXPECT_EQ(Loaded(3), (std::vector<int>{0, 1, 0}));
}

TEST_F(MotionPack, CostumeScaleSetsEveryKeyOfBoneOne)
{
    Write_Pack(PACK, "0\nS\n" + Block(3, 4));
    Load(true);
    const Motion &m = Set_Motion(1, 1);
    ASSERT_EQ(m.loaded, 1);
    for (int k = 0; k < 4; k++) {
        for (int a = 0; a < 3; a++) {
            EXPECT_EQ(m.bones[1].scale_keys[k * 3 + a], COSTUME_SCALE);
            EXPECT_EQ(m.bones[0].scale_keys[k * 3 + a], 1.0f);
            EXPECT_EQ(m.bones[2].scale_keys[k * 3 + a], 1.0f);
        }
        EXPECT_EQ(m.bones[1].translation_keys[k * 3], 1.0f);   // only the scale changes
    }
}

// Character 43 keeps bones 11-16 at rest, for the fighter row the slot
// names and for no stage.
TEST_F(MotionPack, CharacterFortyThreeKeepsItsLegsAtRest)
{
    g_Char_Work[1].char_id = 43;
    Write_Pack(PACK, "0\nS\n" + Block(18, 2));
    Load();
    const Motion &m = Set_Motion(1, 1);
    ASSERT_EQ(m.loaded, 1);
    for (int b : {10, 11, 16, 17}) {
        const bool still = b >= 11 && b <= 16;
        EXPECT_EQ(m.bones[b].translation_keys[3], still ? 0.0f : static_cast<float>(b)) << b;
        EXPECT_EQ(m.bones[b].translation_keys[4], still ? 0.0f : 1.0f) << b;
        EXPECT_EQ(m.bones[b].rotation_keys[4], still ? 0.0f : 10.0f) << b;
        EXPECT_EQ(m.bones[b].scale_keys[5], 1.0f) << b;
    }

    g_Char_Work[1] = {};
    g_Char_Work[1].char_id = 43;   // the row of slot 1 is not stage 1's
    dir.write("Obj_Data_Qv/Stg_1/Motion.mot", Scrambled_Pack("S\n" + Block(18, 2, "Obj\\Stage")));
    Write_Model("Obj\\Stage.mbd", Model_Text(1, 3, {{}}, 18));
    EXPECT_EQ(Load_Stage_Motion(1), 1);
    ASSERT_EQ(g_Stage_Motion[1]->loaded, 1);
    EXPECT_EQ(g_Stage_Motion[1]->bones[12].translation_keys[3], 12.0f);
    EXPECT_EQ(g_Stage_Model[1]->loaded, 1);
}

TEST_F(MotionPack, MissingPackLeavesTheSlotAllocatedAndEmpty)
{
    Load();
    ASSERT_NE(g_Motion_Set[1], nullptr);
    ASSERT_NE(g_Model_Work[1], nullptr);
    EXPECT_EQ(g_Motion_Set_Loaded[1], 1);
    EXPECT_EQ(g_Model_Work_Loaded[1], 1);
    EXPECT_EQ(Loaded(MOTION_SET_SIZE), std::vector<int>(MOTION_SET_SIZE, 0));
    EXPECT_EQ(Get_Message_Box_Count(), 0);
    EXPECT_FALSE(dir.exists("Gra/utl.dat"));
}

TEST_F(MotionPack, SlotOutsideTheTablesIsRefused)
{
    Write_Pack(PACK, "0\nS\n" + Block(2, 2));
    Load_Char_Motion_Mot(0, PACK, MODEL_SLOT_MAX, false);
    Load_Char_Motion_Mot(0, PACK, -1, false);
    for (int slot = 0; slot < MODEL_SLOT_MAX; slot++)
        EXPECT_EQ(g_Motion_Set[slot], nullptr);
}

TEST_F(MotionPack, TemporaryFileThatCannotBeMadeStopsTheRead)
{
    std::filesystem::remove_all("Gra");
    Write_Pack(PACK, "0\nS\n" + Block(2, 2));
    Set_Message_Box_Script("ok");
    Load();
    EXPECT_EQ(Loaded(2), (std::vector<int>{0, 0}));
    EXPECT_EQ(Get_Message_Box_Count(), 1);
}

TEST_F(MotionPack, PackFromTheWarningSizeOnIsReportedAndRead)
{
    Write_Pack(PACK, "0\nS\n" + Block(2, 2) + std::string(LOAD_WARN_SIZE, ' '));
    Set_Message_Box_Script("ok");
    Load();
    EXPECT_EQ(Set_Motion(1, 1).loaded, 1);
    EXPECT_EQ(Get_Message_Box_Count(), 1);
    EXPECT_NE(Trace().find("MB_OVER\n"), std::string::npos);
}

TEST_F(MotionPack, MotionZeroThatCannotReadItsModelClosesTheProgram)
{
    Write_Pack(PACK, "STAND\n" + Block(2, 2, "Obj\\Missing") + "BLEND\n" + Block(2, 2, "Obj\\Missing"));
    Load();
    EXPECT_EQ(Loaded(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(Set_Motion(1, 0).bones, nullptr);
    EXPECT_NE(Trace().find("MBD_Err\n"), std::string::npos);
    EXPECT_EQ(g_Quit_Request, 1);
    EXPECT_TRUE(Holds_Filler(MOTION_TEMP_FILE));
}

TEST_F(MotionPack, MotionZeroReadsItsModelWithTheMotionsBones)
{
    Write_Pack(PACK, "STAND\n" + Block(4, 2, "Obj\\Char") + "BLEND\n" + Block(4, 2, "Obj\\Other"));
    Write_Model("Obj\\Char.mbd", Model_Text(0, 3, {{}}, 4));
    Load();
    EXPECT_EQ(Loaded(2), (std::vector<int>{1, 1}));
    ASSERT_EQ(g_Model_Work[1]->loaded, 1);
    EXPECT_EQ(g_Model_Work[1]->bind_count, 4);
    EXPECT_EQ(g_Model_Work[1]->bind_vectors[3 * 3 + 2], 9.0f);
    EXPECT_EQ(g_Quit_Request, 0);
    EXPECT_TRUE(Holds_Filler(MOTION_TEMP_FILE));
    EXPECT_TRUE(Holds_Filler(MODEL_TEMP_FILE));
}

// A pack's model name that leaves the data folder is refused like a model
// that cannot be read, though the file it names is there to be read. "@"
// stands for the working folder's absolute path, "^" for its own name.
struct Model_Name_Case {
    const char *name;
    const char *model;
    bool loads;
};

const Model_Name_Case MODEL_NAME_CASES[] = {
    {"Inside", "Obj\\Char", true},
    {"InsideWithSlashes", "Obj/Char", true},
    {"ClimbsOutAndBack", "Obj\\..\\Obj\\Char", false},
    {"ClimbsOutOfTheFolder", "..\\^\\Obj\\Char", false},
    {"Absolute", "@/Obj/Char", false},
    {"DriveLetter", "C:\\Obj\\Char", false},
};

class MotionPackModelName : public MotionPack, public testing::WithParamInterface<Model_Name_Case> {};

TEST_P(MotionPackModelName, StaysInTheDataFolder)
{
    const Model_Name_Case &c = GetParam();
    const std::filesystem::path here = std::filesystem::current_path();
    std::string model;
    for (const char *p = c.model; *p; p++) {
        if (*p == '@')
            model += here.string();
        else if (*p == '^')
            model += here.filename().string();
        else
            model += *p;
    }
    Write_Model("Obj\\Char.mbd", Model_Text(0, 3, {{}}, 4));
    Write_Pack(PACK, "STAND\n" + Block(4, 2, model));
    Load();
    EXPECT_EQ(Set_Motion(1, 0).loaded, c.loads ? 1 : 0);
    EXPECT_EQ(g_Model_Work[1]->loaded == 1, c.loads);
    EXPECT_EQ(g_Quit_Request, c.loads ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Names, MotionPackModelName, testing::ValuesIn(MODEL_NAME_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(MotionPack, MobPackReadsOneSlotWithItsModel)
{
    dir.write("Obj_Data_Qv/Mob_2/Motion.mot", Scrambled_Pack("M\n" + Block(3, 2, "Obj\\Mob") + "X\n" + Block(3, 2)));
    Write_Model("Obj\\Mob.mbd", Model_Text(2, 3, {{}}, 3));
    Load_Mob_Motion(2);
    ASSERT_NE(g_Mob_Motion[2], nullptr);
    EXPECT_EQ(g_Mob_Motion[2]->loaded, 1);
    EXPECT_EQ(g_Mob_Model[2]->loaded, 1);
    // Reloading replaces the entries.
    Load_Mob_Motion(2);
    EXPECT_EQ(g_Mob_Motion[2]->loaded, 1);
    Load_Mob_Motion(MOB_MAX);
    Load_Mob_Motion(-1);
}

TEST_F(MotionPack, ReleaseEmptiesAMotionOnceAndKeepsItSafe)
{
    Write_Pack(PACK, "0\nS\n" + Block(2, 2));
    Load();
    Motion &m = Set_Motion(1, 1);
    Release_Motion(&m);
    EXPECT_EQ(m.loaded, 0);
    EXPECT_EQ(m.bones, nullptr);
    Release_Motion(&m);
    Release_Motion(nullptr);
}

struct Scale_Case {
    int costume;
    int char_id;
    bool scaled;
};

class CheckCostumeScale : public testing::TestWithParam<Scale_Case> {};

TEST_P(CheckCostumeScale, FollowsTheCostumeAndTheCharacter)
{
    const Scale_Case c = GetParam();
    const Char_Work saved = g_Char_Work[3];
    g_Char_Work[3].costume = c.costume;
    g_Char_Work[3].char_id = c.char_id;
    EXPECT_EQ(Check_Costume_Scale(3), c.scaled);
    g_Char_Work[3] = saved;
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckCostumeScale,
                         testing::Values(Scale_Case{0, 7, false}, Scale_Case{1, 7, true}, Scale_Case{1, 24, true},
                                         Scale_Case{2, 14, true}, Scale_Case{1, 0, false}, Scale_Case{1, 25, false},
                                         Scale_Case{-1, 22, false}, Scale_Case{1, 35, true}, Scale_Case{3, 16, true}));

TEST(CheckCostumeScaleRow, RowOutsideTheTableIsFalse)
{
    EXPECT_FALSE(Check_Costume_Scale(-1));
    EXPECT_FALSE(Check_Costume_Scale(CHAR_WORK_ROWS));
}

}  // namespace
