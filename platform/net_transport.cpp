// net_transport.cpp -- the two-peer transport over ENet: hosting, connecting, the network thread, sends and closing
#include "platform/net_transport.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/net_local.h"

namespace {

constexpr size_t CHANNELS = 1;
constexpr size_t WAITING_DATA_MAX = 64 * 1024;
constexpr size_t OUTGOING_MAX = 256;        // messages queued for the network thread
constexpr enet_uint32 SERVICE_WAIT_MS = 1;
constexpr enet_uint32 CONNECT_STEP_MS = 10;
constexpr int CLOSE_LINGER_MS = 200;        // how long Close waits for the peer to take the goodbye
constexpr enet_uint32 RESEND_WAIT_MAX_MS = 500;   // the longest wait before a lost packet goes again

std::once_flag s_enet_once;
constinit int s_enet_ok = 0;

int Start_Enet()
{
    std::call_once(s_enet_once, [] {
        s_enet_ok = enet_initialize() == 0;
        if (s_enet_ok)
            std::atexit(enet_deinitialize);
    });
    return s_enet_ok;
}

/*
Set_Peer_Timeouts

ENet gives up on a peer after a few resends of one packet once five
seconds have passed: on a line that loses one packet in five that happens
within a match. Only time counts here: a peer is gone when it has
acknowledged nothing for NET_PEER_TIMEOUT_MS.
*/
void Set_Peer_Timeouts(ENetPeer *peer)
{
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, NET_PEER_TIMEOUT_MS, NET_PEER_TIMEOUT_MS);
}

// Holds the resend waits of a list of commands; earliest_due (when asked) is the first due.
void Cap_Waits_Of(ENetList *commands, enet_uint32 *earliest_due, int *any)
{
    for (ENetListIterator i = enet_list_begin(commands); i != enet_list_end(commands); i = enet_list_next(i)) {
        auto *command = reinterpret_cast<ENetOutgoingCommand *>(i);
        command->roundTripTimeout = std::min(command->roundTripTimeout, RESEND_WAIT_MAX_MS);
        const enet_uint32 due = command->sentTime + command->roundTripTimeout;
        if (earliest_due && (!*any || ENET_TIME_LESS(due, *earliest_due))) {
            *earliest_due = due;
            *any = 1;
        }
    }
}

/*
Cap_Resend_Waits

ENet doubles the wait before a packet goes again after every loss, without
end: a message and its acknowledgements lost a few times in a row make a
wait of many seconds, and the next loss one of half a minute. ENet has no
setting for it, so after every service the waits of the packets in flight
are held to RESEND_WAIT_MAX_MS, and the peer's next check moves up with
them.
*/
void Cap_Resend_Waits(ENetHost *host)
{
    for (ENetPeer *peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
        if (peer->state == ENET_PEER_STATE_DISCONNECTED)
            continue;
        int any = 0;
        enet_uint32 due = 0;
        Cap_Waits_Of(&peer->outgoingCommands, nullptr, &any);   // lost ones waiting to go again
        Cap_Waits_Of(&peer->sentReliableCommands, &due, &any);
        if (any && ENET_TIME_LESS(due, peer->nextTimeout))
            peer->nextTimeout = due;
    }
}

/*
Longest_Message_In

The length of the longest message a datagram carries (a fragment counts
with its whole message), read before ENet takes the datagram: ENet drops a
message over the host's limit without a word while its sender sends it
again until its own time-out, so the session would hang on it. A datagram
that does not read as ENet's gives 0 and is left to ENet.
*/
size_t Longest_Message_In(const uint8_t *data, size_t size, size_t *peer_id)
{
    size_t longest = 0;
    Walk_Net_Datagram(
        data, size, peer_id,
        [](void *context, const Net_Datagram_Command &command) {
            size_t &most = *static_cast<size_t *>(context);
            most = std::max(most, command.message_length);
        },
        &longest);
    return longest;
}

std::string_view Name_Of(const char *field)
{
    return std::string_view(field, strnlen(field, NET_NAME_SIZE));
}

