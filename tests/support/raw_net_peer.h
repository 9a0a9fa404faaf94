// raw_net_peer.h -- a client that speaks the transport directly: the peers the game's own session never is
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net_transport.h"

struct _ENetHost;
struct _ENetPeer;

/*
Raw_Net_Peer

A client of a game's server on 127.0.0.1 that opens the transport with the
game's connect data and then does only what the test asks: it may keep
silent (its thread keeps the link alive, as the transport's keep-alive
does), send the client's hello, and send packets of any size, empty ones
and ones far over the session's limit included.
*/
class Raw_Net_Peer {
public:
    ~Raw_Net_Peer();

    // 1 when the server's transport took the connection within timeout_ms.
    // After Close, Open connects afresh.
    int Open(int port, int timeout_ms = 5000);
    // The client's hello as the game's client sends it; 1 when the server answered with its own.
    int Hello(const char *name, const uint8_t *application, int timeout_ms = 5000);
    // Queues bytes for the session's reliable channel; the thread sends them.
    void Send(std::vector<uint8_t> bytes);
    // Waits until count messages came after the server's hello; 1 when they did.
    int Wait_Messages(size_t count, int timeout_ms = 10000);
    // Waits until the server dropped the connection; 1 when it did.
    int Wait_Dropped(int timeout_ms);
    // Sends bytes and leaves in the same instant, before the server could
    // answer them (the server is told, without waiting for its answer).
    void Send_And_Leave(std::vector<uint8_t> bytes);
    // Stops the thread and leaves (the server is told, without waiting for its answer).
    void Close();

private:
    void Run();

    _ENetHost *host = nullptr;
    _ENetPeer *peer = nullptr;
    std::thread thread;
    std::atomic<int> stop{0};

    std::mutex lock;
    std::condition_variable changed;
    int connected = 0;
    int dropped = 0;
    int leaving = 0;   // the thread leaves as soon as it sent what is queued
    std::vector<std::vector<uint8_t>> received;   // the server's hello first
    std::deque<std::vector<uint8_t>> outgoing;
};

/*
Half_Open_Net_Peer

A machine at a loopback address other than the tests' real clients'
(127.0.0.2 unless told) that asks a server on this machine to connect, over
a plain UDP socket, and never acknowledges the server's answer: transport
handshakes that never finish. It makes requests distinct requests (each
with a connect id of its own) and sends each again every every_ms, as a
transport's client does while it waits for an answer, and at once when the
server dropped it. It counts what the server does with them: its answers
and the requests it dropped.
*/
class Half_Open_Net_Peer {
public:
    ~Half_Open_Net_Peer();

    // 1 when the socket is open on address (in 127.0.0.0/8) and the thread runs.
    int Start(int port, int requests, int every_ms, const char *address = "127.0.0.2");
    void Stop();
    // The longest time the server has held one request, from its answer to its drop (or now).
    int Longest_Held_Ms();

    std::atomic<int> answered{0};   // requests the server answered (again after a drop)
    std::atomic<int> dropped{0};    // answered requests the server dropped

private:
    void Run(int port, int requests, int every_ms);
    // What the server sent to one request: its answer, or its drop.
    void Note_Answer(size_t request, uint8_t command);

    int socket_fd = -1;
    std::thread thread;
    std::atomic<int> stop{0};
    std::mutex lock;
    std::vector<int64_t> answered_at;   // per request, ms; 0 while the server holds none of it
    std::vector<int64_t> next_send;     // per request, ms; 0 once the server dropped it
    int64_t longest_held_ms = 0;
};
