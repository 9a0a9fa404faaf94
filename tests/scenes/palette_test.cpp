// palette_test.cpp -- the palette changer on the demo data: its first load and dialog, editing and saving a
// palette read back through the palette reader, LOAD, the resets and arrows, the data-check sweep and its
// report, and a model without materials
#include "scenes_fixture.h"

#include "assets/assets.h"
#include "movedata/movedata.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "support/demo_data.h"
#include "support/split_lines.h"

#include <sys/stat.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>

namespace scenes_test {
namespace {

constexpr int FIGHTER = 5;
constexpr const char *FIGHTER_PALETTE = "Obj_Data_Qv/Obj_5/Char.pcf";

std::string Pack_Path(int id, int costume)
{
    return "Obj_Data_Qv/Obj_" + std::to_string(id) + COSTUME_SUFFIX[costume] + "/Motion.mot";
}

int Track(int channel)
{
    return static_cast<int>(Send_Dlg_Item_Message(g_Palette_Dialog, IDC_PALETTE_TRACK_R + channel, TBM_GETPOS, 0, 0));
}

std::string Text_Of(int id)
{
    char text[64] = {};
    Get_Dlg_Item_Text(g_Palette_Dialog, id, text, sizeof text);
    return text;
}

int Kind_Of(int material)
{
    const Char_Work &row = g_Char_Work[0];
    return g_Material_Kind[static_cast<size_t>(Get_Material_Kind_Index(row.costume, row.char_id, material))];
}

Gfx_Material &Material(int k)
{
    return g_Model_Work[0]->materials[k];
}


/*
PaletteChanger

The demo data in the working folder, the tables the loaders and the
action update read, palette-changer mode with row 0 on FIGHTER, and the
changer's words as at program start. Frames run through the real frame
step; the messages the scripted dialog posts are handled before each
frame, as the game's loop does.
*/
class PaletteChanger : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_EQ(Copy_Demo_Data(dir_->path()), 1);
        g_Palette_Mode = 1;
        g_Motion_Key = MOTION_KEY_FIRST;
        g_Image_Key = IMAGE_KEY_FIRST;
        g_Quit_Request = 0;
        Init_Move_Data();
        Init_Char_Tables();
        g_Material_Kind_Default = g_Material_Kind;
        Reset_Palette_State();
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        g_Char_Work[0].char_id = FIGHTER;
        g_Char_Work[0].costume_state = -1;
        g_Scene = SCENE_PALETTE;
        Set_Message_Box_Script("");
    }

    void TearDown() override
    {
        if (g_Palette_Report)
            Close_File(g_Palette_Report);
        if (Is_Dialog(g_Palette_Dialog))
            Destroy_Window(g_Palette_Dialog);
        Free_Model_Slots();
        Reset_Palette_State();
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        g_Quit_Request = 0;
        SceneTest::TearDown();
    }

    static void Reset_Palette_State()
    {
        g_Palette_State = PALETTE_IDLE;
        g_Palette_Report = nullptr;
        g_Palette_Loaded = 0;
        g_Palette_Dialog = nullptr;
        g_Palette_Dialog_Built = 0;
        g_Palette_Combo_Pick = 0;
        g_Palette_Color_Set = PALETTE_DIFFUSE;
        g_Palette_Material = 0;
        g_Palette_Blink = 100;
        g_Palette_Tick = 0;
        g_Palette_Yaw = g_Palette_Pitch = 0.0f;
        g_Win_Fade = 0;
    }

    // The scripted line moves on, what it did reaches the dialog and the window, then the frame.
    void Palette_Frame()
    {
        Begin_Platform_Frame();
        Window_Message m{};
        while (Peek_Message(&m, nullptr, 0, 0, PM_REMOVE))
            Dispatch_Message(&m);
        Run_Frame();
    }

    void Palette_Frames(int n)
    {
        for (int i = 0; i < n; i++)
            Palette_Frame();
    }

    // One scripted line per frame, then one more frame for what the last line posted.
    void Run_Lines(const std::string &script)
    {
        Start(script);
        Palette_Frames(static_cast<int>(Split_Lines(script).size()) + 1);
    }

    // The list entry of a pack: the packs of variants 0-3 that exist, in list order.
    static int List_Index(int id, int costume)
    {
        int n = 0;
        for (int variant = 0; variant < PALETTE_LIST_VARIANTS; variant++)
            for (int c = 0; c < PALETTE_CHARS; c++) {
                if (variant == costume && c == id)
                    return n;
                n += File_Exists(Pack_Path(c, variant).c_str()) ? 1 : 0;
            }
        return -1;
    }
};