// Fills a caller's info buffer: the record, then the name after it.
Net_Result Fill_Player_Info(const char *name, Net_Player_Info *info, uint32_t *size)
{
    if (!size)
        return NET_ERR_INVALIDPARAM;
    const uint32_t need = static_cast<uint32_t>(sizeof(Net_Player_Info) + strnlen(name, NET_NAME_SIZE - 1) + 1);
    if (!info || *size < need) {
        *size = need;
        return NET_ERR_BUFFERTOOSMALL;
    }
    if (info->size != sizeof(Net_Player_Info))
        return NET_ERR_INVALIDPARAM;
    char *text = reinterpret_cast<char *>(info + 1);
    Copy_Net_Name(text, need - sizeof(Net_Player_Info), Name_Of(name));
    info->info_flags = NET_INFO_NAME;
    info->name = text;
    *size = need;
    return NET_OK;
}

/*
Session_Core

What both roles share: the handler, the ENet host and the one peer, the
network thread and the queue of messages it sends. host and peer belong to
the thread that runs the session (the caller before the network thread
starts and after it is joined, the network thread in between); the queue
and the names are guarded by lock.
*/
struct Session_Core {
    std::atomic<uint32_t> refs{1};
    void *context = nullptr;
    Net_Handler handler = nullptr;
    int initialized = 0;
    int closed = 0;

    // What the session keeps of one of its host's peers from its adoption
    // until it goes; the peer's ENet data points at it meanwhile.
    struct Peer_Note {
        int oversized;   // 1 once it sent a message too long to carry (the intercept's finding), until asked
    };

    ENetHost *host = nullptr;
    ENetPeer *peer = nullptr;
    std::array<Peer_Note, NET_SERVER_PEER_SLOTS> notes = {};   // by the peer's place in the host
    int broken = 0;                  // 1 once the peer sent a message the session cannot carry
    std::thread thread;
    std::atomic<int> stop{0};
    std::atomic<int> live{0};     // 1 while the other machine is in the session

    std::mutex lock;
    std::deque<std::vector<uint8_t>> outgoing;
    uint32_t next_handle = 0;
    char own_name[NET_NAME_SIZE] = {};
    char peer_name[NET_NAME_SIZE] = {};
    char session_name[NET_NAME_SIZE] = {};
    uint8_t application[NET_GUID_SIZE] = {};

    Net_Result Call(uint32_t id, void *message) { return handler ? handler(context, id, message) : NET_OK; }

    // The host of a session: ENet's own bounds, and the intercept that
    // spots the messages those bounds would drop unheard.
    ENetHost *Create_Host(const ENetAddress *address, size_t peers)
    {
        if (peers > notes.size())
            return nullptr;
        host = enet_host_create(address, peers, CHANNELS, 0, 0);
        if (!host)
            return nullptr;
        host->maximumPacketSize = NET_MESSAGE_MAX;
        host->maximumWaitingData = WAITING_DATA_MAX;
        host->intercept = Spot_Oversized_Message;
        return host;
    }

    // A peer of this session: it is found by the intercept, and only time ends it.
    void Adopt_Peer(ENetPeer *who)
    {
        Peer_Note &note = notes[static_cast<size_t>(who - host->peers)];
        note = {};
        who->data = &note;
        Set_Peer_Timeouts(who);
    }

    // A peer that goes takes what was found of it along: its place in the
    // host may go to the next client.
    void Forget_Peer(ENetPeer *who)
    {
        if (who->data)
            *static_cast<Peer_Note *>(who->data) = {};
        who->data = nullptr;
    }

    int Service(ENetEvent *event, enet_uint32 wait_ms)
    {
        int got = enet_host_service(host, event, wait_ms);
        Cap_Resend_Waits(host);
        return got;
    }

    // Did who send a message too long to carry? Asked once per finding.
    static int Take_Oversized(const ENetPeer *who)
    {
        auto *note = static_cast<Peer_Note *>(who->data);
        if (!note || !note->oversized)
            return 0;
        note->oversized = 0;
        return 1;
    }

    static int ENET_CALLBACK Spot_Oversized_Message(ENetHost *host, ENetEvent *)
    {
        size_t index = 0;
        if (Longest_Message_In(host->receivedData, host->receivedDataLength, &index) <= NET_MESSAGE_MAX ||
            index >= host->peerCount)
            return 0;
        ENetPeer *who = &host->peers[index];
        if (who->data && who->state == ENET_PEER_STATE_CONNECTED && who->address.host == host->receivedAddress.host &&
            who->address.port == host->receivedAddress.port)
            static_cast<Peer_Note *>(who->data)->oversized = 1;
        return 0;   // ENet reads the datagram as ever (and drops the message)
    }

    Net_Result Initialize(void *context_in, Net_Handler handler_in)
    {
        if (initialized)
            return NET_ERR_ALREADYINITIALIZED;
        if (!handler_in)
            return NET_ERR_INVALIDPARAM;
        context = context_in;
        handler = handler_in;
        initialized = 1;
        return NET_OK;
    }

