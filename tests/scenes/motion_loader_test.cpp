// motion_loader_test.cpp -- the select screen's loader thread with a loader the test holds: one load at a
// time, the cell the cursor rests on, row 0 before row 1, nothing drawn or left while busy, the join; and
// the game's own loader, held the same way, on the demo data
#include "scenes/scenes_local.h"
#include "scenes_fixture.h"

#include "assets/assets.h"
#include "assets/assets_device.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "render/render.h"
#include "movedata/movedata.h"
#include "shell/shell.h"
#include "support/demo_data.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int PALETTE_KIND = 3;   // the kind the held loader's palette gives material 0

// A loader that waits for the test to let it finish, and keeps what it was
// asked to load. Start puts it in the game's place with the rows as a
// select begins them; Stop lets a held load finish and puts everything back.
struct Held_Loader {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    std::vector<Motion_Load_Job> jobs;
    std::atomic<int> finished = 0;
    std::array<int, MATERIAL_KIND_COUNT> saved_kinds = {};

    void Start(Motion_Loader loader);
    void Stop();

    void Open()
    {
        std::lock_guard<std::mutex> hold(lock);
        open = true;
        opened.notify_all();
    }

    // Opens the loader and waits, as the select frames would, until the byte is clear.
    void Finish()
    {
        Open();
        while (g_Loader_Busy.load(std::memory_order_acquire) != 0)
            std::this_thread::yield();
    }
};
Held_Loader *s_held = nullptr;

void Held_Loader::Start(Motion_Loader loader)
{
    s_held = this;
    g_Motion_Loader = loader;
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        cw = {};
        cw.sel_loaded_char = r;
        cw.sel_char = r;
    }
    g_Loader_Busy = 0;
    saved_kinds = g_Material_Kind;
}

void Held_Loader::Stop()
{
    Open();
    Join_Motion_Loader();
    g_Motion_Loader = Load_Fighter_Motion;
    s_held = nullptr;
    scenes_test::Free_Model_Slots();
    for (Char_Work &cw : g_Char_Work)
        cw = {};
    g_Material_Kind = saved_kinds;
}

// Waits until the test opens the loader; keeps the job.
void Wait_For_Opening(const Motion_Load_Job &job)
{
    std::unique_lock<std::mutex> lock(s_held->lock);
    s_held->jobs.push_back(job);
    s_held->opened.wait(lock, [] { return s_held->open; });
    s_held->open = false;   // one load per opening
}

void Held_Load(const Motion_Load_Job &job)
{
    Wait_For_Opening(job);
    // What the real loader leaves: the slot filled, from this thread, with
    // the kinds of the model's palette waiting in the model.
    g_Motion_Set[job.row] = new Motion_Set;
    g_Motion_Set_Loaded[job.row] = 1;
    auto *model = new Model_Work{};
    Init_Model_Work(model);
    model->palette_kinds[0] = {Get_Material_Kind_Index(job.costume, job.char_id, 0), PALETTE_KIND};
    model->palette_kind_count = 1;
    g_Model_Work[job.row] = model;
    g_Model_Work_Loaded[job.row] = 1;
    s_held->finished.fetch_add(1);
}

class MotionLoader : public testing::Test {
protected:
    void SetUp() override { held_.Start(Held_Load); }
    void TearDown() override { held_.Stop(); }
    void Let_Load_Finish() { held_.Open(); }
    void Finish_Load() { held_.Finish(); }

    std::vector<int> Loaded_Chars()
    {
        std::lock_guard<std::mutex> lock(held_.lock);
        std::vector<int> chars;
        for (const Motion_Load_Job &j : held_.jobs)
            chars.push_back(j.char_id);
        return chars;
    }

    Held_Loader held_;
};

