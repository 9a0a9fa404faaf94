// net_exchange.cpp -- the lock-step exchange: the first message, each answer, the local devices and the trace
#include "net/net.h"
#include "net/net_local.h"


#include <cstdio>
#include <cstring>
#include <string>

#include "platform/env.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "core/core.h"

namespace {

constexpr int KEY_DOWN_VALUE = 128;   // what a held button or key is sent as
constexpr const char *BAD_MESSAGE_TEXT = "不正な通信データを受信しました";

// One refused message ends the exchange: later ones are dropped unread.
constinit std::atomic<int> s_refused = 0;

// QUILLANE_NET_TRACE: written by the network thread only.
constinit FILE *s_trace = nullptr;

int Key_Value(int code)
{
    return Is_Key_Held(code) ? KEY_DOWN_VALUE : 0;
}

int Pad_Button_Value(int button)
{
    return Is_Pad_Button_Held(0, button) ? KEY_DOWN_VALUE : 0;
}

int Is_Stopping()
{
    return g_Game_Thread_State != GAME_THREAD_RUN;
}

/*
Poll_Net_Devices

This machine's own input, read while the game thread waits: the keyboard,
and pad 1 with pad 2's axes and buttons cleared. A pad that lost its input
is acquired once per exchange; the next exchange tries again, so a pad
that stays lost never holds the exchange up.
*/
void Poll_Net_Devices()
{
    if (!g_Keyboard_Device || g_Net_Mode != NET_MODE_DIRECTPLAY)
        return;
    if (Input_Failed(g_Keyboard_Device->Get_Device_State(KEYBOARD_STATE_SIZE, g_Key_State)))
        std::memset(g_Key_State, 0, sizeof g_Key_State);
    Input_Device *pad = g_Pad_Device[0];
    if (!pad)
        return;
    for (Joy_State &s : g_Pad_State) {
        s.lX = 0;
        s.lY = 0;
        std::memset(s.rgbButtons, 0, PAD_PAUSE_BUTTON);
    }
    if (Input_Failed(pad->Poll()))
        pad->Acquire();
    if (pad->Get_Device_State(sizeof(Joy_State), &g_Pad_State[0]) == INPUT_ERR_INPUTLOST && g_App_Active == 1)
        pad->Acquire();
}

// The own input message from the devices; its applied slots and delay
// requests become g_Net_Own_Pending.
void Build_Input_Message(Net_Message *msg)
{
    *msg = {};
    msg->type = NET_MSG_INPUT;
    const Joy_State &pad = g_Pad_State[0];
    const int values[][2] = {
        {NET_SLOT_STICK_Y, pad.lY},
        {NET_SLOT_STICK_X, pad.lX},
        {NET_SLOT_PAD_LIGHT, Pad_Button_Value(g_Pad_Button[0][0])},
        {NET_SLOT_PAD_MEDIUM, Pad_Button_Value(g_Pad_Button[0][1])},
        {NET_SLOT_PAD_STRONG, Pad_Button_Value(g_Pad_Button[0][2])},
        {NET_SLOT_PAD_SPECIAL, Pad_Button_Value(g_Pad_Button[0][3])},
        {NET_SLOT_KEY_UP, Key_Value(g_Key_Up[0])},
        {NET_SLOT_KEY_DOWN, Key_Value(g_Key_Down[0])},
        {NET_SLOT_KEY_LEFT, Key_Value(g_Key_Left[0])},
        {NET_SLOT_KEY_RIGHT, Key_Value(g_Key_Right[0])},
        {NET_SLOT_KEY_LIGHT, Key_Value(g_Key_Light[0])},
        {NET_SLOT_KEY_MEDIUM, Key_Value(g_Key_Medium[0])},
        {NET_SLOT_KEY_STRONG, Key_Value(g_Key_Strong[0])},
        {NET_SLOT_KEY_SPECIAL, Key_Value(g_Key_Special[0])},
        {NET_SLOT_KEY_H_ATTACK, Key_Value(g_Key_H_Attack[0])},
        {NET_SLOT_DELAY_UP, Key_Value(g_Key_H_Attack[0])},
        {NET_SLOT_DELAY_DOWN, Key_Value(g_Net_Key_Delay_Down)},
        {NET_SLOT_SPARE_KEY, Key_Value(g_Net_Key_Spare)},
    };
    std::memset(g_Net_Own_Pending, 0, sizeof g_Net_Own_Pending);
    for (const auto &v : values) {
        Set_Net_Slot(msg->slot[v[0]], v[1]);
        Set_Net_Slot(g_Net_Own_Pending[v[0]], v[1]);
    }
    Set_Net_Slot(msg->slot[NET_SLOT_FRAME], g_Net_Frame_Count);
    Set_Net_Slot(msg->slot[NET_SLOT_RESERVED], g_Net_Reserved_Value);
}

// The own chat line, cut to the message's field on a character boundary.
void Build_Chat_Message(Net_Message *msg)
{
    *msg = {};
    msg->type = NET_MSG_CHAT;
    char *field = &msg->slot[0][0];
    {
        std::lock_guard<std::mutex> hold(g_Chat_Lock);
        size_t n = Fit_Sjis_Text(g_Chat_Out, sizeof g_Chat_Out, NET_CHAT_FIELD - 1);
        std::memcpy(field, g_Chat_Out, n);
    }
    for (int k : {NET_SLOT_DELAY_UP, NET_SLOT_DELAY_DOWN, NET_SLOT_SPARE_KEY})
        Set_Net_Slot(msg->slot[k], 0);
}

void Send_Net_Message(const Net_Message &msg, uint32_t flags)
{
    uint8_t bytes[NET_MESSAGE_SIZE];
    Encode_Net_Message(msg, bytes);
    Net_Buffer_Desc buffer = {NET_MESSAGE_SIZE, bytes};
    if (g_Net_Is_Server == 1) {
        if (g_Dp_Server)
            g_Dp_Server->Send_To(Get_Net_Player_Id(1), &buffer, 1, 0, nullptr, &g_Net_Send_Handle, flags);
    } else if (g_Dp_Client) {
        g_Dp_Client->Send(&buffer, 1, 0, nullptr, &g_Net_Send_Handle, flags);
    }
}

// A message the peer should never have sent: said once, then the program closes.
void Refuse_Net_Message()
{
    if (s_refused.exchange(1))
        return;
    Write_Debug_Log("Net_Err_Msg\n");
    Message_Box(g_Main_Window, BAD_MESSAGE_TEXT, "", MB_OK | MB_TOPMOST);
    g_Quit_Request = 1;
}

// The values the input readers see (an empty slot reads 0).
void Write_Slots(FILE *f, const Net_Slots &slots)
{
    for (int k = 0; k < NET_INPUT_SLOTS; k++) {
        int value = 0;
        Parse_Net_Slot(slots[k], &value);
        std::fprintf(f, "%s%d", k ? "," : "", value);
    }
}

// One line per exchange: the frames run so far, the delay from now on,
// both players' inputs and, in a battle, the battle's state checksum. Two
// machines in step write the same lines.
void Write_Net_Trace()
{
    const std::string &path = Get_Platform_Env().net_trace;
    if (path.empty())
        return;
    if (!s_trace)
        s_trace = std::fopen(path.c_str(), "w");
    if (!s_trace)
        return;
    std::fprintf(s_trace, "frame=%d delay=%d p1=", g_Net_Frame_Count, g_Net_Delay);
    Write_Slots(s_trace, g_Net_Input[0]);
    std::fprintf(s_trace, " p2=");
    Write_Slots(s_trace, g_Net_Input[1]);
    // In a battle both machines must hold the same state at every exchange.
    if (g_Scene == SCENE_BATTLE && Get_Net_Hooks().battle_checksum)
        std::fprintf(s_trace, " sum=%016llx", static_cast<unsigned long long>(Get_Net_Hooks().battle_checksum()));
    std::fprintf(s_trace, "\n");
    std::fflush(s_trace);
}

}  // namespace

