// raw_net_peer.cpp -- a client that speaks the transport directly
#include "support/raw_net_peer.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/clock.h"
#include "platform/net_local.h"

namespace {

// Two peers for a server on this machine, each driven by its own thread. Raw_Net_Peer goes through
// ENet: Open connects and starts the thread, and from then until the thread is joined only Run
// touches the host, since an ENet host is not thread-safe. Callers exchange queues and flags with
// Run under lock and sleep on changed. Half_Open_Net_Peer writes connect datagrams to a UDP socket
// itself, so nothing acknowledges the answers; its Run notes answers and drops per request.
constexpr enet_uint32 SERVICE_WAIT_MS = 1;

}  // namespace

Raw_Net_Peer::~Raw_Net_Peer()
{
    // A std::thread destroyed while joinable ends the program, so it is joined here.
    Close();
}

int Raw_Net_Peer::Open(int port, int timeout_ms)
{
    // A host left by an earlier Open, even one that timed out, gives 0 here until Close takes it
    // away.
    if (host || enet_initialize() != 0)
        return 0;
    stop = 0;
    {
        // Flags left from an earlier connection would end the wait below at once, and an old
        // message would pass for the server's hello.
        std::lock_guard<std::mutex> hold(lock);
        connected = 0;
        dropped = 0;
        leaving = 0;
        received.clear();
        outgoing.clear();
    }
    // No address makes it a client host; it has one peer and one channel, and 0 means no bandwidth
    // limit.
    host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host)
        return 0;
    ENetAddress where = {};
    enet_address_set_host(&where, "127.0.0.1");
    where.port = static_cast<enet_uint16>(port);
    // This only begins the handshake. It finishes inside Run, so the thread must start before the
    // wait below.
    peer = enet_host_connect(host, &where, 1, NET_CONNECT_DATA);
    if (!peer)
        return 0;
    thread = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> hold(lock);
    // A refusal ends the wait early. On failure the host and thread stay until Close.
    return changed.wait_for(hold, std::chrono::milliseconds(timeout_ms), [this] { return connected || dropped; }) &&
           connected && !dropped;
}

// Call it once after Open, before other messages: the reply is taken from received[0], which
// nothing removes. application must hold NET_GUID_SIZE bytes.
int Raw_Net_Peer::Hello(const char *name, const uint8_t *application, int timeout_ms)
{
    Net_Hello hello = {};
    hello.kind = NET_HELLO_CLIENT;
    std::memcpy(hello.application, application, NET_GUID_SIZE);
    Copy_Net_Name(hello.name, sizeof hello.name, name);
    std::vector<uint8_t> bytes(NET_HELLO_SERVER_SIZE);
    bytes.resize(Encode_Net_Hello(hello, bytes.data()));
    Send(std::move(bytes));
    std::unique_lock<std::mutex> hold(lock);
    // A reply that came just before a drop still counts, because received is looked at again after
    // the wait.
    if (!changed.wait_for(hold, std::chrono::milliseconds(timeout_ms), [this] { return !received.empty() || dropped; }) ||
        received.empty())
        return 0;
    Net_Hello reply;
    return Parse_Net_Hello(received[0].data(), received[0].size(), NET_HELLO_SERVER, &reply);
}

void Raw_Net_Peer::Send(std::vector<uint8_t> bytes)
{
    std::lock_guard<std::mutex> hold(lock);
    // No wake-up is needed: Run looks at the queue each round, and waits about a millisecond
    // between rounds. Before the connection stands, the bytes stay queued.
    outgoing.push_back(std::move(bytes));
}

int Raw_Net_Peer::Wait_Messages(size_t count, int timeout_ms)
{
    std::unique_lock<std::mutex> hold(lock);
    // The hello holds the first place, so a count of 2 needs three entries. A drop does not end
    // this wait early.
    return changed.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                            [&] { return received.size() >= count + 1; });
}

int Raw_Net_Peer::Wait_Dropped(int timeout_ms)
{
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::milliseconds(timeout_ms), [this] { return dropped != 0; });
}