    Net_Result Set_Own_Info(const Net_Player_Info *info)
    {
        if (!info || info->size != sizeof(Net_Player_Info))
            return NET_ERR_INVALIDPARAM;
        std::lock_guard<std::mutex> hold(lock);
        Copy_Net_Name(own_name, sizeof own_name,
                      (info->info_flags & NET_INFO_NAME) && info->name ? info->name : "");
        return NET_OK;
    }

    Net_Result Queue(const Net_Buffer_Desc *buffers, uint32_t count, Net_Handle *handle)
    {
        if (!buffers || count == 0)
            return NET_ERR_INVALIDPARAM;
        std::vector<uint8_t> bytes;
        for (uint32_t i = 0; i < count; i++) {
            if (!buffers[i].data && buffers[i].size)
                return NET_ERR_INVALIDPARAM;
            if (bytes.size() + buffers[i].size > static_cast<size_t>(NET_MESSAGE_MAX))
                return NET_ERR_INVALIDPARAM;
            bytes.insert(bytes.end(), buffers[i].data, buffers[i].data + buffers[i].size);
        }
        if (bytes.empty())
            return NET_ERR_INVALIDPARAM;
        if (!live)
            return NET_ERR_NOCONNECTION;
        std::lock_guard<std::mutex> hold(lock);
        if (outgoing.size() >= OUTGOING_MAX)
            return NET_ERR_GENERIC;
        outgoing.push_back(std::move(bytes));
        if (handle)
            *handle = ++next_handle;
        return NET_OK;
    }

    void Send_Now(const uint8_t *data, size_t size)
    {
        ENetPacket *packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
        if (packet && enet_peer_send(peer, 0, packet) != 0)
            enet_packet_destroy(packet);
    }

    void Flush_Outgoing()
    {
        std::deque<std::vector<uint8_t>> batch;
        {
            std::lock_guard<std::mutex> hold(lock);
            batch.swap(outgoing);
        }
        if (!peer)
            return;
        for (const std::vector<uint8_t> &m : batch)
            Send_Now(m.data(), m.size());
    }

    template <class Run>
    void Start_Thread(Run run)
    {
        stop = 0;
        thread = std::thread(run);
    }

    void Stop_Thread()
    {
        stop = 1;
        if (thread.joinable())
            thread.join();
    }

    // After the thread is gone: the last queued messages and a goodbye go
    // out, for a moment at most, then the host is destroyed.
    void Shut_Host()
    {
        if (!host)
            return;
        if (peer && live) {
            Flush_Outgoing();
            enet_peer_disconnect(peer, 0);
            const int64_t until = Get_Real_Time_Ms() + CLOSE_LINGER_MS;
            ENetEvent event;
            while (Get_Real_Time_Ms() < until) {
                int got = Service(&event, SERVICE_WAIT_MS);
                if (got < 0 || (got > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT))
                    break;
                if (got > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
            }
        }
        enet_host_destroy(host);
        host = nullptr;
        peer = nullptr;
        live = 0;
    }

    Net_Result Close()
    {
        if (closed)
            return NET_ERR_ALREADYCLOSING;
        closed = 1;
        Stop_Thread();
        Shut_Host();
        return NET_OK;
    }

    /*
    Deliver

    A message of the peer, bounded before the handler sees it. One that is
    empty or too long to carry reaches the handler as empty, which no
    message of the game is, and the session delivers nothing after it: the
    stream is broken there.
    */
    void Deliver(Net_Player_Id sender, const uint8_t *data, size_t size)
    {
        static constexpr uint8_t NOTHING[1] = {};
        if (broken)
            return;
        if (size == 0 || size > static_cast<size_t>(NET_MESSAGE_MAX)) {
            broken = 1;
            data = NOTHING;
            size = 0;
        }
        Net_Msg_Receive m = {sizeof m, sender, data, static_cast<uint32_t>(size)};
        Call(NET_MSGID_RECEIVE, &m);
    }

    // The network thread's loop; after_events runs after each service's events.
    template <class Handle, class After>
    void Run(Handle handle_event, After after_events)
    {
        ENetEvent event;
        while (!stop) {
            Flush_Outgoing();
            int got = Service(&event, SERVICE_WAIT_MS);
            while (got > 0) {
                handle_event(event);
                got = stop ? 0 : enet_host_check_events(host, &event);
            }
            if (!stop)
                after_events();
        }
    }
};

// ---------------------------------------------------------------------------

class Server final : public Net_Server {
public:
    Net_Result Initialize(void *context, Net_Handler handler, uint32_t) override
    {
        return s.Initialize(context, handler);
    }

