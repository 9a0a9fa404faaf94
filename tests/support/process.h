// process.h -- runs one of the built programs as a child process, for tests of whole programs
#pragma once

#include <string>
#include <vector>

// Runs argv[0] with the given arguments in the current folder and waits for
// it. The exit code, or -1 when it could not be started or did not exit.
int Run_Program(const std::vector<std::string> &argv);
