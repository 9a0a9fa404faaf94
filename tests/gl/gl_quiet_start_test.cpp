// gl_quiet_start_test.cpp -- what a start of the whole game prints on a machine without a sound device
#include "gl_game_run.h"

#include <string>
#include <vector>

#include "support/split_lines.h"

namespace {

class GlQuietStart : public Gl_Game_Run {};

/*
A start on a machine with no sound device: SDL's ALSA driver with an ALSA
configuration that names no device. The game says once that it goes on
without sound, and no library adds lines of its own (alsa-lib printed nine
lines of errors opening a device that is not there). The message box
lines are the scripted answers the game echoes.
*/
TEST_F(GlQuietStart, NoSoundDevicePrintsOneLine)
{
    dir.write("no_device.conf", "");
    Run("8\nkey=ESCAPE\n", {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=no_device.conf"});
    std::vector<std::string> lines;
    for (const std::string &line : Split_Lines(dir.read("err.txt")))
        if (line.rfind("MSGBOX: ", 0) != 0)
            lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{"audio: the SDL output could not open; going on without sound"});
}

}  // namespace
