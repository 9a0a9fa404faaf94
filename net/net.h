// net.h -- network play: the session, the input message and the lock-step exchange, the overlay
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/net_transport.h"

/*
Two machines play one match: the server is player 1, the client player 2.
They never send game state, only inputs: each message received is answered
by one message, and each answer releases g_Net_Delay frames to the game
thread, so that both machines run the same frames with the same pair of
inputs. Start-up switches network play off (QUILLANE_NET=1 keeps the mode
"Net_Custom.dat" asks for).

Threads: Net_Init runs on the game thread; the session calls
Net_Message_Handler on its network thread. The exchange hands its words
(g_Net_Input, g_Key_State, the delay and the chat line received) to the
game thread through g_Net_Frames_To_Run: the handler writes them only
while it is 0, that is while the game thread waits, then sets it.
*/

// ---------------------------------------------------------------------------
// The message

inline constexpr int NET_INPUT_SLOTS = 22;
inline constexpr int NET_INPUT_SLOT_SIZE = 12;
inline constexpr int NET_MESSAGE_SIZE = 2 + NET_INPUT_SLOTS * NET_INPUT_SLOT_SIZE;   // 266 bytes on the wire

enum Net_Message_Type : int16_t {
    NET_MSG_INPUT = 1,
    NET_MSG_CHAT = 2,
};

// The slots of an input message, as the sender fills them from its own
// devices (its player-1 assignments): decimal texts ended by a zero, an
// empty slot reading as 0. A button or key is 128 while held, else 0.
enum Net_Input_Slot : int {
    NET_SLOT_STICK_Y = 0,        // pad 1, -1000 to 1000
    NET_SLOT_STICK_X = 1,
    NET_SLOT_PAD_LIGHT = 2,      // 2-5: pad buttons of light, medium, strong, special
    NET_SLOT_PAD_MEDIUM = 3,
    NET_SLOT_PAD_STRONG = 4,
    NET_SLOT_PAD_SPECIAL = 5,
    NET_SLOT_KEY_UP = 6,         // 6-9: direction keys
    NET_SLOT_KEY_DOWN = 7,
    NET_SLOT_KEY_LEFT = 8,
    NET_SLOT_KEY_RIGHT = 9,
    NET_SLOT_KEY_LIGHT = 10,     // 10-13: attack keys
    NET_SLOT_KEY_MEDIUM = 11,
    NET_SLOT_KEY_STRONG = 12,
    NET_SLOT_KEY_SPECIAL = 13,
    NET_SLOT_KEY_H_ATTACK = 14,  // the H-attack key, where the input readers look for it
    NET_SLOT_FRAME = 16,         // the sender's g_Net_Frame_Count
    NET_SLOT_RESERVED = 17,      // g_Net_Reserved_Value
    NET_SLOT_DELAY_UP = 19,      // the H-attack key again: raises the delay; the delay itself in a first message
    NET_SLOT_DELAY_DOWN = 20,    // Page Down: lowers the delay
    NET_SLOT_SPARE_KEY = 21,     // Page Up
};

// The exchange copies these slots between the players; the readers read no others.
inline constexpr int NET_APPLIED_SLOTS = 16;   // slots 0-15, and NET_SLOT_SPARE_KEY

// A chat message carries Shift-JIS text from the first slot on, ended by a
// zero before NET_SLOT_DELAY_UP's place: at most NET_CHAT_FIELD - 1 bytes.
inline constexpr int NET_CHAT_FIELD = NET_SLOT_DELAY_UP * NET_INPUT_SLOT_SIZE;   // 228

using Net_Slots = char[NET_INPUT_SLOTS][NET_INPUT_SLOT_SIZE];

struct Net_Message {
    int16_t type;                                    // Net_Message_Type
    char slot[NET_INPUT_SLOTS][NET_INPUT_SLOT_SIZE];
};

enum Net_Parse_Result : int {
    NET_PARSE_OK = 0,
    NET_PARSE_BAD_LENGTH = 1,    // not NET_MESSAGE_SIZE bytes
    NET_PARSE_BAD_TYPE = 2,      // neither input nor chat
    NET_PARSE_BAD_CHAT = 3,      // chat text not ended inside its field
    NET_PARSE_BAD_SLOT = 4,      // a slot that is not a decimal number ended inside its 12 bytes
};

/*
Parse_Net_Message

The bytes of a message from the peer, checked before anything is taken
from them: the exact size, a known type, a chat text ended inside its
field, and every slot the receiver reads (all of an input message,
NET_SLOT_DELAY_UP to NET_SLOT_SPARE_KEY of a chat) a decimal int ended
inside its 12 bytes (empty is 0). NET_PARSE_OK fills out. Safe for any
bytes: this is the entry point for fuzzing the message.
*/
int Parse_Net_Message(const uint8_t *data, size_t size, Net_Message *out);
void Encode_Net_Message(const Net_Message &msg, uint8_t out[NET_MESSAGE_SIZE]);

// A slot's value: 1 and *value for a decimal int (empty is 0), 0 otherwise.
int Parse_Net_Slot(const char slot[NET_INPUT_SLOT_SIZE], int *value);
// A slot written as a decimal text.
void Set_Net_Slot(char slot[NET_INPUT_SLOT_SIZE], int value);

