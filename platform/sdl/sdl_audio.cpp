// sdl_audio.cpp -- the desktop audio output: an SDL audio device fed by the mixer on SDL's audio thread
#include "platform/audio_local.h"
#include "platform/sdl/sdl_local.h"

#include <SDL.h>

#include <cstdio>
#include <new>

namespace {

struct Sdl_Audio_Device {
    Audio_Engine *engine;
    SDL_AudioDeviceID id;
    uint32_t channels;
};

void Fill_Sdl_Audio(void *user, Uint8 *stream, int len)
{
    auto *device = static_cast<Sdl_Audio_Device *>(user);
    int frames = len / static_cast<int>(sizeof(float) * device->channels);
    Mix_Audio_Engine(device->engine, reinterpret_cast<float *>(stream), frames);
}

int Open_Sdl_Output(Audio_Engine *engine, uint32_t rate, uint32_t channels, void **out)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: SDL audio: %s\n", SDL_GetError());
        return 0;
    }
    // A driver that lists no output device at all (ALSA on a machine without
    // a sound card loads and lists nothing) has nothing to open, and opening
    // it anyway makes the sound library print its own errors. -1: the driver
    // cannot tell, so it is opened.
    if (SDL_GetNumAudioDevices(0) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    auto *device = new (std::nothrow) Sdl_Audio_Device{engine, 0, channels};
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = Fill_Sdl_Audio;
    want.userdata = device;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->id == 0) {
        std::fprintf(stderr, "audio: SDL audio device: %s\n", SDL_GetError());
        delete device;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudioDevice(device->id, 0);
    *out = device;
    return 1;
}

void Close_Sdl_Output(void *out)
{
    auto *device = static_cast<Sdl_Audio_Device *>(out);
    if (!device)
        return;
    // Returns once the callback has finished for good.
    SDL_CloseAudioDevice(device->id);
    delete device;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

constinit const Audio_Output_Backend SDL_AUDIO_OUTPUT = {"SDL", Open_Sdl_Output, Close_Sdl_Output};

}  // namespace

void Install_Sdl_Audio_Output()
{
    Set_Desktop_Audio_Output(&SDL_AUDIO_OUTPUT);
}
