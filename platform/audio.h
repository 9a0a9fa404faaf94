// audio.h -- the audio engine: one mastering voice, source voices and a software mixer
#pragma once

#include <cstdint>

// Results in the shape the sound code tests: negative is a failure.
using Audio_Result = int32_t;
inline constexpr Audio_Result AUDIO_OK = 0;
inline constexpr Audio_Result AUDIO_E_FAIL = static_cast<int32_t>(0x80004005u);
inline constexpr Audio_Result AUDIO_E_INVALIDARG = static_cast<int32_t>(0x80070057u);
inline constexpr Audio_Result AUDIO_E_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
inline constexpr Audio_Result AUDIO_E_INVALID_CALL = static_cast<int32_t>(0x88960001u);

// The sample format of a source voice, as a WAV file's format record holds it.
// Supported, one or two channels: integer PCM of 8 (unsigned), 16, 24 or 32
// bits, IEEE float of 32 bits, and WAVE_FORMAT_EXTENSIBLE whose sub-format
// is one of those (its extra bytes: valid bits, channel mask, sub-format id).
struct Audio_Format {
    uint16_t format_tag;
    uint16_t channels;
    uint32_t samples_per_sec;
    uint32_t avg_bytes_per_sec;
    uint16_t block_align;        // bytes of one frame (all channels)
    uint16_t bits_per_sample;
    uint16_t extra_size;         // extra format bytes after the record
    const uint8_t *extra;        // those extra_size bytes (null for none); read only while a voice is made
};
inline constexpr uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
inline constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
inline constexpr uint16_t WAVE_FORMAT_EXTENSIBLE_EXTRA = 22;

// One buffer handed to a source voice. The voice reads the bytes while it
// plays them: they must stay allocated until the buffer has played, was
// flushed, or the voice was destroyed.
struct Audio_Buffer {
    uint32_t flags;              // AUDIO_END_OF_STREAM
    uint32_t audio_bytes;
    const uint8_t *audio_data;
    uint32_t play_begin;         // first frame played
    uint32_t play_length;        // frames; 0 = to the end of the buffer
    uint32_t loop_begin;         // first frame of the loop
    uint32_t loop_length;        // frames; 0 = to the end of the play region
    uint32_t loop_count;         // 0 plays once, AUDIO_LOOP_INFINITE loops without end
    void *context;
};
inline constexpr uint32_t AUDIO_END_OF_STREAM = 0x40;
inline constexpr uint32_t AUDIO_LOOP_INFINITE = 255;
inline constexpr uint32_t AUDIO_MAX_LOOP_COUNT = 254;
inline constexpr int AUDIO_MAX_QUEUED_BUFFERS = 64;
inline constexpr float AUDIO_MAX_VOLUME = 2.0f;

struct Audio_Voice_State {
    uint32_t buffers_queued;     // including the one playing
};

struct Audio_Voice_Details {
    uint32_t input_channels;
    uint32_t input_sample_rate;
};

struct Audio_Engine;
struct Audio_Mastering_Voice;
struct Audio_Source_Voice;

// The engine. The output device is opened with the mastering voice: the
// desktop's sound device, or the null device in headless runs and when the
// desktop device cannot open.
Audio_Result Create_Audio_Engine(Audio_Engine **engine);
// Closes the output (the audio thread has ended when it returns) and frees
// the engine with any voice still left in it.
void Release_Audio_Engine(Audio_Engine *engine);

// channels and rate 0 take the output device's defaults.
Audio_Result Create_Mastering_Voice(Audio_Engine *engine, Audio_Mastering_Voice **voice, uint32_t channels,
                                    uint32_t rate);
// A voice for one sample format; AUDIO_E_INVALID_CALL for a format the mixer
// cannot play, or when there is no mastering voice.
Audio_Result Create_Source_Voice(Audio_Engine *engine, Audio_Source_Voice **voice, const Audio_Format *format,
                                 float max_frequency_ratio);

// Synchronous: when it returns, the mixer never touches the voice or its
// buffers again. Destroying the mastering voice closes the output.
void Destroy_Voice(Audio_Source_Voice *voice);
void Destroy_Voice(Audio_Mastering_Voice *voice);

// Start and stop keep the play position; a stopped voice resumes where it stopped.
Audio_Result Start_Voice(Audio_Source_Voice *voice);
Audio_Result Stop_Voice(Audio_Source_Voice *voice);
// Removes the queued buffers. On a started voice the buffer that is playing
// stays; on a stopped one every buffer goes and the position returns to 0.
Audio_Result Flush_Source_Buffers(Audio_Source_Voice *voice);
Audio_Result Submit_Source_Buffer(Audio_Source_Voice *voice, const Audio_Buffer *buffer);
void Get_Voice_State(Audio_Source_Voice *voice, Audio_Voice_State *state);
// A linear factor (1.0 leaves the samples unchanged), kept in 0..AUDIO_MAX_VOLUME,
// heard from the next mixed frame on.
Audio_Result Set_Voice_Volume(Audio_Source_Voice *voice, float volume);
float Get_Voice_Volume(Audio_Source_Voice *voice);
void Get_Voice_Details(Audio_Source_Voice *voice, Audio_Voice_Details *details);
void Get_Voice_Details(Audio_Mastering_Voice *voice, Audio_Voice_Details *details);

// The null device mixes only when asked: frames x channels floats of the
// mastering voice's format are written to out. 0 (and nothing written) when
// the engine's output is not the null device or it has no mastering voice.
int Mix_Null_Audio_Output(Audio_Engine *engine, float *out, int frames);