    Net_Result Close(uint32_t) override
    {
        // The receive thread reads pending until s.Close() has joined it.
        const Net_Result result = s.Close();
        pending = {};
        return result;
    }

    uint32_t Release() override
    {
        uint32_t left = --s.refs;
        if (left == 0) {
            if (!s.closed)
                Close(0);
            delete this;
        }
        return left;
    }

    Net_Result Set_Server_Info(const Net_Player_Info *info, uint32_t) override { return s.Set_Own_Info(info); }

    Net_Result Host(const Net_App_Desc *desc, Net_Address *const *addresses, uint32_t count, uint32_t) override
    {
        if (!s.initialized)
            return NET_ERR_UNINITIALIZED;
        if (s.host || s.closed)
            return NET_ERR_ALREADYINITIALIZED;
        if (!desc || desc->size != sizeof(Net_App_Desc) || !addresses || count == 0 || !addresses[0] ||
            addresses[0]->provider != NET_SP_UDP)
            return NET_ERR_INVALIDPARAM;
        uint32_t port = addresses[0]->port;
        if (Get_Platform_Env().net_port)
            port = static_cast<uint32_t>(Get_Platform_Env().net_port);
        if (port == 0 || !Start_Enet())
            return NET_ERR_HOSTING;
        ENetAddress where = {};
        where.host = ENET_HOST_ANY;
        where.port = static_cast<enet_uint16>(port);
        if (!s.Create_Host(&where, NET_SERVER_PEER_SLOTS))
            return NET_ERR_HOSTING;
        s.host->duplicatePeers = NET_PEERS_PER_ADDRESS;
        {
            std::lock_guard<std::mutex> hold(s.lock);
            std::memcpy(s.application, desc->application, NET_GUID_SIZE);
            Copy_Net_Name(s.session_name, sizeof s.session_name, desc->session_name ? desc->session_name : "");
        }
        Net_Msg_Player own = {sizeof own, NET_SERVER_PLAYER};
        s.Call(NET_MSGID_CREATE_PLAYER, &own);
        s.Start_Thread([this] { Run(); });
        return NET_OK;
    }

    Net_Result Enum_Players(Net_Player_Id *ids, uint32_t *count, uint32_t) override
    {
        if (!count)
            return NET_ERR_INVALIDPARAM;
        const uint32_t have = s.live ? 2u : 1u;
        if (!ids || *count < have) {
            *count = have;
            return NET_ERR_BUFFERTOOSMALL;
        }
        ids[0] = NET_SERVER_PLAYER;
        if (have == 2)
            ids[1] = NET_CLIENT_PLAYER;
        *count = have;
        return NET_OK;
    }

    Net_Result Get_Client_Info(Net_Player_Id player, Net_Player_Info *info, uint32_t *size, uint32_t) override
    {
        if (player != NET_CLIENT_PLAYER || !accepted)
            return NET_ERR_INVALIDPLAYER;
        std::lock_guard<std::mutex> hold(s.lock);
        return Fill_Player_Info(s.peer_name, info, size);
    }

    Net_Result Send_To(Net_Player_Id player, const Net_Buffer_Desc *buffers, uint32_t count, uint32_t, void *,
                       Net_Handle *handle, uint32_t) override
    {
        if (player != NET_CLIENT_PLAYER)
            return NET_ERR_INVALIDPLAYER;
        return s.Queue(buffers, count, handle);
    }

private:
    // A client that connected and has not named itself yet.
    struct Pending_Client {
        ENetPeer *peer;
        int64_t since;   // when it connected
    };

    // A transport handshake under way in one of the host's places: the
    // host answered a request and waits for its acknowledgement.
    struct Handshake {
        enet_uint32 connect_id;   // the request's, so that a new request in the same place starts afresh
        int64_t since;            // when it was first seen; 0 for none
    };

    Session_Core s;
    std::array<Pending_Client, NET_PENDING_MAX> pending = {};   // free where peer is null
    std::array<Handshake, NET_SERVER_PEER_SLOTS> handshakes = {};   // by place in the host
    std::atomic<int> accepted{0};  // one client per session, ever

