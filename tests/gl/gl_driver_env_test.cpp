// gl_driver_env_test.cpp -- what the desktop start asks of Mesa through the environment, and what it leaves alone
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/gl/gl_gfx.h"

namespace {

std::optional<std::string> Env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

void Set_Env(const char *name, const std::optional<std::string> &value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// Puts the two variables back as the test process had them.
struct Saved_Driver_Env {
    std::optional<std::string> glthread = Env("mesa_glthread");
    std::optional<std::string> debug = Env("MESA_DEBUG");
    ~Saved_Driver_Env()
    {
        Set_Env("mesa_glthread", glthread);
        Set_Env("MESA_DEBUG", debug);
    }
};

/*
The GL thread is asked for only when the user said nothing about it, and
Mesa is told to keep quiet about the option only then and only when no
MESA_DEBUG of the user's is there (a user's choice is never overwritten).
*/
TEST(GlDriverEnv, GlThreadAskedForUnlessTheUserChose)
{
    struct Case {
        const char *name;
        std::optional<std::string> glthread_before, debug_before;
        std::optional<std::string> glthread_after, debug_after;
    };
    const Case cases[] = {
        {"nothing set", std::nullopt, std::nullopt, "true", "silent"},
        {"user turned it off", "false", std::nullopt, "false", std::nullopt},
        {"user turned it on", "true", "flush", "true", "flush"},
        {"user's MESA_DEBUG kept", std::nullopt, "flush", "true", "flush"},
    };
    const Saved_Driver_Env saved;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Set_Env("mesa_glthread", c.glthread_before);
        Set_Env("MESA_DEBUG", c.debug_before);
        Prepare_Gl_Driver();
        EXPECT_EQ(Env("mesa_glthread"), c.glthread_after);
        EXPECT_EQ(Env("MESA_DEBUG"), c.debug_after);
    }
}

}  // namespace
