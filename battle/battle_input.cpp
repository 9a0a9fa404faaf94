// battle_input.cpp -- the battle's input step: devices, direction history, charges, throw escape and back presses
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_view.h"

#include "movedata/movedata.h"
#include "net/net.h"
#include "core/core.h"

#include <algorithm>

constinit std::array<int64_t, FIGHTER_ROWS> g_Dir_Expire_Timer = {};
constinit std::array<int, FIGHTER_ROWS> g_Held_Dir_Timer = {};
constinit std::array<int, FIGHTER_ROWS> g_Held_Dir_Latch = {};
constinit std::array<int, INPUT_LOG_LEN> g_Input_Log = {};

namespace {

// Input timings count battle frames of 16 ms, whatever the game speed.
constexpr int DIR_EXPIRE_FRAMES = 100 / 16;   // 6: a history with nothing held lasts this long
constexpr int HELD_DIR_FRAMES = 500 / 16;     // 31: repeats of one direction before the history goes
constexpr int CHARGE_FULL = 37;               // frames of holding that make a charge
constexpr int CHARGE_READY_FRAMES = 100 / 16; // 6: the ready counter while a full charge is held
constexpr int GUARD_FRESH_FRAMES = 8;         // back-press detector state 1
constexpr int GUARD_AFTER_FRAMES = 5;         // back-press detector state 2
constexpr int ESCAPE_LOCK_FRAMES = 3;
constexpr float ESCAPE_LAUNCH = 1.4f;

// Odds of a computer row breaking a throw: yes when Random(100) is above these.
constexpr int CPU_ESCAPE_ROLL = 100;
constexpr int CPU_ESCAPE_ABOVE_HARD = 30;     // difficulty 3 and above
constexpr int CPU_ESCAPE_ABOVE_NORMAL = 70;   // difficulty 2

// Network slots of the direction keys (by Stick_Dir_Index) and of the five
// buttons. The message carries no H-attack button: its slot is one the
// sender leaves empty, so the button reads as released rather than echoing
// another input.
constexpr int NET_SLOT_DIR_KEY[4] = {NET_SLOT_KEY_UP, NET_SLOT_KEY_DOWN, NET_SLOT_KEY_LEFT, NET_SLOT_KEY_RIGHT};
constexpr int NET_SLOT_H_ATTACK = 14;
constexpr int NET_SLOT_PAD_BUTTON[BATTLE_BUTTONS] = {2, 3, 4, 5, NET_SLOT_H_ATTACK};
constexpr int NET_SLOT_KEY_BUTTON[BATTLE_BUTTONS] = {10, 11, 12, 13, NET_SLOT_H_ATTACK};

constexpr int BUTTON_STRONG = 3;

bool Is_Player(int player)
{
    return player >= 0 && player < FIGHTER_ROWS;
}

int Dir_Key(int player, int dir)
{
    switch (dir) {
    case STICK_UP: return g_Key_Up[player];
    case STICK_DOWN: return g_Key_Down[player];
    case STICK_LEFT: return g_Key_Left[player];
    default: return g_Key_Right[player];
    }
}

int Dir_Key_Held(int player, int dir)
{
    if (Is_Net_Play())
        return Is_Net_Slot_Held(player, NET_SLOT_DIR_KEY[dir]);
    return Is_Key_Held(Dir_Key(player, dir));
}

int Button_Key(int player, int button)
{
    const int *keys[BATTLE_BUTTONS] = {g_Key_Light, g_Key_Medium, g_Key_Strong, g_Key_Special, g_Key_H_Attack};
    return keys[button - 1][player];
}

// ---------------------------------------------------------------------------
// Directions

struct Dir_Input {
    int up, down, left, right;
    int any;                    // any flag or key: not neutral
};

Dir_Input Read_Dir_Input(int player)
{
    Dir_Input in{};
    in.up = Is_Dir_Held(player, STICK_UP);
    in.down = Is_Dir_Held(player, STICK_DOWN);
    in.left = Is_Dir_Held(player, STICK_LEFT);
    in.right = Is_Dir_Held(player, STICK_RIGHT);
    in.any = Is_Any_Dir_Input(player);
    return in;
}

/*
Match_Dir_Cases

The nine direction cases, each tested on its own in this order. Once
Read_Held_Directions has cancelled opposite directions at most one matches; the
training log reads the keys before that cancel and may see two.
*/
int Match_Dir_Cases(const Dir_Input &in, int codes[9])
{
    const bool neither_lr = !in.left && !in.right;
    const bool neither_ud = !in.up && !in.down;
    const bool matches[9] = {
        !in.any,
        in.down && neither_lr,
        in.down && in.right,
        in.right && neither_ud,
        in.right && in.up,
        in.up && neither_lr,
        in.left && in.up,
        in.left && neither_ud,
        in.down && in.left,
    };
    constexpr int CASE_CODE[9] = {5, 2, 3, 6, 9, 8, 7, 4, 1};
    int n = 0;
    for (int i = 0; i < 9; i++)
        if (matches[i])
            codes[n++] = CASE_CODE[i];
    return n;
}

void Grow_Charge(int &charge, int &ready)
{
    charge++;
    if (charge >= CHARGE_FULL) {
        ready = CHARGE_READY_FRAMES;
        charge = CHARGE_FULL;
    }
}

// Back, up-back and down-back build the back charge; down and down-back the
// down charge. Down-forward builds neither.
void Grow_Charges(Char_Work &cw, int code)
{
    int rel = Relative_Code(code, cw.facing);
    if (rel == 4 || rel == 7 || rel == 1)
        Grow_Charge(cw.back_charge, cw.back_charge_ready);
    if (rel == 2 || rel == 1)
        Grow_Charge(cw.down_charge, cw.down_charge_ready);
}

template <size_t N>
void Push_Code(std::array<int, N> &history, int code)
{
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    history[0] = code;
}

void Store_Dir_Code(int row, int code)
{
    Char_Work &cw = g_Char_Work[row];
    if (code != 5)
        g_Dir_Expire_Timer[row] = DIR_EXPIRE_FRAMES;
    Grow_Charges(cw, code);
    if (code == cw.dir_history[0]) {
        Expire_Held_Direction(row);
        return;
    }
    g_Held_Dir_Latch[row] = 0;
    Push_Code(cw.dir_history, code);
}

// ---------------------------------------------------------------------------
// The steps of a frame

// 1 when the direction step may run: the devices were read (or network
// play supplies the input).
int Read_Devices()
{
    if (!g_Keyboard_Device)
        return 0;
    if (Is_Net_Play())
        return 1;
    return Poll_Input();
}

void Update_Human_Directions()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        if (Is_Computer(row))
            continue;
        Read_Held_Directions(row);
        Update_Dir_History(row);
        if (g_Dir_Expire_Timer[row] > 0)
            g_Dir_Expire_Timer[row]--;
        else
            g_Char_Work[row].dir_history.fill(0);
    }
}