void Raw_Net_Peer::Send_And_Leave(std::vector<uint8_t> bytes)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        outgoing.push_back(std::move(bytes));
        // Set under the same lock as the bytes, so Run takes both in one round. It needs a
        // connection, as Run reads leaving only once connected is set.
        leaving = 1;
    }
    // Joined without setting stop, which could end the loop before the bytes are sent.
    if (thread.joinable())
        thread.join();
    Close();
}

void Raw_Net_Peer::Close()
{
    // Once the thread has ended, the host and the flags can be used here without the lock.
    if (thread.joinable()) {
        stop = 1;
        thread.join();
    }
    if (host) {
        if (peer && connected && !dropped)
            enet_peer_disconnect_now(peer, 0);
        // Destroying the host frees its peers too, so both pointers are cleared together.
        enet_host_destroy(host);
        host = nullptr;
        peer = nullptr;
    }
}

void Raw_Net_Peer::Run()
{
    ENetEvent event;
    while (!stop) {
        std::deque<std::vector<uint8_t>> batch;
        int leave = 0;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (connected) {
                // The swap keeps the lock short: the ENet calls below run without it.
                batch.swap(outgoing);
                leave = leaving;
            }
        }
        for (const std::vector<uint8_t> &bytes : batch) {
            ENetPacket *packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
            // ENet owns a packet it accepted; a refused one is still ours to free.
            if (packet && enet_peer_send(peer, 0, packet) != 0)
                enet_packet_destroy(packet);
        }
        if (leave) {
            // The flush puts the packets on the wire first, since disconnecting at once throws
            // away what is still queued.
            enet_host_flush(host);
            enet_peer_disconnect_now(peer, 0);
            return;
        }
        // Also does ENet's resends and pings, which keep a silent connection alive.
        int got = enet_host_service(host, &event, SERVICE_WAIT_MS);
        while (got > 0) {
            {
                std::lock_guard<std::mutex> hold(lock);
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                    connected = 1;
                else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                    dropped = 1;
                else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            changed.notify_all();
            // Takes further events already queued, without waiting on the socket again.
            got = enet_host_check_events(host, &event);
        }
    }
}

// ---------------------------------------------------------------------------

Half_Open_Net_Peer::~Half_Open_Net_Peer()
{
    Stop();
}

