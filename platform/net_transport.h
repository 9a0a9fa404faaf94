// net_transport.h -- the network transport, a two-peer session: one server and exactly one client, guaranteed
// ordered messages, and a message handler called on the session's network thread
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/*
A session joins two machines. The server hosts on a port and accepts exactly
one client; the client connects to the server's host and port. Each side
gives the session a handler, which is told of the session's events
(NET_MSGID_*) and of every message the peer sent. Messages arrive whole, in
the order they were sent, or the session ends.

Threads: after Host and after Connect, every call of the handler comes from
the session's own network thread, except the events the calls themselves
make (Host tells of the server's own player, Connect of its completion)
which come on the calling thread before they return. Send and Send_To may
be called from any thread, also from inside the handler; they queue the
message and the network thread sends it. Close stops and joins the network
thread; no call of the handler runs after Close returns.

Everything the peer sends is bounded. A message that is empty or longer
than NET_MESSAGE_MAX (whose bytes are never taken in) reaches the handler
as an empty message, so that the game refuses it as it refuses any other
malformed one; nothing the peer sends after it is delivered. A peer that
does not open the session as the game's own protocol does is dropped, and
so is one that does not name itself within NET_HELLO_TIMEOUT_MS of
connecting. Until the seat is taken, up to NET_PENDING_MAX clients may be
connected and not yet named; the first that names itself and is accepted
takes the server's one seat and the others are dropped, so that a peer
that keeps silent and connects again whenever it is dropped cannot keep a
real client out. When that many wait already, the one that has waited
longest makes room for a newcomer. Once the seat is taken, a third machine
that asks to join is refused. A connection request that never finishes
the transport's handshake (the requester does not acknowledge the
server's answer) is dropped once a client would have given up on it, one
address holds only a few requests and clients at once, and the server
keeps a few places free, for addresses that hold none yet, by dropping
the oldest requests of the address that holds the most, so that requests
sent again and again cannot fill the server's room either. A client whose
line lets the handshake and the hello finish within NET_CONNECT_TIMEOUT_MS
joins.

A lost packet is sent again until the peer acknowledges it; the session
ends only when the peer has acknowledged nothing for NET_PEER_TIMEOUT_MS,
so a poor line makes play slow rather than ending it.

The transport is UDP (ENet, one reliable ordered channel). The environment
variable QUILLANE_NET_PORT, when set, replaces the port a server hosts on,
so that tests run sessions side by side.
*/

using Net_Result = int32_t;
using Net_Player_Id = uint32_t;
using Net_Handle = uint32_t;

enum Net_Result_Code : Net_Result {
    NET_OK = 0,
    NET_ERR_GENERIC = -1,
    NET_ERR_INVALIDPARAM = -2,
    NET_ERR_UNINITIALIZED = -3,
    NET_ERR_ALREADYINITIALIZED = -4,
    NET_ERR_BUFFERTOOSMALL = -5,
    NET_ERR_NOCONNECTION = -6,
    NET_ERR_HOSTING = -7,          // the port cannot be opened
    NET_ERR_HOSTNOTFOUND = -8,     // the host name does not resolve
    NET_ERR_NORESPONSE = -9,       // nobody answered within NET_CONNECT_TIMEOUT_MS
    NET_ERR_REFUSED = -10,         // the server refused the connection
    NET_ERR_INVALIDPLAYER = -11,
    NET_ERR_ALREADYCLOSING = -12,
};
inline constexpr bool Net_Failed(Net_Result r) { return r < 0; }

inline constexpr int NET_MESSAGE_MAX = 1024;        // bytes of one message, either way
inline constexpr int NET_NAME_SIZE = 256;           // names and the session name, UTF-8 with a terminating zero
inline constexpr int NET_CONNECT_TIMEOUT_MS = 5000;
// A connected client names itself within this or is dropped: as long as a
// client waits for the server's answer.
inline constexpr int NET_HELLO_TIMEOUT_MS = NET_CONNECT_TIMEOUT_MS;
// Clients that a server lets wait for the seat at once, before they named themselves.
inline constexpr int NET_PENDING_MAX = 4;
inline constexpr int NET_PEER_TIMEOUT_MS = 20000;   // a peer that acknowledges nothing this long has gone
// Sent with every connection request; a request without it is not the game's.
inline constexpr uint32_t NET_CONNECT_DATA = 0x514E4554;
inline constexpr Net_Player_Id NET_SERVER_PLAYER = 1;
inline constexpr Net_Player_Id NET_CLIENT_PLAYER = 2;

