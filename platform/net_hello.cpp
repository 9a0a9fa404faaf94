// net_hello.cpp -- the opening exchange of a session: each side names its player, the client its application
#include "platform/net_transport.h"

#include <cstring>

namespace {

constexpr uint8_t HELLO_MAGIC[4] = {'Q', 'N', 'E', 'T'};
constexpr uint8_t HELLO_VERSION = 1;

// A name field must hold its terminating zero.
int Is_Terminated(const uint8_t *field, size_t size)
{
    return std::memchr(field, 0, size) != nullptr;
}

}  // namespace

void Copy_Net_Name(char *dest, size_t size, std::string_view text)
{
    if (size == 0)
        return;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    // Back off continuation bytes so that no character is cut in two.
    if (n < text.size())
        while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80)
            n--;
    std::memcpy(dest, text.data(), n);
    std::memset(dest + n, 0, size - n);
}

size_t Encode_Net_Hello(const Net_Hello &hello, uint8_t *out)
{
    uint8_t *p = out;
    std::memcpy(p, HELLO_MAGIC, sizeof HELLO_MAGIC);
    p += sizeof HELLO_MAGIC;
    *p++ = HELLO_VERSION;
    *p++ = static_cast<uint8_t>(hello.kind);
    if (hello.kind == NET_HELLO_CLIENT) {
        std::memcpy(p, hello.application, NET_GUID_SIZE);
        p += NET_GUID_SIZE;
    }
    Copy_Net_Name(reinterpret_cast<char *>(p), NET_NAME_SIZE,
                  std::string_view(hello.name, strnlen(hello.name, NET_NAME_SIZE)));
    p += NET_NAME_SIZE;
    if (hello.kind == NET_HELLO_SERVER) {
        Copy_Net_Name(reinterpret_cast<char *>(p), NET_NAME_SIZE,
                      std::string_view(hello.session_name, strnlen(hello.session_name, NET_NAME_SIZE)));
        p += NET_NAME_SIZE;
    }
    return static_cast<size_t>(p - out);
}

/*
Parse_Net_Hello

The bytes come from the peer: the size must be the kind's exact size, the
magic and version ours, and every name field must end inside itself.
*/
int Parse_Net_Hello(const uint8_t *data, size_t size, int expected_kind, Net_Hello *out)
{
    const size_t want = expected_kind == NET_HELLO_CLIENT   ? NET_HELLO_CLIENT_SIZE
                        : expected_kind == NET_HELLO_SERVER ? NET_HELLO_SERVER_SIZE
                                                            : 0;
    if (!data || want == 0 || size != want)
        return 0;
    if (std::memcmp(data, HELLO_MAGIC, sizeof HELLO_MAGIC) != 0 || data[4] != HELLO_VERSION ||
        data[5] != expected_kind)
        return 0;
    const uint8_t *p = data + 6;
    Net_Hello h = {};
    h.kind = expected_kind;
    if (expected_kind == NET_HELLO_CLIENT) {
        std::memcpy(h.application, p, NET_GUID_SIZE);
        p += NET_GUID_SIZE;
    }
    if (!Is_Terminated(p, NET_NAME_SIZE))
        return 0;
    std::memcpy(h.name, p, NET_NAME_SIZE);
    p += NET_NAME_SIZE;
    if (expected_kind == NET_HELLO_SERVER) {
        if (!Is_Terminated(p, NET_NAME_SIZE))
            return 0;
        std::memcpy(h.session_name, p, NET_NAME_SIZE);
    }
    *out = h;
    return 1;
}
