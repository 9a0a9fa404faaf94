// net_local.h -- helpers private to the network folder
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/net.h"

// The exchange (net_exchange.cpp).
void Send_Net_First_Message();                            // the game thread, at the end of Net_Init
void Receive_Net_Message(const uint8_t *data, size_t size);   // the network thread, for each message
void Close_Net_Trace();                                   // once the network thread is gone

// The hooks the program set (net_session.cpp).
const Net_Hooks &Get_Net_Hooks();