void Send_Net_First_Message()
{
    s_refused = 0;
    g_Net_Send_Msg = {};
    g_Net_Send_Msg.type = NET_MSG_INPUT;
    for (int k = 0; k < NET_INPUT_SLOTS; k++)
        Set_Net_Slot(g_Net_Send_Msg.slot[k], 0);
    Set_Net_Slot(g_Net_Send_Msg.slot[NET_SLOT_DELAY_UP], g_Net_Delay);
    Set_Net_Slot(g_Net_Send_Msg.slot[NET_SLOT_FRAME], g_Net_Frame_Count);
    Set_Net_Slot(g_Net_Send_Msg.slot[NET_SLOT_RESERVED], g_Net_Reserved_Value);
    Send_Net_Message(g_Net_Send_Msg, NET_SEND_GUARANTEED | NET_SEND_COMPLETEONPROCESS);
}

/*
Receive_Net_Message

One exchange, on the network thread. It waits until the game thread has
run the frames released last time, then applies the received input,
answers with this machine's own and releases the next frames. The game
closing ends the waits, and nothing more is applied or sent. A message
that is not what the peer must send ends the session.
*/
void Receive_Net_Message(const uint8_t *data, size_t size)
{
    if (s_refused)
        return;
    while (g_Net_Started == 0 && !Is_Stopping())
        Net_Wait_Ms(1);
    while (g_Net_Frames_To_Run != 0 && !Is_Stopping())
        Net_Wait_Ms(1);
    if (Is_Stopping())
        return;

    Net_Message msg;
    if (Parse_Net_Message(data, size, &msg) != NET_PARSE_OK) {
        Refuse_Net_Message();
        return;
    }
    g_Net_Recv_Msg = msg;

    const int is_server = g_Net_Is_Server == 1;
    if (msg.type == NET_MSG_CHAT) {
        size_t n = strnlen(&msg.slot[0][0], NET_CHAT_FIELD);
        std::memcpy(g_Chat_In, &msg.slot[0][0], n);
        std::memset(g_Chat_In + n, 0, sizeof g_Chat_In - n);
        g_Chat_In_Timer = CHAT_IN_TIMER_FRAMES;
    }
    Apply_Net_Inputs(msg, is_server ? 0 : 1, g_Net_Own_Pending, g_Net_Input);

    Net_Delay_State delay = {g_Net_Delay, g_Net_Delay_Timer, g_Net_First_Received};
    Update_Net_Delay(msg, g_Net_Own_Pending, is_server, &delay);
    g_Net_Delay = delay.delay;
    g_Net_Delay_Timer = delay.timer;
    g_Net_First_Received = delay.first_received;
    Write_Net_Trace();

    Poll_Net_Devices();
    if (g_Net_Chat_Pending.exchange(0) == 1) {
        Build_Chat_Message(&g_Net_Send_Msg);
        Send_Net_Message(g_Net_Send_Msg, NET_SEND_GUARANTEED);
        std::memset(g_Net_Own_Pending, 0, sizeof g_Net_Own_Pending);
    } else {
        Build_Input_Message(&g_Net_Send_Msg);
        Send_Net_Message(g_Net_Send_Msg, NET_SEND_GUARANTEED);
    }
    g_Net_Frames_To_Run = g_Net_Delay;
}

void Close_Net_Trace()
{
    if (s_trace) {
        std::fclose(s_trace);
        s_trace = nullptr;
    }
}
