// shell_scene_trace.cpp -- the scene trace of scripted runs: where the game went, frame by frame
#include "shell/shell.h"
#include "shell/shell_local.h"

#include "battle/battle_view.h"
#include "platform/env.h"
#include "platform/trace_buffer.h"

#include <cstdio>
#include <string>

namespace {

// Lines gather in memory and go out at scene changes and at the end, so
// the trace costs the run it watches next to nothing; a signal or an exit
// that skips shutdown still finds them written.
constinit Trace_Buffer *s_scene_trace = nullptr;
constinit int s_scene_trace_frame = 0;
// The checksum's parts beside the trace (QUILLANE_CHECKSUM_PARTS): a line of
// part names at the top, then a line of the parts' sums per battle frame
// in the same order, so that two machines' files compared column by column
// name the records they disagree on. The names of the local parts, which
// follow each machine's own settings, begin with "local:".
constinit Trace_Buffer *s_parts_trace = nullptr;

void Append_Line(const char *line, int n)
{
    if (n > 0)
        Append_Trace_Buffer(s_scene_trace, line, static_cast<size_t>(n));
}

void Append_Text(Trace_Buffer *trace, const std::string &text)
{
    Append_Trace_Buffer(trace, text.data(), text.size());
}

void Write_Part_Names()
{
    std::string line = "parts";
    for (const Checksum_Part &part : Get_Checksum_Parts())
        line += (part.local ? " local:" : " ") + part.name;
    Append_Text(s_parts_trace, line + "\n");
}

// Each part's sum folded to 32 bits: enough to tell two machines apart.
void Write_Part_Sums()
{
    char word[32];
    std::snprintf(word, sizeof word, "frame=%d", s_scene_trace_frame);
    std::string line = word;
    for (const Checksum_Part &part : Get_Checksum_Parts()) {
        std::snprintf(word, sizeof word, " %08x", static_cast<unsigned>(part.sum ^ (part.sum >> 32)));
        line += word;
    }
    Append_Text(s_parts_trace, line + "\n");
}

}  // namespace

void Open_Scene_Trace()
{
    const std::string &path = Get_Platform_Env().scene_trace;
    if (!path.empty() && !s_scene_trace)
        s_scene_trace = Open_Trace_Buffer(path.c_str());
    const std::string &parts = Get_Platform_Env().checksum_parts;
    if (!parts.empty() && !s_parts_trace) {
        s_parts_trace = Open_Trace_Buffer(parts.c_str());
        if (s_parts_trace)
            Write_Part_Names();
    }
}

void Close_Scene_Trace()
{
    Close_Trace_Buffer(s_scene_trace);
    s_scene_trace = nullptr;
    Close_Trace_Buffer(s_parts_trace);
    s_parts_trace = nullptr;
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
    if (s_parts_trace && g_Scene == SCENE_BATTLE) {
        Write_Part_Sums();
        if (g_Scene != scene_before)
            Flush_Trace_Buffer(s_parts_trace);
    }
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
