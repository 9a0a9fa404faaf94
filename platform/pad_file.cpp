// pad_file.cpp -- the ':' values of "Pad Config.dat"
#include "platform/pad_file.h"

namespace {

// A value with more digits than this is no button and no controller.
constexpr int PAD_VALUE_DIGITS_MAX = 9;

int Is_Digit_Char(int c)
{
    return c >= '0' && c <= '9';
}

/*
Read_Pad_Value

The whole number after a ':', so buttons 10 to 30 read as written; a file of
one-digit values reads as it always did. A character that starts no number
is the whole value, and the next character is ordinary text again. Every
character taken counts in read; one looked at and left is put back.
*/
Pad_Value Read_Pad_Value(FILE *f, int max_chars, int &read)
{
    Pad_Value v{};
    int c = read < max_chars ? std::fgetc(f) : EOF;
    if (c == EOF)
        return v;
    read++;
    v.seen = 1;
    int negative = 0;
    if ((c == '-' || c == '+') && read < max_chars) {
        int next = std::fgetc(f);
        if (Is_Digit_Char(next)) {
            negative = c == '-';
            c = next;
            read++;
        } else if (next != EOF) {
            std::ungetc(next, f);
        }
    }
    if (!Is_Digit_Char(c))
        return v;
    int n = 0;
    int digits = 0;
    while (true) {
        if (digits < PAD_VALUE_DIGITS_MAX)
            n = n * 10 + (c - '0');
        digits++;
        c = read < max_chars ? std::fgetc(f) : EOF;
        if (!Is_Digit_Char(c)) {
            if (c != EOF)
                std::ungetc(c, f);
            break;
        }
        read++;
    }
    if (digits > PAD_VALUE_DIGITS_MAX)
        return v;
    v.number = 1;
    v.value = negative ? -n : n;
    return v;
}

}  // namespace

int Read_Pad_Values(FILE *f, int max_chars, Pad_Value *values, int max_values)
{
    int count = 0;
    int read = 0;
    while (read < max_chars) {
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        read++;
        if (c != ':')
            continue;
        Pad_Value v = Read_Pad_Value(f, max_chars, read);
        if (count < max_values)
            values[count] = v;
        count++;
    }
    return count;
}

int Pad_Position_From_Value(const Pad_Value &v)
{
    return v.number && v.value >= 0 ? v.value : -1;
}