    Pending_Client *Pending_Of(const ENetPeer *who)
    {
        for (Pending_Client &p : pending)
            if (p.peer && p.peer == who)
                return &p;
        return nullptr;
    }

    void Refuse(ENetPeer *who)
    {
        if (Pending_Client *p = Pending_Of(who))
            *p = {};
        s.Forget_Peer(who);
        enet_peer_disconnect_now(who, 0);
    }

    // A free place for a newcomer; when every place is taken, the client
    // that has waited longest gives its place up: it had the most time to
    // name itself, and a real client names itself at once.
    Pending_Client *Make_Room()
    {
        Pending_Client *oldest = &pending[0];
        for (Pending_Client &p : pending) {
            if (!p.peer)
                return &p;
            if (p.since < oldest->since)
                oldest = &p;
        }
        Refuse(oldest->peer);
        return oldest;
    }

    /*
    Handle_Connect

    The seat goes to the first client that names itself, not to the first
    that connects: a peer that connects and keeps silent, and connects again
    as soon as it is dropped, must not keep a real client out. So a few
    clients may wait at once, each with its own deadline.
    */
    void Handle_Connect(const ENetEvent &event)
    {
        if (accepted || event.data != NET_CONNECT_DATA) {
            Refuse(event.peer);
            return;
        }
        Pending_Client *place = Make_Room();
        *place = {event.peer, Get_Real_Time_Ms()};
        s.Adopt_Peer(event.peer);
    }

    // A waiting client holds its place only as long as a client takes to
    // name itself: one that keeps silent (its transport keeps the link
    // alive) gives it up, and so does one that sent what no hello is.
    void Check_Pending()
    {
        const int64_t now = Get_Real_Time_Ms();
        for (Pending_Client &p : pending)
            if (p.peer && (s.Take_Oversized(p.peer) || now - p.since >= NET_HELLO_TIMEOUT_MS))
                Refuse(p.peer);
    }

    /*
    Check_Handshakes

    ENet keeps a handshake whose answer is never acknowledged as long as
    it keeps a silent peer, up to half a minute: a few requests from
    anyone, sent again every few seconds, would hold the host's places.
    One not finished within NET_HANDSHAKE_TIMEOUT_MS is dropped, and the
    host keeps a few places free.
    */
    void Check_Handshakes()
    {
        const int64_t now = Get_Real_Time_Ms();
        for (size_t i = 0; i < s.host->peerCount; i++) {
            ENetPeer *who = &s.host->peers[i];
            Handshake &h = handshakes[i];
            if (who->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT &&
                who->state != ENET_PEER_STATE_CONNECTION_SUCCEEDED) {
                h = {};
            } else if (!h.since || h.connect_id != who->connectID) {
                h = {who->connectID, now};
            } else if (now - h.since >= NET_HANDSHAKE_TIMEOUT_MS) {
                Drop_Handshake(i);
            }
        }
        Keep_Places_Free();
    }

    void Drop_Handshake(size_t place)
    {
        enet_peer_disconnect_now(&s.host->peers[place], 0);
        handshakes[place] = {};
    }

    /*
    Keep_Places_Free

    A handshake may take as long as a client waits, so requests that are
    never acknowledged could fill the host before their deadline. Below
    NET_FREE_PEER_SLOTS_KEPT free places, the oldest handshake of the
    address that holds the most gives way: a flooding address loses its
    own first, and a real client's one handshake is the last to go. The
    places kept free go only to addresses that hold none yet, or one whose
    request was just dropped would ask again and take its place back at once.
    */
    void Keep_Places_Free()
    {
        int free_places = 0;
        for (size_t i = 0; i < s.host->peerCount; i++)
            free_places += s.host->peers[i].state == ENET_PEER_STATE_DISCONNECTED;
        for (; free_places < NET_FREE_PEER_SLOTS_KEPT; free_places++) {
            const size_t place = Most_Crowded_Handshake();
            if (place == s.host->peerCount)
                break;
            Drop_Handshake(place);
        }
        s.host->duplicatePeers = free_places > NET_FREE_PEER_SLOTS_KEPT ? NET_PEERS_PER_ADDRESS : 1;
    }

    // The oldest handshake of the address that holds the most; peerCount when there is none.
    size_t Most_Crowded_Handshake() const
    {
        const ENetPeer *peers = s.host->peers;
        size_t best = s.host->peerCount;
        int best_count = 0;
        for (size_t i = 0; i < s.host->peerCount; i++) {
            if (!handshakes[i].since)
                continue;
            int count = 0;
            for (size_t j = 0; j < s.host->peerCount; j++)
                count += handshakes[j].since && peers[j].address.host == peers[i].address.host;
            if (count > best_count || (count == best_count && handshakes[i].since < handshakes[best].since)) {
                best = i;
                best_count = count;
            }
        }
        return best;
    }

