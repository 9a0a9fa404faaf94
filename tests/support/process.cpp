// process.cpp -- starts the built programs as child processes
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// Starts programs with a chosen environment, folder and error file, and waits for them with a time
// limit. Start builds the arguments and environment, forks and stores the child in pid; Wait,
// Running and Kill collect the child and set pid back to 0, which marks the object as free for
// another Start. Run_Process does a whole run in one call, and the game helpers only prepare the
// Process_Spec for it.
extern char **environ;

namespace {

// The polling interval, and so also the precision of every timeout.
constexpr int WAIT_STEP_MS = 10;

// "A=b=c" gives "A": only the first equals sign separates. Text without one is returned whole.
std::string Name_Of(const std::string &setting)
{
    return setting.substr(0, setting.find('='));
}

bool Is_Dropped(const std::string &name, const Process_Spec &spec)
{
    for (const std::string &u : spec.unset) {
        // A trailing star makes the entry a prefix: "SDL_*" drops SDL_VIDEODRIVER and
        // SDL_AUDIODRIVER, while "SDL_" alone drops just a variable of exactly that name.
        if (!u.empty() && u.back() == '*' ? name.rfind(u.substr(0, u.size() - 1), 0) == 0 : name == u)
            return true;
    }
    for (const std::string &e : spec.env)
        if (Name_Of(e) == name)
            return true;
    return false;
}

std::vector<std::string> Child_Environment(const Process_Spec &spec)
{
    std::vector<std::string> out;
    for (char **e = environ; *e; e++) {
        const std::string setting = *e;
        if (!Is_Dropped(Name_Of(setting), spec))
            out.push_back(setting);
    }
    // A later setting of a name stands for an earlier one.
    for (const std::string &e : spec.env) {
        // With "QUILLANE_FAST=1" followed by "QUILLANE_FAST=0" only the second remains. The game
        // helpers rely on this by putting their defaults in front of the caller's settings.
        std::erase_if(out, [&](const std::string &o) { return Name_Of(o) == Name_Of(e); });
        out.push_back(e);
    }
    return out;
}

// The pointers lead into the given strings, which must outlive them unchanged. The closing null is
// the end mark execve needs.
std::vector<char *> Pointers(std::vector<std::string> &strings)
{
    std::vector<char *> out;
    for (std::string &s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

Child_Process::~Child_Process()
{
    Kill();
}

// A return of 1 means the fork worked, not that the program ran: a bad folder or error file shows
// later as exit code 126, a failed execve as 127. Refuses while an earlier child is still held.
int Child_Process::Start(const Process_Spec &spec)
{
    if (spec.argv.empty() || pid > 0)
        return 0;
    // Everything the child needs is made before the fork: it only opens,
    // changes folder and executes.
    std::vector<std::string> args = spec.argv;
    std::vector<std::string> env = Child_Environment(spec);
    std::vector<char *> argv = Pointers(args);
    std::vector<char *> envp = Pointers(env);
    const pid_t child = fork();
    if (child < 0)
        return 0;
    if (child == 0) {
        // Done before the error file is opened, so a relative err path lands in the child's
        // folder.
        if (!spec.dir.empty() && chdir(spec.dir.c_str()) != 0)
            _exit(126);
        if (!spec.err.empty()) {
            const int fd = open(spec.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                _exit(126);
            dup2(fd, 2);
            close(fd);
        }
        execve(argv[0], argv.data(), envp.data());
        // Unlike exit, _exit runs no exit handlers and flushes no buffers, which here are copies
        // of the parent's.
        _exit(127);
    }
    pid = child;
    return 1;
}

// Exit codes are 0 to 255, so -1 is free to mean a timeout, a death by signal or no child at all.
int Child_Process::Wait(int timeout_ms)
{
    const int status = Wait_Status(timeout_ms);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Child_Process::Wait_Status(int timeout_ms)
{
    if (pid <= 0)
        return -1;
    // The first poll comes before any sleep, so a timeout of 0 still looks once. A timeout of 25
    // polls at about 0, 10 and 20 ms and kills the child at about 30.
    for (int waited = 0; waited <= timeout_ms; waited += WAIT_STEP_MS) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The child is collected and the system may reuse its number, so it must not be
            // signalled again.
            pid = 0;
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(WAIT_STEP_MS));
    }
    Kill();
    return -1;
}

int Child_Process::Running()
{
    if (pid <= 0)
        return 0;
    int status = 0;
    // Zero means still running. Otherwise the child is collected here and its status dropped, so a
    // Wait afterwards returns -1.
    if (waitpid(pid, &status, WNOHANG) == 0)
        return 1;
    pid = 0;
    return 0;
}

void Child_Process::Signal(int sig)
{
    if (pid > 0)
        kill(pid, sig);
}

void Child_Process::Kill()
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait ends soon; without it the dead child would remain as
    // a zombie.
    waitpid(pid, nullptr, 0);
    pid = 0;
}

int Run_Process(const Process_Spec &spec, int timeout_ms)
{
    Child_Process child;
    if (!child.Start(spec))
        return -1;
    // The child cannot outlive this call: Wait collects or kills it.
    return child.Wait(timeout_ms);
}

int Run_Program(const std::vector<std::string> &argv)
{
    return Run_Process({.argv = argv});
}

Process_Spec Headless_Game(std::vector<std::string> env)
{
    env.insert(env.begin(), {"QUILLANE_HEADLESS=1", "QUILLANE_FAST=1"});
    return {.argv = {GAME_BINARY}, .env = env, .err = "err.txt"};
}

int Run_Game(std::vector<std::string> env)
{
    return Run_Process(Headless_Game(std::move(env)));
}

int Run_Game_Without_Display(std::vector<std::string> env)
{
    env.insert(env.begin(), "QUILLANE_FAST=1");
    // The unset list removes inherited display variables, so the result does not depend on the
    // desktop the tests run from. A caller can still set one through env, which is added after the
    // dropping.
    return Run_Process({.argv = {GAME_BINARY},
                        .env = env,
                        .unset = {"QUILLANE_HEADLESS", "QUILLANE_MSGBOX", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                  "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"},
                        .err = "err.txt"});
}

Process_Spec Offscreen_Game(std::vector<std::string> env)
{
    env.insert(env.begin(), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QUILLANE_MSGBOX=no",
                             "QUILLANE_FAST=1", "QUILLANE_SCREENSHOT=shots", "QUILLANE_SCREENSHOT_EVERY=1"});
    // An inherited QUILLANE_HEADLESS is removed so that it cannot override the offscreen driver
    // chosen here.
    return {.argv = {GAME_BINARY}, .env = env, .unset = {"QUILLANE_HEADLESS"}, .err = "err.txt"};
}
