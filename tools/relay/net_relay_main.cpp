// net_relay_main.cpp -- the relay as a program: two games played over a poor line by hand
#include "tools/relay/net_relay.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Runs the relay from the command line until SIGINT or SIGTERM. The main thread only sleeps,
// prints counters and watches this flag, while the relay's own thread moves the datagrams. The
// flag's type is one that a signal handler may write.
volatile std::sig_atomic_t s_stop = 0;

void Ask_Stop(int)
{
    s_stop = 1;
}

void Print_Stats(Net_Relay &relay)
{
    // One copy taken under the relay's lock, so the four numbers belong to the same moment.
    const Net_Relay_Stats s = relay.Stats();
    std::printf("to server %llu sent, %llu dropped; to client %llu sent, %llu dropped\n",
                static_cast<unsigned long long>(s.forwarded[0]), static_cast<unsigned long long>(s.dropped[0]),
                static_cast<unsigned long long>(s.forwarded[1]), static_cast<unsigned long long>(s.dropped[1]));
    // Output to a pipe or file is usually buffered in blocks; flushing shows each line at once.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: net_relay LISTEN_PORT SERVER_PORT [LOSS_PERCENT [MIN_MS MAX_MS [SEED]]]\n"
                     "  the client connects to LISTEN_PORT on 127.0.0.1; the server hosts on SERVER_PORT.\n"
                     "  Each datagram is dropped with LOSS_PERCENT (default 20) or held MIN_MS to MAX_MS\n"
                     "  (default 50 150). Runs until interrupted.\n");
        return 2;
    }
    Net_Relay_Config config;
    config.listen_port = std::atoi(argv[1]);
    config.server_port = std::atoi(argv[2]);
    config.loss = (argc > 3 ? std::atof(argv[3]) : 20.0) / 100.0;
    // The range counts only when both ends are given; a lone MIN_MS leaves 50 to 150.
    config.delay_min_ms = argc > 5 ? std::atoi(argv[4]) : 50;
    config.delay_max_ms = argc > 5 ? std::atoi(argv[5]) : 150;
    config.seed = argc > 6 ? static_cast<uint32_t>(std::strtoul(argv[6], nullptr, 10)) : 1;
    Net_Relay relay;
    // Text that is no number becomes port 0 through atoi, which Start refuses for the server.
    if (!relay.Start(config)) {
        std::fprintf(stderr, "net_relay: cannot relay from port %d to port %d\n", config.listen_port,
                     config.server_port);
        return 1;
    }
    std::signal(SIGINT, Ask_Stop);
    std::signal(SIGTERM, Ask_Stop);
    std::printf("relaying 127.0.0.1:%d -> 127.0.0.1:%d, %.0f %% loss, %d-%d ms\n", relay.Port(), config.server_port,
                config.loss * 100.0, config.delay_min_ms, config.delay_max_ms);
    std::fflush(stdout);
    for (int ticks = 1; !s_stop; ticks++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // One hundred sleeps of 100 ms, so a report about every ten seconds.
        if (ticks % 100 == 0)
            Print_Stats(relay);
    }
    // Stopping first joins the thread, so the totals printed next are final.
    relay.Stop();
    Print_Stats(relay);
    return 0;
}
