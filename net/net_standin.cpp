// net_standin.cpp -- stand-ins for network play until it is built: its shared words and Net_Init
#include "net/net.h"

constinit char g_Net_Input[2][NET_INPUT_SLOTS][NET_INPUT_SLOT_SIZE] = {};
constinit std::atomic<int> g_Net_Started = 0;
constinit std::atomic<int> g_Net_Frames_To_Run = 0;
constinit int g_Net_Frame_Count = 0;
constinit int g_Net_Init_Done = 0;
constinit std::atomic<int> g_Net_Close_Allowed = 0;
constinit char g_Chat_Out[NET_CHAT_SIZE] = {};
constinit int g_Chat_Out_Timer = 0;
constinit int g_Net_Chat_Pending = 0;
constinit int g_Net_Key_Delay_Down = 0;
constinit int g_Net_Key_Spare = 0;
constinit Net_Peer *g_Dp_Server = nullptr;
constinit Net_Peer *g_Dp_Client = nullptr;

// Nothing to show without a session.
void Draw_Net_Overlay() {}

// No session can be made yet: the exchange never starts.
int Net_Init()
{
    return 0;
}
