// msgbox.cpp -- message boxes: scripted answers first, then the desktop's box or the default
#include "platform/msgbox.h"

#include "platform/env.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace {

// The loader thread can show boxes too.
std::mutex s_lock;
Message_Box_Backend s_backend = nullptr;
std::string s_script;
size_t s_script_pos = 0;
bool s_script_read = false;
int s_count = 0;

// The next scripted answer, or 0 when the script is used up.
int Next_Scripted_Answer()
{
    // Read once, at the first box; Set_Message_Box_Script sets the flag too, so its answers are
    // not overwritten.
    if (!s_script_read) {
        s_script = Get_Platform_Env().msgbox;
        s_script_read = true;
    }
    while (s_script_pos < s_script.size()) {
        size_t end = s_script.find(',', s_script_pos);
        if (end == std::string::npos)
            end = s_script.size();
        std::string word = s_script.substr(s_script_pos, end - s_script_pos);
        // Steps over the comma; after the last word this lies beyond the end and stops the loop.
        // For "yes,no" it goes to 4, then to 7.
        s_script_pos = end + 1;
        if (word == "ok")
            return IDOK;
        if (word == "yes")
            return IDYES;
        if (word == "no")
            return IDNO;
        if (word == "cancel")
            return IDCANCEL;
        std::fprintf(stderr, "MSGBOX: unknown scripted answer '%s' skipped\n", word.c_str());
    }
    return 0;
}

int First_Button(unsigned type)
{
    // The mask keeps the button set and drops flags such as MB_TOPMOST: 0x40004 becomes 4,
    // MB_YESNO.
    switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}

// A scripted answer the box does not offer falls back to its cancel-like choice.
int Fit_Answer(unsigned type, int answer)
{
    switch (type & 0xF) {
    case MB_OK:
        return IDOK;
    case MB_OKCANCEL:
        return answer == IDCANCEL || answer == IDNO ? IDCANCEL : IDOK;
    case MB_YESNO:
        return answer == IDYES || answer == IDOK ? IDYES : IDNO;
    // MB_YESNOCANCEL ends here: yes, no and cancel all fit, and only ok has to be turned into yes.
    default:
        return answer == IDOK ? IDYES : answer;
    }
}

}  // namespace

int Message_Box(Window_Handle owner, const char *text, const char *caption, unsigned type)
{
    // Copied under the lock but called after its release: a box can wait for the user, and holding
    // s_lock meanwhile would block other threads' boxes, or lock up if the backend showed one
    // itself.
    Message_Box_Backend backend;
    int answer;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_count++;
        std::fprintf(stderr, "MSGBOX: %s\n", text ? text : "");
        std::fflush(stderr);
        answer = Next_Scripted_Answer();
        backend = Get_Platform_Env().headless ? nullptr : s_backend;
    }
    // 0 stands for no scripted answer, as the answer codes start at 1. A scripted answer wins even
    // over an installed backend.
    if (answer)
        return Fit_Answer(type, answer);
    if (backend)
        return backend(owner, text ? text : "", caption ? caption : "", type);
    return First_Button(type);
}

void Set_Message_Box_Backend(Message_Box_Backend show)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_backend = show;
}

// A null pointer empties the script and also keeps the environment's answers from being read.
void Set_Message_Box_Script(const char *answers)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_script = answers ? answers : "";
    s_script_pos = 0;
    s_script_read = true;
    s_count = 0;
}

int Get_Message_Box_Count()
{
    std::lock_guard<std::mutex> lock(s_lock);
    return s_count;
}
