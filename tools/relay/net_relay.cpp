// net_relay.cpp -- the lossy, delaying UDP relay between two games
#include "tools/relay/net_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <queue>
#include <random>
#include <vector>

namespace {

// Relays UDP datagrams between clients and one server on the loopback address, losing some and
// delaying the rest. Start opens the listening socket and launches a thread on Run, which owns the
// queue of held datagrams and one upstream socket per client. Each pass of Run sends what is due,
// waits briefly for input, then drops or queues what arrived. Other threads reach it through the
// atomic stop and loss values and the locked counters.
constexpr int DATAGRAM_MAX = 65536;
constexpr int POLL_MAX_MS = 5;   // how soon the thread notices Stop
constexpr int TO_SERVER = 0, TO_CLIENT = 1;

using Clock = std::chrono::steady_clock;

int Open_Udp(int port)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Asks the system for the port actually bound, since a listen port of 0 lets it choose one.
int Bound_Port(int fd)
{
    sockaddr_in a = {};
    socklen_t len = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

struct Held_Datagram {
    Clock::time_point due;
    uint64_t order;             // ties go out in arrival order
    int fd;                     // the socket it leaves from
    sockaddr_in to;
    std::vector<uint8_t> bytes;

    // Used through std::greater, this turns the priority queue into one with the earliest due time
    // on top.
    bool operator>(const Held_Datagram &o) const { return due != o.due ? due > o.due : order > o.order; }
};

uint64_t Address_Key(const sockaddr_in &a)
{
    // Address in the upper bits, port in the lower 16, so two clients on the same address still
    // get separate keys.
    return (static_cast<uint64_t>(ntohl(a.sin_addr.s_addr)) << 16) | ntohs(a.sin_port);
}

}  // namespace

Net_Relay::~Net_Relay()
{
    Stop();
}

int Net_Relay::Start(const Net_Relay_Config &c)
{
    // A relay that is already running refuses a second Start; the delay range is checked because
    // the distribution in Run needs min <= max.
    if (listen_fd >= 0 || c.server_port <= 0 || c.delay_min_ms < 0 || c.delay_max_ms < c.delay_min_ms)
        return 0;
    config = c;
    loss = c.loss;
    listen_fd = Open_Udp(c.listen_port);
    if (listen_fd < 0)
        return 0;
    port = Bound_Port(listen_fd);
    stop = 0;
    thread = std::thread([this] { Run(); });
    return 1;
}

void Net_Relay::Stop()
{
    stop = 1;
    // The thread must end before the socket closes, since Run still polls and sends on it. A
    // repeated call finds nothing to join or close, so the destructor may follow an explicit Stop.
    if (thread.joinable())
        thread.join();
    if (listen_fd >= 0) {
        close(listen_fd);
        listen_fd = -1;
    }
}

Net_Relay_Stats Net_Relay::Stats()
{
    std::lock_guard<std::mutex> hold(lock);
    return stats;
}

void Net_Relay::Run()
{
    std::mt19937 draw(config.seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> delay(config.delay_min_ms, config.delay_max_ms);
    std::priority_queue<Held_Datagram, std::vector<Held_Datagram>, std::greater<>> held;
    uint64_t arrivals = 0;

    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(static_cast<uint16_t>(config.server_port));

    std::map<uint64_t, int> upstream;         // client address -> its socket towards the server
    std::map<int, sockaddr_in> client_of;     // that socket -> the client
    std::vector<uint8_t> buffer(DATAGRAM_MAX);

    // One datagram in: dropped, or held until its time.
    auto take = [&](int way, int out_fd, const sockaddr_in &to, ssize_t size) {
        const bool lost = chance(draw) < loss;
        // Drawn even for a lost datagram, so changing the loss does not shift the later draws from
        // the shared generator.
        const int wait_ms = delay(draw);
        {
            std::lock_guard<std::mutex> hold(lock);
            (lost ? stats.dropped : stats.forwarded)[way]++;
        }
        if (!lost)
            held.push({Clock::now() + std::chrono::milliseconds(wait_ms), arrivals++, out_fd, to,
                       std::vector<uint8_t>(buffer.begin(), buffer.begin() + size)});
    };

    while (!stop) {
        while (!held.empty() && held.top().due <= Clock::now()) {
            const Held_Datagram &d = held.top();
            sendto(d.fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr *>(&d.to), sizeof d.to);
            held.pop();
        }
        int wait_ms = POLL_MAX_MS;
        if (!held.empty()) {
            auto until = std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due - Clock::now()).count();
            // A datagram due in 3 ms shortens the wait to 3, one due in 120 ms leaves it at 5, and
            // an overdue one makes poll return at once.
            wait_ms = static_cast<int>(std::clamp<long long>(until, 0, POLL_MAX_MS));
        }
        std::vector<pollfd> fds = {{listen_fd, POLLIN, 0}};
        // The list is rebuilt each pass because new clients add sockets. An entry of -1 from a
        // failed open is harmless: poll ignores negative descriptors.
        for (const auto &[key, fd] : upstream)
            fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), wait_ms) <= 0)
            continue;
        for (const pollfd &p : fds) {
            if (!(p.revents & POLLIN))
                continue;
            sockaddr_in from = {};
            socklen_t len = sizeof from;
            ssize_t size = recvfrom(p.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr *>(&from), &len);
            // Zero is a valid size, as UDP allows empty datagrams, and those are relayed too.
            if (size < 0)
                continue;
            if (p.fd == listen_fd) {
                int &out = upstream[Address_Key(from)];
                // The map creates a missing entry as 0, which marks a client not seen before.
                if (out == 0) {
                    out = Open_Udp(0);
                    client_of[out] = from;
                }
                if (out > 0)
                    take(TO_SERVER, out, server, size);
            } else {
                // Sent from the listening socket, so the client sees the answer come from the port
                // it wrote to.
                take(TO_CLIENT, listen_fd, client_of[p.fd], size);
            }
        }
    }
    for (const auto &[key, fd] : upstream)
        if (fd > 0)
            close(fd);
}
