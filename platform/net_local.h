// net_local.h -- the transport's reading of its datagrams before ENet takes them, shared with tests that speak it raw
#pragma once

#include <cstddef>
#include <cstdint>

// One command of a datagram: the protocol's command number, and the length
// of the message it carries (a fragment's whole message's), 0 for none.
struct Net_Datagram_Command {
    uint8_t number;
    size_t message_length;
};
using Net_Command_Visit = void (*)(void *context, const Net_Datagram_Command &command);

/*
Walk_Net_Datagram

Calls visit for each whole command of a datagram, in order. The sessions
use neither checksums nor compression, so the commands follow the header
directly. *peer_id is the receiving peer's index that the header names.
0 when the datagram does not read as ENet's (too short, compressed): ENet
alone decides about it.
*/
int Walk_Net_Datagram(const uint8_t *data, size_t size, size_t *peer_id, Net_Command_Visit visit, void *context);
