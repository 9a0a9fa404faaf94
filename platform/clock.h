// clock.h -- millisecond clock and sleeps, real or virtual
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, 64 bits wide and monotonic, so
// pacing never sees a wrap. On the virtual clock it moves only by sleeps
// and Advance_Virtual_Clock.
uint64_t Get_Time_Ms();

// The same real clock, also under the virtual one: deadlines of the network,
// which the virtual clock does not speed up. Signed, so that deadlines subtract.
int64_t Get_Real_Time_Ms();

// Sleeps ms milliseconds (0 yields). On the virtual clock it advances the
// clock by ms at once; a sleep of 0 advances nothing.
void Sleep_Ms(int ms);

// Seconds of calendar time, for seeding only. On the virtual clock they are
// its own seconds, so a scripted run draws the same numbers on every run.
int64_t Get_Calendar_Seconds();

// The virtual clock: frames run back to back (QUILLANE_FAST and tests).
void Use_Virtual_Clock(int on, uint64_t start_ms);
int Is_Virtual_Clock();
void Advance_Virtual_Clock(uint64_t ms);

// The 1 ms timer period of the frame pacing; kept for the shape of start-up
// and shutdown (Linux sleeps are already fine-grained).
void Begin_Timer_Period(int ms);
void End_Timer_Period(int ms);
