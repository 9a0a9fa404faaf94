// core_local.h -- helpers private to the core folder
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Settings-file reading (core_settings.cpp)

// Skips white space, then reads one word (up to the next white space). The
// whole word is consumed; at most max_len bytes of it are kept. 0 at the end
// of the file.
int Read_Settings_Word(FILE *f, std::string &word, size_t max_len);

// A decimal int at the start of a word: optional sign, then digits; what
// follows the digits is ignored. 0 when there are no digits or the number
// does not fit an int.
int Parse_Settings_Int(std::string_view word, int &value);

// A decimal int read straight from the stream: leading white space is
// skipped and the first character that is not part of the number stays
// unread. 0 when no number could be read.
int Read_Settings_Int(FILE *f, int &value);

// The "label:value" files read one character at a time: every ':' starts the
// next entry and the one character after it is the entry's value. Reads at
// most max_chars characters (value characters included) or to the end.
// values[k] gets the value character of entry k (0-255), or -1 when the file
// ends right after the ':'. Returns how many entries were seen; entries past
// max_values are counted but not stored.
int Read_Colon_Values(FILE *f, int max_chars, int *values, int max_values);