int Half_Open_Net_Peer::Start(int port, int requests, int every_ms, const char *address)
{
    // A request's number travels as a peer id, and the maximum id itself means "no peer", so
    // numbers must stay below it.
    if (socket_fd >= 0 || requests <= 0 || requests >= ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return 0;
    sockaddr_in own = {};
    own.sin_family = AF_INET;
    if (inet_pton(AF_INET, address, &own.sin_addr) != 1 || (ntohl(own.sin_addr.s_addr) >> 24) != 127)
        return 0;
    // Non-blocking, so that the receive loop in Run ends when the socket is empty.
    socket_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (socket_fd < 0)
        return 0;
    if (bind(socket_fd, reinterpret_cast<sockaddr *>(&own), sizeof own) != 0) {
        Stop();
        return 0;
    }
    // Sized before the thread starts. A next_send of 0 makes each request due in the first round.
    answered_at.assign(static_cast<size_t>(requests), 0);
    next_send.assign(static_cast<size_t>(requests), 0);
    stop = 0;
    thread = std::thread([this, port, requests, every_ms] { Run(port, requests, every_ms); });
    return 1;
}

void Half_Open_Net_Peer::Stop()
{
    stop = 1;
    if (thread.joinable())
        thread.join();
    // Closed only after the join, since Run uses the descriptor without a lock.
    if (socket_fd >= 0)
        close(socket_fd);
    socket_fd = -1;
}

int Half_Open_Net_Peer::Longest_Held_Ms()
{
    std::lock_guard<std::mutex> hold(lock);
    int64_t longest = longest_held_ms;
    const int64_t now = Get_Real_Time_Ms();
    // Requests still held count up to now: with 3000 ms recorded and one held for 5000 ms, the
    // result is 5000.
    for (int64_t since : answered_at)
        if (since)
            longest = std::max(longest, now - since);
    return static_cast<int>(longest);
}

/*
Run

Each request is a datagram with the transport's connect command alone, its
outgoing peer id the request's number, so that the server's answers (sent
to that peer id) tell which request they belong to. Nothing the server
sends is ever acknowledged. A request the server dropped is sent again at
once, so that it takes the first place the server frees.
*/
void Half_Open_Net_Peer::Run(int port, int requests, int every_ms)
{
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(static_cast<uint16_t>(port));
    while (!stop) {
        const int64_t now = Get_Real_Time_Ms();
        for (int i = 0; i < requests; i++) {
            {
                std::lock_guard<std::mutex> hold(lock);
                if (now < next_send[static_cast<size_t>(i)])
                    continue;
                next_send[static_cast<size_t>(i)] = now + every_ms;
            }
            ENetProtocolHeader header = {};
            // The maximum peer id says that the server has given none yet; the flag announces the
            // sentTime field.
            header.peerID = htons(uint16_t{ENET_PROTOCOL_MAXIMUM_PEER_ID} | uint16_t{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME});
            header.sentTime = htons(static_cast<uint16_t>(now));
            ENetProtocolConnect c = {};
            c.header.command = uint8_t{ENET_PROTOCOL_COMMAND_CONNECT} | uint8_t{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
            c.header.channelID = 0xFF;
            c.header.reliableSequenceNumber = htons(1);
            c.outgoingPeerID = htons(static_cast<uint16_t>(i));
            c.incomingSessionID = 0xFF;
            c.outgoingSessionID = 0xFF;
            c.mtu = htonl(ENET_HOST_DEFAULT_MTU);
            c.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
            c.channelCount = htonl(1);
            c.packetThrottleInterval = htonl(ENET_PEER_PACKET_THROTTLE_INTERVAL);
            c.packetThrottleAcceleration = htonl(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
            c.packetThrottleDeceleration = htonl(ENET_PEER_PACKET_THROTTLE_DECELERATION);
            // ENet takes a connect from the same address and port with the same id for a repeat,
            // so each request needs its own, kept over resends.
            c.connectID = 0x48000000u + static_cast<uint32_t>(i);
            c.data = htonl(NET_CONNECT_DATA);
            uint8_t datagram[sizeof header + sizeof c];
            std::memcpy(datagram, &header, sizeof header);
            std::memcpy(datagram + sizeof header, &c, sizeof c);
            sendto(socket_fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr *>(&server), sizeof server);
        }
        pollfd wait = {socket_fd, POLLIN, 0};
        // Waits up to 5 ms for an answer, which also keeps the loop from spinning.
        poll(&wait, 1, 5);
        uint8_t data[ENET_PROTOCOL_MAXIMUM_MTU];
        ssize_t size;
        while ((size = recv(socket_fd, data, sizeof data, 0)) >= 0) {
            struct Reading {
                Half_Open_Net_Peer *peer;
                size_t request;   // the peer id the server sent to
            } reading = {this, 0};
            // The callback captures nothing and gets its state through context; it relies on
            // request being filled in by then.
            Walk_Net_Datagram(
                data, static_cast<size_t>(size), &reading.request,
                [](void *context, const Net_Datagram_Command &command) {
                    auto *r = static_cast<Reading *>(context);
                    r->peer->Note_Answer(r->request, command.number);
                },
                &reading);
        }
    }
}

void Half_Open_Net_Peer::Note_Answer(size_t request, uint8_t command)
{
    std::lock_guard<std::mutex> hold(lock);
    // The number comes from a datagram, so it is checked before it is used as an index.
    if (request >= answered_at.size())
        return;
    int64_t &since = answered_at[request];
    // The unacknowledged server repeats its answer, and only the first counts: answers at 1000 and
    // 1500 and a drop at 6000 give 5000 ms held.
    if (command == ENET_PROTOCOL_COMMAND_VERIFY_CONNECT && !since) {
        since = Get_Real_Time_Ms();
        answered++;
    } else if (command == ENET_PROTOCOL_COMMAND_DISCONNECT && since) {
        longest_held_ms = std::max(longest_held_ms, Get_Real_Time_Ms() - since);
        since = 0;
        next_send[request] = 0;
        dropped++;
    }
}
