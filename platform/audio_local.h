// audio_local.h -- the audio engine's records, shared by the engine, the mixer and the output backends
#pragma once

#include "platform/audio.h"

#include <cstdint>
#include <mutex>
#include <vector>

// The device format of the engine: interleaved float frames.
inline constexpr uint32_t AUDIO_DEFAULT_RATE = 48000;
inline constexpr uint32_t AUDIO_DEFAULT_CHANNELS = 2;
inline constexpr uint32_t AUDIO_MIN_RATE = 1000;
inline constexpr uint32_t AUDIO_MAX_RATE = 200000;
// Frames mixed per pass; the audio thread asks in pieces of any size.
inline constexpr int AUDIO_MIX_CHUNK = 512;

// An output device: open starts pulling frames through Mix_Audio_Engine
// (from its own thread or on request), close stops and joins that thread.
struct Audio_Output_Backend {
    const char *name;
    int (*open)(Audio_Engine *engine, uint32_t rate, uint32_t channels, void **device);   // 1 on success
    void (*close)(void *device);
};

extern const Audio_Output_Backend NULL_AUDIO_OUTPUT;

// The desktop start-up installs its device here; without one, or in a
// headless run, the engine uses the null device.
void Set_Desktop_Audio_Output(const Audio_Output_Backend *backend);

enum Sample_Kind : int { SAMPLE_U8, SAMPLE_S16, SAMPLE_S24, SAMPLE_S32, SAMPLE_F32 };

// One submitted buffer, its regions resolved to frames.
struct Audio_Queued_Buffer {
    const uint8_t *data;
    uint32_t play_begin;
    uint32_t play_end;
    uint32_t loop_begin;
    uint32_t loop_end;
    uint32_t loop_count;
};

struct Audio_Source_Voice;
using Audio_Mix_Func = void (*)(Audio_Source_Voice &voice, float *mix, int frames);

// Every field is read by the mixer and guarded by the engine's lock.
struct Audio_Source_Voice {
    Audio_Engine *engine;
    size_t index;                        // position in engine->voices
    Audio_Format format;
    Audio_Mix_Func mix;                  // chosen for the format at creation
    uint64_t step;                       // source frames per output frame, 32.32 fixed point
    bool started;
    float volume;
    Audio_Queued_Buffer queue[AUDIO_MAX_QUEUED_BUFFERS];
    int head;
    int count;
    uint64_t pos;                        // 32.32 frame position in the front buffer
    uint32_t loops_done;                 // of the front buffer
};

struct Audio_Mastering_Voice {
    Audio_Engine *engine;
    uint32_t channels;
    uint32_t rate;
};

struct Audio_Engine {
    std::mutex lock;                     // taken by every call and by each mixing pass
    const Audio_Output_Backend *output;  // null until the mastering voice opens one
    void *device;
    Audio_Mastering_Voice *master;
    std::vector<Audio_Source_Voice *> voices;
    float mix[AUDIO_MIX_CHUNK * 2];      // stereo accumulator of one pass
};

// Chooses the mixing routine of a format; null when the mixer cannot play it.
Audio_Mix_Func Get_Audio_Mix_Func(const Audio_Format &format);

// Mixes frames of the mastering format into out. Called by the output backend.
void Mix_Audio_Engine(Audio_Engine *engine, float *out, int frames);