    // A waiting client's first message names it; the game then decides.
    // The one it takes is seated and the others waiting are dropped.
    void Handle_Hello(ENetPeer *who, const ENetPacket *packet)
    {
        Net_Hello hello;
        if (!Parse_Net_Hello(packet->data, packet->dataLength, NET_HELLO_CLIENT, &hello) ||
            std::memcmp(hello.application, s.application, NET_GUID_SIZE) != 0) {
            Refuse(who);
            return;
        }
        Net_Msg_Indicate_Connect ask = {sizeof ask, hello.name};
        if (Net_Failed(s.Call(NET_MSGID_INDICATE_CONNECT, &ask))) {
            Refuse(who);
            return;
        }
        Net_Hello reply = {};
        reply.kind = NET_HELLO_SERVER;
        {
            std::lock_guard<std::mutex> hold(s.lock);
            Copy_Net_Name(s.peer_name, sizeof s.peer_name, Name_Of(hello.name));
            Copy_Net_Name(reply.name, sizeof reply.name, Name_Of(s.own_name));
            Copy_Net_Name(reply.session_name, sizeof reply.session_name, Name_Of(s.session_name));
        }
        *Pending_Of(who) = {};
        for (Pending_Client &p : pending)
            if (p.peer)
                Refuse(p.peer);
        s.peer = who;
        accepted = 1;
        s.live = 1;
        Net_Msg_Player created = {sizeof created, NET_CLIENT_PLAYER};
        s.Call(NET_MSGID_CREATE_PLAYER, &created);
        uint8_t bytes[NET_HELLO_SERVER_SIZE];
        s.Send_Now(bytes, Encode_Net_Hello(reply, bytes));
    }

    void Drop_Client()
    {
        s.live = 0;
        s.peer = nullptr;
        Net_Msg_Player gone = {sizeof gone, NET_CLIENT_PLAYER};
        s.Call(NET_MSGID_DESTROY_PLAYER, &gone);
    }

    void Handle_Event(const ENetEvent &event)
    {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            Handle_Connect(event);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (Pending_Of(event.peer))
                Handle_Hello(event.peer, event.packet);
            else if (event.peer == s.peer && s.live)
                s.Deliver(NET_CLIENT_PLAYER, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            s.Forget_Peer(event.peer);
            if (Pending_Client *p = Pending_Of(event.peer))
                *p = {};
            else if (event.peer == s.peer && s.live)
                Drop_Client();
            break;
        default:
            break;
        }
    }

    void Run()
    {
        s.Run([this](const ENetEvent &event) { Handle_Event(event); },
              [this] {
                  Check_Handshakes();
                  Check_Pending();
                  if (s.live && s.Take_Oversized(s.peer))
                      s.Deliver(NET_CLIENT_PLAYER, nullptr, NET_MESSAGE_MAX + 1);
              });
    }
};

// ---------------------------------------------------------------------------

class Client final : public Net_Client {
public:
    Net_Result Initialize(void *context, Net_Handler handler, uint32_t) override
    {
        return s.Initialize(context, handler);
    }

    Net_Result Close(uint32_t) override { return s.Close(); }

    uint32_t Release() override
    {
        uint32_t left = --s.refs;
        if (left == 0) {
            if (!s.closed)
                s.Close();
            delete this;
        }
        return left;
    }

    Net_Result Set_Client_Info(const Net_Player_Info *info, uint32_t) override { return s.Set_Own_Info(info); }

