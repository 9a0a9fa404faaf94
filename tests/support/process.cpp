// process.cpp -- runs one of the built programs as a child process
#include "support/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr int GAME_RUN_TIMEOUT_S = 300;
constexpr int GAME_POLL_MS = 10;

// The headless game with the extra environment, its stderr to "err.txt".
std::string Headless_Game_Command(const std::string &env)
{
    return "env QUILLANE_HEADLESS=1 QUILLANE_FAST=1 " + env + " '" GAME_BINARY "' 2> err.txt";
}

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
    std::string cmd = "timeout -k 10 " + std::to_string(GAME_RUN_TIMEOUT_S) + " " + Headless_Game_Command(env);
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Start_Game(const std::string &env)
{
    // exec all the way down, so the id is the game's own.
    const std::string cmd = "exec " + Headless_Game_Command(env);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    return static_cast<int>(pid);
}

int Wait_Game(int pid, int timeout_s)
{
    for (int waited_ms = 0; waited_ms < timeout_s * 1000; waited_ms += GAME_POLL_MS) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(GAME_POLL_MS));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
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