void Update_Command_Flags(int row)
{
    Char_Work &cw = g_Char_Work[row];
    for (int k = 0; k < CMD_MAX; k++) {
        if (cw.cmd_timer[k] > 0)
            cw.cmd_timer[k]--;
        else
            cw.cmd_flag[k] = 0;
    }
    Check_Command_Input(row);
}

// A thrown human who presses any button but strong this frame cannot escape.
int Escape_Blocked(int row)
{
    if (Is_Computer(row))
        return 0;
    const int buttons[] = {1, 2, 4, 5};
    for (int b : buttons)
        if (Is_Button_Pressed(row, b))
            return 1;
    return 0;
}

int Decide_Cpu_Escape()
{
    if (g_Difficulty >= 3)
        return Random(CPU_ESCAPE_ROLL) > CPU_ESCAPE_ABOVE_HARD;
    if (g_Difficulty == 2)
        return Random(CPU_ESCAPE_ROLL) > CPU_ESCAPE_ABOVE_NORMAL;
    return 0;
}

int Is_Stance(int state)
{
    return state == ST_BG || state == D_BG || state == J_BG;
}

// Both fighters drop out of the throw into a launched damage state.
void Break_Throw()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[row];
        cw.launch = ESCAPE_LAUNCH;
        cw.state = DAM;
        cw.busy_a = 1;
        cw.busy_b = 1;
        cw.attack_armed = 1;
        cw.clock = 0.0f;
        cw.clock_speed = 0.0f;
        cw.phase = 0;
        cw.invulnerable = 0;
        cw.in_combo = 0;
    }
}

