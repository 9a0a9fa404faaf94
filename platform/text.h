// text.h -- Shift-JIS (code page 932) <-> UTF-8
#pragma once

#include <string>
#include <string_view>

// Converts a whole text. Bytes that cannot be converted become '?', so the
// result is always usable; the return value says whether all of it converted.
int Sjis_To_Utf8(std::string_view sjis, std::string &utf8);
int Utf8_To_Sjis(std::string_view utf8, std::string &sjis);

// Convenience forms that drop the success flag.
std::string Sjis_To_Utf8(std::string_view sjis);
std::string Utf8_To_Sjis(std::string_view utf8);
