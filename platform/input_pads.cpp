// input_pads.cpp -- scripted and test controllers, and the scaling of axis values
#include "platform/window_local.h"

#include <cstdio>
#include <mutex>

namespace {

struct Virtual_Pad {
    int attached;
    uint32_t serial;   // new for every attachment, so an old device stays unplugged
    Pad_Input input;
};

// Written by the main thread (script, tests), read by the thread that runs frames.
constinit std::mutex s_lock;
constinit Virtual_Pad s_pads[SCRIPT_PAD_MAX] = {};
constinit uint32_t s_next_serial = 1;

// The caller must hold s_lock. Overwriting the whole record drops the input of the slot's earlier
// pad.
void Attach(Virtual_Pad &p)
{
    p = Virtual_Pad{};
    p.attached = 1;
    p.serial = s_next_serial++;
    // A zeroed pov would count as a pressed direction, since Read_Virtual_Pad passes on values
    // from 0 up.
    p.input = Rest_Pad_Input();
}

}  // namespace

Pad_Input Rest_Pad_Input()
{
    Pad_Input rest{};
    rest.pov = -1;
    return rest;
}

// Pads below count that are already attached keep their serial and input. A count of 0 detaches
// them all, and one above SCRIPT_PAD_MAX acts like the maximum.
void Set_Virtual_Pad_Count(int count)
{
    std::lock_guard<std::mutex> lock(s_lock);
    for (int i = 0; i < SCRIPT_PAD_MAX; i++) {
        if (i < count && !s_pads[i].attached)
            Attach(s_pads[i]);
        else if (i >= count)
            s_pads[i].attached = 0;
    }
}

void Detach_Virtual_Pad(int index)
{
    std::lock_guard<std::mutex> lock(s_lock);
    if (index >= 0 && index < SCRIPT_PAD_MAX)
        s_pads[index].attached = 0;
}

void Set_Virtual_Pad(int index, const Pad_Input &input)
{
    std::lock_guard<std::mutex> lock(s_lock);
    if (index >= 0 && index < SCRIPT_PAD_MAX && s_pads[index].attached)
        s_pads[index].input = input;
}

int List_Virtual_Pads(Pad_Info *out, int max)
{
    std::lock_guard<std::mutex> lock(s_lock);
    int n = 0;
    for (int i = 0; i < SCRIPT_PAD_MAX && n < max; i++) {
        if (!s_pads[i].attached)
            continue;
        Pad_Info &info = out[n++];
        info = Pad_Info{};
        // Built from the serial, not the slot: a pad that is detached and attached again keeps its
        // name but gets a new id.
        info.id = VIRTUAL_PAD_ID_BIT | s_pads[i].serial;
        std::snprintf(info.name, sizeof info.name, "Virtual Pad %d", i + 1);
        info.axes = PAD_AXIS_MAX;
        info.buttons = VIRTUAL_PAD_BUTTONS;
        info.povs = 1;
    }
    return n;
}

// Returns 0 and leaves out untouched when no attached pad has this id, as after a detach.
int Read_Virtual_Pad(uint32_t id, Pad_Reading *out)
{
    std::lock_guard<std::mutex> lock(s_lock);
    for (const Virtual_Pad &p : s_pads) {
        if (!p.attached || (VIRTUAL_PAD_ID_BIT | p.serial) != id)
            continue;
        *out = Pad_Reading{};
        for (int a = 0; a < PAD_AXIS_MAX; a++)
            out->axis[a] = Pad_Input_To_Raw(p.input.axis[a]);
        for (uint32_t &pov : out->pov)
            pov = POV_CENTRED;
        if (p.input.pov >= 0)
            out->pov[0] = static_cast<uint32_t>(p.input.pov);
        for (int b = 0; b < VIRTUAL_PAD_BUTTONS; b++)
            out->button[b] = p.input.button[b] ? 1 : 0;
        return 1;
    }
    return 0;
}

// s_next_serial goes on counting, so the next pads do not take over ids from before the reset.
void Reset_Virtual_Pads()
{
    std::lock_guard<std::mutex> lock(s_lock);
    for (Virtual_Pad &p : s_pads)
        p = Virtual_Pad{};
}

int32_t Pad_Input_To_Raw(int32_t value)
{
    if (value > 1000)
        value = 1000;
    if (value < -1000)
        value = -1000;
    // Each side has its own factor, since the raw range is lopsided: 1000 gives 32767 and -1000
    // gives -32768. Adding 500 rounds to nearest, so 500 becomes 16384000 / 1000 = 16384.
    if (value >= 0)
        return (value * 32767 + 500) / 1000;
    return -((-value * 32768 + 500) / 1000);
}

int32_t Scale_Raw_Axis(int32_t raw, int32_t min, int32_t max)
{
    // Worked in 64 bits, because pos * span can pass the 32-bit range. With min -1000 and max
    // 1000, a raw 0 gives pos 32768, then 65568767 / 65535 = 1000, and so 0.
    int64_t span = static_cast<int64_t>(max) - min;
    int64_t pos = static_cast<int64_t>(raw) + 32768;   // 0..65535
    return static_cast<int32_t>(min + (pos * span + 32767) / 65535);
}
