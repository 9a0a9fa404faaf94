// core_process.cpp -- the one way out of the process that skips shutdown
#include "core/core.h"

#include <cstdlib>

void Exit_Process(int code)
{
    std::exit(code);
}
