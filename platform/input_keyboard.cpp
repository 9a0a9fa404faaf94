// input_keyboard.cpp -- the held keys: keyboard state by scan code, key-state queries, key messages
#include "platform/window_local.h"

#include <mutex>

namespace {

// Written by the main thread's pump, read by the thread that runs frames.
constinit std::mutex s_lock;
constinit uint8_t s_scan_state[KEYBOARD_STATE_SIZE] = {};   // bit 7 = held
// A count and not a flag: when two held keys send the same code, letting one go takes it from 2 to
// 1 and the code still reads as held.
constinit uint8_t s_vk_held[VIRTUAL_KEY_COUNT] = {};        // how many held keys send this code
constinit uint8_t s_vk_toggle[VIRTUAL_KEY_COUNT] = {};
constinit uint8_t s_vk_pressed[VIRTUAL_KEY_COUNT] = {};     // pressed since the last async query

// Packs a repeat count of 1, the low seven bits of the scan code from bit 16, and the flags. Scan
// code 200 gives 72 there plus the extended flag.
intptr_t Key_Lparam(int scan_code, int previous, int up)
{
    intptr_t l = 1 | (static_cast<intptr_t>(scan_code & 0x7F) << 16);
    if (scan_code >= 0x80)
        l |= KEY_LPARAM_EXTENDED;
    if (previous)
        l |= KEY_LPARAM_PREVIOUS;
    if (up)
        l |= KEY_LPARAM_UP;
    return l;
}

}  // namespace

void Handle_Key_Event(int scan_code, int down)
{
    if (scan_code <= 0 || scan_code >= KEYBOARD_STATE_SIZE)
        return;
    int vk = Virtual_Key_From_Scan_Code(scan_code);
    int was_down;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        was_down = (s_scan_state[scan_code] & 0x80) ? 1 : 0;
        // A release without a press is dropped, so it posts no message and lowers no count.
        if (!down && !was_down)
            return;
        if (down) {
            s_scan_state[scan_code] = 0x80;
            // A repeated press changes none of this, but it still posts WM_KEYDOWN below, marked
            // as previously down.
            if (!was_down && vk) {
                s_vk_held[vk]++;
                s_vk_toggle[vk] ^= 1;
                s_vk_pressed[vk] = 1;
            }
        } else {
            s_scan_state[scan_code] = 0;
            if (vk && s_vk_held[vk])
                s_vk_held[vk]--;
        }
    }
    // Posting happens after the lock is released. The key state above is updated even when there
    // is no window or virtual key.
    Window_Rec *main = Get_Main_Window_Rec();
    if (!vk || !main)
        return;
    Post_Message(main, down ? WM_KEYDOWN : WM_KEYUP, static_cast<uintptr_t>(vk),
                 Key_Lparam(scan_code, was_down, !down));
}

void Copy_Keyboard_State(uint8_t out[KEYBOARD_STATE_SIZE])
{
    std::lock_guard<std::mutex> lock(s_lock);
    for (int i = 0; i < KEYBOARD_STATE_SIZE; i++)
        out[i] = s_scan_state[i];
    out[0] = 0;   // no key has code 0
}

// Keys held across a reset count as up, so their later release is ignored by Handle_Key_Event.
void Reset_Keyboard_State()
{
    std::lock_guard<std::mutex> lock(s_lock);
    for (int i = 0; i < KEYBOARD_STATE_SIZE; i++)
        s_scan_state[i] = 0;
    for (int i = 0; i < VIRTUAL_KEY_COUNT; i++) {
        s_vk_held[i] = 0;
        s_vk_toggle[i] = 0;
        s_vk_pressed[i] = 0;
    }
}

int16_t Get_Key_State(int vk)
{
    if (vk <= 0 || vk >= VIRTUAL_KEY_COUNT)
        return 0;
    std::lock_guard<std::mutex> lock(s_lock);
    // 0x8000 is the sign bit of the result, so a held key reads as negative; bit 0 flips at each
    // new press.
    return static_cast<int16_t>((s_vk_held[vk] ? 0x8000 : 0) | s_vk_toggle[vk]);
}

int16_t Get_Async_Key_State(int vk)
{
    if (vk <= 0 || vk >= VIRTUAL_KEY_COUNT)
        return 0;
    std::lock_guard<std::mutex> lock(s_lock);
    // Bit 0 reports a tap that began and ended between two queries. Reading clears it for every
    // caller.
    int result = (s_vk_held[vk] ? 0x8000 : 0) | s_vk_pressed[vk];
    s_vk_pressed[vk] = 0;
    return static_cast<int16_t>(result);
}
