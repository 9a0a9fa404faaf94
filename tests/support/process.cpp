// process.cpp -- runs one of the built programs as a child process
#include "support/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int GAME_RUN_TIMEOUT_S = 300;

}  // namespace

int Run_Program(const std::vector<std::string> &argv)
{
    if (argv.empty())
        return -1;
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int Run_Game(const std::string &env)
{
    // A game that never ends (a script whose last press came where it is
    // not taken) fails the test with the timeout's status instead of
    // holding the whole run up.
    std::string cmd = "timeout -k 10 " + std::to_string(GAME_RUN_TIMEOUT_S) +
                      " env QUILLANE_HEADLESS=1 QUILLANE_FAST=1 " + env + " '" GAME_BINARY "' 2> err.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Run_Game_Without_Display(const std::string &env)
{
    // A run-time folder of its own, so that SDL's look for a Wayland
    // display fails without a word.
    std::string cmd = "env -u QUILLANE_HEADLESS -u QUILLANE_MSGBOX -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                      "XDG_RUNTIME_DIR=\"$PWD\" QUILLANE_FAST=1 " +
                      env + " '" GAME_BINARY "' 2> err.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
