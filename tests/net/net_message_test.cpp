// net_message_test.cpp -- the input message from the peer, the inputs and delay it gives, two machines in step
#include "net/net.h"
#include "render/render_local.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The bytes of a well-formed message: every slot "0", then the changes.
std::vector<uint8_t> Message_Bytes(int16_t type, std::initializer_list<std::pair<int, const char *>> slots = {})
{
    Net_Message msg = {};
    msg.type = type;
    for (int k = 0; k < NET_INPUT_SLOTS; k++)
        Set_Net_Slot(msg.slot[k], 0);
    if (type == NET_MSG_CHAT)
        std::memset(msg.slot, 0, NET_CHAT_FIELD);
    for (const auto &[k, text] : slots) {
        std::memset(msg.slot[k], 0, NET_INPUT_SLOT_SIZE);
        std::memcpy(msg.slot[k], text, std::min<size_t>(std::strlen(text), NET_INPUT_SLOT_SIZE));
    }
    std::vector<uint8_t> bytes(NET_MESSAGE_SIZE);
    Encode_Net_Message(msg, bytes.data());
    return bytes;
}

struct Parse_Case {
    const char *name;
    std::vector<uint8_t> bytes;
    int result;
};

std::vector<Parse_Case> Parse_Cases()
{
    std::vector<Parse_Case> cases = {
        {"Input", Message_Bytes(NET_MSG_INPUT, {{0, "-1000"}, {1, "1000"}, {14, ""}}), NET_PARSE_OK},
        {"LargestInt", Message_Bytes(NET_MSG_INPUT, {{16, "2147483647"}}), NET_PARSE_OK},
        {"Chat", Message_Bytes(NET_MSG_CHAT), NET_PARSE_OK},
        {"Empty", {}, NET_PARSE_BAD_LENGTH},
        {"TypeOnly", {1, 0}, NET_PARSE_BAD_LENGTH},
        {"OneByteShort", Message_Bytes(NET_MSG_INPUT), NET_PARSE_BAD_LENGTH},
        {"OneByteLong", Message_Bytes(NET_MSG_INPUT), NET_PARSE_BAD_LENGTH},
        {"TypeZero", Message_Bytes(0), NET_PARSE_BAD_TYPE},
        {"TypeThree", Message_Bytes(3), NET_PARSE_BAD_TYPE},
        {"TypeNegative", Message_Bytes(-1), NET_PARSE_BAD_TYPE},
        {"SlotUnterminated", Message_Bytes(NET_MSG_INPUT, {{5, "123456789012"}}), NET_PARSE_BAD_SLOT},
        {"SlotNotANumber", Message_Bytes(NET_MSG_INPUT, {{6, "12x"}}), NET_PARSE_BAD_SLOT},
        {"SlotPlusSign", Message_Bytes(NET_MSG_INPUT, {{6, "+5"}}), NET_PARSE_BAD_SLOT},
        {"SlotMinusAlone", Message_Bytes(NET_MSG_INPUT, {{6, "-"}}), NET_PARSE_BAD_SLOT},
        {"SlotOverflows", Message_Bytes(NET_MSG_INPUT, {{16, "99999999999"}}), NET_PARSE_BAD_SLOT},
        {"DelayNotANumber", Message_Bytes(NET_MSG_INPUT, {{NET_SLOT_DELAY_UP, " 2"}}), NET_PARSE_BAD_SLOT},
        {"ChatDelaySlotGarbage", Message_Bytes(NET_MSG_CHAT, {{NET_SLOT_DELAY_DOWN, "abc"}}), NET_PARSE_BAD_SLOT},
    };
    cases[5].bytes.pop_back();
    cases[6].bytes.push_back(0);
    // A chat text that runs to the end of its field without a zero.
    std::vector<uint8_t> unended = Message_Bytes(NET_MSG_CHAT);
    std::memset(unended.data() + 2, 'A', NET_CHAT_FIELD);
    cases.push_back({"ChatUnterminated", unended, NET_PARSE_BAD_CHAT});
    // The longest chat text ends right before the delay slots.
    std::vector<uint8_t> longest = Message_Bytes(NET_MSG_CHAT);
    std::memset(longest.data() + 2, 'A', NET_CHAT_FIELD - 1);
    cases.push_back({"ChatLongest", longest, NET_PARSE_OK});
    return cases;
}

class ParseNetMessage : public testing::TestWithParam<Parse_Case> {};

