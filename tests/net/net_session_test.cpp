// net_session_test.cpp -- the game's session in this process (server on its game thread) against a test peer
#include "net_fixture.h"
#include "shell/shell_fixture.h"

#include "platform/env.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "support/net_peer.h"
#include "support/raw_net_peer.h"
#include "support/wait_until.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace {

constexpr int SCAN_F = 33;   // player 1's down key in these tests

// One message to the server, encoded as the game sends it.
void Send_To_Peer(Test_Net_Peer &peer, const Net_Message &msg)
{
    uint8_t bytes[NET_MESSAGE_SIZE];
    Encode_Net_Message(msg, bytes);
    peer.Send(std::vector<uint8_t>(bytes, bytes + NET_MESSAGE_SIZE));
}

std::vector<std::string> Read_Lines(const std::string &path)
{
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);)
        lines.push_back(line);
    return lines;
}

/*
GameSession

The game as the server: its game thread runs Net_Init and the frames on
the virtual clock, its window procedure is this thread's, and a test peer
connects over loopback as the client.
*/
class GameSession : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Reset_Net_State();
        saved_env = Get_Platform_Env();
        port = Pick_Free_Udp_Port();
        ASSERT_NE(port, 0);
        Get_Platform_Env().net_port = port;
        Get_Platform_Env().net_trace = dir.path() + "/trace.txt";
        Set_Message_Box_Script("");
        Init_Dx_Input();   // no pads: the keyboard alone
        ASSERT_NE(g_Keyboard_Device, nullptr);
        g_Key_Down[0] = SCAN_F;
        g_Net_Mode = NET_MODE_DIRECTPLAY;
        g_Net_Is_Server = 1;
        g_Net_Delay = 2;
        g_Loop_Mode = 0;
        std::snprintf(g_Net_Player_Name, sizeof g_Net_Player_Name, "host");
        g_Thread_Handle = new std::thread(Run_Game_Thread, nullptr);
        ASSERT_TRUE(Wait_Until([] { return g_Net_Accepting == 1; }));
    }

    void TearDown() override
    {
        if (g_Thread_Handle)
            Close_Game();
        peer.Close();
        Get_Platform_Env() = saved_env;
        Reset_Net_State();
        ShellTest::TearDown();
    }

    // The window's close: the game thread and the session end in order.
    void Close_Game()
    {
        g_Net_Close_Allowed.wait(0);
        Send_Message(g_Main_Window, WM_CLOSE, 0, 0);
    }

    Platform_Env saved_env;
    int port = 0;
    Test_Net_Peer peer;

    friend class GameSession_Access;
};

// What the shared steps below use of a GameSession test.
class GameSession_Access {
public:
    explicit GameSession_Access(GameSession &t) : t_(t) {}
    Test_Net_Peer &peer() { return t_.peer; }
    int port() const { return t_.port; }
    std::string trace() const { return t_.dir.path() + "/trace.txt"; }
    void close() { t_.Close_Game(); }

private:
    GameSession &t_;
};

