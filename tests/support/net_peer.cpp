// net_peer.cpp -- a session end for tests, and a free port on loopback
#include "support/net_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/handles.h"

// Runs one end of a network session, server or client, and keeps a log of what the transport
// reports. Host or Connect creates the end and registers Handler, which the transport calls with
// the object as context. Handler appends to events under lock and signals changed; Wait_For, Count
// and Events read the same log from the test's thread. Both ends must present the same application
// id, and this one stands in when the caller passes null.
const uint8_t TEST_NET_APPLICATION[NET_GUID_SIZE] = {'t', 'e', 's', 't', '-', 's', 'e', 's',
                                                     's', 'i', 'o', 'n', 0, 0, 0, 1};

// Binding to port 0 makes the kernel choose, and getsockname reads the choice back. The socket is
// closed before returning, so the caller can bind the port itself. Returns 0 when any step fails.
int Pick_Free_Udp_Port()
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// Ends the session in the destructor's body, while the mutex, the condition and the log that
// Handler uses still exist.
Test_Net_Peer::~Test_Net_Peer()
{
    Close();
}

Net_Result Test_Net_Peer::Handler(void *context, uint32_t id, void *message)
{
    auto *self = static_cast<Test_Net_Peer *>(context);
    Event e = {id, 0, {}};
    // Returns before anything is logged, so a refused connection never appears in the counts.
    if (id == NET_MSGID_INDICATE_CONNECT && !self->accept_connect)
        return NET_ERR_REFUSED;
    if (id == NET_MSGID_CREATE_PLAYER || id == NET_MSGID_DESTROY_PLAYER)
        e.player = static_cast<Net_Msg_Player *>(message)->player;
    if (id == NET_MSGID_RECEIVE) {
        auto *m = static_cast<Net_Msg_Receive *>(message);
        e.player = m->sender;
        // The bytes are copied, so the log does not depend on the transport's buffer after the
        // handler returns.
        e.data.assign(m->data, m->data + m->data_size);
        // Called without the lock, because the callback may use Count or Events, which take it. It
        // also comes before the logging: once Wait_For sees a message, the callback for it has
        // finished.
        if (self->on_receive)
            self->on_receive(m->data, m->data_size);
    }
    {
        // The inner block frees the lock before the notification, so a woken waiter can take it at
        // once.
        std::lock_guard<std::mutex> hold(self->lock);
        self->events.push_back(std::move(e));
    }
    self->changed.notify_all();
    return NET_OK;
}

Net_Result Test_Net_Peer::Host(int port, const char *name, int accept, const uint8_t *application)
{
    // Set before the handler is registered, since Handler consults it for each connection request.
    accept_connect = accept;
    Create_Net_Server(&server);
    server->Initialize(this, Handler, 0);
    Net_Player_Info info = {sizeof info, NET_INFO_NAME, name};
    server->Set_Server_Info(&info, NET_SYNC);
    Net_Address *address = nullptr;
    Create_Net_Address(&address);
    address->Set_Sp(NET_SP_UDP);
    uint32_t p = static_cast<uint32_t>(port);
    address->Add_Component("port", &p, sizeof p, NET_ADDR_DWORD);
    Net_App_Desc desc = {};
    desc.size = sizeof desc;
    desc.flags = NET_SESSION_CLIENT_SERVER;
    // An id passed by the caller must be NET_GUID_SIZE bytes long; a different one on each side
    // lets a test try mismatched applications.
    std::memcpy(desc.application, application ? application : TEST_NET_APPLICATION, NET_GUID_SIZE);
    desc.max_players = 2;
    desc.session_name = "test session";
    Net_Result r = server->Host(&desc, &address, 1, 0);
    address->Release();
    return r;
}

Net_Result Test_Net_Peer::Connect(int port, const char *name, const uint8_t *application)
{
    Create_Net_Client(&client);
    client->Initialize(this, Handler, 0);
    Net_Player_Info info = {sizeof info, NET_INFO_NAME, name};
    client->Set_Client_Info(&info, NET_SYNC);
    Net_Address *host = nullptr;
    Create_Net_Address(&host);
    host->Set_Sp(NET_SP_UDP);
    // The 10 counts the nine characters of the address and its terminating zero.
    host->Add_Component("hostname", "127.0.0.1", 10, NET_ADDR_STRING);
    uint32_t p = static_cast<uint32_t>(port);
    host->Add_Component("port", &p, sizeof p, NET_ADDR_DWORD);
    Net_App_Desc desc = {};
    desc.size = sizeof desc;
    std::memcpy(desc.application, application ? application : TEST_NET_APPLICATION, NET_GUID_SIZE);
    Net_Result r = client->Connect(&desc, host, nullptr, NET_SYNC);
    host->Release();
    return r;
}

// A server addresses its client by player id, while a client has just the server to send to.
// Without a Host or Connect before it, the result is NET_ERR_UNINITIALIZED.
Net_Result Test_Net_Peer::Send(const std::vector<uint8_t> &bytes)
{
    Net_Buffer_Desc buffer = {static_cast<uint32_t>(bytes.size()), bytes.data()};
    Net_Handle handle = 0;
    if (server)
        return server->Send_To(NET_CLIENT_PLAYER, &buffer, 1, 0, nullptr, &handle, NET_SEND_GUARANTEED);
    if (client)
        return client->Send(&buffer, 1, 0, nullptr, &handle, NET_SEND_GUARANTEED);
    return NET_ERR_UNINITIALIZED;
}

void Test_Net_Peer::Close()
{
    Release_Object(server);
    Release_Object(client);
}

// Counts from the start of the log, so an event that came before the call is not missed. To wait
// for a second message after a first, pass count 2, not 1 again. Returns 0 when the time runs out.
int Test_Net_Peer::Wait_For(uint32_t id, size_t count, int timeout_ms)
{
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] {
        size_t n = 0;
        for (const Event &e : events)
            n += e.id == id;
        return n >= count;
    });
}

size_t Test_Net_Peer::Count(uint32_t id)
{
    std::lock_guard<std::mutex> hold(lock);
    size_t n = 0;
    for (const Event &e : events)
        n += e.id == id;
    return n;
}

// Hands out a copy made under the lock, because the network thread may append at any moment.
std::vector<Test_Net_Peer::Event> Test_Net_Peer::Events()
{
    std::lock_guard<std::mutex> hold(lock);
    return events;
}
