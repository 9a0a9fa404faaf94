// clock.cpp -- millisecond clock and sleeps, real or virtual
#include "platform/clock.h"

#include <atomic>
#include <ctime>
#include <thread>

namespace {

// Written by the main thread, read by the loader thread's sleeps as well.
constinit std::atomic<int> s_virtual = 0;
// Read only while s_virtual is nonzero, but Advance_Virtual_Clock adds to it in either mode.
// Use_Virtual_Clock overwrites whatever has gathered here.
constinit std::atomic<uint64_t> s_virtual_ms = 0;

uint64_t Read_Monotonic_Ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole milliseconds, rounded down: 12 s and 345999999 ns give 12345.
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace

uint64_t Get_Time_Ms()
{
    if (s_virtual.load(std::memory_order_acquire))
        return s_virtual_ms.load(std::memory_order_acquire);
    return Read_Monotonic_Ms();
}

int64_t Get_Real_Time_Ms()
{
    return static_cast<int64_t>(Read_Monotonic_Ms());
}

void Sleep_Ms(int ms)
{
    if (ms < 0)
        ms = 0;
    if (s_virtual.load(std::memory_order_acquire)) {
        // One atomic addition, so sleeps on two threads at once both count: 10 and 5 move the
        // clock by 15.
        s_virtual_ms.fetch_add(static_cast<uint64_t>(ms), std::memory_order_acq_rel);
        if (ms == 0)
            std::this_thread::yield();
        return;
    }
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int64_t Get_Calendar_Seconds()
{
    // Virtual milliseconds are cut to whole seconds, so 12999 gives 12.
    if (s_virtual.load(std::memory_order_acquire))
        return static_cast<int64_t>(s_virtual_ms.load(std::memory_order_acquire) / 1000u);
    return static_cast<int64_t>(std::time(nullptr));
}

void Use_Virtual_Clock(int on, uint64_t start_ms)
{
    // The time goes in before the flag: a thread that sees the clock switched on then also sees
    // start_ms, not the value left from before.
    s_virtual_ms.store(start_ms, std::memory_order_release);
    s_virtual.store(on ? 1 : 0, std::memory_order_release);
}

int Is_Virtual_Clock()
{
    return s_virtual.load(std::memory_order_acquire);
}

void Advance_Virtual_Clock(uint64_t ms)
{
    s_virtual_ms.fetch_add(ms, std::memory_order_acq_rel);
}

void Begin_Timer_Period(int) {}
void End_Timer_Period(int) {}
