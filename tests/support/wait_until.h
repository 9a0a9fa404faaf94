// wait_until.h -- polling a condition in real time, for tests of threads and processes
#pragma once

#include <chrono>
#include <thread>

// Polls cond every 2 ms; 1 when it held before timeout_ms ran out.
template <class Cond>
int Wait_Until(Cond cond, int timeout_ms = 10000)
{
    for (int waited = 0; waited < timeout_ms; waited += 2) {
        if (cond())
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return cond();
}