// ---------------------------------------------------------------------------
// Events and their records (the handler's message argument points at one)

enum Net_Message_Id : uint32_t {
    NET_MSGID_CLIENT_INFO = 1,
    NET_MSGID_CONNECT_COMPLETE = 2,     // client: Connect succeeded
    NET_MSGID_INDICATE_CONNECT = 3,     // server: a client asks to join; a failing result refuses it
    NET_MSGID_CREATE_PLAYER = 4,        // server: a player exists (its own at Host, then the client's)
    NET_MSGID_DESTROY_PLAYER = 5,       // server: the client left
    NET_MSGID_TERMINATE_SESSION = 6,    // client: the server left or the session broke
    NET_MSGID_RECEIVE = 7,              // a message from the peer
    NET_MSGID_SEND_COMPLETE = 8,        // not sent by this layer; named for handlers that ignore it
};

struct Net_Msg_Connect_Complete {
    uint32_t size;
    Net_Result result;
};

struct Net_Msg_Indicate_Connect {
    uint32_t size;
    const char *player_name;   // the client's name
};

struct Net_Msg_Player {     // NET_MSGID_CREATE_PLAYER, NET_MSGID_DESTROY_PLAYER
    uint32_t size;
    Net_Player_Id player;
};

struct Net_Msg_Terminate_Session {
    uint32_t size;
    Net_Result reason;
};

struct Net_Msg_Receive {
    uint32_t size;
    Net_Player_Id sender;
    const uint8_t *data;       // valid only during the call, never null
    uint32_t data_size;        // 0 to NET_MESSAGE_MAX; 0 also for a message too long to carry
};

using Net_Handler = Net_Result (*)(void *context, uint32_t message_id, void *message);

// ---------------------------------------------------------------------------
// Records given to the session

// A player's name. Get_*_Info fills the caller's buffer: info, then the
// name's bytes after it (name points there).
struct Net_Player_Info {
    uint32_t size;            // sizeof(Net_Player_Info)
    uint32_t info_flags;      // NET_INFO_NAME
    const char *name;         // UTF-8
};
inline constexpr uint32_t NET_INFO_NAME = 0x1;

inline constexpr int NET_GUID_SIZE = 16;

// What a server hosts, and what a client asks for: the application id must match.
struct Net_App_Desc {
    uint32_t size;            // sizeof(Net_App_Desc)
    uint32_t flags;           // NET_SESSION_CLIENT_SERVER
    uint8_t application[NET_GUID_SIZE];
    uint32_t max_players;     // 2 (a server accepts one client whatever this says)
    const char *session_name; // UTF-8
};
inline constexpr uint32_t NET_SESSION_CLIENT_SERVER = 0x1;

// An address: the service provider, then its components by name
// ("hostname" as a text, "port" as a 32-bit number).
enum Net_Service_Provider : int { NET_SP_NONE = 0, NET_SP_UDP = 1 };
enum Net_Address_Type : int { NET_ADDR_DWORD = 1, NET_ADDR_STRING = 2 };

class Net_Address {
public:
    Net_Result Set_Sp(int provider);
    // "hostname": a zero-terminated text (size counts the zero); "port": 4 bytes, 1 to 65535.
    Net_Result Add_Component(const char *name, const void *data, uint32_t size, int type);
    Net_Result Release();

    int provider = NET_SP_NONE;
    char host[NET_NAME_SIZE] = {};
    uint32_t port = 0;
};
Net_Result Create_Net_Address(Net_Address **address);

struct Net_Buffer_Desc {
    uint32_t size;
    const uint8_t *data;
};

// Send flags: every message is guaranteed and ordered; the flags are kept
// for the shape of the calls.
inline constexpr uint32_t NET_SEND_GUARANTEED = 0x8;
inline constexpr uint32_t NET_SEND_COMPLETEONPROCESS = 0x20;
inline constexpr uint32_t NET_SYNC = 0x80000000;   // Set_*_Info and Connect finish before they return
inline constexpr uint32_t NET_OKTOQUERYFORADDRESSING = 0x1;

