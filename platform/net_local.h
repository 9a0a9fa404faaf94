// net_local.h -- the transport's reading of its datagrams before ENet takes them, shared with tests that speak it raw
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/net_transport.h"

/*
The server's places for peers. A peer holds one from its first request,
through the transport's handshake, until it goes; a request the host has no
place for is ignored. So there is room for many handshakes besides the
clients that may wait to name themselves, and one address holds only a few
places. A handshake gives its place up at its deadline, or sooner when the
host runs short of free places.
*/
inline constexpr int NET_SERVER_PEER_SLOTS = 64;
inline constexpr int NET_PEERS_PER_ADDRESS = 2 * NET_PENDING_MAX;   // a machine's waiting clients, and as many handshakes
// A client that joins finishes its handshake, and its hello, within its own
// NET_CONNECT_TIMEOUT_MS, which began before the server saw its request; the
// rest is room for a busy machine. A line slower than that cannot join anyway.
inline constexpr int NET_HANDSHAKE_TIMEOUT_MS = NET_CONNECT_TIMEOUT_MS + 1000;
// Below this many free places, the oldest handshake of the address that
// holds the most gives way, and these places go only to addresses that hold
// none: room for a newcomer's request at any time.
inline constexpr int NET_FREE_PEER_SLOTS_KEPT = 8;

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
