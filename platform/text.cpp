// text.cpp -- Shift-JIS (code page 932) <-> UTF-8 through iconv
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Sends both directions through one loop that feeds the input to iconv and appends each filled
// piece of a 1 KB buffer to out. If iconv has no such converter, the input is copied unchanged and
// the result is 0. in must not view out's own storage, because out is cleared first.
int Convert(const char *to, const char *from, std::string_view in, std::string &out)
{
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out.assign(in.begin(), in.end());
        return 0;
    }
    int ok = 1;
    char *src = const_cast<char *>(in.data());
    size_t src_left = in.size();
    char buf[1024];
    while (src_left > 0) {
        char *dst = buf;
        size_t dst_left = sizeof buf;
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r == static_cast<size_t>(-1)) {
            // A full buffer is no failure: iconv has moved src past what it converted, and the
            // next pass starts again at buf.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (cut sequence): mark and skip one byte.
            ok = 0;
            out.push_back('?');
            src++;
            src_left--;
            // Puts the converter back in its initial state before it resumes at the next byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char *dst = buf;
    size_t dst_left = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
    out.append(buf, static_cast<size_t>(dst - buf));
    iconv_close(cd);
    return ok;
}

}  // namespace

int Sjis_To_Utf8(std::string_view sjis, std::string &utf8)
{
    return Convert("UTF-8", "CP932", sjis, utf8);
}

int Utf8_To_Sjis(std::string_view utf8, std::string &sjis)
{
    return Convert("CP932", "UTF-8", utf8, sjis);
}

std::string Sjis_To_Utf8(std::string_view sjis)
{
    std::string out;
    Sjis_To_Utf8(sjis, out);
    return out;
}

std::string Utf8_To_Sjis(std::string_view utf8)
{
    std::string out;
    Utf8_To_Sjis(utf8, out);
    return out;
}
