// net_message.cpp -- the input message: its bytes, its slots, the inputs it gives both players and the delay
#include "net/net.h"

#include "core/core.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

bool Is_Sjis_Lead_Byte(uint8_t c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A slot copied as a text of at most 11 characters and its zero.
void Copy_Slot(char dest[NET_INPUT_SLOT_SIZE], const char src[NET_INPUT_SLOT_SIZE])
{
    size_t n = strnlen(src, NET_INPUT_SLOT_SIZE - 1);
    std::memcpy(dest, src, n);
    std::memset(dest + n, 0, NET_INPUT_SLOT_SIZE - n);
}

// The slots the exchange hands over: 0-15 and the spare key.
template <class F>
void For_Applied_Slots(F f)
{
    for (int k = 0; k < NET_APPLIED_SLOTS; k++)
        f(k);
    f(NET_SLOT_SPARE_KEY);
}

int Slot_Held(const char slot[NET_INPUT_SLOT_SIZE])
{
    int value = 0;
    return Parse_Net_Slot(slot, &value) && (value & 0x80) != 0;
}

int Slots_Valid(const Net_Message &msg, int first, int last)
{
    int value;
    for (int k = first; k <= last; k++)
        if (!Parse_Net_Slot(msg.slot[k], &value))
            return 0;
    return 1;
}

}  // namespace

int Parse_Net_Slot(const char slot[NET_INPUT_SLOT_SIZE], int *value)
{
    const size_t len = strnlen(slot, NET_INPUT_SLOT_SIZE);
    if (len == NET_INPUT_SLOT_SIZE)
        return 0;   // not ended inside the slot
    if (len == 0) {
        *value = 0;
        return 1;
    }
    const char *first = slot;
    const char *last = slot + len;
    // from_chars takes a minus sign but no plus; digits must follow it.
    if (*first == '-' && (len == 1 || first[1] < '0' || first[1] > '9'))
        return 0;
    int v = 0;
    auto [end, error] = std::from_chars(first, last, v);
    if (error != std::errc() || end != last)
        return 0;
    *value = v;
    return 1;
}

void Set_Net_Slot(char slot[NET_INPUT_SLOT_SIZE], int value)
{
    std::memset(slot, 0, NET_INPUT_SLOT_SIZE);
    std::snprintf(slot, NET_INPUT_SLOT_SIZE, "%d", value);
}

int Parse_Net_Message(const uint8_t *data, size_t size, Net_Message *out)
{
    if (!data || size != static_cast<size_t>(NET_MESSAGE_SIZE))
        return NET_PARSE_BAD_LENGTH;
    Net_Message msg;
    msg.type = static_cast<int16_t>(static_cast<uint16_t>(data[0] | (data[1] << 8)));
    std::memcpy(msg.slot, data + 2, sizeof msg.slot);
    if (msg.type == NET_MSG_CHAT) {
        if (!std::memchr(msg.slot, 0, NET_CHAT_FIELD))
            return NET_PARSE_BAD_CHAT;
        if (!Slots_Valid(msg, NET_SLOT_DELAY_UP, NET_SLOT_SPARE_KEY))
            return NET_PARSE_BAD_SLOT;
    } else if (msg.type == NET_MSG_INPUT) {
        if (!Slots_Valid(msg, 0, NET_INPUT_SLOTS - 1))
            return NET_PARSE_BAD_SLOT;
    } else {
        return NET_PARSE_BAD_TYPE;
    }
    *out = msg;
    return NET_PARSE_OK;
}

void Encode_Net_Message(const Net_Message &msg, uint8_t out[NET_MESSAGE_SIZE])
{
    const uint16_t type = static_cast<uint16_t>(msg.type);
    out[0] = static_cast<uint8_t>(type & 0xFF);
    out[1] = static_cast<uint8_t>(type >> 8);
    std::memcpy(out + 2, msg.slot, sizeof msg.slot);
}

void Apply_Net_Inputs(const Net_Message &msg, int own_player, const Net_Slots &own_pending, Net_Slots input[2])
{
    const int own = own_player == 0 ? 0 : 1;
    const int peer = 1 - own;
    For_Applied_Slots([&](int k) { Copy_Slot(input[own][k], own_pending[k]); });
    if (msg.type == NET_MSG_CHAT)
        std::memset(input[peer], 0, sizeof input[peer]);
    else if (msg.type == NET_MSG_INPUT)
        For_Applied_Slots([&](int k) { Copy_Slot(input[peer][k], msg.slot[k]); });
}

void Update_Net_Delay(const Net_Message &msg, const Net_Slots &own_pending, int is_server, Net_Delay_State *state)
{
    if (!state->first_received) {
        state->first_received = 1;
        int delay = 0;
        if (!is_server && Parse_Net_Slot(msg.slot[NET_SLOT_DELAY_UP], &delay))
            state->delay = std::clamp(delay, NET_DELAY_MIN, NET_DELAY_MAX);
        state->timer = NET_DELAY_TIMER_FRAMES;
        return;
    }
    const Net_Slots *players[2] = {is_server ? &own_pending : &msg.slot, is_server ? &msg.slot : &own_pending};
    for (const Net_Slots *p : players) {
        if (Slot_Held((*p)[NET_SLOT_DELAY_UP])) {
            state->delay = std::min(state->delay + 1, NET_DELAY_MAX);
            state->timer = NET_DELAY_TIMER_FRAMES;
        }
        if (Slot_Held((*p)[NET_SLOT_DELAY_DOWN])) {
            state->delay = std::max(state->delay - 1, NET_DELAY_MIN);
            state->timer = NET_DELAY_TIMER_FRAMES;
        }
    }
}

size_t Fit_Sjis_Text(const char *text, size_t len, size_t room)
{
    size_t i = 0;
    while (i < len && text[i] != '\0') {
        size_t step = Is_Sjis_Lead_Byte(static_cast<uint8_t>(text[i])) && i + 1 < len && text[i + 1] != '\0' ? 2 : 1;
        if (i + step > room)
            break;
        i += step;
    }
    return i;
}

void Clear_Net_Slot(int player, int slot)
{
    std::memset(g_Net_Input[player][slot], 0, NET_INPUT_SLOT_SIZE);
    g_Net_Input[player][slot][0] = '0';
}

/*
Get_Net_Slot_Value

A slot is a decimal text of at most 12 bytes from the peer, read through
the message's own slot parser: anything that is not a whole int ended
inside the slot reads as 0, so a bad slot reads as released and centred.
*/
int Get_Net_Slot_Value(int player, int slot)
{
    if (player < 0 || player > 1 || slot < 0 || slot >= NET_INPUT_SLOTS)
        return 0;
    int value = 0;
    return Parse_Net_Slot(g_Net_Input[player][slot], &value) ? value : 0;
}

int Is_Net_Slot_Held(int player, int slot)
{
    return (Get_Net_Slot_Value(player, slot) & KEY_HELD_BIT) != 0;
}