// Network play reads the slots of the last received message in place of the
// devices. The value of a slot's decimal text: 0 for a player or slot outside
// the message, an empty slot, or a text that holds no number that fits an
// int. A slot is held when the low byte of its value has bit 7 set.
int Get_Net_Slot_Value(int player, int slot);
int Is_Net_Slot_Held(int player, int slot);
// A slot that reads as released for the rest of the frame (the losing one
// of two opposite directions).
void Clear_Net_Slot(int player, int slot);

/*
Apply_Net_Inputs

The inputs a received message gives both players (own_player 0 on the
server, 1 on the client): the own player takes the slots it sent last
(own_pending), the peer the slots of the message, or nothing at all when
the message is a chat line. The own player keeps all its slots also when a
chat arrives: the peer applies exactly those from the message it got.
*/
void Apply_Net_Inputs(const Net_Message &msg, int own_player, const Net_Slots &own_pending,
                      Net_Slots input[2]);

/*
Update_Net_Delay

The delay after an exchange. The first message received sets it on the
client to the server's delay (clamped to 1-4) and changes nothing on the
server. From then on player 1's raise and lower requests are applied,
then player 2's, each clamped at once: the same order on both machines,
which see the same four requests, so they always agree on the delay.
Every change and the first message show the delay for
NET_DELAY_TIMER_FRAMES.
*/
struct Net_Delay_State {
    int delay;            // 1-4
    int timer;            // frames the overlay shows it
    int first_received;   // 0 until the first message arrived
};
void Update_Net_Delay(const Net_Message &msg, const Net_Slots &own_pending, int is_server, Net_Delay_State *state);

// The bytes of a Shift-JIS text that fit room bytes without cutting a
// double-byte character; the text ends at its first zero or at len.
size_t Fit_Sjis_Text(const char *text, size_t len, size_t room);

inline constexpr int NET_DELAY_MIN = 1;
inline constexpr int NET_DELAY_MAX = 4;
inline constexpr int NET_DELAY_TIMER_FRAMES = 187;
inline constexpr int CHAT_IN_TIMER_FRAMES = 312;
inline constexpr int NET_FIRST_FRAMES = 2;   // frames run before the first answer

extern Net_Slots g_Net_Input[2];          // [0] player 1, [1] player 2: what the input readers read
extern Net_Slots g_Net_Own_Pending;       // the own slots of the last input message sent
extern Net_Message g_Net_Send_Msg;
extern Net_Message g_Net_Recv_Msg;
extern int g_Net_Delay_Timer;
extern int g_Net_First_Received;
extern int g_Net_Reserved_Value;          // always 0
extern Net_Handle g_Net_Send_Handle;

extern std::atomic<int> g_Net_Started;        // 1 after the first input message was sent
extern std::atomic<int> g_Net_Frames_To_Run;  // frames released by the last exchange
extern int g_Net_Frame_Count;                 // counted up by Run_Frame in network play
extern int g_Net_Init_Done;                   // 1 once Net_Init ran

// The own chat line (Shift-JIS, written by the window procedure) and the
// peer's. g_Chat_Lock guards g_Chat_Out, which the window procedure, the
// network thread and the overlay all touch.
inline constexpr int NET_CHAT_SIZE = 256;
extern char g_Chat_Out[NET_CHAT_SIZE];
extern std::atomic<int> g_Chat_Out_Timer;     // frames it stays shown
extern std::atomic<int> g_Net_Chat_Pending;   // 1: send the line with the next message
extern std::mutex g_Chat_Lock;
extern char g_Chat_In[NET_CHAT_SIZE];
extern int g_Chat_In_Timer;

// Key codes sent in the network message; set by start-up.
extern int g_Net_Key_Delay_Down;
extern int g_Net_Key_Spare;

// ---------------------------------------------------------------------------
// The session

inline constexpr int NET_SERVER_PORT = 10000;
inline constexpr const char *NET_SESSION_NAME = "名無し鯖";
extern const uint8_t NET_APP_GUID[NET_GUID_SIZE];

extern Net_Server *g_Dp_Server;
extern Net_Client *g_Dp_Client;
extern std::vector<Net_Player_Id> g_Net_Player_Ids;   // guarded by g_Net_Player_Ids_Lock
extern std::mutex g_Net_Player_Ids_Lock;
extern std::atomic<int> g_Net_Player_Count;
extern char g_Net_Names[2][NET_NAME_SIZE];            // [0] the server player's, [1] the client player's
extern char g_Net_Session_Name[NET_NAME_SIZE];
extern std::atomic<int> g_Net_Accepting;     // 1 once the server hosts
extern std::atomic<int> g_Net_Connected;     // 1 once the connection stands
extern std::atomic<int> g_Net_Close_Allowed; // 1 once Net_Init made the session objects

// What the session needs from the layers above it, set by the program before
// Net_Init: the drawing of one frame of the start-up screen (a text at
// virtual x), and the battle's state checksum that the exchange trace
// writes during a battle. A hook left null is skipped.
struct Net_Hooks {
    void (*draw_start_frame)(const char *text, float x);
    uint64_t (*battle_checksum)();
};
void Set_Net_Hooks(const Net_Hooks &hooks);

// The network start-up screen; 1 when the exchange started, 0 when the game
// thread was asked to stop first.
int Net_Init();
int Net_Create_Server();
int Net_Connect_Client();
void Enum_Net_Players();
// Entry index of g_Net_Player_Ids, 0 when there is none.
Net_Player_Id Get_Net_Player_Id(int index);
Net_Result Net_Message_Handler(void *context, uint32_t message_id, void *message);

// Closes and releases this machine's session object (server or client,
// whichever exists), which joins the network thread.
void Net_Close_Session();
