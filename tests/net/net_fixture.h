// net_fixture.h -- network play's words put back to their start values, and a peer that plays the exchange
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/net.h"

inline void Reset_Net_State()
{
    std::memset(g_Net_Input, 0, sizeof g_Net_Input);
    std::memset(g_Net_Own_Pending, 0, sizeof g_Net_Own_Pending);
    g_Net_Send_Msg = {};
    g_Net_Recv_Msg = {};
    g_Net_Delay_Timer = 0;
    g_Net_First_Received = 0;
    g_Net_Started = 0;
    g_Net_Frames_To_Run = 0;
    g_Net_Frame_Count = 0;
    g_Net_Init_Done = 0;
    std::memset(g_Chat_Out, 0, sizeof g_Chat_Out);
    g_Chat_Out_Timer = 0;
    g_Net_Chat_Pending = 0;
    std::memset(g_Chat_In, 0, sizeof g_Chat_In);
    g_Chat_In_Timer = 0;
    Net_Close_Session();
    {
        std::lock_guard<std::mutex> hold(g_Net_Player_Ids_Lock);
        g_Net_Player_Ids.clear();
    }
    g_Net_Player_Count = 0;
    std::memset(g_Net_Names, 0, sizeof g_Net_Names);
    std::memset(g_Net_Session_Name, 0, sizeof g_Net_Session_Name);
    g_Net_Accepting = 0;
    g_Net_Connected = 0;
    g_Net_Close_Allowed = 0;
}

// A message's slots as the trace writes them: the values, comma-separated.
inline std::string Slot_Values(const Net_Slots &slots)
{
    std::string out;
    for (int k = 0; k < NET_INPUT_SLOTS; k++) {
        int v = 0;
        Parse_Net_Slot(slots[k], &v);
        out += (k ? "," : "") + std::to_string(v);
    }
    return out;
}

inline Net_Message Net_Input_Message(std::initializer_list<std::pair<int, int>> values)
{
    Net_Message msg = {};
    msg.type = NET_MSG_INPUT;
    for (int k = 0; k < NET_INPUT_SLOTS; k++)
        Set_Net_Slot(msg.slot[k], 0);
    for (const auto &[k, v] : values)
        Set_Net_Slot(msg.slot[k], v);
    return msg;
}

/*
Exchange_Peer

The other machine of a session, built from the game's own exchange steps:
it applies each message the game sends, moves its delay, writes the line
the game's trace writes, and answers from a script. Runs on the test
peer's network thread.
*/
struct Exchange_Peer {
    int is_server = 0;
    Net_Slots input[2] = {};
    Net_Slots own_pending = {};
    Net_Delay_State delay = {1, 0, 0};
    int frames = NET_FIRST_FRAMES;
    std::vector<std::string> lines;

    // The first message: all "0", the delay in its slot.
    Net_Message First()
    {
        return Net_Input_Message({{NET_SLOT_DELAY_UP, delay.delay}});
    }

    // Applies a message from the game; the answer comes from script(exchange, &answer).
    template <class Script>
    Net_Message Receive(const Net_Message &msg, Script script)
    {
        Apply_Net_Inputs(msg, is_server ? 0 : 1, own_pending, input);
        Update_Net_Delay(msg, own_pending, is_server, &delay);
        lines.push_back("frame=" + std::to_string(frames) + " delay=" + std::to_string(delay.delay) +
                        " p1=" + Slot_Values(input[0]) + " p2=" + Slot_Values(input[1]));
        Net_Message answer = script(static_cast<int>(lines.size()) - 1);
        std::memset(own_pending, 0, sizeof own_pending);
        if (answer.type == NET_MSG_INPUT) {
            for (int k = 0; k < NET_INPUT_SLOTS; k++)
                if (k != NET_SLOT_FRAME && k != NET_SLOT_RESERVED)
                    std::memcpy(own_pending[k], answer.slot[k], NET_INPUT_SLOT_SIZE);
            Set_Net_Slot(answer.slot[NET_SLOT_FRAME], frames);
        }
        frames += delay.delay;
        return answer;
    }
};
