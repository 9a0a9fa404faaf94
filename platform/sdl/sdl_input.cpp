// sdl_input.cpp -- the machine's game controllers through SDL's raw joystick interface
#include "platform/sdl/sdl_local.h"
#include "platform/window_local.h"

#include <SDL.h>

#include <cstdio>

namespace {

// SDL's hat bits to a POV angle in hundredths of a degree clockwise from up.
uint32_t Hat_To_Pov(Uint8 hat)
{
    // Steps of 45 degrees are 4500 each. A centred hat needs a value of its own, because 0 already
    // means up; combinations that are no direction end there too.
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return POV_CENTRED;
    }
}

// The upper bound is inclusive, as these are counts. SDL's count calls return a negative number on
// error, which becomes 0 here, so the loops over axes, hats and buttons do not run.
int Clamp(int v, int max)
{
    return v < 0 ? 0 : (v > max ? max : v);
}

}  // namespace

// Controllers in SDL's device index order; the id is the instance id of
// this attachment (a pad unplugged and plugged again gets a new one).
int Backend_List_Pads(Pad_Info *out, int max)
{
    // Start_Desktop_Platform leaves the joystick part out in headless mode and goes on without it
    // when it fails, so this is a normal state.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK))
        return 0;
    int n = 0;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count && n < max; i++) {
        // Opened only to ask for its details and closed again below. A device that does not open
        // takes no slot in the output.
        SDL_Joystick *j = SDL_JoystickOpen(i);
        if (!j)
            continue;
        Pad_Info &info = out[n++];
        info = Pad_Info{};
        // The bit marks virtual pads, so it is kept clear here. Backend_Open_Pad masks it in the
        // same way, and both must agree for an id to be found again.
        info.id = static_cast<uint32_t>(SDL_JoystickInstanceID(j)) & ~VIRTUAL_PAD_ID_BIT;
        const char *name = SDL_JoystickName(j);
        std::snprintf(info.name, sizeof info.name, "%s", name ? name : "Game Controller");
        info.axes = Clamp(SDL_JoystickNumAxes(j), PAD_AXIS_MAX);
        info.buttons = Clamp(SDL_JoystickNumButtons(j), PAD_BUTTON_MAX);
        info.povs = Clamp(SDL_JoystickNumHats(j), PAD_POV_MAX);
        SDL_JoystickClose(j);
    }
    return n;
}

// Searches by instance id because device indices shift when pads come and go. The caller hands the
// result to Backend_Close_Pad when done.
void *Backend_Open_Pad(uint32_t id)
{
    if (!SDL_WasInit(SDL_INIT_JOYSTICK))
        return nullptr;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; i++)
        if ((static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i)) & ~VIRTUAL_PAD_ID_BIT) == id)
            return SDL_JoystickOpen(i);
    return nullptr;
}

void Backend_Close_Pad(void *pad)
{
    // Once SDL's joystick part has shut down it has closed its joysticks itself, and the pointer
    // must not be used again.
    if (pad && SDL_WasInit(SDL_INIT_JOYSTICK))
        SDL_JoystickClose(static_cast<SDL_Joystick *>(pad));
}

int Backend_Read_Pad(void *pad, Pad_Reading *out)
{
    SDL_Joystick *j = static_cast<SDL_Joystick *>(pad);
    // On this path the caller's reading is left untouched.
    if (!j || !SDL_JoystickGetAttached(j))
        return 0;
    *out = Pad_Reading{};
    int axes = Clamp(SDL_JoystickNumAxes(j), PAD_AXIS_MAX);
    for (int a = 0; a < axes; a++)
        out->axis[a] = SDL_JoystickGetAxis(j, a);
    // A zeroed POV would read as "up", so all of them are centred before the hats that exist are
    // filled in.
    for (uint32_t &pov : out->pov)
        pov = POV_CENTRED;
    int hats = Clamp(SDL_JoystickNumHats(j), PAD_POV_MAX);
    for (int h = 0; h < hats; h++)
        out->pov[h] = Hat_To_Pov(SDL_JoystickGetHat(j, h));
    int buttons = Clamp(SDL_JoystickNumButtons(j), PAD_BUTTON_MAX);
    for (int b = 0; b < buttons; b++)
        out->button[b] = SDL_JoystickGetButton(j, b) ? 1 : 0;
    return 1;
}