    Net_Result Connect(const Net_App_Desc *desc, const Net_Address *host_address, const Net_Address *,
                       uint32_t) override
    {
        if (!s.initialized)
            return NET_ERR_UNINITIALIZED;
        if (s.host || s.closed)
            return NET_ERR_ALREADYINITIALIZED;
        if (!desc || desc->size != sizeof(Net_App_Desc) || !host_address || host_address->provider != NET_SP_UDP ||
            host_address->port == 0 || host_address->host[0] == '\0')
            return NET_ERR_INVALIDPARAM;
        if (!Start_Enet())
            return NET_ERR_GENERIC;
        ENetAddress where = {};
        if (enet_address_set_host(&where, host_address->host) != 0)
            return NET_ERR_HOSTNOTFOUND;
        where.port = static_cast<enet_uint16>(host_address->port);
        std::memcpy(s.application, desc->application, NET_GUID_SIZE);

        if (!s.Create_Host(nullptr, 1))
            return NET_ERR_GENERIC;
        ENetPeer *server = enet_host_connect(s.host, &where, CHANNELS, NET_CONNECT_DATA);
        if (server)
            s.Adopt_Peer(server);
        Net_Result r = server ? Open_Session(server) : NET_ERR_GENERIC;
        if (Net_Failed(r)) {
            enet_host_destroy(s.host);
            s.host = nullptr;
            s.peer = nullptr;
            return r;
        }
        Net_Msg_Connect_Complete done = {sizeof done, NET_OK};
        s.Call(NET_MSGID_CONNECT_COMPLETE, &done);
        s.Start_Thread([this] { Run(); });
        return NET_OK;
    }

    Net_Result Get_Server_Info(Net_Player_Info *info, uint32_t *size, uint32_t) override
    {
        if (!s.live)
            return NET_ERR_NOCONNECTION;
        std::lock_guard<std::mutex> hold(s.lock);
        return Fill_Player_Info(s.peer_name, info, size);
    }

    Net_Result Get_Application_Desc(Net_App_Desc *desc, uint32_t *size, uint32_t) override
    {
        if (!size)
            return NET_ERR_INVALIDPARAM;
        if (!s.live)
            return NET_ERR_NOCONNECTION;
        std::lock_guard<std::mutex> hold(s.lock);
        const uint32_t need =
            static_cast<uint32_t>(sizeof(Net_App_Desc) + strnlen(s.session_name, NET_NAME_SIZE - 1) + 1);
        if (!desc || *size < need) {
            *size = need;
            return NET_ERR_BUFFERTOOSMALL;
        }
        if (desc->size != sizeof(Net_App_Desc))
            return NET_ERR_INVALIDPARAM;
        char *text = reinterpret_cast<char *>(desc + 1);
        Copy_Net_Name(text, need - sizeof(Net_App_Desc), Name_Of(s.session_name));
        desc->flags = NET_SESSION_CLIENT_SERVER;
        std::memcpy(desc->application, s.application, NET_GUID_SIZE);
        desc->max_players = 2;
        desc->session_name = text;
        *size = need;
        return NET_OK;
    }

    Net_Result Send(const Net_Buffer_Desc *buffers, uint32_t count, uint32_t, void *, Net_Handle *handle,
                    uint32_t) override
    {
        return s.Queue(buffers, count, handle);
    }

private:
    Session_Core s;

    /*
    Open_Session

    Runs on the caller's thread until the server answered the hello with
    its own, refused us, or kept silent for NET_CONNECT_TIMEOUT_MS.
    */
    Net_Result Open_Session(ENetPeer *server)
    {
        const int64_t until = Get_Real_Time_Ms() + NET_CONNECT_TIMEOUT_MS;
        int connected = 0;
        ENetEvent event;
        while (Get_Real_Time_Ms() < until) {
            int got = s.Service(&event, CONNECT_STEP_MS);
            if (got < 0)
                return NET_ERR_GENERIC;
            if (s.Take_Oversized(server)) {
                enet_peer_disconnect_now(server, 0);
                return NET_ERR_REFUSED;
            }
            if (got == 0 || event.peer != server)
                continue;
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = 1;
                s.peer = server;
                Net_Hello hello = {};
                hello.kind = NET_HELLO_CLIENT;
                std::memcpy(hello.application, s.application, NET_GUID_SIZE);
                {
                    std::lock_guard<std::mutex> hold(s.lock);
                    Copy_Net_Name(hello.name, sizeof hello.name, Name_Of(s.own_name));
                }
                uint8_t bytes[NET_HELLO_SERVER_SIZE];
                s.Send_Now(bytes, Encode_Net_Hello(hello, bytes));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                Net_Hello reply;
                int ok = Parse_Net_Hello(event.packet->data, event.packet->dataLength, NET_HELLO_SERVER, &reply);
                enet_packet_destroy(event.packet);
                if (!ok) {
                    enet_peer_disconnect_now(server, 0);
                    return NET_ERR_REFUSED;
                }
                std::lock_guard<std::mutex> hold(s.lock);
                Copy_Net_Name(s.peer_name, sizeof s.peer_name, Name_Of(reply.name));
                Copy_Net_Name(s.session_name, sizeof s.session_name, Name_Of(reply.session_name));
                s.live = 1;
                return NET_OK;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                return connected ? NET_ERR_REFUSED : NET_ERR_NORESPONSE;
            }
        }
        enet_peer_reset(server);
        return NET_ERR_NORESPONSE;
    }

