// assets_local.h -- helpers shared by the files of the assets folder
#pragma once

#include "assets/assets.h"
#include "battle/battle.h"

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <vector>

// ---------------------------------------------------------------------------
// Sets of costumes or palette variants in the per-character tables: bit v for value v.

constexpr unsigned Set_Of(std::initializer_list<int> values)
{
    unsigned bits = 0;
    for (int v : values)
        bits |= 1u << v;
    return bits;
}

inline constexpr unsigned COSTUMES_012 = Set_Of({0, 1, 2});

// ---------------------------------------------------------------------------
// Key sampling (blending and pose)

// A motion that can be sampled: loaded, with bones and at least one key,
// and every key array in place.
bool Is_Motion_Sampleable(const Motion *motion);

// Where clock t falls between two keys: t is held in 0 .. key_count - 1
// (a clock that is not a number counts as 0), i is its whole part, j the
// next key (i again at the last key) and f the fraction.
struct Key_Span {
    int i;
    int j;
    float f;
};
Key_Span Get_Key_Span(const Motion *motion, float t);

inline float Lerp_Key(float a, float c, float f)
{
    return a + f * (c - a);
}

// R(v): yaw v[1], pitch v[0], roll v[2], given in degrees.
Gfx_Matrix *Matrix_Rotation_Degrees(Gfx_Matrix *out, float x, float y, float z);

// ---------------------------------------------------------------------------
// Swing bones (called by Char_Math for bones 1 and up)

// Poses swing bone `bone` of fighter row `row`: initialises its state on the
// first pose after a reset, steps it once per battle frame, and writes its
// skinning and joint matrices. acc is the bone's chain matrix, parent its
// parent bone (-1 when it has none that can be posed).
void Pose_Swing_Bone(int row, int bone, int parent, Swing_Mode mode, Motion *motion, const float *bind,
                     const Gfx_Matrix &acc);

// ---------------------------------------------------------------------------
// Reading the unscrambled text of packs and model files (assets_text_scan.cpp)
//
// The readers parse the plain bytes in memory with the rules of formatted
// input: every number and word first skips white space (blank, tab, line
// end, vertical tab, form feed, carriage return); a number is the longest
// run that forms one. Numbers are 32-bit, decimal points never depend on
// the locale, and a value that does not fit (or a float that is not finite)
// is malformed.

struct Text_Scan {
    const uint8_t *data;
    size_t size;
    size_t pos;
    int bad;          // set by a reader that found the format broken; the caller stops
};

enum Scan_Result : int {
    SCAN_BAD = -1,    // malformed, or (a word) longer than its buffer
    SCAN_END = 0,     // nothing but white space left
    SCAN_OK = 1,
};

inline Text_Scan Make_Text_Scan(const std::vector<uint8_t> &bytes)
{
    return Text_Scan{bytes.data(), bytes.size(), 0, 0};
}

// A word of at most out_size - 1 bytes, ended with a 0.
int Scan_Word(Text_Scan &s, char *out, size_t out_size);
int Scan_Int(Text_Scan &s, int32_t *value);
// An integer read as "%ld" into 32 bits and kept as its unsigned bit pattern.
int Scan_Uint32(Text_Scan &s, uint32_t *value);
int Scan_Float(Text_Scan &s, float *value);
// n floats; the number read before the first failure (-1 when the data
// ended before the first), as a formatted read with n conversions counts.
int Scan_Floats(Text_Scan &s, float *values, int n);
// n raw bytes at the position (no white space skipped), or null when fewer remain.
const uint8_t *Scan_Raw(Text_Scan &s, size_t n);
inline size_t Scan_Left(const Text_Scan &s)
{
    return s.size - s.pos;
}

// ---------------------------------------------------------------------------
// The temporary files of the readers (assets_text_scan.cpp)
//
// The readers parse in memory; the temporary file keeps its protocol: it is
// created before the parse (a failure stops the read with its message box),
// and every way out of the read closes it and rewrites it with the filler,
// so no plain data is ever left on disk.

// Creates (empties) the file; null when it cannot be made.
FILE *Open_Temp_Work_File(const char *name);
// Closes the file (0 when that failed) and rewrites it with the filler.
int Close_Temp_Work_File(FILE *f, const char *name);

// ---------------------------------------------------------------------------
// Motion packs (assets_motion.cpp)

// Reads one motion block at the scanner into motion (which must be empty
// or is emptied first). Always 1; a broken block leaves the motion empty
// and sets s.bad.
int Read_Motion_Block(Motion *motion, int model_id, Text_Scan &s, int slot, Model_Work *model, bool costume_scale);

// The fighter row a reader's slot names, or null (stage and mob slots).
Char_Work *Get_Slot_Row(int slot);