TEST_F(PaletteChanger, FirstFrameLoadsPlayerOneAndBuildsOneDialog)
{
    Start("");
    const uint32_t presents = Presents();
    Palette_Frame();
    ASSERT_NE(g_Model_Work[0], nullptr);
    ASSERT_EQ(g_Model_Work[0]->loaded, 1);
    ASSERT_EQ(Is_Dialog(g_Palette_Dialog), 1);
    EXPECT_EQ(Presents(), presents + 1);
    EXPECT_TRUE(dir_->exists(PALETTE_MARKER_FILE));

    // Every pack of variants 0-3 is listed, with the character's name.
    int packs = 0;
    for (int variant = 0; variant < PALETTE_VARIANTS; variant++)
        for (int id = 0; id < PALETTE_CHARS; id++) {
            const int listed = variant < PALETTE_LIST_VARIANTS && File_Exists(Pack_Path(id, variant).c_str());
            EXPECT_EQ(g_Palette_Available[variant][id], listed) << variant << " " << id;
            packs += listed;
        }
    EXPECT_EQ(Send_Dlg_Item_Message(g_Palette_Dialog, IDC_PALETTE_LIST, CB_GETCOUNT, 0, 0), packs);
    EXPECT_EQ(Send_Dlg_Item_Message(g_Palette_Dialog, IDC_PALETTE_LIST, CB_GETCURSEL, 0, 0), 0);

    // The controls show material 0's diffuse colour and kind.
    const Gfx_Color_Value &d = Material(0).Diffuse;
    EXPECT_EQ(Track(0), static_cast<int>(d.r * 255));
    EXPECT_EQ(Track(1), static_cast<int>(d.g * 255));
    EXPECT_EQ(Track(2), static_cast<int>(d.b * 255));
    EXPECT_EQ(Text_Of(IDC_PALETTE_VALUE_R + 2), std::to_string(static_cast<int>(d.b * 255)));
    EXPECT_EQ(Text_Of(IDC_PALETTE_SET_NAME), "Diffuse");
    EXPECT_EQ(Text_Of(IDC_PALETTE_MATERIAL), "0");
    const int kind_radio[4] = {1018, 1021, 1022, 1023};
    EXPECT_EQ(Is_Dlg_Button_Checked(g_Palette_Dialog, kind_radio[Kind_Of(0)]), BST_CHECKED);

    // Later frames neither load again nor open another dialog.
    const Window_Handle dialog = g_Palette_Dialog;
    const Model_Work *model = g_Model_Work[0];
    Palette_Frames(3);
    EXPECT_EQ(g_Palette_Dialog, dialog);
    EXPECT_EQ(g_Model_Work[0], model);
}

TEST_F(PaletteChanger, EditedPaletteIsSavedAndReadBackByTheLoader)
{
    Run_Lines("1\n");
    ASSERT_EQ(Is_Dialog(g_Palette_Dialog), 1);
    ASSERT_GE(g_Model_Work[0]->material_count, 2);
    const std::string before = dir_->read(FIGHTER_PALETTE);
    ASSERT_FALSE(before.empty());

    // Material 0 pure red, material 1 in the gradient kind; the first save is refused.
    Set_Message_Box_Script("no,yes");
    Run_Lines("slider=1004:255\nslider=1005:0\nslider=1006:0\nclick=1019\nclick=1022\nclick=1003\n");
    EXPECT_EQ(g_Palette_Material, 1u);
    EXPECT_EQ(Material(0).Diffuse.r, 1.0f);
    EXPECT_EQ(Material(0).Diffuse.g, 0.0f);
    EXPECT_EQ(Kind_Of(1), 2);
    EXPECT_EQ(dir_->read(FIGHTER_PALETTE), before);
    Run_Lines("click=1003\n");
    EXPECT_EQ(Get_Message_Box_Count(), 2);
    ASSERT_NE(dir_->read(FIGHTER_PALETTE), before);

    // LOAD of the same entry reads the model and its palette anew.
    g_Material_Kind.fill(0);
    const Window_Handle first = g_Palette_Dialog;
    Run_Lines("select=1001:" + std::to_string(List_Index(FIGHTER, 0)) + "\nclick=1002\n");
    EXPECT_EQ(Is_Dialog(first), 0);
    ASSERT_EQ(Is_Dialog(g_Palette_Dialog), 1);
    ASSERT_EQ(g_Model_Work[0]->loaded, 1);
    EXPECT_EQ(Material(0).Diffuse.r, 1.0f);
    EXPECT_EQ(Material(0).Diffuse.g, 0.0f);
    EXPECT_EQ(Material(0).Diffuse.b, 0.0f);
    EXPECT_EQ(Kind_Of(1), 2);
    EXPECT_EQ(Track(0), 255);
    EXPECT_EQ(g_Palette_Material, 0u);
}

