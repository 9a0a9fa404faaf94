// process.h -- runs one of the built programs as a child process, for tests of whole programs
#pragma once

#include <string>
#include <vector>

// Runs argv[0] with the given arguments in the current folder and waits for
// it. The exit code, or -1 when it could not be started or did not exit.
int Run_Program(const std::vector<std::string> &argv);

// Runs the game headless (QUILLANE_HEADLESS=1 QUILLANE_FAST=1) in the current
// folder with extra environment ("NAME=value ..."). The exit code, or -1 when
// it did not exit; 124 when it was still running after five minutes (it is
// killed then). Its stderr goes to "err.txt".
int Run_Game(const std::string &env);

// Starts the game as Run_Game does, without waiting for it. The game's
// process id, or -1 when it could not be started.
int Start_Game(const std::string &env);
// Waits up to timeout_s seconds for a game that Start_Game started: its
// wait status (as waitpid gives it), or -1 when it had not ended by then
// (it is killed then).
int Wait_Game(int pid, int timeout_s);

// Runs the game outside headless mode with no display: no X or Wayland
// display, no SDL_VIDEODRIVER (unless env names one), QUILLANE_FAST=1, in
// the current folder. The exit code, or -1; its stderr goes to "err.txt".
int Run_Game_Without_Display(const std::string &env);
