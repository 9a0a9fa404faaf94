// core_trace.cpp -- the trace log "Game_Debug.txt" and the two random-number sources
#include "core/core.h"

#include "platform/clock.h"

#include <cstdint>

constinit int g_Debug_Log_On = 1;
constinit FILE *g_Debug_Log_File = nullptr;
constinit int g_Table_Random_Cursor[4] = {};

namespace {

constexpr int RANDOM_TABLE_SIZE = 11;
// A cursor runs 0..10 and returns to 0 after 10.
constexpr int RANDOM_CURSOR_WRAP = 10;
constexpr int RANDOM_SELECTOR[RANDOM_TABLE_SIZE] = {1, 0, 4, 5, 3, 2, 7, 9, 6, 8, 6};
constexpr int RANDOM_DIGITS_A[RANDOM_TABLE_SIZE] = {6, 2, 0, 1, 3, 8, 5, 4, 7, 9, 1};
constexpr int RANDOM_DIGITS_B[RANDOM_TABLE_SIZE] = {1, 3, 6, 2, 4, 9, 5, 7, 0, 8, 4};
constexpr int RANDOM_DIGITS_C[RANDOM_TABLE_SIZE] = {4, 2, 5, 0, 6, 3, 1, 8, 9, 7, 3};
constexpr const int *RANDOM_DIGITS[3] = {RANDOM_DIGITS_A, RANDOM_DIGITS_B, RANDOM_DIGITS_C};

// The run-time library's generator: 15 bits out of a 32-bit linear
// congruential state (multiplier 214013, increment 2531011, bits 16-30).
constinit uint32_t s_random_state = 1;
constinit uint32_t s_draw_random_state = 1;

// A value in 0..n-1 from the 15-bit generator both Random and Draw_Random use.
// An n below 1 has no such range; it gives 0 and does not draw, so no caller
// can divide by zero through it.
int Next_Random(uint32_t &state, int n)
{
    if (n < 1)
        return 0;
    state = state * 214013u + 2531011u;
    int value = static_cast<int>((state >> 16) & 0x7FFF);
    return value % n;
}

void Advance_Cursor(int &cursor)
{
    cursor = cursor >= RANDOM_CURSOR_WRAP ? 0 : cursor + 1;
}

void Write_Trace(const char *text)
{
    if (!g_Debug_Log_File || !text)
        return;
    std::fputs(text, g_Debug_Log_File);
    std::fflush(g_Debug_Log_File);
}

}  // namespace

void Write_Debug_Log(const char *text)
{
    if (g_Debug_Log_On == 1)
        Write_Trace(text);
}

void Write_Debug_Log_Always(const char *text)
{
    Write_Trace(text);
}

void Seed_Random()
{
    Set_Random_Seed(static_cast<uint32_t>(Get_Calendar_Seconds()));
}

void Set_Random_Seed(uint32_t seed)
{
    s_random_state = seed;
    s_draw_random_state = seed;
}

uint32_t Get_Random_State()
{
    return s_random_state;
}

uint32_t Get_Draw_Random_State()
{
    return s_draw_random_state;
}

// The battle's and the menus' numbers.
int Random(int n)
{
    return Next_Random(s_random_state, n);
}

/*
Draw_Random

The drawing's own numbers (the random turns of flames, flashes and pillars),
made as Random makes them from a state of their own, seeded with it. The
battle's generator is in the checksum and steps only with the battle, so a
frame drawn once, twice or not at all leaves the next battle frame alone.
*/
int Draw_Random(int n)
{
    return Next_Random(s_draw_random_state, n);
}

void Reset_Table_Random()
{
    for (int &c : g_Table_Random_Cursor)
        c = 0;
}

/*
Table_Random

One table digit per decimal digit of n, so both network peers draw the
same sequence. The sum is kept in 64 bits: ten digits of 9 overflow an int.
An n below 1 gives 0 and leaves the cursors alone.
*/
int Table_Random(int n)
{
    if (n < 1)
        return 0;
    int digits = 0;
    for (int v = n; v > 0; v /= 10)
        digits++;
    int64_t sum = 0;
    int64_t place = 1;
    for (int i = 0; i < digits; i++) {
        int &selector = g_Table_Random_Cursor[0];
        int table = RANDOM_SELECTOR[selector] % 3;
        int &cursor = g_Table_Random_Cursor[1 + table];
        sum += RANDOM_DIGITS[table][cursor] * place;
        Advance_Cursor(cursor);
        Advance_Cursor(selector);
        place *= 10;
    }
    return static_cast<int>(sum % n);
}
