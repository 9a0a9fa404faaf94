// raw_net_peer.cpp -- a client that speaks the transport directly
#include "support/raw_net_peer.h"

#include <enet/enet.h>

#include <chrono>
#include <cstring>

namespace {

constexpr enet_uint32 SERVICE_WAIT_MS = 1;

}  // namespace

Raw_Net_Peer::~Raw_Net_Peer()
{
    Close();
}

int Raw_Net_Peer::Open(int port, int timeout_ms)
{
    if (host || enet_initialize() != 0)
        return 0;
    stop = 0;
    {
        std::lock_guard<std::mutex> hold(lock);
        connected = 0;
        dropped = 0;
        leaving = 0;
        received.clear();
        outgoing.clear();
    }
    host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host)
        return 0;
    ENetAddress where = {};
    enet_address_set_host(&where, "127.0.0.1");
    where.port = static_cast<enet_uint16>(port);
    peer = enet_host_connect(host, &where, 1, NET_CONNECT_DATA);
    if (!peer)
        return 0;
    thread = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::milliseconds(timeout_ms), [this] { return connected || dropped; }) &&
           connected && !dropped;
}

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
    if (!changed.wait_for(hold, std::chrono::milliseconds(timeout_ms), [this] { return !received.empty() || dropped; }) ||
        received.empty())
        return 0;
    Net_Hello reply;
    return Parse_Net_Hello(received[0].data(), received[0].size(), NET_HELLO_SERVER, &reply);
}

void Raw_Net_Peer::Send(std::vector<uint8_t> bytes)
{
    std::lock_guard<std::mutex> hold(lock);
    outgoing.push_back(std::move(bytes));
}

int Raw_Net_Peer::Wait_Messages(size_t count, int timeout_ms)
{
    std::unique_lock<std::mutex> hold(lock);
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
        leaving = 1;
    }
    if (thread.joinable())
        thread.join();
    Close();
}

void Raw_Net_Peer::Close()
{
    if (thread.joinable()) {
        stop = 1;
        thread.join();
    }
    if (host) {
        if (peer && connected && !dropped)
            enet_peer_disconnect_now(peer, 0);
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
                batch.swap(outgoing);
                leave = leaving;
            }
        }
        for (const std::vector<uint8_t> &bytes : batch) {
            ENetPacket *packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
            if (packet && enet_peer_send(peer, 0, packet) != 0)
                enet_packet_destroy(packet);
        }
        if (leave) {
            enet_host_flush(host);
            enet_peer_disconnect_now(peer, 0);
            return;
        }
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
            got = enet_host_check_events(host, &event);
        }
    }
}
