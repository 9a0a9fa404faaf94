// net_transport_test.cpp -- the two-peer transport on loopback, and the opening exchange read from a peer
#include "platform/net_transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net_local.h"
#include "support/net_peer.h"
#include "support/raw_net_peer.h"
#include "tools/relay/net_relay.h"
#include "support/wait_until.h"

namespace {

// ---------------------------------------------------------------------------
// The opening exchange

std::vector<uint8_t> Hello_Bytes(int kind, const char *name)
{
    Net_Hello h = {};
    h.kind = kind;
    std::memcpy(h.application, TEST_NET_APPLICATION, NET_GUID_SIZE);
    Copy_Net_Name(h.name, sizeof h.name, name);
    Copy_Net_Name(h.session_name, sizeof h.session_name, "room");
    std::vector<uint8_t> bytes(NET_HELLO_SERVER_SIZE);
    bytes.resize(Encode_Net_Hello(h, bytes.data()));
    return bytes;
}

struct Hello_Case {
    const char *name;
    int kind;                                     // encoded as
    int expected;                                 // parsed as
    std::function<void(std::vector<uint8_t> &)> spoil;
    int ok;
};

const Hello_Case HELLO_CASES[] = {
    {"Client", NET_HELLO_CLIENT, NET_HELLO_CLIENT, nullptr, 1},
    {"Server", NET_HELLO_SERVER, NET_HELLO_SERVER, nullptr, 1},
    {"OtherKind", NET_HELLO_CLIENT, NET_HELLO_SERVER, nullptr, 0},
    {"Short", NET_HELLO_CLIENT, NET_HELLO_CLIENT, [](auto &b) { b.pop_back(); }, 0},
    {"Long", NET_HELLO_CLIENT, NET_HELLO_CLIENT, [](auto &b) { b.push_back(0); }, 0},
    {"Empty", NET_HELLO_CLIENT, NET_HELLO_CLIENT, [](auto &b) { b.clear(); }, 0},
    {"BadMagic", NET_HELLO_CLIENT, NET_HELLO_CLIENT, [](auto &b) { b[0] ^= 1; }, 0},
    {"OtherVersion", NET_HELLO_CLIENT, NET_HELLO_CLIENT, [](auto &b) { b[4] = 9; }, 0},
    {"KindByteLies", NET_HELLO_CLIENT, NET_HELLO_CLIENT, [](auto &b) { b[5] = NET_HELLO_SERVER; }, 0},
    {"NameUnterminated", NET_HELLO_CLIENT, NET_HELLO_CLIENT,
     [](auto &b) { std::memset(b.data() + 6 + NET_GUID_SIZE, 'n', NET_NAME_SIZE); }, 0},
    {"SessionNameUnterminated", NET_HELLO_SERVER, NET_HELLO_SERVER,
     [](auto &b) { std::memset(b.data() + 6 + NET_NAME_SIZE, 's', NET_NAME_SIZE); }, 0},
};

class ParseNetHello : public testing::TestWithParam<Hello_Case> {};

TEST_P(ParseNetHello, TakesOnlyAWholeHelloOfItsKind)
{
    const Hello_Case &c = GetParam();
    std::vector<uint8_t> bytes = Hello_Bytes(c.kind, "名前");
    if (c.spoil)
        c.spoil(bytes);
    Net_Hello out = {};
    ASSERT_EQ(Parse_Net_Hello(bytes.data(), bytes.size(), c.expected, &out), c.ok);
    if (c.ok) {
        EXPECT_STREQ(out.name, "名前");
        if (c.kind == NET_HELLO_SERVER) {
            EXPECT_STREQ(out.session_name, "room");
        } else {
            EXPECT_EQ(std::memcmp(out.application, TEST_NET_APPLICATION, NET_GUID_SIZE), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ParseNetHello, testing::ValuesIn(HELLO_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(CopyNetName, CutsALongNameOnACharacterBoundary)
{
    char name[8];
    Copy_Net_Name(name, sizeof name, "ab名前名");   // 2 + 3 x 3 bytes
    EXPECT_STREQ(name, "ab名");
    Copy_Net_Name(name, sizeof name, "abc");
    EXPECT_STREQ(name, "abc");
}

// ---------------------------------------------------------------------------
// A session on loopback

std::vector<uint8_t> Numbered(int n, size_t size = 8)
{
    std::vector<uint8_t> bytes(size, static_cast<uint8_t>(n));
    bytes[0] = static_cast<uint8_t>(n & 0xFF);
    bytes[1] = static_cast<uint8_t>(n >> 8);
    return bytes;
}

// The client's name as the server has it; "" when it has none.
std::string Client_Name(Net_Server *server)
{
    uint64_t buffer[64] = {};
    auto *info = reinterpret_cast<Net_Player_Info *>(buffer);
    info->size = sizeof *info;
    uint32_t size = sizeof buffer;
    if (server->Get_Client_Info(NET_CLIENT_PLAYER, info, &size, 0) != NET_OK)
        return "";
    return info->name;
}

// Both ends send n numbered messages: each gets the other's, whole and in
// order, and nothing else (no empty message, which is how a broken stream
// reads), and neither is told the other left.
void Expect_Plays(Test_Net_Peer &server, Test_Net_Peer &client, int n)
{
    for (int i = 0; i < n; i++) {
        ASSERT_EQ(client.Send(Numbered(i)), NET_OK);
        ASSERT_EQ(server.Send(Numbered(i)), NET_OK);
    }
    EXPECT_TRUE(server.Wait_For(NET_MSGID_RECEIVE, static_cast<size_t>(n)));
    EXPECT_TRUE(client.Wait_For(NET_MSGID_RECEIVE, static_cast<size_t>(n)));
    for (Test_Net_Peer *end : {&server, &client}) {
        std::vector<std::vector<uint8_t>> got;
        for (const auto &e : end->Events())
            if (e.id == NET_MSGID_RECEIVE)
                got.push_back(e.data);
        ASSERT_EQ(got.size(), static_cast<size_t>(n)) << (end == &server ? "at the server" : "at the client");
        for (int i = 0; i < n; i++)
            EXPECT_EQ(got[static_cast<size_t>(i)], Numbered(i));
    }
    EXPECT_EQ(server.Count(NET_MSGID_DESTROY_PLAYER), 0u);
    EXPECT_EQ(client.Count(NET_MSGID_TERMINATE_SESSION), 0u);
}

class NetSession : public testing::Test {
protected:
    void SetUp() override
    {
        port = Pick_Free_Udp_Port();
        ASSERT_NE(port, 0);
        ASSERT_EQ(server.Host(port, "サーバの人"), NET_OK);
    }

    int port = 0;
    Test_Net_Peer server;
};

TEST_F(NetSession, ConnectsNamesBothSidesAndDeliversInOrder)
{
    ASSERT_EQ(server.Count(NET_MSGID_CREATE_PLAYER), 1u);   // its own player, told by Host
    Test_Net_Peer client;
    ASSERT_EQ(client.Connect(port, "クライアントの人"), NET_OK);
    EXPECT_EQ(client.Count(NET_MSGID_CONNECT_COMPLETE), 1u);
    ASSERT_TRUE(server.Wait_For(NET_MSGID_CREATE_PLAYER, 2));

    Net_Player_Id ids[4];
    uint32_t count = 0;
    EXPECT_EQ(server.server->Enum_Players(nullptr, &count, 0), NET_ERR_BUFFERTOOSMALL);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(server.server->Enum_Players(ids, &count, 0), NET_OK);
    EXPECT_EQ(ids[1], NET_CLIENT_PLAYER);

    EXPECT_EQ(Client_Name(server.server), "クライアントの人");
    uint64_t buffer[64] = {};
    auto *info = reinterpret_cast<Net_Player_Info *>(buffer);
    info->size = sizeof *info;
    uint32_t size = sizeof buffer;
    ASSERT_EQ(client.client->Get_Server_Info(info, &size, 0), NET_OK);
    EXPECT_STREQ(info->name, "サーバの人");
    auto *desc = reinterpret_cast<Net_App_Desc *>(buffer);
    desc->size = sizeof *desc;
    size = 0;
    EXPECT_EQ(client.client->Get_Application_Desc(desc, &size, 0), NET_ERR_BUFFERTOOSMALL);
    ASSERT_EQ(client.client->Get_Application_Desc(desc, &size, 0), NET_OK);
    EXPECT_STREQ(desc->session_name, "test session");

    constexpr int N = 200;
    for (int i = 0; i < N; i++) {
        ASSERT_EQ(client.Send(Numbered(i, i == 0 ? NET_MESSAGE_MAX : 8)), NET_OK);
        ASSERT_EQ(server.Send(Numbered(i)), NET_OK);
    }
    ASSERT_TRUE(server.Wait_For(NET_MSGID_RECEIVE, N));
    ASSERT_TRUE(client.Wait_For(NET_MSGID_RECEIVE, N));
    int next_from_client = 0, next_from_server = 0;
    for (const auto &e : server.Events()) {
        if (e.id == NET_MSGID_RECEIVE) {
            EXPECT_EQ(e.data, Numbered(next_from_client, next_from_client == 0 ? NET_MESSAGE_MAX : 8));
            next_from_client++;
        }
    }
    for (const auto &e : client.Events()) {
        if (e.id == NET_MSGID_RECEIVE) {
            EXPECT_EQ(e.data, Numbered(next_from_server++));
        }
    }
    EXPECT_EQ(next_from_client, N);
}

TEST_F(NetSession, RefusesMessagesItCannotCarry)
{
    Test_Net_Peer client;
    ASSERT_EQ(client.Connect(port), NET_OK);
    EXPECT_EQ(client.Send(std::vector<uint8_t>(NET_MESSAGE_MAX + 1)), NET_ERR_INVALIDPARAM);
    EXPECT_EQ(client.Send({}), NET_ERR_INVALIDPARAM);
    Net_Handle handle;
    Net_Buffer_Desc none = {4, nullptr};
    EXPECT_EQ(client.client->Send(&none, 1, 0, nullptr, &handle, 0), NET_ERR_INVALIDPARAM);
    EXPECT_EQ(server.server->Send_To(7, &none, 1, 0, nullptr, &handle, 0), NET_ERR_INVALIDPLAYER);
}

TEST_F(NetSession, AcceptsExactlyOneClient)
{
    Test_Net_Peer first, second, third;
    ASSERT_EQ(first.Connect(port, "first"), NET_OK);
    EXPECT_EQ(second.Connect(port, "second"), NET_ERR_REFUSED);
    // The first session goes on.
    ASSERT_EQ(first.Send(Numbered(1)), NET_OK);
    EXPECT_TRUE(server.Wait_For(NET_MSGID_RECEIVE));
    EXPECT_EQ(server.Count(NET_MSGID_CREATE_PLAYER), 2u);
    // Once it ended, nobody takes its place.
    first.Close();
    ASSERT_TRUE(server.Wait_For(NET_MSGID_DESTROY_PLAYER));
    EXPECT_EQ(third.Connect(port, "third"), NET_ERR_REFUSED);
}

/*
A client whose transport is open waits for the server's one seat until it
names itself. One that never does, or sends what no hello is, is dropped
(the silent one once NET_HELLO_TIMEOUT_MS has passed, although its
transport keeps the link alive), and the next client gets in.
*/
struct Seat_Case {
    const char *name;
    int send_size;        // what the first client sends instead of its hello; -1 nothing
    int dropped_within;   // ms after it connected
};

const Seat_Case SEAT_CASES[] = {
    {"Silent", -1, NET_HELLO_TIMEOUT_MS + 2000},
    {"EmptyHello", 0, 1000},
    {"HelloFarTooLong", 4096, 1000},
};

class NetSessionSeat : public NetSession, public testing::WithParamInterface<Seat_Case> {};

TEST_P(NetSessionSeat, GoesToTheNextClientWhenTheFirstDoesNotNameItself)
{
    const Seat_Case &c = GetParam();
    Raw_Net_Peer first;
    ASSERT_TRUE(first.Open(port));
    if (c.send_size >= 0)
        first.Send(std::vector<uint8_t>(static_cast<size_t>(c.send_size), 7));
    EXPECT_TRUE(first.Wait_Dropped(c.dropped_within));
    Test_Net_Peer next;
    ASSERT_EQ(next.Connect(port, "next"), NET_OK);
    ASSERT_TRUE(server.Wait_For(NET_MSGID_CREATE_PLAYER, 2));
    EXPECT_EQ(Client_Name(server.server), "next");
}

INSTANTIATE_TEST_SUITE_P(Rows, NetSessionSeat, testing::ValuesIn(SEAT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

/*
Reconnecting_Peer

A peer that connects, keeps silent, and connects again as soon as the
server drops it, until it is destroyed.
*/
class Reconnecting_Peer {
public:
    explicit Reconnecting_Peer(int port) : thread([this, port] { Run(port); }) {}
    ~Reconnecting_Peer()
    {
        stop = 1;
        thread.join();
    }

    std::atomic<int> connects{0};   // connections the server's transport took
    std::atomic<int> tries{0};      // connections asked for, taken or not

private:
    void Run(int port)
    {
        Raw_Net_Peer raw;
        while (!stop) {
            raw.Close();
            if (raw.Open(port, 1000)) {
                connects++;
                while (!stop && !raw.Wait_Dropped(5)) {
                }
            }
            tries++;
        }
    }

    std::atomic<int> stop{0};
    std::thread thread;
};

/*
Peers that connect and never name themselves, some of them connecting again
whenever they are dropped, do not keep a real client out: it joins at once,
well within the hello deadline, and plays. Those still waiting are dropped
when it is seated, and from then on every new connection is refused.
*/
struct Crowd_Case {
    const char *name;
    int silent;         // peers that connect once and keep silent
    int reconnecting;   // peers that connect again as soon as they are dropped
};

const Crowd_Case CROWD_CASES[] = {
    {"OneThatReconnects", 0, 1},
    {"AsManyAsMayWait", NET_PENDING_MAX - 1, 1},
    // More than may wait: each newcomer pushes the one waiting longest out.
    {"MoreThanMayWait", NET_PENDING_MAX, 1},
};

class NetSessionCrowd : public NetSession, public testing::WithParamInterface<Crowd_Case> {};

TEST_P(NetSessionCrowd, ARealClientJoinsAndPlaysPastPeersThatNeverNameThemselves)
{
    const Crowd_Case &c = GetParam();
    std::vector<std::unique_ptr<Raw_Net_Peer>> silent;
    for (int i = 0; i < c.silent; i++) {
        silent.push_back(std::make_unique<Raw_Net_Peer>());
        ASSERT_TRUE(silent.back()->Open(port));
    }
    std::vector<std::unique_ptr<Reconnecting_Peer>> pests;
    for (int i = 0; i < c.reconnecting; i++) {
        pests.push_back(std::make_unique<Reconnecting_Peer>(port));
        ASSERT_TRUE(Wait_Until([&] { return pests.back()->connects > 0; }));
    }

    Test_Net_Peer client;
    ASSERT_EQ(client.Connect(port, "real"), NET_OK);
    ASSERT_TRUE(server.Wait_For(NET_MSGID_CREATE_PLAYER, 2));
    EXPECT_EQ(Client_Name(server.server), "real");

    // The others are dropped at once, not at their deadline, and the
    // reconnecting ones are refused again and again while the game goes on.
    for (const auto &peer : silent)
        EXPECT_TRUE(peer->Wait_Dropped(NET_HELLO_TIMEOUT_MS / 5));
    std::vector<int> tries_when_seated;
    for (const auto &pest : pests)
        tries_when_seated.push_back(pest->tries);
    Expect_Plays(server, client, 100);
    for (size_t i = 0; i < pests.size(); i++)
        EXPECT_TRUE(Wait_Until([&] { return pests[i]->tries >= tries_when_seated[i] + 2; })) << "peer " << i;
    pests.clear();

    EXPECT_EQ(server.Count(NET_MSGID_CREATE_PLAYER), 2u);
    EXPECT_EQ(server.Count(NET_MSGID_DESTROY_PLAYER), 0u);
    EXPECT_EQ(client.Count(NET_MSGID_TERMINATE_SESSION), 0u);
    EXPECT_EQ(Client_Name(server.server), "real");
}

INSTANTIATE_TEST_SUITE_P(Rows, NetSessionCrowd, testing::ValuesIn(CROWD_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

/*
Machines that ask the server's transport to connect and never answer its
reply hold none of the server's room for long: each such handshake is
dropped at its deadline, one address holds only a few at once, however
many it asks for and however often, and when the host runs short of free
places the oldest handshakes of the address that holds the most give way
at once. A real client (from yet another address) joins at once, well
within the hello deadline, and plays.
*/
struct Half_Open_Case {
    const char *name;
    int addresses;  // 127.0.0.2 onwards
    int requests;   // distinct connection requests from each, each sent again every every_ms
    int every_ms;
};

const Half_Open_Case HALF_OPEN_CASES[] = {
    {"SixAskingAgainEveryFewSeconds", 1, 6, 3000},
    {"AFloodFromOneAddress", 1, 100, 100},
    // Every place of the host asked for, each address as many as it may hold.
    {"EightAddressesAskingForEveryPlace", NET_SERVER_PEER_SLOTS / NET_PEERS_PER_ADDRESS, NET_PEERS_PER_ADDRESS, 500},
};

class NetSessionHalfOpen : public NetSession, public testing::WithParamInterface<Half_Open_Case> {};

TEST_P(NetSessionHalfOpen, ARealClientJoinsAndPlaysPastHandshakesThatNeverFinish)
{
    constexpr int HELD_AT_MOST_MS = NET_HANDSHAKE_TIMEOUT_MS + 1000;   // room for a busy machine
    const Half_Open_Case &c = GetParam();
    std::vector<std::unique_ptr<Half_Open_Net_Peer>> stuck;
    for (int i = 0; i < c.addresses; i++) {
        stuck.push_back(std::make_unique<Half_Open_Net_Peer>());
        ASSERT_TRUE(stuck.back()->Start(port, c.requests, c.every_ms, ("127.0.0." + std::to_string(2 + i)).c_str()));
    }
    auto total = [&](std::atomic<int> Half_Open_Net_Peer::*count) {
        int sum = 0;
        for (const auto &peer : stuck)
            sum += (*peer).*count;
        return sum;
    };
    // As many answered as the host holds before it makes room.
    const int holds = std::min(c.addresses * std::min(c.requests, NET_PEERS_PER_ADDRESS),
                               NET_SERVER_PEER_SLOTS - NET_FREE_PEER_SLOTS_KEPT);
    ASSERT_TRUE(Wait_Until([&] { return total(&Half_Open_Net_Peer::answered) >= holds; }, 2000));

    std::this_thread::sleep_for(std::chrono::milliseconds(150));   // the server reads the rest of the round
    Test_Net_Peer client;
    ASSERT_EQ(client.Connect(port, "real"), NET_OK);
    ASSERT_TRUE(server.Wait_For(NET_MSGID_CREATE_PLAYER, 2));
    EXPECT_EQ(Client_Name(server.server), "real");
    Expect_Plays(server, client, 100);

    EXPECT_TRUE(Wait_Until([&] { return total(&Half_Open_Net_Peer::dropped) > 0; }, HELD_AT_MOST_MS));
    for (const auto &peer : stuck)
        EXPECT_LE(peer->Longest_Held_Ms(), HELD_AT_MOST_MS);
    stuck.clear();
    EXPECT_EQ(server.Count(NET_MSGID_CREATE_PLAYER), 2u);
    EXPECT_EQ(Client_Name(server.server), "real");
}

INSTANTIATE_TEST_SUITE_P(Rows, NetSessionHalfOpen, testing::ValuesIn(HALF_OPEN_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

/*
A client that sends a message too long to carry and leaves at once, before
the server could refuse it for that, leaves nothing behind: the next client
is seated and plays, and nothing it sends reads as broken. The message and
the goodbye reach the server in one pass of its loop or in two, as the
timing falls; only the first leaves anything to find, so the test plays it
a few times, each on a server of its own.
*/
TEST(NetSessionLeaving, AClientThatSendsTooMuchAndLeavesLeavesNothingForTheNext)
{
    for (int round = 0; round < 5 && !testing::Test::HasFailure(); round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int port = Pick_Free_Udp_Port();
        Test_Net_Peer server;
        ASSERT_EQ(server.Host(port), NET_OK);
        Raw_Net_Peer gone;
        ASSERT_TRUE(gone.Open(port));
        gone.Send_And_Leave(std::vector<uint8_t>(2000, 7));
        Test_Net_Peer client;
        ASSERT_EQ(client.Connect(port, "real"), NET_OK);
        ASSERT_TRUE(server.Wait_For(NET_MSGID_CREATE_PLAYER, 2));
        EXPECT_EQ(Client_Name(server.server), "real");
        Expect_Plays(server, client, 100);
    }
}

// Every waiting client has its own deadline, counted from its own connection.
TEST_F(NetSession, EachWaitingClientHasItsOwnDeadline)
{
    constexpr int LATER_MS = 1000;
    Raw_Net_Peer first, second;
    ASSERT_TRUE(first.Open(port));
    std::this_thread::sleep_for(std::chrono::milliseconds(LATER_MS));
    ASSERT_TRUE(second.Open(port));
    ASSERT_TRUE(first.Wait_Dropped(NET_HELLO_TIMEOUT_MS));
    EXPECT_FALSE(second.Wait_Dropped(0)) << "dropped with the first";
    EXPECT_TRUE(second.Wait_Dropped(LATER_MS + 1000));
}

/*
A message the session cannot carry (empty, or over NET_MESSAGE_MAX, which
the transport itself would drop unheard) reaches the handler as one empty
message after those sent before it; the stream is broken there and nothing
after it is delivered.
*/
class NetSessionBrokenStream : public NetSession, public testing::WithParamInterface<size_t> {};

TEST_P(NetSessionBrokenStream, DeliversOneEmptyMessageAndNothingAfterIt)
{
    Raw_Net_Peer client;
    ASSERT_TRUE(client.Open(port));
    ASSERT_TRUE(client.Hello("raw", TEST_NET_APPLICATION));
    client.Send(Numbered(1));
    client.Send(std::vector<uint8_t>(GetParam(), 9));
    client.Send(Numbered(2));
    ASSERT_TRUE(server.Wait_For(NET_MSGID_RECEIVE, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<std::vector<uint8_t>> got;
    for (const auto &e : server.Events())
        if (e.id == NET_MSGID_RECEIVE)
            got.push_back(e.data);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], Numbered(1));
    EXPECT_TRUE(got[1].empty());
    EXPECT_EQ(server.Count(NET_MSGID_DESTROY_PLAYER), 0u) << "the handler decides what follows";
}

INSTANTIATE_TEST_SUITE_P(Sizes, NetSessionBrokenStream, testing::Values(0, NET_MESSAGE_MAX + 1, 4096),
                         [](const auto &i) { return "Bytes" + std::to_string(i.param); });

/*
A line that drops everything for ten seconds, the kind of run of losses a
line that loses one packet in five has now and then: the session waits it
out (it ends only when nothing was acknowledged for NET_PEER_TIMEOUT_MS),
keeps trying at least every RESEND_WAIT_MAX_MS (half a second) rather
than after waits that double with every loss, and once the line is back
the messages sent meanwhile arrive at once, in order.
*/
TEST(NetSessionLine, WaitsOutAnOutageAndCarriesOnAsSoonAsTheLineIsBack)
{
    constexpr int OUTAGE_MS = 10000;
    constexpr int BACK_WITHIN_MS = 2000;
    constexpr uint64_t TRIES_AT_LEAST = OUTAGE_MS / 500;   // one a half second
    static_assert(OUTAGE_MS + BACK_WITHIN_MS < NET_PEER_TIMEOUT_MS);
    const int port = Pick_Free_Udp_Port();
    Test_Net_Peer server, client;
    ASSERT_EQ(server.Host(port), NET_OK);
    Net_Relay relay;
    Net_Relay_Config line;
    line.server_port = port;
    ASSERT_TRUE(relay.Start(line));
    ASSERT_EQ(client.Connect(relay.Port()), NET_OK);
    ASSERT_EQ(client.Send(Numbered(1)), NET_OK);
    ASSERT_TRUE(server.Wait_For(NET_MSGID_RECEIVE));

    relay.Set_Loss(1.0);
    const uint64_t dropped_before = relay.Stats().dropped[0];
    for (int n = 2; n <= 4; n++) {
        ASSERT_EQ(client.Send(Numbered(n)), NET_OK);
        ASSERT_EQ(server.Send(Numbered(n)), NET_OK);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(OUTAGE_MS));
    relay.Set_Loss(0.0);
    EXPECT_GE(relay.Stats().dropped[0] - dropped_before, TRIES_AT_LEAST) << "the client kept trying";
    EXPECT_TRUE(server.Wait_For(NET_MSGID_RECEIVE, 4, BACK_WITHIN_MS));
    EXPECT_TRUE(client.Wait_For(NET_MSGID_RECEIVE, 3, BACK_WITHIN_MS));
    EXPECT_EQ(server.Count(NET_MSGID_DESTROY_PLAYER), 0u);
    EXPECT_EQ(client.Count(NET_MSGID_TERMINATE_SESSION), 0u);
    int next = 1;
    for (const auto &e : server.Events()) {
        if (e.id == NET_MSGID_RECEIVE) {
            EXPECT_EQ(e.data, Numbered(next++));
        }
    }
}

/*
A line with a second or a little more each way: the transport's handshake
takes a round trip of over two seconds as the server sees it, and the
hello another, all within the client's NET_CONNECT_TIMEOUT_MS. The server waits
for it; the client joins and plays.
*/
TEST(NetSessionLine, AClientJoinsAndPlaysOverALineOfASecondEachWay)
{
    Net_Relay_Config line;
    line.delay_min_ms = 1000;
    line.delay_max_ms = 1050;
    static_assert(4 * 1050 < NET_CONNECT_TIMEOUT_MS, "two round trips fit the client's wait");
    const int port = Pick_Free_Udp_Port();
    Test_Net_Peer server, client;
    ASSERT_EQ(server.Host(port), NET_OK);
    Net_Relay relay;
    line.server_port = port;
    ASSERT_TRUE(relay.Start(line));
    ASSERT_EQ(client.Connect(relay.Port(), "far"), NET_OK);
    ASSERT_TRUE(server.Wait_For(NET_MSGID_CREATE_PLAYER, 2));
    EXPECT_EQ(Client_Name(server.server), "far");
    Expect_Plays(server, client, 3);
}

TEST_F(NetSession, EitherSideClosingTellsTheOther)
{
    {
        Test_Net_Peer client;
        ASSERT_EQ(client.Connect(port), NET_OK);
        client.Close();
        EXPECT_TRUE(server.Wait_For(NET_MSGID_DESTROY_PLAYER));
    }
    Test_Net_Peer other_server, client;
    int other_port = Pick_Free_Udp_Port();
    ASSERT_EQ(other_server.Host(other_port), NET_OK);
    ASSERT_EQ(client.Connect(other_port), NET_OK);
    other_server.Close();
    EXPECT_TRUE(client.Wait_For(NET_MSGID_TERMINATE_SESSION));
    EXPECT_EQ(client.Send(Numbered(1)), NET_ERR_NOCONNECTION);
}

TEST_F(NetSession, TheServersHandlerAndTheApplicationIdDecideWhoJoins)
{
    Test_Net_Peer stranger;
    uint8_t other_application[NET_GUID_SIZE] = {1};
    EXPECT_EQ(stranger.Connect(port, "x", other_application), NET_ERR_REFUSED);

    Test_Net_Peer closed_server, client;
    int other_port = Pick_Free_Udp_Port();
    ASSERT_EQ(closed_server.Host(other_port, "server", 0), NET_OK);
    EXPECT_EQ(client.Connect(other_port), NET_ERR_REFUSED);
    EXPECT_EQ(closed_server.Count(NET_MSGID_CREATE_PLAYER), 1u);
}

TEST_F(NetSession, SecondHostOnATakenPortFails)
{
    Test_Net_Peer other;
    EXPECT_EQ(other.Host(port), NET_ERR_HOSTING);
}

TEST(NetAddress, TakesOnlyWellFormedComponents)
{
    Net_Address *a = nullptr;
    ASSERT_EQ(Create_Net_Address(&a), NET_OK);
    uint32_t port = 70000, zero = 0, good = 10000;
    EXPECT_EQ(a->Set_Sp(7), NET_ERR_INVALIDPARAM);
    EXPECT_EQ(a->Add_Component("port", &port, 4, NET_ADDR_DWORD), NET_ERR_INVALIDPARAM);
    EXPECT_EQ(a->Add_Component("port", &zero, 4, NET_ADDR_DWORD), NET_ERR_INVALIDPARAM);
    EXPECT_EQ(a->Add_Component("port", &good, 2, NET_ADDR_DWORD), NET_ERR_INVALIDPARAM);
    EXPECT_EQ(a->Add_Component("port", &good, 4, NET_ADDR_DWORD), NET_OK);
    EXPECT_EQ(a->Add_Component("hostname", "abc", 3, NET_ADDR_STRING), NET_ERR_INVALIDPARAM);   // no zero
    EXPECT_EQ(a->Add_Component("hostname", "abc", 4, NET_ADDR_STRING), NET_OK);
    EXPECT_EQ(a->Add_Component("colour", "abc", 4, NET_ADDR_STRING), NET_ERR_INVALIDPARAM);
    a->Release();
}

}  // namespace
