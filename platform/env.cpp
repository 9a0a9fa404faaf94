// env.cpp -- the run-time switches of headless runs and tests
#include "platform/env.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// Fills one shared record from the environment on the first Get_Platform_Env call and hands out a
// reference to it, so later changes to the variables go unseen until Reload_Platform_Env runs.
Platform_Env s_env;
bool s_env_read = false;

std::string Get_Text(const char *name)
{
    // An unset variable and an empty one look the same to callers.
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

int Get_Int(const char *name, int fallback)
{
    const std::string v = Get_Text(name);
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole text must be one number that fits an int: "12x", "+5" and " 5" all give the
    // fallback.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size())
        return fallback;
    return n;
}

}  // namespace

void Reload_Platform_Env()
{
    s_env.headless = Get_Text("QUILLANE_HEADLESS") == "1";
    s_env.msgbox = Get_Text("QUILLANE_MSGBOX");
    s_env.frames = Get_Int("QUILLANE_FRAMES", 0);
    if (s_env.frames < 0)
        s_env.frames = 0;
    s_env.fast = Get_Text("QUILLANE_FAST") == "1";
    s_env.input = Get_Text("QUILLANE_INPUT");
    s_env.screenshot = Get_Text("QUILLANE_SCREENSHOT");
    s_env.screenshot_every = Get_Int("QUILLANE_SCREENSHOT_EVERY", 60);
    // "0" becomes 1 here, while unreadable text has already become 60.
    if (s_env.screenshot_every < 1)
        s_env.screenshot_every = 1;
    s_env.net = Get_Text("QUILLANE_NET") == "1";
    s_env.net_port = Get_Int("QUILLANE_NET_PORT", 0);
    // 70000 becomes 0, the server's own port, rather than the nearest valid one.
    if (s_env.net_port < 1 || s_env.net_port > 65535)
        s_env.net_port = 0;
    s_env.net_trace = Get_Text("QUILLANE_NET_TRACE");
    s_env.scene_trace = Get_Text("QUILLANE_SCENE_TRACE");
    s_env.checksum_parts = Get_Text("QUILLANE_CHECKSUM_PARTS");
    s_env.palette = Get_Text("QUILLANE_PALETTE") == "1";
    // Set on direct calls too, so a later first Get_Platform_Env keeps this record.
    s_env_read = true;
}

Platform_Env &Get_Platform_Env()
{
    if (!s_env_read)
        Reload_Platform_Env();
    return s_env;
}
