// assets_local.h -- helpers shared by the files of the assets folder
#pragma once

#include "assets/assets.h"

#include <cstddef>
#include <cstdio>
#include <vector>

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
int Read_Motion_Block(Motion *motion, int model_id, Text_Scan &s, int slot, Model_Work *model, bool costume_scale,
                      const Fighter_Look *look);