TEST_F(MotionLoader, ASweptCursorLoadsOnlyTheCellItRestsOn)
{
    g_Char_Work[0].sel_char = 3;
    ASSERT_EQ(Kick_Motion_Loader(), 1);
    EXPECT_EQ(g_Loader_Busy.load(), 1);
    EXPECT_EQ(g_Loader_Player, 0);
    for (int cell : {4, 5, 6, 7}) {
        g_Char_Work[0].sel_char = cell;
        EXPECT_EQ(Kick_Motion_Loader(), 0) << "cell " << cell;
    }
    Finish_Load();
    EXPECT_EQ(g_Char_Work[0].sel_loaded_char.load(), 3);
    ASSERT_EQ(Kick_Motion_Loader(), 1);
    Finish_Load();
    EXPECT_EQ(Kick_Motion_Loader(), 0);   // nothing left to load
    EXPECT_EQ(Loaded_Chars(), (std::vector<int>{3, 7}));
    EXPECT_EQ(g_Char_Work[0].sel_loaded_char.load(), 7);
    EXPECT_EQ(g_Char_Work[0].char_id, 7);
}

TEST_F(MotionLoader, LoadsRowZeroFirstThenRowOne)
{
    g_Char_Work[0].sel_char = 8;
    g_Char_Work[1].sel_char = 9;
    ASSERT_EQ(Kick_Motion_Loader(), 1);
    EXPECT_EQ(g_Loader_Player, 0);
    Finish_Load();
    ASSERT_EQ(Kick_Motion_Loader(), 1);
    EXPECT_EQ(g_Loader_Player, 1);
    Finish_Load();
    EXPECT_EQ(Loaded_Chars(), (std::vector<int>{8, 9}));
}

// A confirm with another costume reloads the character shown, under the
// costume's model id and with the costume's scale flag taken at the kick.
TEST_F(MotionLoader, AnotherCostumeReloadsTheSameCharacter)
{
    Char_Work &cw = g_Char_Work[0];
    cw.sel_char = 7;
    cw.sel_loaded_char = 7;
    cw.sel_costume = 2;
    ASSERT_EQ(Kick_Motion_Loader(), 1);
    Finish_Load();
    ASSERT_EQ(held_.jobs.size(), 1u);
    EXPECT_EQ(held_.jobs[0].char_id, 7);
    EXPECT_EQ(held_.jobs[0].costume, 2);
    EXPECT_EQ(held_.jobs[0].costume_scale, Check_Costume_Scale(0));
    EXPECT_EQ(cw.costume, 2);
    EXPECT_EQ(cw.sel_loaded_costume, 2);
}

// While the row loads the screen neither poses it nor leaves; the other
// row is posed as usual.
TEST_F(MotionLoader, TheLoadingRowIsNotPosedAndTheScreenDoesNotLeave)
{
    g_Motion_Set[1] = new Motion_Set;
    g_Motion_Set_Loaded[1] = 1;
    g_Char_Work[0].sel_char = 5;
    ASSERT_EQ(Kick_Motion_Loader(), 1);
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        g_Char_Work[static_cast<size_t>(r)].select_state = SELECT_DONE;
        g_Char_Work[static_cast<size_t>(r)].pos_x = 7.0f;
    }
    g_Team_Mode = 0;
    // The frame without a device: it moves on and shows nothing.
    Gfx_Device *device = g_Device;
    g_Device = nullptr;
    EXPECT_EQ(Is_Row_Loading(0), 1);
    EXPECT_EQ(Is_Row_Loading(1), 0);
    EXPECT_EQ(Draw_Char_Select(), 0);
    EXPECT_EQ(g_Char_Work[0].pos_x, 7.0f);
    EXPECT_EQ(g_Char_Work[1].pos_x, -1050.0f);
    EXPECT_EQ(Test_Select_Exit(), 0);
    EXPECT_EQ(g_Arcade_Stage, 0);

    Finish_Load();
    EXPECT_NE(g_Motion_Set[0], nullptr);   // the thread's slot, seen after the byte
    EXPECT_EQ(Test_Select_Exit(), 1);
    EXPECT_EQ(g_Scene, SCENE_PRE_BATTLE);
    g_Scene = SCENE_NONE;
    g_Arcade_Stage = 0;
    g_Device = device;
}