/*
Try_Throw_Escape

An attempt needs strong pressed (a computer row attempts regardless) and
runs on every other frame while it is held: each attempt sets
escape_latch, and the next step only clears it. The thrower's
throw_escape_window bounds how late after the catch an escape works.
*/
void Try_Throw_Escape(int row, int may_escape)
{
    Char_Work &cw = g_Char_Work[row];
    const Char_Work &op = g_Char_Work[1 - row];
    if (cw.escape_lock > 0)
        cw.escape_lock--;
    if (cw.throw_escape_window > 0)
        cw.throw_escape_window--;

    const bool cpu = Is_Computer(row);
    int cpu_wants = 0;
    if (cpu && (cw.escape_latch == 0 || cw.escape_lock > 0))
        cpu_wants = Decide_Cpu_Escape();
    if (!cpu && !Is_Button_Pressed(row, BUTTON_STRONG)) {
        cw.escape_latch = 0;
        return;
    }
    if (cw.escape_latch == 1) {
        cw.escape_latch = 0;
        return;
    }

    int allowed = may_escape && !(Is_Stance(cw.state) && cw.guard_active != 1) && op.state == Throw;
    int wants = cpu ? cpu_wants : Is_Forward_Held(row);
    if (allowed && wants && op.throw_escape_window > 0 && cw.free_timer > 0)
        Break_Throw();
    cw.escape_lock = ESCAPE_LOCK_FRAMES;
    cw.escape_latch = 1;
}

void Update_Throw_Escape()
{
    int may_escape[FIGHTER_ROWS] = {};
    for (int row = 0; row < FIGHTER_ROWS; row++)
        if (g_Char_Work[1 - row].state == Throw)
            may_escape[row] = !Escape_Blocked(row);
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Try_Throw_Escape(row, may_escape[row]);
}

/*
Update_Back_Press

A fresh back press gives 8 frames of guard_state 1, then 5 of state 2.
Holding back, or pressing it again meanwhile, does not restart the cycle.
*/
void Update_Back_Press(int row)
{
    Char_Work &cw = g_Char_Work[row];
    if (cw.guard_state == 1) {
        if (--cw.guard_timer <= 0) {
            cw.guard_state = 2;
            cw.guard_timer = GUARD_AFTER_FRAMES;
        }
    } else if (cw.guard_state == 2) {
        if (--cw.guard_timer <= 0)
            cw.guard_state = 0;
    }
    if (!Is_Back_Held(row)) {
        cw.guard_back_held = 0;
        return;
    }
    if (cw.guard_state == 0 && cw.guard_back_held == 0) {
        cw.guard_state = 1;
        cw.guard_timer = GUARD_FRESH_FRAMES;
    }
    cw.guard_back_held = 1;
}

}  // namespace

int Is_Net_Play()
{
    return g_Net_Mode != NET_MODE_OFF;
}

// ---------------------------------------------------------------------------
// Reading a player's input

int Is_Dir_Held(int player, int dir)
{
    if (!Is_Player(player) || dir < STICK_UP || dir > STICK_RIGHT)
        return 0;
    return g_Stick_Dir[player][dir] == 1 || Dir_Key_Held(player, dir);
}

int Is_Any_Dir_Input(int player)
{
    if (!Is_Player(player))
        return 0;
    for (int dir = STICK_UP; dir <= STICK_RIGHT; dir++) {
        if (g_Stick_Dir[player][dir] != 0)
            return 1;
        if (Is_Net_Play() ? Get_Net_Slot_Value(player, NET_SLOT_DIR_KEY[dir]) != 0
                          : Is_Key_Held(Dir_Key(player, dir)))
            return 1;
    }
    return 0;
}

int Is_Forward_Held(int player)
{
    if (!Is_Player(player))
        return 0;
    return Is_Dir_Held(player, g_Char_Work[player].facing < 0 ? STICK_LEFT : STICK_RIGHT);
}

int Is_Down_Held(int row)
{
    return Is_Dir_Held(row, STICK_DOWN);
}

int Is_Back_Held(int player)
{
    if (!Is_Player(player))
        return 0;
    return Is_Dir_Held(player, g_Char_Work[player].facing < 0 ? STICK_RIGHT : STICK_LEFT);
}

int Is_Button_Pressed(int player, int button)
{
    if (!Is_Player(player) || button < 1 || button > BATTLE_BUTTONS)
        return 0;
    if (Is_Net_Play())
        return Is_Net_Slot_Held(player, NET_SLOT_PAD_BUTTON[button - 1]) ||
               Is_Net_Slot_Held(player, NET_SLOT_KEY_BUTTON[button - 1]);
    return Is_Pad_Button_Held(player, g_Pad_Button[player][button - 1]) ||
           Is_Key_Held(Button_Key(player, button));
}