// ---------------------------------------------------------------------------
// The session objects (reference counted: Release frees at the last reference)

class Net_Peer {
public:
    virtual Net_Result Initialize(void *context, Net_Handler handler, uint32_t flags) = 0;
    // Ends the session: the network thread is stopped and joined, the peer
    // is told (best effort, a fraction of a second at most).
    virtual Net_Result Close(uint32_t flags) = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~Net_Peer() = default;
};

class Net_Server : public Net_Peer {
public:
    virtual Net_Result Set_Server_Info(const Net_Player_Info *info, uint32_t flags) = 0;
    virtual Net_Result Host(const Net_App_Desc *desc, Net_Address *const *addresses, uint32_t address_count,
                            uint32_t flags) = 0;
    // The players of the session, the server's own first. With too small a
    // buffer (or none), *count says how many there are: NET_ERR_BUFFERTOOSMALL.
    virtual Net_Result Enum_Players(Net_Player_Id *ids, uint32_t *count, uint32_t flags) = 0;
    // With too small a buffer (or none), *size says how much is needed: NET_ERR_BUFFERTOOSMALL.
    virtual Net_Result Get_Client_Info(Net_Player_Id player, Net_Player_Info *info, uint32_t *size,
                                       uint32_t flags) = 0;
    virtual Net_Result Send_To(Net_Player_Id player, const Net_Buffer_Desc *buffers, uint32_t count,
                               uint32_t timeout_ms, void *context, Net_Handle *handle, uint32_t flags) = 0;
};

class Net_Client : public Net_Peer {
public:
    virtual Net_Result Set_Client_Info(const Net_Player_Info *info, uint32_t flags) = 0;
    // Waits (at most NET_CONNECT_TIMEOUT_MS) until the server accepted or refused.
    virtual Net_Result Connect(const Net_App_Desc *desc, const Net_Address *host, const Net_Address *device,
                               uint32_t flags) = 0;
    virtual Net_Result Get_Server_Info(Net_Player_Info *info, uint32_t *size, uint32_t flags) = 0;
    // The session's description (its name after the record, as with player info).
    virtual Net_Result Get_Application_Desc(Net_App_Desc *desc, uint32_t *size, uint32_t flags) = 0;
    virtual Net_Result Send(const Net_Buffer_Desc *buffers, uint32_t count, uint32_t timeout_ms, void *context,
                            Net_Handle *handle, uint32_t flags) = 0;
};

Net_Result Create_Net_Server(Net_Server **server);
Net_Result Create_Net_Client(Net_Client **client);

// A sleep in real time, also under the virtual clock: waits for a peer are
// waits for the network, which the virtual clock does not speed up.
void Net_Wait_Ms(int ms);

// ---------------------------------------------------------------------------
// The opening exchange (net_hello.cpp): each side's first message names its
// player; the client's also carries the application id. Fixed sizes; a name
// must end with a zero inside its field.

inline constexpr int NET_HELLO_CLIENT_SIZE = 4 + 1 + 1 + NET_GUID_SIZE + NET_NAME_SIZE;
inline constexpr int NET_HELLO_SERVER_SIZE = 4 + 1 + 1 + NET_NAME_SIZE + NET_NAME_SIZE;

struct Net_Hello {
    int kind;                             // 1 client, 2 server
    uint8_t application[NET_GUID_SIZE];   // client only
    char name[NET_NAME_SIZE];
    char session_name[NET_NAME_SIZE];     // server only
};
enum Net_Hello_Kind : int { NET_HELLO_CLIENT = 1, NET_HELLO_SERVER = 2 };

// The bytes of a hello of its kind; returns the size written (out holds
// NET_HELLO_SERVER_SIZE bytes at least).
size_t Encode_Net_Hello(const Net_Hello &hello, uint8_t *out);
// 1 when the bytes are a well-formed hello of the expected kind.
int Parse_Net_Hello(const uint8_t *data, size_t size, int expected_kind, Net_Hello *out);

// A UTF-8 text cut to fit size bytes with its terminating zero, never inside a character.
void Copy_Net_Name(char *dest, size_t size, std::string_view text);
