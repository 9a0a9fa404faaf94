// net_play_test.cpp -- whole games over loopback: two games in step, and a game against a hostile peer
#include "anim/anim.h"
#include "net_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/demo_data.h"
#include "support/net_peer.h"
#include "support/process.h"
#include "support/raw_net_peer.h"
#include "support/work_dir.h"
#include "tools/relay/net_relay.h"
#include "support/wait_until.h"

namespace {

constexpr int GAME_TIMEOUT_MS = 60000;
constexpr const char *BAD_MESSAGE_BOX = "MSGBOX: 不正な通信データを受信しました";

std::string Read_File(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> Lines_Of(const std::string &text)
{
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        lines.push_back(line);
    return lines;
}

/*
Game_Folder

A folder of its own with the demo data and a "Net_Custom.dat" for one
side, in which the game runs headless on the virtual clock with network
play kept on.
*/
class Game_Folder {
public:
    Game_Folder(const Scoped_Work_Dir &root, const std::string &name) : path(root.path() + "/" + name)
    {
        root.write(name + "/.keep", "");
        ok = Copy_Demo_Data(path);
    }

    void Write(const std::string &name, const std::string &content) const
    {
        std::ofstream(path + "/" + name, std::ios::binary) << content;
    }

    void Write_Net_Custom(int server, int port, int delay_index) const
    {
        std::ostringstream s;
        s << "net 1\nmode 0\nhost 127.0.0.1\nport " << port << "\nspare 0\nspare 0\nserver " << server
          << "\ndelay " << delay_index << "\nname " << (server ? "host" : "guest") << "\n";
        Write("Net_Custom.dat", s.str());
    }

    // Starts the game with extra "NAME=value" settings; its stderr goes to err.txt.
    void Start(std::vector<std::string> env)
    {
        env.insert(env.begin(), {"QUILLANE_NET=1", "QUILLANE_MSGBOX=yes,no", "QUILLANE_NET_TRACE=trace.txt"});
        Process_Spec spec = Headless_Game(env);
        spec.unset = {"QUILLANE_*"};
        spec.dir = path;
        game.Start(spec);
    }

    // The exit code, or -1 when the game crashed or did not end in time (it is killed then).
    int Wait(int timeout_ms = GAME_TIMEOUT_MS) { return game.Wait(timeout_ms); }

    int Running() { return game.Running(); }

    int Wait_For_Trace(const char *tag, int timeout_ms = 20000) const
    {
        return Wait_Until([&] { return Read("Game_Debug.txt").find(tag) != std::string::npos; }, timeout_ms);
    }

    std::string Read(const std::string &name) const { return Read_File(path + "/" + name); }

    std::string path;
    int ok = 0;
    Child_Process game;   // killed if it still runs when the folder goes
};

// ---------------------------------------------------------------------------

/*
Two_Games

A server and a client game in folders of their own under one work folder,
on a free port, each with its input script; Play starts the server, waits
for it to listen, starts the client, runs while_running (if any) and waits
for both to end. The two traces of input exchanges, a line each, are then
in a and b. Through_Relay puts a relay between them: the client connects
to the relay, which sends on to the server.
*/
struct Two_Games {
    Two_Games(int client_flag) : client_flag(client_flag)
    {
        ok = server.ok && client.ok;
        server.Write_Net_Custom(1, port, 1);
        client.Write_Net_Custom(0, port, client_flag);
    }

    int Through_Relay(Net_Relay_Config line)
    {
        line.server_port = port;
        if (!relay.Start(line))
            return 0;
        client.Write_Net_Custom(0, relay.Port(), client_flag);
        return 1;
    }

    void Play(const std::string &server_script, const std::string &client_script, const std::string &server_frames,
              std::vector<std::string> client_env, const std::function<void()> &while_running = nullptr)
    {
        server.Write("input.txt", server_script);
        client.Write("input.txt", client_script);
        server.Start({"QUILLANE_NET_PORT=" + std::to_string(port), "QUILLANE_FRAMES=" + server_frames,
                      "QUILLANE_INPUT=input.txt"});
        ASSERT_TRUE(server.Wait_For_Trace("Net_Wait\n"));
        client_env.push_back("QUILLANE_INPUT=input.txt");
        client.Start(client_env);
        if (while_running)
            while_running();
        EXPECT_EQ(server.Wait(), 0) << server.Read("err.txt");
        EXPECT_EQ(client.Wait(), 0) << client.Read("err.txt");
        a = Lines_Of(server.Read("trace.txt"));
        b = Lines_Of(client.Read("trace.txt"));
    }

    const int client_flag;
    Scoped_Work_Dir root;
    Game_Folder server{root, "server"}, client{root, "client"};
    const int port = Pick_Free_Udp_Port();
    Net_Relay relay;
    bool ok = false;
    std::vector<std::string> a, b;
};

/*
Two games, one the server and one the client, each with its own scripted
keys: the server's H-attack key raises the delay, the client's Page Down
lowers it, and once both at the same time at the ends of the range. Both
must apply the same inputs with the same delay at every exchange, and end
cleanly when the server's frames run out.
*/
TEST(TwoGames, StayInStepAcrossDelayChanges)
{
    Two_Games games(0);
    ASSERT_TRUE(games.ok);
    // The demo keys of player 1: I is the H-attack key, F down.
    games.Play("20\n8 key=I\n30 key=F\n60\n12 key=I\n400\n", "70\n12 key=PGDN\n10 key=F\n12 key=PGDN\n400\n", "300",
               {"QUILLANE_FRAMES=300"});
    const std::vector<std::string> &a = games.a, &b = games.b;
    const Game_Folder &server = games.server, &client = games.client;
    const size_t common = std::min(a.size(), b.size());
    ASSERT_GE(common, 60u);
    EXPECT_LE(std::max(a.size(), b.size()) - common, 2u);
    // Once a battle runs the lines carry its state checksum: equal lines
    // then mean both machines fought the same battle.
    for (size_t i = 0; i < common; i++)
        ASSERT_EQ(a[i], b[i]) << "exchange " << i;
    const std::string all = server.Read("trace.txt");
    EXPECT_NE(all.find("delay=4"), std::string::npos);
    EXPECT_NE(all.find("delay=1"), std::string::npos);
    for (const Game_Folder *g : {&server, &client}) {
        const std::string trace = g->Read("Game_Debug.txt");
        EXPECT_NE(trace.find("Net_Start_2\n"), std::string::npos);
        EXPECT_EQ(trace.substr(trace.size() - 3), "End");
    }
}

/*
Two games over a poor line: every datagram either way is held 50 to 150 ms
(so they overtake one another) and one in five is lost, often a message and
its resends several times in a row. Play is slower, but both games stay in
step to the end: every exchange applies the same inputs on both. Near the
end the line turns clean, so that the goodbye of the game that closes
first gets through at once instead of the other waiting for its time-out.
*/
TEST(TwoGames, StayInStepThroughALineThatLosesOnePacketInFive)
{
    constexpr int FRAMES = 300;
    constexpr int CLEAN_FROM_FRAME = FRAMES - 20;
    Two_Games games(0);
    ASSERT_TRUE(games.ok);
    Net_Relay_Config line;
    line.loss = 0.2;
    line.delay_min_ms = 50;
    line.delay_max_ms = 150;
    line.seed = 42;
    ASSERT_TRUE(games.Through_Relay(line));
    const std::string frames = std::to_string(FRAMES);
    games.Play("20\n30 key=F\n60\n30 key=D\n400\n", "40\n20 key=G\n50\n10 key=F\n400\n", frames,
               {"QUILLANE_FRAMES=" + frames}, [&] {
                   Wait_Until(
                       [&] {
                           const std::vector<std::string> lines = Lines_Of(games.server.Read("trace.txt"));
                           return !games.server.Running() ||
                                  (!lines.empty() && std::atoi(lines.back().c_str() + 6) >= CLEAN_FROM_FRAME);
                       },
                       GAME_TIMEOUT_MS);
                   games.relay.Set_Loss(0.0);
               });
    const std::vector<std::string> &a = games.a, &b = games.b;
    const size_t common = std::min(a.size(), b.size());
    ASSERT_GE(common, static_cast<size_t>(CLEAN_FROM_FRAME / 2));
    for (size_t i = 0; i < common; i++)
        ASSERT_EQ(a[i], b[i]) << "exchange " << i;
    const Net_Relay_Stats line_stats = games.relay.Stats();
    EXPECT_GT(line_stats.dropped[0] + line_stats.dropped[1], 20u) << "the line did lose packets";
    for (const Game_Folder *g : {&games.server, &games.client}) {
        const std::string trace = g->Read("Game_Debug.txt");
        EXPECT_EQ(trace.substr(trace.size() - 3), "End");
    }
}

/*
Two games from the network start-up screen into a versus battle, fought
with both players' keys: the server's player 1 takes the title's versus
item and picks a fighter, the client's player 2 picks its own, and both
attack and move once the round is on. Each machine seeded its numbers from
its own clock and loads the select's previews in its own time, yet every
exchange must find both in the same state: the battle's lines, which
carry its checksum, are equal one by one. The same holds when one screen
is wide and the other is not ("Custom.dat" entry 0, the resolution): the
fighters part far enough for the camera to pull back, and a wide screen
frames single play by rules of its own.
*/
struct Screen_Case {
    const char *name;
    int server_resolution;   // "Custom.dat" entry 0: 6 and above are 16:9
    int client_resolution;
};

const Screen_Case SCREEN_CASES[] = {
    {"SameScreens", 2, 2},
    {"WideServer", 6, 2},
    {"WideClient", 2, 9},
};

void PrintTo(const Screen_Case &c, std::ostream *os)
{
    *os << c.name;
}

class VersusBattle : public testing::TestWithParam<Screen_Case> {};

TEST_P(VersusBattle, IsFoughtTheSameOnBothMachines)
{
    const Screen_Case &c = GetParam();
    Two_Games games(1);
    ASSERT_TRUE(games.ok);
    for (auto [g, resolution] : {std::pair{&games.server, c.server_resolution}, {&games.client, c.client_resolution}}) {
        const std::string custom = With_Custom_Entries(g->Read("Custom.dat"), {{0, resolution}});
        ASSERT_FALSE(custom.empty());
        g->Write("Custom.dat", custom);
    }
    // Player 1's demo keys on both machines: F down, D left, G right, R up;
    // Return, K and L the light, medium and strong attacks (Return is the
    // menus' confirm). The title's cursor starts on arcade, which network
    // play refuses: two steps down is versus.
    games.Play("30\n2 key=F\n4\n2 key=F\n4\n2 key=RETURN\n60\n2 key=RETURN\n400\n60 key=G\n3 key=K\n20\n"
               "3 key=RETURN\n20\n3 key=L\n20\n30 key=D\n300\n",
               "100\n2 key=RETURN\n400\n40 key=G\n3 key=RETURN\n15\n3 key=L\n15\n3 key=K\n30\n5 key=R\n300\n", "900", {});
    const std::vector<std::string> &a = games.a, &b = games.b;
    const Game_Folder &server = games.server, &client = games.client;
    const size_t common = std::min(a.size(), b.size());
    size_t battle_lines = 0, with_p1 = 0, with_p2 = 0;
    const std::string idle = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    for (size_t i = 0; i < common; i++) {
        ASSERT_EQ(a[i], b[i]) << "exchange " << i;
        if (a[i].find(" sum=") == std::string::npos)
            continue;
        battle_lines++;
        with_p1 += a[i].find("p1=" + idle + " ") == std::string::npos;
        with_p2 += a[i].find("p2=" + idle + " ") == std::string::npos;
    }
    // The battle runs from about frame 330 to the server's last, 900; both
    // players' presses reach it.
    EXPECT_GE(battle_lines, 250u);
    EXPECT_GT(with_p1, 0u);
    EXPECT_GT(with_p2, 0u);
    for (const Game_Folder *g : {&server, &client}) {
        const std::string trace = g->Read("Game_Debug.txt");
        EXPECT_NE(trace.find("Init_Char_Motion_2\n"), std::string::npos) << "the fighters were loaded";
        EXPECT_EQ(trace.substr(trace.size() - 3), "End");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, VersusBattle, testing::ValuesIn(SCREEN_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------

std::vector<uint8_t> Bytes(const Net_Message &msg)
{
    std::vector<uint8_t> bytes(NET_MESSAGE_SIZE);
    Encode_Net_Message(msg, bytes.data());
    return bytes;
}

std::vector<uint8_t> Chat_Unterminated()
{
    Net_Message msg = Net_Input_Message({});
    msg.type = NET_MSG_CHAT;
    std::memset(msg.slot, 'A', NET_CHAT_FIELD);
    return Bytes(msg);
}

std::vector<uint8_t> Slot_Garbage()
{
    Net_Message msg = Net_Input_Message({});
    std::memcpy(msg.slot[NET_SLOT_KEY_UP], "12x", 4);
    return Bytes(msg);
}

std::vector<uint8_t> First_With_Delay(const char *text)
{
    Net_Message msg = Net_Input_Message({});
    std::memset(msg.slot[NET_SLOT_DELAY_UP], 0, NET_INPUT_SLOT_SIZE);
    std::memcpy(msg.slot[NET_SLOT_DELAY_UP], text, std::strlen(text));
    return Bytes(msg);
}

struct Hostile_Case {
    const char *name;
    int game_is_server;
    // Plays the peer; port is the session's. Returns 0 when the peer could not play its part.
    std::function<int(Test_Net_Peer &peer, Game_Folder &game, int port)> play;
    int bad_message_box;   // the game says it refused a message
    const char *trace;     // a line the game's exchange trace must hold ("" none)
};

// A client that joined the game's session and got its first message.
int Join(Test_Net_Peer &peer, Game_Folder &game, int port)
{
    if (!game.Wait_For_Trace("Net_Wait\n") || peer.Connect(port, "guest", NET_APP_GUID) != NET_OK)
        return 0;
    return peer.Wait_For(NET_MSGID_RECEIVE);
}

// A server the game joined, which sent its first message (delay slot as given).
int Host_For(Test_Net_Peer &peer, int port, const char *delay)
{
    if (peer.Host(port, "host", 1, NET_APP_GUID) != NET_OK || !peer.Wait_For(NET_MSGID_CREATE_PLAYER, 2, 20000))
        return 0;
    return peer.Send(First_With_Delay(delay)) == NET_OK;
}

auto Join_And_Send(std::vector<uint8_t> bytes)
{
    return [bytes](Test_Net_Peer &peer, Game_Folder &game, int port) {
        return Join(peer, game, port) && peer.Send(bytes) == NET_OK;
    };
}

const Hostile_Case HOSTILE_CASES[] = {
    {"UnterminatedChat", 1, Join_And_Send(Chat_Unterminated()), 1, ""},
    {"SlotNotANumber", 1, Join_And_Send(Slot_Garbage()), 1, ""},
    {"EarlyClose", 1,
     [](Test_Net_Peer &peer, Game_Folder &game, int port) {
         if (!Join(peer, game, port))
             return 0;
         peer.Close();
         return 1;
     },
     0, ""},
    {"CloseMidExchange", 1,
     [](Test_Net_Peer &peer, Game_Folder &game, int port) {
         if (!Join(peer, game, port) || peer.Send(Bytes(Net_Input_Message({{NET_SLOT_DELAY_UP, 1}}))) != NET_OK ||
             !peer.Wait_For(NET_MSGID_RECEIVE, 2))
             return 0;
         peer.Close();
         return 1;
     },
     0, "frame=2 delay=2 "},
    {"ThirdClient", 1,
     [](Test_Net_Peer &peer, Game_Folder &game, int port) {
         if (!Join(peer, game, port))
             return 0;
         Test_Net_Peer third;
         if (third.Connect(port, "third", NET_APP_GUID) != NET_ERR_REFUSED)
             return 0;
         // The first client's session goes on.
         std::this_thread::sleep_for(std::chrono::milliseconds(300));
         if (!game.Running())
             return 0;
         peer.Close();
         return 1;
     },
     0, ""},
    {"DelayNotANumber", 0,
     [](Test_Net_Peer &peer, Game_Folder &, int port) { return Host_For(peer, port, "two"); }, 1, ""},
    {"DelayOutOfRange", 0,
     [](Test_Net_Peer &peer, Game_Folder &game, int port) {
         if (!Host_For(peer, port, "9") ||
             !Wait_Until([&] { return !game.Read("trace.txt").empty(); }, 20000))
             return 0;
         peer.Close();
         return 1;
     },
     0, "frame=2 delay=4 "},
};

class HostilePeer : public testing::TestWithParam<Hostile_Case> {};

TEST_P(HostilePeer, EndsTheGameCleanly)
{
    const Hostile_Case &c = GetParam();
    Scoped_Work_Dir root;
    Game_Folder game(root, "game");
    ASSERT_TRUE(game.ok);
    const int port = Pick_Free_Udp_Port();
    game.Write_Net_Custom(c.game_is_server, port, 1);
    Test_Net_Peer peer;
    if (c.game_is_server) {
        game.Start({"QUILLANE_NET_PORT=" + std::to_string(port)});
        EXPECT_TRUE(c.play(peer, game, port));
    } else {
        // The game retries its request while the peer's server comes up.
        game.Start({});
        EXPECT_TRUE(c.play(peer, game, port));
    }
    EXPECT_EQ(game.Wait(), 0) << game.Read("err.txt");
    const std::string err = game.Read("err.txt");
    EXPECT_EQ(err.find(BAD_MESSAGE_BOX) != std::string::npos, c.bad_message_box != 0) << err;
    const std::string trace = game.Read("Game_Debug.txt");
    EXPECT_EQ(trace.find("Net_Err_Msg\n") != std::string::npos, c.bad_message_box != 0);
    EXPECT_EQ(trace.substr(trace.size() - 3), "End") << "shut down in order";
    if (*c.trace) {
        EXPECT_NE(game.Read("trace.txt").find(c.trace), std::string::npos) << game.Read("trace.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostilePeer, testing::ValuesIn(HOSTILE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

/*
A client started with no server says so ("失敗しました8") and then waits for
the player to close the window. A headless run has no player: it is closed
through the normal shutdown and fails, instead of waiting until a signal
ends it.
*/
TEST(ClientWithoutServer, HeadlessRunFailsAfterTheMessage)
{
    constexpr int ENDS_WITHIN_MS = NET_CONNECT_TIMEOUT_MS + 10000;
    Scoped_Work_Dir root;
    Game_Folder game(root, "game");
    ASSERT_TRUE(game.ok);
    game.Write_Net_Custom(0, Pick_Free_Udp_Port(), 1);
    game.Start({});
    EXPECT_EQ(game.Wait(ENDS_WITHIN_MS), 1) << game.Read("err.txt");
    const std::string err = game.Read("err.txt");
    const size_t box = err.find("MSGBOX: 失敗しました8");
    ASSERT_NE(box, std::string::npos) << err;
    EXPECT_NE(err.find("headless run", box), std::string::npos) << err;
    const std::string trace = game.Read("Game_Debug.txt");
    EXPECT_NE(trace.find("Net_Wait\n"), std::string::npos);
    EXPECT_EQ(trace.substr(trace.size() - 3), "End") << "shut down in order";
}

// ---------------------------------------------------------------------------

/*
Whatever size a packet that is no message has, from empty to far over
the transport's limit, the game says so and closes at once, well before
the transport's own time-out: the transport drops a packet over its limit
unheard, and the session must spot it all the same.
*/
constexpr int BAD_PACKET_CLOSE_MS = 5000;

struct Bad_Packet_Case {
    const char *name;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Input_Of_Type(int16_t type)
{
    Net_Message msg = Net_Input_Message({});
    msg.type = type;
    return Bytes(msg);
}

const Bad_Packet_Case BAD_PACKET_CASES[] = {
    {"Empty", {}},
    {"OneByte", std::vector<uint8_t>(1, 1)},
    {"Short", std::vector<uint8_t>(100, 0)},
    {"OneShort", std::vector<uint8_t>(NET_MESSAGE_SIZE - 1, 0)},
    {"BadType", Input_Of_Type(9)},
    {"Long", std::vector<uint8_t>(NET_MESSAGE_SIZE + 30, 0)},
    {"AtTheLimit", std::vector<uint8_t>(NET_MESSAGE_MAX, 0)},
    {"OverTheLimit", std::vector<uint8_t>(NET_MESSAGE_MAX + 1, 0)},
    {"Fragmented", std::vector<uint8_t>(4096, 0)},
    {"OverTheWaitingRoom", std::vector<uint8_t>(70000, 0)},
};

class BadPacket : public testing::TestWithParam<Bad_Packet_Case> {};

TEST_P(BadPacket, IsRefusedWithTheMessageAndTheGameClosesAtOnce)
{
    Scoped_Work_Dir root;
    Game_Folder game(root, "game");
    ASSERT_TRUE(game.ok);
    const int port = Pick_Free_Udp_Port();
    game.Write_Net_Custom(1, port, 1);
    game.Start({"QUILLANE_NET_PORT=" + std::to_string(port)});
    ASSERT_TRUE(game.Wait_For_Trace("Net_Wait\n"));
    Raw_Net_Peer peer;
    ASSERT_TRUE(peer.Open(port));
    ASSERT_TRUE(peer.Hello("guest", NET_APP_GUID));
    ASSERT_TRUE(peer.Wait_Messages(1));   // the game's first message
    peer.Send(GetParam().bytes);
    EXPECT_EQ(game.Wait(BAD_PACKET_CLOSE_MS), 0) << game.Read("err.txt");
    const std::string err = game.Read("err.txt");
    EXPECT_NE(err.find(BAD_MESSAGE_BOX), std::string::npos) << err;
    const std::string trace = game.Read("Game_Debug.txt");
    EXPECT_NE(trace.find("Net_Err_Msg\n"), std::string::npos);
    EXPECT_EQ(trace.substr(trace.size() - 3), "End") << "shut down in order";
}

INSTANTIATE_TEST_SUITE_P(Rows, BadPacket, testing::ValuesIn(BAD_PACKET_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
