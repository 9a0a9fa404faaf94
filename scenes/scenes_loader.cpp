// scenes_loader.cpp -- the select screen's motion loader thread: the kick, the thread, the folder rule
#include "scenes/scenes_local.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_records.h"
#include "platform/file.h"
#include "core/core.h"

#include <cstdio>
#include <thread>

namespace {

constexpr const char *COSTUME_PACK_PATH = "Obj_Data_Qv\\Obj_%d%s\\Motion.mot";
constexpr const char *BASE_PACK_PATH = "Obj_Data_Qv\\Obj_%d\\Motion.mot";
constexpr int COSTUME_MODEL_STRIDE = 30;   // model id = char_id + 30 x costume

// The last loader thread; joined before the next one starts and at shutdown.
constinit std::thread *s_loader_thread = nullptr;

void Costume_Pack_Path(char *path, size_t size, int char_id, int costume)
{
    std::snprintf(path, size, COSTUME_PACK_PATH, char_id, Costume_Suffix(costume));
}

/*
Run_Motion_Loader_Thread

Everything the load needs came with the job, the row's look included, so
the thread reads nothing the main thread may be writing (F1 rewrites the
rows' char_id at once, even while a load runs). It writes the row's slot
(through the loader), load_check and sel_loaded_char, and then clears the
busy byte as its very last write: the release pairs with the main thread's acquire, so
the slot is whole by the time the byte reads 0. What the load read for the
tables that both rows' drawing shares waits in the slot for the main
thread to take the load over.
*/
void Run_Motion_Loader_Thread(Motion_Load_Job job)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(job.row)];
    g_Blend_Bone_Parent[static_cast<size_t>(job.row)].fill(0);
    g_Blend_Bone_Count[static_cast<size_t>(job.row)] = 0;
    Write_Debug_Log("M_St\n");
    cw.load_check.store(1, std::memory_order_relaxed);
    g_Motion_Loader(job);
    cw.sel_loaded_char.store(g_Loader_Char.load(std::memory_order_relaxed), std::memory_order_relaxed);
    g_Loader_Busy.store(0, std::memory_order_release);
}

void Join_Loader_Thread()
{
    if (!s_loader_thread)
        return;
    if (s_loader_thread->joinable())
        s_loader_thread->join();
    delete s_loader_thread;
    s_loader_thread = nullptr;
}

// The kinds of the row's palette go into the shared table once the row is the main thread's again.
void Take_Loaded_Row()
{
    const int row = g_Loader_Player;
    if (row < 0 || row >= FIGHTER_ROWS)
        return;
    g_Loader_Player = -1;
    if (g_Model_Work_Loaded[row] == 1)
        Apply_Palette_Kinds(g_Model_Work[row]);
}

// The first row whose cursor or confirmed costume differs from what its slot holds.
int Row_To_Load()
{
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        const Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        if (cw.sel_loaded_char.load(std::memory_order_relaxed) != cw.sel_char ||
            cw.sel_loaded_costume != cw.sel_costume)
            return r;
    }
    return -1;
}

}  // namespace

constinit Motion_Loader g_Motion_Loader = Load_Fighter_Motion;

int Has_Costume_Pack(int char_id, int costume)
{
    char path[64];
    Costume_Pack_Path(path, sizeof path, char_id, costume);
    FILE *f = Open_File(path, "r");
    if (!f)
        return 0;
    Close_File(f);
    return 1;
}

Motion_Load_Job Make_Motion_Load_Job(int row)
{
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    Motion_Load_Job job = {row, cw.char_id, cw.costume, Check_Costume_Scale(row), {}};
    Get_Fighter_Look(row, &job.look);
    return job;
}

void Load_Fighter_Motion(const Motion_Load_Job &job)
{
    const int model_id = job.char_id + COSTUME_MODEL_STRIDE * job.costume;
    char path[64];
    // The palette's material kinds stay in the slot until the load is taken over.
    if (Has_Costume_Pack(job.char_id, job.costume)) {
        Costume_Pack_Path(path, sizeof path, job.char_id, job.costume);
        Load_Slot_Motion_Mot(model_id, path, job.row, job.costume_scale, &job.look);
    } else {
        std::snprintf(path, sizeof path, BASE_PACK_PATH, job.char_id);
        Load_Slot_Motion_Mot(model_id, path, job.row, false, &job.look);
    }
}

/*
Kick_Motion_Loader

While a load runs nothing starts, so a cursor swept across the grid loads
only the cell it comes to rest on. A locked cell loads all the same.
*/
int Kick_Motion_Loader()
{
    if (!Take_Finished_Load())
        return 0;
    const int r = Row_To_Load();
    if (r < 0)
        return 0;

    Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
    cw.char_id = cw.sel_char;
    cw.clock = 0.0f;
    g_Loader_Char.store(cw.sel_char, std::memory_order_relaxed);
    cw.clock_speed = 0.0f;
    g_Loader_Busy.store(1, std::memory_order_relaxed);
    g_Loader_Player = r;
    cw.costume = cw.sel_costume;
    cw.sel_loaded_costume = cw.sel_costume;
    cw.posed = 0;
    cw.phase = 0;
    cw.lock_timer = 0;
    cw.stock_cancel_timer = 0;
    // The row's slot is emptied before the thread fills it again.
    Release_Model_Slot(r);

    const Motion_Load_Job job = Make_Motion_Load_Job(r);
    // Starting the thread orders every write above before the thread's first read.
    s_loader_thread = new std::thread(Run_Motion_Loader_Thread, job);
    return 1;
}

int Take_Finished_Load()
{
    if (g_Loader_Busy.load(std::memory_order_acquire) != 0)
        return 0;
    // The thread that cleared the byte has done its work.
    Join_Motion_Loader();
    return 1;
}

void Join_Motion_Loader()
{
    Join_Loader_Thread();
    Take_Loaded_Row();
}