TEST_P(ParseNetMessage, RefusesWhatThePeerMustNotSend)
{
    const Parse_Case &c = GetParam();
    Net_Message out = {};
    out.type = 77;
    EXPECT_EQ(Parse_Net_Message(c.bytes.data(), c.bytes.size(), &out), c.result);
    if (c.result != NET_PARSE_OK) {
        EXPECT_EQ(out.type, 77) << "a refused message leaves the output alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ParseNetMessage, testing::ValuesIn(Parse_Cases()),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(ParseNetMessage, ReadsTheTypeLittleEndianAndTheSlotsInPlace)
{
    std::vector<uint8_t> bytes = Message_Bytes(NET_MSG_CHAT);
    ASSERT_EQ(bytes[0], 2);
    ASSERT_EQ(bytes[1], 0);
    std::memcpy(bytes.data() + 2, "hello", 6);
    Net_Message msg;
    ASSERT_EQ(Parse_Net_Message(bytes.data(), bytes.size(), &msg), NET_PARSE_OK);
    EXPECT_EQ(msg.type, NET_MSG_CHAT);
    EXPECT_STREQ(&msg.slot[0][0], "hello");
    EXPECT_STREQ(msg.slot[NET_SLOT_DELAY_UP], "0");
    EXPECT_EQ(Parse_Net_Message(nullptr, 0, &msg), NET_PARSE_BAD_LENGTH);
}

// ---------------------------------------------------------------------------

Net_Message Input_Message(std::initializer_list<std::pair<int, int>> values)
{
    Net_Message msg = {};
    msg.type = NET_MSG_INPUT;
    for (int k = 0; k < NET_INPUT_SLOTS; k++)
        Set_Net_Slot(msg.slot[k], 0);
    for (const auto &[k, v] : values)
        Set_Net_Slot(msg.slot[k], v);
    return msg;
}

struct Delay_Case {
    const char *name;
    int is_server, delay, first_received;
    int msg_up, msg_down, own_up, own_down;   // the bit-7 requests
    int slot19;                               // the message's slot 19 in a first message
    int delay_after, timer_after;
};

constexpr Delay_Case DELAY_CASES[] = {
    {"ClientTakesTheServersDelay", 0, 2, 0, 0, 0, 0, 0, 3, 3, NET_DELAY_TIMER_FRAMES},
    {"ClientClampsALargeDelay", 0, 2, 0, 0, 0, 0, 0, 9, 4, NET_DELAY_TIMER_FRAMES},
    {"ClientClampsANegativeDelay", 0, 2, 0, 0, 0, 0, 0, -7, 1, NET_DELAY_TIMER_FRAMES},
    {"ServerKeepsItsOwnDelay", 1, 3, 0, 0, 0, 0, 0, 1, 3, NET_DELAY_TIMER_FRAMES},
    {"FirstMessageIgnoresRequests", 0, 2, 0, 128, 128, 128, 128, 2, 2, NET_DELAY_TIMER_FRAMES},
    {"PeerRaises", 1, 2, 1, 128, 0, 0, 0, 0, 3, NET_DELAY_TIMER_FRAMES},
    {"OwnLowers", 1, 2, 1, 0, 0, 0, 128, 0, 1, NET_DELAY_TIMER_FRAMES},
    {"RaiseStopsAtFour", 0, 4, 1, 128, 0, 128, 0, 0, 4, NET_DELAY_TIMER_FRAMES},
    {"LowerStopsAtOne", 0, 1, 1, 0, 128, 0, 128, 0, 1, NET_DELAY_TIMER_FRAMES},
    {"NoRequestKeepsTheTimer", 1, 2, 1, 0, 0, 0, 0, 0, 2, 5},
    {"OnlyBitSevenCounts", 1, 2, 1, 127, 0, 256, 0, 0, 2, 5},
};

class UpdateNetDelay : public testing::TestWithParam<Delay_Case> {};

TEST_P(UpdateNetDelay, FollowsTheRequestsWithinOneToFour)
{
    const Delay_Case &c = GetParam();
    Net_Message msg = Input_Message({{NET_SLOT_DELAY_UP, c.first_received ? c.msg_up : c.slot19},
                                     {NET_SLOT_DELAY_DOWN, c.msg_down}});
    Net_Message own = Input_Message({{NET_SLOT_DELAY_UP, c.own_up}, {NET_SLOT_DELAY_DOWN, c.own_down}});
    Net_Delay_State state = {c.delay, 5, c.first_received};
    Update_Net_Delay(msg, own.slot, c.is_server, &state);
    EXPECT_EQ(state.delay, c.delay_after);
    EXPECT_EQ(state.timer, c.timer_after);
    EXPECT_EQ(state.first_received, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, UpdateNetDelay, testing::ValuesIn(DELAY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(ApplyNetInputs, OwnPlayerTakesWhatItSentAndThePeerTheMessage)
{
    Net_Slots input[2] = {};
    std::memset(input, 'x', sizeof input);   // stale texts, also unterminated
    Net_Message own = Input_Message({{NET_SLOT_KEY_DOWN, 128}, {NET_SLOT_SPARE_KEY, 128}});
    Net_Message msg = Input_Message({{NET_SLOT_STICK_X, -700}, {NET_SLOT_FRAME, 40}});
    Apply_Net_Inputs(msg, 1, own.slot, input);
    EXPECT_STREQ(input[1][NET_SLOT_KEY_DOWN], "128");
    EXPECT_STREQ(input[1][NET_SLOT_SPARE_KEY], "128");
    EXPECT_STREQ(input[0][NET_SLOT_STICK_X], "-700");
    EXPECT_STREQ(input[0][15], "0");
    // Slots the readers never read keep what they had.
    EXPECT_EQ(input[0][NET_SLOT_FRAME][0], 'x');

    // A chat leaves the peer without input and the own player all it sent.
    Net_Message chat = {};
    chat.type = NET_MSG_CHAT;
    Apply_Net_Inputs(chat, 0, own.slot, input);
    EXPECT_STREQ(input[0][NET_SLOT_KEY_DOWN], "128");
    EXPECT_STREQ(input[0][NET_SLOT_KEY_SPECIAL], "0");
    for (int k = 0; k < NET_INPUT_SLOTS; k++)
        EXPECT_STREQ(input[1][k], "") << "slot " << k;
}

/*
Two machines exchange through the same steps as the game: each answer is
built from the machine's own scripted input (or is a chat line), each
received message is applied and moves the delay. Both must apply the same
pair of inputs to the same frames, and agree on the delay, whatever they
send: chat lines from either side, and raise and lower requests, also both
at once at the ends of the range.
*/
struct Machine {
    int is_server = 0;
    Net_Slots input[2] = {};
    Net_Slots own_pending = {};
    Net_Delay_State delay = {};
    int frames = NET_FIRST_FRAMES;
    std::vector<std::string> applied;   // per frame: both players' values

    // In phases of ten exchanges: the server raises, nobody asks, the
    // client lowers, both ask at once.
    int Raises(int exchange) const { return is_server && (exchange / 10 % 4 == 0 || exchange / 10 % 4 == 3); }
    int Lowers(int exchange) const { return !is_server && exchange / 10 % 4 >= 2; }

    Net_Message Answer(int exchange)
    {
        // Chats on some exchanges; otherwise a pattern of keys and requests.
        const int chat = is_server ? exchange % 7 == 3 : exchange % 5 == 2;
        if (chat) {
            Net_Message m = {};
            m.type = NET_MSG_CHAT;
            std::memcpy(m.slot, "hi", 3);
            for (int k : {NET_SLOT_DELAY_UP, NET_SLOT_DELAY_DOWN, NET_SLOT_SPARE_KEY})
                Set_Net_Slot(m.slot[k], 0);
            std::memset(own_pending, 0, sizeof own_pending);
            return m;
        }
        const int seed = exchange * (is_server ? 3 : 5);
        Net_Message m = Input_Message({{NET_SLOT_STICK_Y, (seed % 3 - 1) * 1000},
                                       {NET_SLOT_KEY_DOWN + seed % 7, 128},
                                       {NET_SLOT_DELAY_UP, Raises(exchange) ? 128 : 0},
                                       {NET_SLOT_DELAY_DOWN, Lowers(exchange) ? 128 : 0}});
        std::memset(own_pending, 0, sizeof own_pending);
        for (int k = 0; k < NET_INPUT_SLOTS; k++)
            if (k != NET_SLOT_FRAME && k != NET_SLOT_RESERVED)
                std::memcpy(own_pending[k], m.slot[k], NET_INPUT_SLOT_SIZE);
        return m;
    }

    Net_Message Receive(const Net_Message &msg, int exchange)
    {
        Apply_Net_Inputs(msg, is_server ? 0 : 1, own_pending, input);
        Update_Net_Delay(msg, own_pending, is_server, &delay);
        std::string pair;
        for (const Net_Slots &player : input)
            for (const auto &slot : player) {
                int v = 0;
                EXPECT_EQ(Parse_Net_Slot(slot, &v), 1);
                pair += std::to_string(v) + ",";
            }
        Net_Message reply = Answer(exchange);
        for (int f = 0; f < delay.delay; f++)
            applied.push_back(pair);
        return reply;
    }
};

TEST(NetExchange, BothMachinesApplyTheSamePairToTheSameFramesAcrossChatsAndDelayChanges)
{
    Machine server, client;
    server.is_server = 1;
    server.delay.delay = 2;
    client.delay.delay = 1;   // takes the server's from the first message
    Net_Message first = Input_Message({{NET_SLOT_DELAY_UP, 2}});
    Net_Message to_client = first, to_server = Input_Message({{NET_SLOT_DELAY_UP, 1}});
    std::vector<int> delays;
    for (int exchange = 0; exchange < 200; exchange++) {
        Net_Message a = server.Receive(to_server, exchange);
        Net_Message b = client.Receive(to_client, exchange);
        to_client = a;
        to_server = b;
        ASSERT_EQ(server.delay.delay, client.delay.delay) << "exchange " << exchange;
        delays.push_back(server.delay.delay);
    }
    ASSERT_EQ(server.applied.size(), client.applied.size());
    for (size_t f = 0; f < server.applied.size(); f++)
        ASSERT_EQ(server.applied[f], client.applied[f]) << "frame " << f;
    // The script moved the delay both ways and held it at both ends.
    EXPECT_NE(std::find(delays.begin(), delays.end(), 1), delays.end());
    EXPECT_NE(std::find(delays.begin(), delays.end(), 4), delays.end());
}

// ---------------------------------------------------------------------------

struct Fit_Case {
    const char *name;
    std::string text;
    size_t room;
    size_t fits;
};

const Fit_Case FIT_CASES[] = {
    {"Ascii", "abcdef", 4, 4},
    {"WholeDoubleByte", "\x82\xa0\x82\xa2", 4, 4},
    {"NeverHalvesACharacter", "\x82\xa0\x82\xa2", 3, 2},
    {"HalfWidthKanaIsOneByte", "\xb1\xb2\x82\xa0", 3, 2},
    {"EndsAtTheZero", std::string("ab\0cd", 5), 10, 2},
    {"LeadByteAtTheEnd", "a\x82", 10, 2},
};

class FitSjisText : public testing::TestWithParam<Fit_Case> {};

TEST_P(FitSjisText, CutsOnACharacterBoundary)
{
    const Fit_Case &c = GetParam();
    EXPECT_EQ(Fit_Sjis_Text(c.text.data(), c.text.size(), c.room), c.fits);
}

INSTANTIATE_TEST_SUITE_P(Rows, FitSjisText, testing::ValuesIn(FIT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------

std::vector<std::pair<uint32_t, int>> Rows(uint32_t n, uint32_t s)
{
    Net_Candidate_Row rows[32];
    int count = Get_Net_Candidate_Rows(n, s, rows, 32);
    std::vector<std::pair<uint32_t, int>> out;
    for (int i = 0; i < count; i++)
        out.emplace_back(rows[i].index, rows[i].y);
    return out;
}

TEST(GetNetCandidateRows, WrapsAroundTheEndsOfALongListOnly)
{
    using R = std::vector<std::pair<uint32_t, int>>;
    // Nine candidates, the first selected: 0-5 downward, 8 to 4 above it.
    EXPECT_EQ(Rows(9, 0), (R{{0, 320}, {1, 338}, {2, 356}, {3, 374}, {4, 392}, {5, 410},
                             {8, 302}, {7, 284}, {6, 266}, {5, 248}, {4, 230}}));
    // The last selected: 3-8, and below them 0-4.
    EXPECT_EQ(Rows(9, 8), (R{{3, 230}, {4, 248}, {5, 266}, {6, 284}, {7, 302}, {8, 320},
                             {0, 338}, {1, 356}, {2, 374}, {3, 392}, {4, 410}}));
    // A short list wraps on neither side.
    EXPECT_EQ(Rows(3, 1), (R{{0, 302}, {1, 320}, {2, 338}}));
    EXPECT_EQ(Rows(0, 0), R{});
    // A selection past the end draws only what exists, boundedly.
    EXPECT_LE(Rows(4, 4000000000u).size(), 32u);
}

}  // namespace
