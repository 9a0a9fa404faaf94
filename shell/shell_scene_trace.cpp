// shell_scene_trace.cpp -- the scene trace of scripted runs: where the game went, frame by frame
#include "shell/shell.h"
#include "shell/shell_local.h"

#include "battle/battle_view.h"
#include "platform/env.h"
#include "platform/trace_buffer.h"

#include <cstdio>

namespace {

// Lines gather in memory and go out at scene changes and at the end, so
// the trace costs the run it watches next to nothing; a signal or an exit
// that skips shutdown still finds them written.
constinit Trace_Buffer *s_scene_trace = nullptr;
constinit int s_scene_trace_frame = 0;

void Append_Line(const char *line, int n)
{
    if (n > 0)
        Append_Trace_Buffer(s_scene_trace, line, static_cast<size_t>(n));
}

}  // namespace

void Open_Scene_Trace()
{
    const std::string &path = Get_Platform_Env().scene_trace;
    if (!path.empty() && !s_scene_trace)
        s_scene_trace = Open_Trace_Buffer(path.c_str());
}

void Close_Scene_Trace()
{
    Close_Trace_Buffer(s_scene_trace);
    s_scene_trace = nullptr;
}

/*
Write_Scene_Trace

One line when a frame ends in another scene than it began in, and one
line with the battle's state checksum after every frame that ends in the
battle. Two runs of the same script write the same lines.
*/
void Write_Scene_Trace(int scene_before)
{
    s_scene_trace_frame++;
    if (!s_scene_trace)
        return;
    char line[64];
    if (g_Scene != scene_before)
        Append_Line(line, std::snprintf(line, sizeof line, "frame=%d scene=%d\n", s_scene_trace_frame, g_Scene));
    if (g_Scene == SCENE_BATTLE)
        Append_Line(line, std::snprintf(line, sizeof line, "frame=%d sum=%016llx\n", s_scene_trace_frame,
                                        static_cast<unsigned long long>(Battle_State_Checksum())));
    if (g_Scene != scene_before)
        Flush_Trace_Buffer(s_scene_trace);
}
