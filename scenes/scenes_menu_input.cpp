// scenes_menu_input.cpp -- the menus' press rule: what counts as pressed and released, and the latches
#include "scenes/scenes_local.h"

#include "battle/battle.h"
#include "net/net.h"
#include "core/core.h"

namespace {

// Where each input is read: the player's key table, the stick flag of a
// direction or the pad button entry of a button, and the slots of the
// network message that stand in for the key and the pad button.
struct Menu_Source {
    int *keys;         // per player
    int stick;         // Stick_Dir_Index, -1 for a button
    int pad_button;    // entry of g_Pad_Button, -1 for a direction
    int net_key_slot;
    int net_pad_slot;  // -1 for a direction
    int *latch;        // per player
};

// Slots of the network message: pad buttons 1-4 in 2-5, the attack keys
// in 10-13. The message has no slot of its own for button 5: its pad is
// read from the up-key slot and its key from slot 14, which senders leave
// empty.
constexpr int NET_PAD_SLOT_FIRST = 2;
constexpr int NET_KEY_SLOT_FIRST = 10;
constexpr int NET_H_PAD_SLOT = NET_SLOT_KEY_UP;
constexpr int NET_H_KEY_SLOT = 14;

constexpr Menu_Source MENU_SOURCES[MENU_INPUT_COUNT] = {
    {g_Key_Up, STICK_UP, -1, NET_SLOT_KEY_UP, -1, g_Menu_Up_Latch},
    {g_Key_Down, STICK_DOWN, -1, NET_SLOT_KEY_DOWN, -1, g_Menu_Down_Latch},
    {g_Key_Left, STICK_LEFT, -1, NET_SLOT_KEY_LEFT, -1, g_Menu_Left_Latch},
    {g_Key_Right, STICK_RIGHT, -1, NET_SLOT_KEY_RIGHT, -1, g_Menu_Right_Latch},
    {g_Key_Light, -1, 0, NET_KEY_SLOT_FIRST, NET_PAD_SLOT_FIRST, g_Button1_Latch},
    {g_Key_Medium, -1, 1, NET_KEY_SLOT_FIRST + 1, NET_PAD_SLOT_FIRST + 1, g_Button2_Latch},
    {g_Key_Strong, -1, 2, NET_KEY_SLOT_FIRST + 2, NET_PAD_SLOT_FIRST + 2, g_Button3_Latch},
    {g_Key_Special, -1, 3, NET_KEY_SLOT_FIRST + 3, NET_PAD_SLOT_FIRST + 3, g_Button4_Latch},
    {g_Key_H_Attack, -1, 4, NET_H_KEY_SLOT, NET_H_PAD_SLOT, g_Button5_Latch},
};

const Menu_Source *Get_Source(int player, int input)
{
    if (player < 0 || player > 1 || input < 0 || input >= MENU_INPUT_COUNT)
        return nullptr;
    return &MENU_SOURCES[input];
}

uint8_t Key_Byte(int code)
{
    if (code < 0 || code >= KEYBOARD_STATE_SIZE)
        return 0;
    return g_Key_State[code];
}

uint8_t Pad_Byte(int player, int entry)
{
    const int button = g_Pad_Button[player][entry];
    if (button < 0 || button >= PAD_BUTTON_MAX)
        return 0;
    return g_Pad_State[player].rgbButtons[button];
}

uint8_t Net_Byte(int player, int slot)
{
    return static_cast<uint8_t>(Get_Net_Slot_Value(player, slot) & 0xFF);
}

// The key byte and the pad byte of the input, from the devices or the network.
void Read_Bytes(int player, const Menu_Source &s, uint8_t *key, uint8_t *pad)
{
    const int net = g_Net_Mode != NET_MODE_OFF;
    *key = net ? Net_Byte(player, s.net_key_slot) : Key_Byte(s.keys[player]);
    *pad = 0;
    if (s.pad_button >= 0)
        *pad = net ? Net_Byte(player, s.net_pad_slot) : Pad_Byte(player, s.pad_button);
}

int Stick_Flag(int player, const Menu_Source &s)
{
    return s.stick >= 0 ? g_Stick_Dir[player][s.stick] : 0;
}

}  // namespace

int Is_Menu_Input_Pressed(int player, int input)
{
    const Menu_Source *s = Get_Source(player, input);
    if (!s)
        return 0;
    uint8_t key = 0, pad = 0;
    Read_Bytes(player, *s, &key, &pad);
    return Stick_Flag(player, *s) == 1 || (key & KEY_HELD_BIT) || (pad & KEY_HELD_BIT);
}

int Is_Menu_Input_Released(int player, int input)
{
    const Menu_Source *s = Get_Source(player, input);
    if (!s)
        return 0;
    uint8_t key = 0, pad = 0;
    Read_Bytes(player, *s, &key, &pad);
    return Stick_Flag(player, *s) == 0 && key == 0 && pad == 0;
}

int *Get_Menu_Latch(int player, int input)
{
    const Menu_Source *s = Get_Source(player, input);
    return s ? &s->latch[player] : nullptr;
}

int Take_Menu_Press(int player, int input)
{
    int *latch = Get_Menu_Latch(player, input);
    if (!latch)
        return 0;
    if (*latch == 0 && Is_Menu_Input_Pressed(player, input))
        return 1;
    if (*latch != 0 && Is_Menu_Input_Released(player, input))
        *latch = 0;
    return 0;
}

void Set_Menu_Latch(int player, int input)
{
    if (int *latch = Get_Menu_Latch(player, input))
        *latch = 1;
}

int Move_Menu_Cursor(int cursor, int count)
{
    if (Take_Menu_Press(0, MENU_UP)) {
        Play_Se(SE_GD, SE_VOLUME_ARG);
        cursor = cursor - 1 < 0 ? count - 1 : cursor - 1;
        g_Game_Mode = cursor;
        Set_Menu_Latch(0, MENU_UP);
    }
    if (Take_Menu_Press(0, MENU_DOWN)) {
        Play_Se(SE_GD, SE_VOLUME_ARG);
        cursor = cursor + 1 >= count ? 0 : cursor + 1;
        g_Game_Mode = cursor;
        Set_Menu_Latch(0, MENU_DOWN);
    }
    return cursor;
}