TEST_F(GameSession, BothSidesApplyTheSameInputsAcrossChatLinesAndDelayChanges)
{
    constexpr int EXCHANGES = 40;
    Exchange_Peer exchange;   // the client
    std::mutex lock;
    std::vector<Net_Message> chats;
    std::atomic<int> seen = 0;
    peer.on_receive = [&](const uint8_t *data, uint32_t size) {
        Net_Message msg;
        std::lock_guard<std::mutex> hold(lock);
        ASSERT_EQ(Parse_Net_Message(data, size, &msg), NET_PARSE_OK);
        if (msg.type == NET_MSG_CHAT)
            chats.push_back(msg);
        if (static_cast<int>(exchange.lines.size()) >= EXCHANGES)
            return;
        Net_Message answer = exchange.Receive(msg, [](int e) {
            if (e == 3 || e == 4) {
                Net_Message chat = {};
                chat.type = NET_MSG_CHAT;
                std::memcpy(chat.slot, "peer says hi", 13);
                for (int k : {NET_SLOT_DELAY_UP, NET_SLOT_DELAY_DOWN, NET_SLOT_SPARE_KEY})
                    Set_Net_Slot(chat.slot[k], 0);
                return chat;
            }
            return Net_Input_Message({{NET_SLOT_STICK_X, e * 37 % 2000 - 1000},
                                      {NET_SLOT_KEY_LEFT + e % 5, 128},
                                      {NET_SLOT_DELAY_UP, e >= 6 && e < 8 ? 128 : 0},
                                      {NET_SLOT_DELAY_DOWN, e >= 14 && e < 20 ? 128 : 0}});
        });
        Send_To_Peer(peer, answer);
        seen = static_cast<int>(exchange.lines.size());
    };
    ASSERT_EQ(peer.Connect(port, "guest", NET_APP_GUID), NET_OK);
    Send_To_Peer(peer, exchange.First());

    // The game's own player: keys come and go while the exchange runs, and a
    // chat line longer than a message's field goes out once.
    std::string line;
    for (int i = 0; i < 120; i++)
        line += "\x82\xa0";   // あ x 120: 240 bytes
    line = "x" + line;        // odd, so that the field's end falls inside a character
    int chat_sent = 0, held = 0;
    ASSERT_TRUE(Wait_Until([&] {
        held = !held;
        if (held)
            Test_Press_Scan_Code(SCAN_F);
        else
            Test_Release_Scan_Code(SCAN_F);
        if (!chat_sent && seen >= 8) {
            std::lock_guard<std::mutex> hold(g_Chat_Lock);
            std::memcpy(g_Chat_Out, line.c_str(), line.size() + 1);   // 241 bytes and the zero
            g_Net_Chat_Pending = 1;
            chat_sent = 1;
        }
        return seen >= EXCHANGES;
    }));
    Test_Release_Scan_Code(SCAN_F);
    // The game has applied the peer's last answer too.
    ASSERT_TRUE(Wait_Until([&] { return Read_Lines(dir.path() + "/trace.txt").size() > EXCHANGES; }));

    EXPECT_EQ(std::string(g_Net_Names[1]), "guest");
    EXPECT_EQ(std::string(g_Chat_In), "peer says hi");
    Close_Game();
    EXPECT_EQ(g_Dp_Server, nullptr);
    EXPECT_EQ(g_Game_Thread_State, GAME_THREAD_STOPPED);

    std::lock_guard<std::mutex> hold(lock);
    const std::vector<std::string> game = Read_Lines(dir.path() + "/trace.txt");
    ASSERT_GE(game.size(), static_cast<size_t>(EXCHANGES));
    for (int e = 0; e < EXCHANGES; e++)
        ASSERT_EQ(game[static_cast<size_t>(e)], exchange.lines[static_cast<size_t>(e)]) << "exchange " << e;
    // The peer's requests took the delay to both ends; the game's down key
    // reached the peer (player 1's slot 7).
    std::string all;
    for (const std::string &l : game)
        all += l + "\n";
    EXPECT_NE(all.find("delay=4"), std::string::npos);
    EXPECT_NE(all.find("delay=1"), std::string::npos);
    EXPECT_NE(all.find("p1=0,0,0,0,0,0,0,128,"), std::string::npos);

    // The game's chat line, cut to the field on a character boundary: the
    // "x" and 113 whole characters (227 bytes), the last half dropped.
    ASSERT_EQ(chats.size(), 1u);
    const std::string sent(&chats[0].slot[0][0]);
    EXPECT_EQ(sent.size(), 227u);
    EXPECT_EQ(sent, line.substr(0, 227));
}

