// net_relay.h -- a UDP relay between a network game's client and its server that delays, reorders and drops datagrams
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

/*
Net_Relay

Stands between two games on this machine as a poor line would: the client
sends to the relay's port, the relay sends on to the server's port on
127.0.0.1 (from a socket of its own per client address) and the server's
answers go back the same way. Each datagram, either way, is dropped with
the chance loss, or else held for a time drawn evenly from the delay
range, so datagrams overtake one another. The draws come from one
generator seeded with seed.
*/
struct Net_Relay_Config {
    int listen_port = 0;        // where clients send; 0: a free port (Port() says which)
    int server_port = 0;        // the server on 127.0.0.1
    double loss = 0.0;          // 0 to 1, each datagram, each way
    int delay_min_ms = 0;
    int delay_max_ms = 0;
    uint32_t seed = 1;
};

struct Net_Relay_Stats {
    uint64_t forwarded[2] = {};   // [0] client to server, [1] server to client
    uint64_t dropped[2] = {};
};

class Net_Relay {
public:
    ~Net_Relay();
    // Opens the port and starts the relay's thread; 1 on success.
    int Start(const Net_Relay_Config &config);
    void Stop();
    int Port() const { return port; }
    // A new chance of loss from now on (1: the line is down).
    void Set_Loss(double chance) { loss = chance; }
    Net_Relay_Stats Stats();

private:
    void Run();

    Net_Relay_Config config;
    int listen_fd = -1;
    int port = 0;
    std::thread thread;
    std::atomic<int> stop{0};
    std::atomic<double> loss{0.0};
    std::mutex lock;   // guards stats
    Net_Relay_Stats stats;
};
