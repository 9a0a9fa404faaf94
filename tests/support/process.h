// process.h -- starts the built programs (the game, the pad tool, the generator) as child processes, for tests
// of whole programs
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Five minutes: a game that never ends (a script whose last press came
// where it is not taken) fails its test instead of holding the run up.
inline constexpr int PROCESS_TIMEOUT_MS = 300000;

// What a child is started with. Its environment is this process's, less
// the names in unset ("PREFIX*" drops every name that starts with PREFIX),
// with env's "NAME=value" entries set over it.
struct Process_Spec {
    std::vector<std::string> argv = {};    // argv[0]: the program's path
    std::vector<std::string> env = {};
    std::vector<std::string> unset = {};
    std::string dir = {};             // its working folder; "": this process's
    std::string err = {};             // its stderr goes to this file (in dir); "": this process's
};

// One started program; it is killed when the record goes while it still runs.
class Child_Process {
public:
    Child_Process() = default;
    ~Child_Process();
    Child_Process(const Child_Process &) = delete;
    Child_Process &operator=(const Child_Process &) = delete;

    int Start(const Process_Spec &spec);   // 1: started
    // Its exit code; -1 when it ended by a signal, could not be started, or
    // still ran after timeout_ms (it is killed then).
    int Wait(int timeout_ms = PROCESS_TIMEOUT_MS);
    // Its wait status as waitpid gives it (to tell a signal's end), or -1
    // as Wait gives.
    int Wait_Status(int timeout_ms = PROCESS_TIMEOUT_MS);
    int Running();                         // 1 while it has not ended
    void Signal(int sig);
    void Kill();                           // ends it at once and reaps it

    pid_t pid = 0;
};

// Starts the program and waits for it: its exit code, or -1 as Wait gives.
int Run_Process(const Process_Spec &spec, int timeout_ms = PROCESS_TIMEOUT_MS);

// Runs argv[0] with the given arguments in the current folder.
int Run_Program(const std::vector<std::string> &argv);

// The game headless on the virtual clock (QUILLANE_HEADLESS=1
// QUILLANE_FAST=1) in the current folder, with env's "NAME=value" settings
// over those; its stderr goes to "err.txt".
Process_Spec Headless_Game(std::vector<std::string> env = {});
int Run_Game(std::vector<std::string> env = {});

// The game outside headless mode with no display: no X or Wayland display,
// no run-time folder, no SDL_VIDEODRIVER (unless env names them),
// QUILLANE_FAST=1, in the current folder; its stderr goes to "err.txt".
int Run_Game_Without_Display(std::vector<std::string> env = {});

// The game on the OpenGL backend on SDL's offscreen driver with no sound
// device, on the virtual clock, answering "no" to every question (env may
// say otherwise), each presented frame written to "shots"; its stderr goes
// to "err.txt".
Process_Spec Offscreen_Game(std::vector<std::string> env = {});