TEST_F(PaletteChanger, FailedSaveKeepsTheOldPalette)
{
    Run_Lines("1\n");
    const std::string before = dir_->read(FIGHTER_PALETTE);
    // The player locked the file's folder (its owner's write bit cleared):
    // the save leaves it as it is.
    const std::string folder = std::filesystem::path(FIGHTER_PALETTE).parent_path().string();
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    Set_Message_Box_Script("yes");
    Run_Lines("slider=1004:0\nclick=1003\n");
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(Get_Message_Box_Count(), 1);
    EXPECT_EQ(dir_->read(FIGHTER_PALETTE), before);
}

TEST_F(PaletteChanger, LoadPicksTheListedPackAndSelectsItInTheNextDialog)
{
    Run_Lines("1\n");
    // The first costume folder in the list: after every plain folder.
    int id = 0;
    while (id < PALETTE_CHARS && !File_Exists(Pack_Path(id, 1).c_str()))
        id++;
    ASSERT_LT(id, PALETTE_CHARS);
    const int entry = List_Index(id, 1);
    Run_Lines("select=1001:" + std::to_string(entry) + "\nclick=1002\n");
    EXPECT_EQ(g_Char_Work[0].char_id, id);
    EXPECT_EQ(g_Char_Work[0].costume, 1);
    EXPECT_EQ(g_Palette_Combo_Pick, entry);
    ASSERT_EQ(g_Model_Work[0]->loaded, 1);
    EXPECT_EQ(Send_Dlg_Item_Message(g_Palette_Dialog, IDC_PALETTE_LIST, CB_GETCURSEL, 0, 0), entry);
}

struct Arrow_Case {
    const char *name;
    int set, material;   // the selection before
    std::string clicks;  // script lines
    int set_after, material_after;
};

class PaletteArrows : public PaletteChanger, public testing::WithParamInterface<Arrow_Case> {};

TEST_P(PaletteArrows, KeepTheSelectionInRangeAndShowIt)
{
    const Arrow_Case &c = GetParam();
    Run_Lines("1\n");
    const int last = g_Model_Work[0]->material_count - 1;
    g_Palette_Color_Set = c.set;
    g_Palette_Material = static_cast<uint32_t>(c.material < 0 ? last : c.material);
    Run_Lines(c.clicks);
    EXPECT_EQ(g_Palette_Color_Set, c.set_after);
    EXPECT_EQ(static_cast<int>(g_Palette_Material), c.material_after < 0 ? last : c.material_after);
    const Gfx_Material &m = Material(static_cast<int>(g_Palette_Material));
    const Gfx_Color_Value &shown = c.set_after == 0 ? m.Diffuse : c.set_after == 1 ? m.Ambient : m.Emissive;
    EXPECT_EQ(Track(1), static_cast<int>(shown.g * 255));
}

// -1 stands for the model's last material.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteArrows,
    testing::Values(Arrow_Case{"SetDownStopsAtEmissive", 2, 0, "click=1017\n", 2, 0},
                    Arrow_Case{"SetUpStopsAtDiffuse", 0, 0, "click=1016\n", 0, 0},
                    Arrow_Case{"SetDownToAmbient", 0, 0, "click=1017\n", 1, 0},
                    Arrow_Case{"MaterialDownStopsAtZero", 1, 0, "click=1020\n", 1, 0},
                    Arrow_Case{"MaterialUpStopsAtTheLast", 2, -1, "click=1019\n", 2, -1},
                    Arrow_Case{"F1StopsAtZero", 0, 0, "key=F1\n", 0, 0},
                    Arrow_Case{"F2StepsOncePerPress", 1, 0, "key=F2\nkey=F2\nkey=F2\n1\nkey=F2\n", 1, 2},
                    Arrow_Case{"F3StepsTheSetUp", 2, 0, "key=F3\n", 1, 0}),
    [](const auto &i) { return std::string(i.param.name); });

