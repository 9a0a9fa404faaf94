// net_globals.cpp -- the words of network play: settings of the session, the exchange and the chat lines
#include "net/net.h"

// The exchange (net_exchange.cpp); handed to the game thread through g_Net_Frames_To_Run.
constinit Net_Slots g_Net_Input[2] = {};
constinit Net_Slots g_Net_Own_Pending = {};
constinit Net_Message g_Net_Send_Msg = {};
constinit Net_Message g_Net_Recv_Msg = {};
constinit int g_Net_Delay_Timer = 0;
constinit int g_Net_First_Received = 0;
constinit int g_Net_Reserved_Value = 0;
constinit Net_Handle g_Net_Send_Handle = 0;
constinit std::atomic<int> g_Net_Started = 0;
constinit std::atomic<int> g_Net_Frames_To_Run = 0;
constinit int g_Net_Frame_Count = 0;
constinit int g_Net_Init_Done = 0;

// The chat lines.
constinit char g_Chat_Out[NET_CHAT_SIZE] = {};
constinit std::atomic<int> g_Chat_Out_Timer = 0;
constinit std::atomic<int> g_Net_Chat_Pending = 0;
constinit std::mutex g_Chat_Lock;
constinit char g_Chat_In[NET_CHAT_SIZE] = {};
constinit int g_Chat_In_Timer = 0;

constinit int g_Net_Key_Delay_Down = 0;
constinit int g_Net_Key_Spare = 0;

// The session (net_session.cpp).
constinit Net_Server *g_Dp_Server = nullptr;
constinit Net_Client *g_Dp_Client = nullptr;
constinit std::vector<Net_Player_Id> g_Net_Player_Ids = {};
constinit std::mutex g_Net_Player_Ids_Lock;
constinit std::atomic<int> g_Net_Player_Count = 0;
constinit char g_Net_Names[2][NET_NAME_SIZE] = {};
constinit char g_Net_Session_Name[NET_NAME_SIZE] = {};
constinit std::atomic<int> g_Net_Accepting = 0;
constinit std::atomic<int> g_Net_Connected = 0;
constinit std::atomic<int> g_Net_Close_Allowed = 0;