    void Drop_Server(Net_Result reason)
    {
        s.live = 0;
        s.peer = nullptr;
        Net_Msg_Terminate_Session end = {sizeof end, reason};
        s.Call(NET_MSGID_TERMINATE_SESSION, &end);
    }

    void Handle_Event(const ENetEvent &event)
    {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (event.peer == s.peer && s.live)
                s.Deliver(NET_SERVER_PLAYER, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_CONNECT) {
            // Nobody else belongs in this session.
            if (event.peer != s.peer)
                enet_peer_disconnect_now(event.peer, 0);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            s.Forget_Peer(event.peer);
            if (event.peer == s.peer && s.live)
                Drop_Server(NET_ERR_NOCONNECTION);
        }
    }

    void Run()
    {
        s.Run([this](const ENetEvent &event) { Handle_Event(event); },
              [this] {
                  if (s.live && s.Take_Oversized(s.peer))
                      s.Deliver(NET_SERVER_PLAYER, nullptr, NET_MESSAGE_MAX + 1);
              });
    }
};

}  // namespace

// ---------------------------------------------------------------------------

int Walk_Net_Datagram(const uint8_t *data, size_t size, size_t *peer_id, Net_Command_Visit visit, void *context)
{
    if (size < offsetof(ENetProtocolHeader, sentTime))
        return 0;
    const uint16_t word = static_cast<uint16_t>(data[0] << 8 | data[1]);
    if (word & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)
        return 0;
    *peer_id = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    size_t at = (word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader)
                                                             : offsetof(ENetProtocolHeader, sentTime);
    while (at + sizeof(ENetProtocolCommandHeader) <= size) {
        const uint8_t number = data[at] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t command_size = enet_protocol_command_size(number);
        if (command_size == 0 || at + command_size > size)
            break;
        ENetProtocol command;
        std::memcpy(&command, data + at, command_size);
        size_t carried = 0;   // bytes of message data after the command
        size_t length = 0;    // the whole message's
        switch (number) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            carried = length = ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            carried = length = ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            carried = length = ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            carried = ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
            length = ENET_NET_TO_HOST_32(command.sendFragment.totalLength);
            break;
        default:
            break;
        }
        visit(context, {number, length});
        at += command_size + carried;
    }
    return 1;
}

// ---------------------------------------------------------------------------

Net_Result Net_Address::Set_Sp(int sp)
{
    if (sp != NET_SP_UDP)
        return NET_ERR_INVALIDPARAM;
    provider = sp;
    return NET_OK;
}

Net_Result Net_Address::Add_Component(const char *name, const void *data, uint32_t size, int type)
{
    if (!name || !data)
        return NET_ERR_INVALIDPARAM;
    if (std::strcmp(name, "hostname") == 0) {
        if (type != NET_ADDR_STRING || size == 0 || size > NET_NAME_SIZE || !std::memchr(data, 0, size))
            return NET_ERR_INVALIDPARAM;
        std::memcpy(host, data, size);
        return NET_OK;
    }
    if (std::strcmp(name, "port") == 0) {
        uint32_t value = 0;
        if (type != NET_ADDR_DWORD || size != sizeof value)
            return NET_ERR_INVALIDPARAM;
        std::memcpy(&value, data, sizeof value);
        if (value == 0 || value > 65535)
            return NET_ERR_INVALIDPARAM;
        port = value;
        return NET_OK;
    }
    return NET_ERR_INVALIDPARAM;
}

Net_Result Net_Address::Release()
{
    delete this;
    return NET_OK;
}

Net_Result Create_Net_Address(Net_Address **address)
{
    if (!address)
        return NET_ERR_INVALIDPARAM;
    *address = new Net_Address();
    return NET_OK;
}

Net_Result Create_Net_Server(Net_Server **server)
{
    if (!server)
        return NET_ERR_INVALIDPARAM;
    *server = new Server();
    return NET_OK;
}

Net_Result Create_Net_Client(Net_Client **client)
{
    if (!client)
        return NET_ERR_INVALIDPARAM;
    *client = new Client();
    return NET_OK;
}

void Net_Wait_Ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms > 0 ? ms : 0));
}