TEST_F(PaletteChanger, TrackbarSetsTheSelectedSetsChannel)
{
    Run_Lines("1\n");
    const Gfx_Color_Value diffuse = Material(1).Diffuse;
    Run_Lines("click=1019\nclick=1017\nslider=1004:128\n");
    EXPECT_EQ(Material(1).Ambient.r, 128.0f / 255.0f);
    EXPECT_EQ(Material(1).Diffuse.r, diffuse.r);
    EXPECT_LT(g_Palette_Blink, 10);   // a new material blinks
}

TEST_F(PaletteChanger, ResetsRestoreTheLoadedColoursAndEveryKind)
{
    Run_Lines("1\n");
    const Gfx_Material loaded1 = Material(1);
    const Gfx_Material *file = g_Model_Work[0]->file_materials;
    const int kind0 = Kind_Of(0), kind1 = Kind_Of(1);
    Run_Lines("slider=1005:3\nclick=1023\nclick=1019\nclick=1022\nslider=1004:7\nslider=1006:9\n");
    EXPECT_EQ(Kind_Of(0), 3);
    EXPECT_EQ(Kind_Of(1), 2);
    EXPECT_EQ(Material(1).Diffuse.r, 7.0f / 255.0f);

    // A channel reset restores that channel of the selected material only.
    Run_Lines("click=1012\n");
    EXPECT_EQ(Material(1).Diffuse.r, loaded1.Diffuse.r);
    EXPECT_EQ(Material(1).Diffuse.b, 9.0f / 255.0f);
    EXPECT_EQ(Track(0), static_cast<int>(loaded1.Diffuse.r * 255));

    // The data reset: every material's colours as the model file has them
    // (under the palette), and every kind, not only the selected one's.
    Run_Lines("click=1011\n");
    EXPECT_EQ(Material(0).Diffuse.g, file[0].Diffuse.g);
    EXPECT_EQ(Material(1).Diffuse.b, file[1].Diffuse.b);
    EXPECT_EQ(Material(1).Ambient.r, file[1].Ambient.r);
    EXPECT_EQ(Kind_Of(0), kind0);
    EXPECT_EQ(Kind_Of(1), kind1);
    EXPECT_EQ(g_Material_Kind, g_Material_Kind_Default);
}

// The lines a sweep over the data folder must report: a character and
// costume fails when neither its costume's pack nor its plain pack is there.
std::vector<std::string> Expected_Report()
{
    std::vector<std::string> lines;
    auto fails = [](int id, int costume) {
        return !File_Exists(Pack_Path(id, costume).c_str()) && !File_Exists(Pack_Path(id, 0).c_str());
    };
    for (int pass = 0; pass < 2; pass++)
        for (int id = 0; id <= PALETTE_SWEEP_LAST_CHAR; id++)
            for (int costume = 0; costume < (pass == 0 ? PALETTE_SWEEP_COSTUMES : 1); costume++)
                if (fails(id, costume))
                    lines.push_back("Not:" + std::to_string(id) + ":" + Utf8_To_Sjis(Get_Char_Name(id)) + ":" +
                                    std::to_string(costume) + ":" + std::to_string(pass));
    return lines;
}

TEST_F(PaletteChanger, SweepReportsEveryFailingLoadAndReturnsToIdle)
{
    Start("key=F5\n");
    Palette_Frame();
    ASSERT_EQ(g_Palette_State, PALETTE_SWEEP_PASS_0);
    ASSERT_NE(g_Palette_Report, nullptr);
    const Window_Handle dialog = g_Palette_Dialog;
    ASSERT_EQ(Is_Dialog(dialog), 1);
    int frames = 1;
    while (g_Palette_State != PALETTE_IDLE && frames < 400) {
        Palette_Frame();
        frames++;
        ASSERT_EQ(g_Palette_Dialog, dialog) << "frame " << frames;
    }
    // One load per frame: 51 x 3 in the first pass, 51 in the second, and the end.
    EXPECT_EQ(frames, 51 * 3 + 51 + 1);
    EXPECT_EQ(g_Palette_State, PALETTE_IDLE);
    EXPECT_EQ(g_Palette_Report, nullptr);
    EXPECT_EQ(Is_Dialog(dialog), 1);
    EXPECT_EQ(g_Quit_Request, 0);

    const std::vector<std::string> report = Split_Lines(dir_->read(PALETTE_REPORT_FILE));
    const std::vector<std::string> expected = Expected_Report();
    EXPECT_EQ(report, expected);
    // Numbers past the name table are reported with an empty name.
    EXPECT_NE(std::find(report.begin(), report.end(), "Not:50::2:0"), report.end());
}

