// assets_text_scan.cpp -- formatted reads over the plain bytes of packs and model files, and the temporary files
#include "assets/assets_local.h"

#include "platform/file.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The set is fixed, so the answer does not depend on the locale, and bytes of 0x80 and above count
// as part of a word.
bool Is_Space(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool Is_Digit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// 0 when nothing but white space is left.
int Skip_Space(Text_Scan &s)
{
    while (s.pos < s.size && Is_Space(s.data[s.pos]))
        s.pos++;
    return s.pos < s.size;
}

// An optionally signed run of digits as a 64-bit value; SCAN_BAD for no
// digits or more than fit (the digits are consumed all the same).
int Scan_Integer(Text_Scan &s, int64_t *value)
{
    if (!Skip_Space(s))
        return SCAN_END;
    // Work goes on in a local position, which is stored back on each way out.
    size_t p = s.pos;
    bool negative = false;
    if (s.data[p] == '+' || s.data[p] == '-') {
        negative = s.data[p] == '-';
        p++;
    }
    // A lone sign is consumed, but other text is not: "+x" leaves the position at "x", while "abc"
    // does not move it. A caller that retries after SCAN_BAD may therefore make no progress.
    if (p >= s.size || !Is_Digit(s.data[p])) {
        s.pos = p;
        return SCAN_BAD;
    }
    constexpr int64_t LIMIT = int64_t{1} << 40;   // far beyond any 32-bit value
    int64_t v = 0;
    bool too_big = false;
    while (p < s.size && Is_Digit(s.data[p])) {
        // The test comes before the multiplication, so v stays below about 1.1e13 and cannot
        // overflow. Leading zeros do no harm, as the value is tested and not the digit count.
        if (v < LIMIT)
            v = v * 10 + (s.data[p] - '0');
        else
            too_big = true;
        p++;
    }
    s.pos = p;
    if (too_big)
        return SCAN_BAD;
    *value = negative ? -v : v;
    return SCAN_OK;
}

}  // namespace

int Scan_Word(Text_Scan &s, char *out, size_t out_size)
{
    if (out_size == 0)
        return SCAN_BAD;
    out[0] = 0;
    if (!Skip_Space(s))
        return SCAN_END;
    size_t n = 0;
    while (s.pos < s.size && !Is_Space(s.data[s.pos])) {
        // One byte is kept for the terminator: a buffer of 4 takes "abc" but refuses "abcd". The
        // rest of a refused word is skipped so that the next read starts at the following word.
        if (n + 1 >= out_size) {
            while (s.pos < s.size && !Is_Space(s.data[s.pos]))
                s.pos++;
            out[0] = 0;
            return SCAN_BAD;
        }
        out[n++] = static_cast<char>(s.data[s.pos++]);
    }
    out[n] = 0;
    return SCAN_OK;
}

int Scan_Int(Text_Scan &s, int32_t *value)
{
    int64_t v = 0;
    const int r = Scan_Integer(s, &v);
    if (r != SCAN_OK)
        return r;
    // The number is already consumed here, and *value keeps its old content.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return SCAN_BAD;
    *value = static_cast<int32_t>(v);
    return SCAN_OK;
}

int Scan_Uint32(Text_Scan &s, uint32_t *value)
{
    int64_t v = 0;
    const int r = Scan_Integer(s, &v);
    if (r != SCAN_OK)
        return r;
    // Negative numbers down to the 32-bit minimum are accepted and wrap, so "-1" reads as
    // 4294967295.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<uint32_t>::max())
        return SCAN_BAD;
    *value = static_cast<uint32_t>(v);
    return SCAN_OK;
}

int Scan_Float(Text_Scan &s, float *value)
{
    if (!Skip_Space(s))
        return SCAN_END;
    const char *first = reinterpret_cast<const char *>(s.data + s.pos);
    const char *last = reinterpret_cast<const char *>(s.data + s.size);
    // The number parser takes a minus sign but no plus sign.
    const char *number = first;
    if (*number == '+') {
        number++;
        // Without this test "+-5" would read as -5, because the parser sees only what follows the
        // plus.
        if (number == last || *number == '-' || *number == '+') {
            s.pos++;
            return SCAN_BAD;
        }
    }
    float v = 0.0f;
    const std::from_chars_result r = std::from_chars(number, last, v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) {
        // Steps over the plus sign if there was one, otherwise stays put.
        s.pos += static_cast<size_t>(number - first);
        return SCAN_BAD;
    }
    s.pos += static_cast<size_t>(r.ptr - first);
    // from_chars accepts "inf" and "nan", so finiteness is tested apart. The text is consumed even
    // when the value is refused.
    if (r.ec != std::errc() || !std::isfinite(v))
        return SCAN_BAD;
    *value = v;
    return SCAN_OK;
}

int Scan_Floats(Text_Scan &s, float *values, int n)
{
    for (int i = 0; i < n; i++) {
        const int r = Scan_Float(s, &values[i]);
        // Returns -1 for no data at all, as against 0 for a first value that is malformed;
        // otherwise the count of values read before the stop.
        if (r == SCAN_END && i == 0)
            return -1;
        if (r != SCAN_OK)
            return i;
    }
    return n;
}

const uint8_t *Scan_Raw(Text_Scan &s, size_t n)
{
    // Comparing with what is left avoids a sum of position and length that could wrap. On null the
    // position has not moved.
    if (n > Scan_Left(s))
        return nullptr;
    // The pointer leads into the scan's own data, so it is valid only as long as that data is.
    const uint8_t *p = s.data + s.pos;
    s.pos += n;
    return p;
}

FILE *Open_Temp_Work_File(const char *name)
{
    return Open_File(name, "w+b");
}

int Close_Temp_Work_File(FILE *f, const char *name)
{
    const int closed = Close_File(f) == 0;
    // Mode "w+b" empties the file, so the filler replaces the working contents. The result reports
    // only the first close, whether or not this reopening works.
    FILE *again = Open_File(name, "w+b");
    if (again) {
        std::fwrite(TEMP_FILE_FILLER, 1, std::strlen(TEMP_FILE_FILLER), again);
        Close_File(again);
    }
    return closed;
}