// The guest joins and plays ten exchanges with the game, which names it
// and writes the same exchanges to its trace; joined runs after the
// guest's connect. The game's message boxes go to the returned text.
std::string GameSession_Guest_Plays(GameSession_Access &t, const std::function<void()> &joined)
{
    constexpr int EXCHANGES = 10;
    Exchange_Peer exchange;   // the client
    std::mutex lock;
    std::atomic<int> seen = 0;
    t.peer().on_receive = [&](const uint8_t *data, uint32_t size) {
        Net_Message msg;
        std::lock_guard<std::mutex> hold(lock);
        if (Parse_Net_Message(data, size, &msg) != NET_PARSE_OK || seen >= EXCHANGES)
            return;
        Net_Message answer =
            exchange.Receive(msg, [](int e) { return Net_Input_Message({{NET_SLOT_STICK_X, e * 100}}); });
        Send_To_Peer(t.peer(), answer);
        seen = static_cast<int>(exchange.lines.size());
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.peer().Connect(t.port(), "guest", NET_APP_GUID), NET_OK);
    Send_To_Peer(t.peer(), exchange.First());
    joined();
    EXPECT_TRUE(Wait_Until([&] { return seen >= EXCHANGES; }));
    EXPECT_TRUE(Wait_Until([&] { return Read_Lines(t.trace()).size() > EXCHANGES; }));
    EXPECT_EQ(std::string(g_Net_Names[1]), "guest");
    t.close();
    const std::string boxes = testing::internal::GetCapturedStderr();

    std::lock_guard<std::mutex> hold(lock);
    const std::vector<std::string> game = Read_Lines(t.trace());
    for (size_t e = 0; e < EXCHANGES && e < exchange.lines.size(); e++)
        EXPECT_EQ(game.at(e), exchange.lines[e]) << "exchange " << e;
    return boxes;
}

// Peers that connect and never name themselves fill every place a client
// may wait in; the guest still gets in, the two play, and the peers go.
TEST_F(GameSession, AGuestJoinsAndPlaysPastPeersThatNeverNameThemselves)
{
    std::vector<std::unique_ptr<Raw_Net_Peer>> silent;
    for (int i = 0; i < NET_PENDING_MAX; i++) {
        silent.push_back(std::make_unique<Raw_Net_Peer>());
        ASSERT_TRUE(silent.back()->Open(port));
    }
    GameSession_Access access(*this);
    GameSession_Guest_Plays(access, [&] {
        for (const auto &s : silent)
            EXPECT_TRUE(s->Wait_Dropped(NET_HELLO_TIMEOUT_MS / 5));
    });
}

// Before the guest comes, a machine keeps asking to connect and never
// finishes the handshake, and a peer sends one message far too long and
// leaves at once: the guest gets in, plays, and is not taken for the peer
// that sent too much.
TEST_F(GameSession, AGuestJoinsPastHalfOpenHandshakesAndAPeerThatSentTooMuch)
{
    Half_Open_Net_Peer half_open;
    ASSERT_TRUE(half_open.Start(port, NET_PENDING_MAX + 2, 3000));
    ASSERT_TRUE(Wait_Until([&] { return half_open.answered >= NET_PENDING_MAX + 1; }));
    Raw_Net_Peer gone;
    ASSERT_TRUE(gone.Open(port));
    gone.Send_And_Leave(std::vector<uint8_t>(2000, 7));
    GameSession_Access access(*this);
    const std::string boxes = GameSession_Guest_Plays(access, [] {});
    half_open.Stop();
    EXPECT_EQ(boxes.find("不正な通信データを受信しました"), std::string::npos) << boxes;
}

TEST_F(GameSession, ARefusedMessageEndsTheSessionWithAMessage)
{
    ASSERT_EQ(peer.Connect(port, "guest", NET_APP_GUID), NET_OK);
    ASSERT_TRUE(peer.Wait_For(NET_MSGID_RECEIVE));   // the game's first message
    std::vector<uint8_t> bad(NET_MESSAGE_SIZE, 0);
    bad[0] = 9;
    testing::internal::CaptureStderr();
    peer.Send(bad);
    const int quit = Wait_Until([] { return g_Quit_Request == 1; });
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(quit);
    EXPECT_NE(boxes.find("MSGBOX: 不正な通信データを受信しました"), std::string::npos);
    // The next message is not looked at.
    peer.Send(bad);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_Net_Recv_Msg.type, 0);
    Close_Game();
    EXPECT_EQ(g_Thread_Handle, nullptr);
}

TEST_F(GameSession, APeerThatLeavesClosesTheGame)
{
    ASSERT_EQ(peer.Connect(port, "guest", NET_APP_GUID), NET_OK);
    ASSERT_TRUE(peer.Wait_For(NET_MSGID_RECEIVE));
    peer.Close();
    EXPECT_TRUE(Wait_Until([] { return g_Quit_Request == 1; }));
}

}  // namespace
