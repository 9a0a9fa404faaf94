// net_peer.h -- a session end for tests: records what its handler is told, and a free port on loopback
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net_transport.h"

// A UDP port nobody uses on this machine right now (the kernel's choice).
int Pick_Free_Udp_Port();

/*
Test_Net_Peer

A server or client of the platform's session whose handler records every
event and message; the test thread waits for them. on_receive, when set,
runs on the network thread for each message (a peer that answers).
*/
class Test_Net_Peer {
public:
    struct Event {
        uint32_t id;
        Net_Player_Id player;
        std::vector<uint8_t> data;
    };

    ~Test_Net_Peer();

    // Hosts on port (127.0.0.1 and every other address); NET_OK or the failure.
    Net_Result Host(int port, const char *name = "server", int accept = 1, const uint8_t *application = nullptr);
    Net_Result Connect(int port, const char *name = "client", const uint8_t *application = nullptr);
    Net_Result Send(const std::vector<uint8_t> &bytes);
    void Close();

    // Waits (real time) until an event of this id has been seen count times; 1 when it has.
    int Wait_For(uint32_t id, size_t count = 1, int timeout_ms = 10000);
    size_t Count(uint32_t id);
    std::vector<Event> Events();

    Net_Server *server = nullptr;
    Net_Client *client = nullptr;
    std::function<void(const uint8_t *data, uint32_t size)> on_receive;
    int accept_connect = 1;

private:
    static Net_Result Handler(void *context, uint32_t id, void *message);

    std::mutex lock;
    std::condition_variable changed;
    std::vector<Event> events;
};

// The application id the tests' sessions use.
extern const uint8_t TEST_NET_APPLICATION[NET_GUID_SIZE];
