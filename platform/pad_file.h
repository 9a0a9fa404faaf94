// pad_file.h -- the values of "Pad Config.dat", read the same way by the game and the pad tool
#pragma once

#include <cstdio>

// Both programs read the file one character at a time up to this many characters.
inline constexpr int PAD_FILE_READ_MAX = 258;
inline constexpr int PAD_FILE_VALUES = 12;   // five slots per player, then the two controllers

// What follows one ':' of the file.
struct Pad_Value {
    int seen;     // 0: the file, or the characters allowed, ended right after the ':'
    int number;   // 1: a decimal number, sign allowed; 0: one character that is none
    int value;
};

// Every ':' starts the next value. Returns how many were seen; those past
// max_values are counted but not stored. A value with more than nine digits
// is no number.
int Read_Pad_Values(FILE *f, int max_chars, Pad_Value *values, int max_values);

// A controller position; -1 (no controller) for a value that cannot be one.
int Pad_Position_From_Value(const Pad_Value &v);
