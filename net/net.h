// net.h -- network play: the session, the input message and the lock-step exchange
#pragma once

#include <atomic>
#include <cstdint>

// ---------------------------------------------------------------------------
// Stand-ins (net_standin.cpp): the least the shell needs until network play
// is built. Start-up switches network play off, so none of this runs in the
// game as delivered.

// The input slots of the last received message: per player 22 slots of 12
// bytes of decimal text. Slot 0 the stick's y, 1 its x, 2-5 pad buttons 1-4,
// 6-9 the up, down, left and right keys, 10-13 the light, medium, strong and
// special keys.
inline constexpr int NET_INPUT_SLOTS = 22;
inline constexpr int NET_INPUT_SLOT_SIZE = 12;
enum Net_Input_Slot : int {
    NET_SLOT_STICK_Y = 0,
    NET_SLOT_STICK_X = 1,
    NET_SLOT_KEY_UP = 6,
    NET_SLOT_KEY_DOWN = 7,
    NET_SLOT_KEY_LEFT = 8,
    NET_SLOT_KEY_RIGHT = 9,
};
extern char g_Net_Input[2][NET_INPUT_SLOTS][NET_INPUT_SLOT_SIZE];

extern std::atomic<int> g_Net_Started;        // 1 after the first input message was sent
extern std::atomic<int> g_Net_Frames_To_Run;  // frames released by the last exchange
extern int g_Net_Frame_Count;                 // counted up by Run_Frame in network play
extern int g_Net_Init_Done;                   // 1 once Net_Init ran
extern std::atomic<int> g_Net_Close_Allowed;  // 1 once Net_Init made the session objects

// The own chat line: Shift-JIS, at most NET_CHAT_SIZE - 1 bytes.
inline constexpr int NET_CHAT_SIZE = 256;
extern char g_Chat_Out[NET_CHAT_SIZE];
extern int g_Chat_Out_Timer;                  // frames it stays shown
extern int g_Net_Chat_Pending;                // 1: send the line with the next message

// Key codes sent in the network message; set by start-up.
extern int g_Net_Key_Delay_Down;
extern int g_Net_Key_Spare;

// A session object of this machine (server or client).
class Net_Peer {
public:
    virtual int Close(uint32_t flags) = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~Net_Peer() = default;
};
extern Net_Peer *g_Dp_Server;
extern Net_Peer *g_Dp_Client;

// The network start-up screen; 1 when the exchange started, 0 when the game
// thread was asked to stop first.
int Net_Init();

// The delay, chat lines and input-method state over a scene in network play;
// scenes call it after their own 2D drawing.
void Draw_Net_Overlay();
