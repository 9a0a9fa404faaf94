// shell_scene_trace.cpp -- the scene trace of scripted runs: where the game went, frame by frame
#include "shell/shell.h"
#include "shell/shell_local.h"

#include "battle/battle.h"
#include "platform/env.h"

#include <cstdio>

namespace {

// Opened at the first frame and flushed per line; the process's end closes it.
constinit FILE *s_scene_trace = nullptr;
constinit int s_scene_trace_frame = 0;
constinit int s_scene_trace_failed = 0;

}  // namespace

/*
Write_Scene_Trace

One line when a frame ends in another scene than it began in, and one
line with the battle's state checksum after every frame that ends in the
battle. Two runs of the same script write the same lines.
*/
void Write_Scene_Trace(int scene_before)
{
    s_scene_trace_frame++;
    const std::string &path = Get_Platform_Env().scene_trace;
    if (path.empty() || s_scene_trace_failed)
        return;
    if (!s_scene_trace) {
        s_scene_trace = std::fopen(path.c_str(), "w");
        if (!s_scene_trace) {
            s_scene_trace_failed = 1;
            return;
        }
    }
    if (g_Scene != scene_before)
        std::fprintf(s_scene_trace, "frame=%d scene=%d\n", s_scene_trace_frame, g_Scene);
    if (g_Scene == SCENE_BATTLE)
        std::fprintf(s_scene_trace, "frame=%d sum=%016llx\n", s_scene_trace_frame,
                     static_cast<unsigned long long>(Battle_State_Checksum()));
    std::fflush(s_scene_trace);
}