// ---------------------------------------------------------------------------

/*
Update_Input

A failed device read skips only the direction step: the command flags are
still counted down and recognised, so what was entered before stays valid.
*/
int Update_Input()
{
    if (Read_Devices()) {
        if (g_Game_Mode == GAME_MODE_TRAINING)
            Update_Input_Display(0);
        Update_Human_Directions();
    }
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Update_Command_Flags(row);
    if (g_Game_Mode != GAME_MODE_TRAINING)
        Update_Throw_Escape();
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Update_Back_Press(row);
    return 1;
}

/*
Update_Dir_History

A charge counts consecutive frames: letting go of back (or down) resets it
after the cases. Down-forward neither grows nor resets the down charge.
*/
int Update_Dir_History(int row)
{
    if (!Is_Player(row))
        return 0;
    Dir_Input in = Read_Dir_Input(row);
    int codes[9];
    int n = Match_Dir_Cases(in, codes);
    for (int i = 0; i < n; i++)
        Store_Dir_Code(row, codes[i]);
    Char_Work &cw = g_Char_Work[row];
    if (!(cw.facing < 0 ? in.right : in.left))
        cw.back_charge = 0;
    if (!in.down)
        cw.down_charge = 0;
    return 1;
}

int Expire_Held_Direction(int row)
{
    if (!Is_Player(row))
        return 0;
    if (g_Held_Dir_Latch[row] == 0) {
        g_Held_Dir_Timer[row] = HELD_DIR_FRAMES;
        g_Held_Dir_Latch[row] = 1;
    } else if (--g_Held_Dir_Timer[row] <= 0) {
        g_Held_Dir_Latch[row] = 0;
        g_Char_Work[row].dir_history.fill(0);
    }
    return 1;
}

// Runs before this frame's Read_Held_Directions: the log shows the stick of the
// last read with the keys of this frame.
int Update_Input_Display(int player)
{
    if (!Is_Player(player))
        return 0;
    int codes[9];
    int n = Match_Dir_Cases(Read_Dir_Input(player), codes);
    for (int i = 0; i < n; i++)
        if (codes[i] != g_Input_Log[0])
            Push_Code(g_Input_Log, codes[i]);
    return 1;
}

/*
Read_Held_Directions

The stick and the direction keys count together. When opposite directions
are both held, up wins over down and left over right, and the losing key
reads as released for the rest of the frame.
*/
void Read_Held_Directions(int player)
{
    if (player < 0 || player > 1)
        return;
    int *dir = g_Stick_Dir[player];
    for (int i = 0; i < 4; i++)
        dir[i] = 0;

    int net = g_Net_Mode != NET_MODE_OFF;
    int x = net ? Get_Net_Slot_Value(player, NET_SLOT_STICK_X) : g_Pad_State[player].lX;
    int y = net ? Get_Net_Slot_Value(player, NET_SLOT_STICK_Y) : g_Pad_State[player].lY;
    dir[STICK_UP] = y <= -STICK_THRESHOLD;
    dir[STICK_DOWN] = y >= STICK_THRESHOLD;
    dir[STICK_LEFT] = x <= -STICK_THRESHOLD;
    dir[STICK_RIGHT] = x >= STICK_THRESHOLD;

    struct Pair { int first, second, first_key, second_key, first_slot, second_slot; };
    const Pair pairs[2] = {
        {STICK_UP, STICK_DOWN, g_Key_Up[player], g_Key_Down[player], NET_SLOT_KEY_UP, NET_SLOT_KEY_DOWN},
        {STICK_LEFT, STICK_RIGHT, g_Key_Left[player], g_Key_Right[player], NET_SLOT_KEY_LEFT, NET_SLOT_KEY_RIGHT},
    };
    for (const Pair &p : pairs) {
        int first_key = net ? Is_Net_Slot_Held(player, p.first_slot) : Is_Key_Held(p.first_key);
        int second_key = net ? Is_Net_Slot_Held(player, p.second_slot) : Is_Key_Held(p.second_key);
        if (!(dir[p.first] || first_key) || !(dir[p.second] || second_key))
            continue;
        dir[p.second] = 0;
        if (net)
            Clear_Net_Slot(player, p.second_slot);
        else
            Clear_Key_State(p.second_key);
    }
}