// The finished load stays the loader's until the frame takes it over: the
// row counts as loading, and only then do its palette's kinds reach the
// table that the other row's drawing reads.
TEST_F(MotionLoader, TheFrameTakesTheFinishedLoadOver)
{
    g_Char_Work[0].sel_char = 5;
    const size_t kind = static_cast<size_t>(Get_Material_Kind_Index(0, 5, 0));
    g_Material_Kind[kind] = 0;
    ASSERT_EQ(Kick_Motion_Loader(), 1);
    EXPECT_EQ(Take_Finished_Load(), 0);   // still running
    Finish_Load();
    EXPECT_EQ(g_Material_Kind[kind], 0);
    EXPECT_EQ(Is_Row_Loading(0), 1);
    EXPECT_EQ(Take_Finished_Load(), 1);
    EXPECT_EQ(g_Material_Kind[kind], PALETTE_KIND);
    EXPECT_EQ(Is_Row_Loading(0), 0);
    EXPECT_EQ(Take_Finished_Load(), 1);   // nothing left to take
}

// Shutdown and the next visit wait for a running load before they touch its slot.
TEST_F(MotionLoader, TheJoinWaitsForARunningLoad)
{
    g_Char_Work[1].sel_char = 12;
    ASSERT_EQ(Kick_Motion_Loader(), 1);
    std::thread opener([this] {
        while (held_.finished.load() == 0 && Loaded_Chars().empty())
            std::this_thread::yield();
        Let_Load_Finish();
    });
    Join_Motion_Loader();
    EXPECT_EQ(held_.finished.load(), 1);
    EXPECT_EQ(g_Loader_Busy.load(), 0);
    EXPECT_NE(g_Motion_Set[1], nullptr);
    opener.join();
}

// The game's own loader, held until the test opens it.
void Held_Game_Load(const Motion_Load_Job &job)
{
    Wait_For_Opening(job);
    Load_Fighter_Motion(job);
    s_held->finished.fetch_add(1);
}

/*
GameMotionLoader

The select's loader thread running the game's own loader on the demo data
(on the test device), held until the test lets it go, with the shared
table of material kinds filled with a value no palette gives, so that
any write to it shows.
*/
class GameMotionLoader : public scenes_test::SceneTest {
protected:
    static constexpr int NO_KIND = 99;
    static constexpr int LOADED = 5;   // a demo fighter whose palette gives its materials kinds

    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_EQ(Copy_Demo_Data(dir_->path()), 1);
        Init_Move_Data();
        Init_Char_Tables();
        held_.Start(Held_Game_Load);
        g_Material_Kind.fill(NO_KIND);
    }

    void TearDown() override
    {
        held_.Stop();
        SceneTest::TearDown();
    }

    // Entries of the shared table that no longer hold NO_KIND.
    static std::vector<int> Written_Kinds()
    {
        std::vector<int> written;
        for (size_t i = 0; i < g_Material_Kind.size(); i++)
            if (g_Material_Kind[i] != NO_KIND)
                written.push_back(static_cast<int>(i));
        return written;
    }

    Held_Loader held_;
};

// The thread loads the row as the kick found it: F1 rewrites the rows'
// char_id at once, even while a load runs. The kinds the palette gave reach
// the shared table only when the frame takes the load over, at the loaded
// fighter's entries.
TEST_F(GameMotionLoader, TheKindsWaitForTheHandOverAndBelongToTheFighterOfTheKick)
{
    g_Char_Work[0].sel_char = LOADED;
    ASSERT_EQ(Kick_Motion_Loader(), 1);
    g_Char_Work[0].char_id = 0;   // as F1's return to the title writes it
    held_.Finish();
    ASSERT_EQ(held_.finished.load(), 1);
    ASSERT_EQ(g_Model_Work_Loaded[0], 1);
    const Model_Work *model = g_Model_Work[0];
    ASSERT_GT(model->palette_kind_count, 0) << "the demo fighter's palette gives kinds";
    EXPECT_EQ(Written_Kinds(), std::vector<int>{}) << "written before the hand-over";
    EXPECT_EQ(Is_Row_Loading(0), 1);

    ASSERT_EQ(Take_Finished_Load(), 1);
    std::vector<int> expected;
    for (int k = 0; k < model->palette_kind_count; k++) {
        const Palette_Kind &p = model->palette_kinds[k];
        EXPECT_EQ(p.entry, Get_Material_Kind_Index(0, LOADED, k)) << "material " << k;
        EXPECT_EQ(g_Material_Kind[static_cast<size_t>(p.entry)], p.kind) << "material " << k;
        expected.push_back(p.entry);
    }
    EXPECT_EQ(Written_Kinds(), expected);
    EXPECT_EQ(Is_Row_Loading(0), 0);
}

}  // namespace