TEST_F(PaletteChanger, SweepWithoutAReportWritesNone)
{
    Start("");
    g_Palette_State = PALETTE_SWEEP_START;
    int frames = 0;
    while (frames == 0 || (g_Palette_State != PALETTE_IDLE && frames < 400)) {
        Palette_Frame();
        frames++;
    }
    EXPECT_EQ(g_Palette_State, PALETTE_IDLE);
    EXPECT_FALSE(dir_->exists(PALETTE_REPORT_FILE));
    EXPECT_EQ(g_Palette_Report, nullptr);
}

// A fighter whose model has no materials, written as the demo data writes
// its packs: one motion and a three-vertex model on two bones.
void Write_Bare_Fighter(const Scoped_Work_Dir &dir, int id)
{
    const std::string folder = "Obj_Data_Qv\\Obj_" + std::to_string(id);
    std::string pack = "STAND\n2 2\n";
    for (int b = 0; b < 2; b++) {
        pack += "B" + std::to_string(b) + " " + std::to_string(b - 1) + "\n";
        pack += "0 0 0 0 0 0 1 1 1\n0 0 0 0 0 0 1 1 1\n";
    }
    pack += folder + "\\Char\n";
    std::string model = std::to_string(id) + "\n3\n";
    for (int v = 0; v < 3; v++)
        model += std::to_string(v) + " " + std::to_string(v % 2) + " 0 1 0 0 0 0 -1 0.5 0.5\n";
    model += "1\n0 1 2\n0\n0 0 0 0\n1 0 1 0\n";
    auto scrambled = [](std::string text, const uint8_t (&keys)[SCRAMBLE_PASSES]) {
        Run_Scramble_Passes(reinterpret_cast<uint8_t *>(text.data()), static_cast<int>(text.size()), keys);
        return text;
    };
    uint8_t pack_keys[SCRAMBLE_PASSES];
    Make_Family_Keys(MOTION_KEY_FIRST, MOTION_KEYS, pack_keys);
    dir.write(Map_Path(folder + "\\Motion.mot"), scrambled(pack, pack_keys));
    dir.write(Map_Path(folder + "\\Char.mbd"), scrambled(model, MODEL_KEYS));
}

TEST_F(PaletteChanger, ModelWithoutMaterialsDisablesTheMaterialControls)
{
    constexpr int BARE = 15;
    Write_Bare_Fighter(*dir_, BARE);
    g_Char_Work[0].char_id = BARE;
    Start("");
    Palette_Frame();
    ASSERT_NE(g_Model_Work[0], nullptr);
    ASSERT_EQ(g_Model_Work[0]->loaded, 1);
    ASSERT_EQ(g_Model_Work[0]->material_count, 0);
    for (int id : {1004, 1005, 1006, 1012, 1013, 1014, 1019, 1020, 1018, 1021, 1022, 1023})
        EXPECT_EQ(Is_Dlg_Item_Enabled(g_Palette_Dialog, id), 0) << id;
    for (int id : {1001, 1002, 1003, 1011, 1016, 1017})
        EXPECT_EQ(Is_Dlg_Item_Enabled(g_Palette_Dialog, id), 1) << id;
    // What is left to press changes nothing and reads nothing it should not.
    Set_Message_Box_Script("yes");
    Run_Lines("key=F2\nkey=F4\nclick=1017\nclick=1011\nslider=1004:200\nclick=1003\n");
    EXPECT_EQ(g_Palette_Material, 0u);
    EXPECT_EQ(Text_Of(IDC_PALETTE_VALUE_R), "0");
    EXPECT_EQ(Track(0), 0);

    // The next model with materials has them back.
    Run_Lines("select=1001:" + std::to_string(List_Index(FIGHTER, 0)) + "\nclick=1002\n");
    ASSERT_EQ(g_Char_Work[0].char_id, FIGHTER);
    EXPECT_EQ(Is_Dlg_Item_Enabled(g_Palette_Dialog, 1004), 1);
    EXPECT_EQ(Is_Dlg_Item_Enabled(g_Palette_Dialog, 1019), 1);
}

}  // namespace
}  // namespace scenes_test
