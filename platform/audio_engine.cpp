// audio_engine.cpp -- the audio engine, its mastering voice and source voices
#include "platform/audio_local.h"

#include "platform/env.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// Keeps the records of the engine and its voices and changes them under the engine's lock, which
// each mixing pass takes too. A mastering voice must exist before source voices, because their
// resampling step is derived from its rate. Submitted buffers are resolved to frame regions, then
// join a ring queue that the mixer drains through the voice's position. The output backend pulls
// the mix, so it is opened and closed outside the lock.
constinit const Audio_Output_Backend *s_desktop_output = nullptr;

float Clamp_Volume(float volume)
{
    // NaN fails both range comparisons and would come through unchanged into the mix, so it is
    // tested by name.
    if (std::isnan(volume) || volume < 0.0f)
        return 0.0f;
    return volume > AUDIO_MAX_VOLUME ? AUDIO_MAX_VOLUME : volume;
}

// The desktop device, unless the run is headless or it fails to open: then
// the null device, and the game goes on without sound.
void Open_Output(Audio_Engine *engine, uint32_t rate, uint32_t channels)
{
    const Audio_Output_Backend *desktop = Get_Platform_Env().headless ? nullptr : s_desktop_output;
    if (desktop) {
        if (desktop->open(engine, rate, channels, &engine->device)) {
            engine->output = desktop;
            return;
        }
        std::fprintf(stderr, "audio: the %s output could not open; going on without sound\n", desktop->name);
    }
    NULL_AUDIO_OUTPUT.open(engine, rate, channels, &engine->device);
    engine->output = &NULL_AUDIO_OUTPUT;
}

void Close_Output(Audio_Engine *engine)
{
    if (!engine->output)
        return;
    engine->output->close(engine->device);
    engine->output = nullptr;
    engine->device = nullptr;
}

// Checks a buffer against the voice's format and resolves its regions.
// A partial frame at the end of the bytes is never played.
int Resolve_Buffer(const Audio_Format &format, const Audio_Buffer &b, Audio_Queued_Buffer &q)
{
    if (!b.audio_data || format.block_align == 0)
        return 0;
    // Whole frames only: 10 bytes of 4-byte frames give 2.
    uint32_t frames = b.audio_bytes / format.block_align;
    if (frames == 0 || b.play_begin >= frames)
        return 0;
    // Summed in 64 bits: begin 10 with length 0xFFFFFFFF would wrap to 9 in 32 bits and pass the
    // range test.
    uint64_t play_end = b.play_length ? static_cast<uint64_t>(b.play_begin) + b.play_length : frames;
    if (play_end > frames)
        return 0;
    q.data = b.audio_data;
    q.play_begin = b.play_begin;
    q.play_end = static_cast<uint32_t>(play_end);
    q.loop_count = b.loop_count;
    if (b.loop_count == 0) {
        // A loop region without a loop count is refused, not ignored.
        if (b.loop_begin != 0 || b.loop_length != 0)
            return 0;
        q.loop_begin = q.loop_end = 0;
        return 1;
    }
    if (b.loop_count > AUDIO_MAX_LOOP_COUNT && b.loop_count != AUDIO_LOOP_INFINITE)
        return 0;
    // With a play region of 100..500, loop_begin 200 and loop_length 0 give the loop 200..500. The
    // loop is never empty, and the mixer relies on that: it steps back by the loop's length, and a
    // length of 0 would never bring the position back inside.
    uint64_t loop_end = b.loop_length ? static_cast<uint64_t>(b.loop_begin) + b.loop_length : play_end;
    if (b.loop_begin >= play_end || loop_end > play_end)
        return 0;
    q.loop_begin = b.loop_begin;
    q.loop_end = static_cast<uint32_t>(loop_end);
    return 1;
}

}  // namespace

void Set_Desktop_Audio_Output(const Audio_Output_Backend *backend)
{
    // Read only when a mastering voice opens its output, so a backend installed later leaves an
    // already open device as it is.
    s_desktop_output = backend;
}

Audio_Result Create_Audio_Engine(Audio_Engine **engine)
{
    if (!engine)
        return AUDIO_E_INVALIDARG;
    *engine = new (std::nothrow) Audio_Engine();
    return *engine ? AUDIO_OK : AUDIO_E_OUTOFMEMORY;
}

void Release_Audio_Engine(Audio_Engine *engine)
{
    if (!engine)
        return;
    // Closing the output joins its thread, so the voices below can be deleted without the lock.
    // Pointers to them that a caller still holds are dead afterwards.
    if (engine->master)
        Destroy_Voice(engine->master);
    for (Audio_Source_Voice *v : engine->voices)
        delete v;
    delete engine;
}

Audio_Result Create_Mastering_Voice(Audio_Engine *engine, Audio_Mastering_Voice **voice, uint32_t channels,
                                    uint32_t rate)
{
    if (!engine || !voice)
        return AUDIO_E_INVALIDARG;
    *voice = nullptr;
    if (channels == 0)
        channels = AUDIO_DEFAULT_CHANNELS;
    if (rate == 0)
        rate = AUDIO_DEFAULT_RATE;
    if (engine->master || channels > 2 || rate < AUDIO_MIN_RATE || rate > AUDIO_MAX_RATE)
        return AUDIO_E_INVALID_CALL;
    auto *m = new (std::nothrow) Audio_Mastering_Voice{engine, channels, rate};
    if (!m)
        return AUDIO_E_OUTOFMEMORY;
    {
        // The master is set before the output opens: without one a pass writes two channels, too
        // many for a mono device. The lock ends with this block, since the backend's passes take
        // it themselves.
        std::lock_guard<std::mutex> hold(engine->lock);
        engine->master = m;
    }
    Open_Output(engine, rate, channels);
    *voice = m;
    return AUDIO_OK;
}

Audio_Result Create_Source_Voice(Audio_Engine *engine, Audio_Source_Voice **voice, const Audio_Format *format,
                                 float max_frequency_ratio)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!engine || !voice || !format || !(max_frequency_ratio > 0.0f))
        return AUDIO_E_INVALIDARG;
    *voice = nullptr;
    Audio_Mix_Func mix = Get_Audio_Mix_Func(*format);
    if (!mix) {
        std::fprintf(stderr, "audio: cannot play sample format %u (%u channels, %u bits, %u Hz, block %u)\n",
                     format->format_tag, format->channels, format->bits_per_sample, format->samples_per_sec,
                     format->block_align);
        return AUDIO_E_INVALID_CALL;
    }
    auto *v = new (std::nothrow) Audio_Source_Voice();
    if (!v)
        return AUDIO_E_OUTOFMEMORY;
    v->engine = engine;
    v->format = *format;
    v->format.extra = nullptr;   // the caller's bytes need not outlive this call
    v->mix = mix;
    v->volume = 1.0f;
    // Held from the master check to the insertion, so the master cannot go away while its rate is
    // being used.
    std::lock_guard<std::mutex> hold(engine->lock);
    if (!engine->master) {
        delete v;
        return AUDIO_E_INVALID_CALL;
    }
    uint32_t out_rate = engine->master->rate;
    // Rounded to the nearest 32.32 value: 24000 Hz into 48000 Hz gives 0x80000000, half a source
    // frame per output frame. The rate limits keep it above 0, which matters because the mixer
    // divides by it.
    v->step = ((static_cast<uint64_t>(format->samples_per_sec) << 32) + out_rate / 2) / out_rate;
    v->index = engine->voices.size();
    engine->voices.push_back(v);
    *voice = v;
    return AUDIO_OK;
}

void Destroy_Voice(Audio_Source_Voice *voice)
{
    if (!voice)
        return;
    Audio_Engine *engine = voice->engine;
    {
        std::lock_guard<std::mutex> hold(engine->lock);
        // Removal without shifting: the last voice takes the freed place and its index follows.
        // Destroying B in A B C D leaves A D C. When the voice is itself the last, it is written
        // over itself and then popped.
        Audio_Source_Voice *moved = engine->voices.back();
        engine->voices[voice->index] = moved;
        moved->index = voice->index;
        engine->voices.pop_back();
    }
    delete voice;
}

void Destroy_Voice(Audio_Mastering_Voice *voice)
{
    if (!voice)
        return;
    Audio_Engine *engine = voice->engine;
    // Closed before the lock is taken, because close waits for a thread whose pass may need that
    // lock. The master stays set until then, so the last passes still use its channel count.
    Close_Output(engine);
    {
        std::lock_guard<std::mutex> hold(engine->lock);
        engine->master = nullptr;
    }
    delete voice;
}

Audio_Result Start_Voice(Audio_Source_Voice *voice)
{
    if (!voice)
        return AUDIO_E_INVALIDARG;
    std::lock_guard<std::mutex> hold(voice->engine->lock);
    voice->started = true;
    return AUDIO_OK;
}

Audio_Result Stop_Voice(Audio_Source_Voice *voice)
{
    if (!voice)
        return AUDIO_E_INVALIDARG;
    std::lock_guard<std::mutex> hold(voice->engine->lock);
    // The mixer skips a voice that is not started, which leaves its position and queue untouched.
    voice->started = false;
    return AUDIO_OK;
}

Audio_Result Flush_Source_Buffers(Audio_Source_Voice *voice)
{
    if (!voice)
        return AUDIO_E_INVALIDARG;
    std::lock_guard<std::mutex> hold(voice->engine->lock);
    if (voice->started && voice->count > 0) {
        // Head, position and finished loops stay, so the front buffer plays on without a break;
        // the slots behind it are simply reused.
        voice->count = 1;
        return AUDIO_OK;
    }
    voice->count = 0;
    voice->head = 0;
    voice->pos = 0;
    voice->loops_done = 0;
    return AUDIO_OK;
}

Audio_Result Submit_Source_Buffer(Audio_Source_Voice *voice, const Audio_Buffer *buffer)
{
    if (!voice || !buffer)
        return AUDIO_E_INVALIDARG;
    Audio_Queued_Buffer q{};
    // Needs no lock, as the voice's format does not change after creation.
    if (!Resolve_Buffer(voice->format, *buffer, q))
        return AUDIO_E_INVALID_CALL;
    std::lock_guard<std::mutex> hold(voice->engine->lock);
    if (voice->count >= AUDIO_MAX_QUEUED_BUFFERS)
        return AUDIO_E_INVALID_CALL;
    // Only an empty queue sets the position here; for later buffers the mixer does so when it
    // reaches them, carrying over the fraction it ran past the end.
    if (voice->count == 0) {
        voice->head = 0;
        voice->pos = static_cast<uint64_t>(q.play_begin) << 32;
        voice->loops_done = 0;
    }
    // The ring wraps: head 62 with 3 queued puts the new buffer in slot 1.
    voice->queue[(voice->head + voice->count) % AUDIO_MAX_QUEUED_BUFFERS] = q;
    voice->count++;
    return AUDIO_OK;
}

void Get_Voice_State(Audio_Source_Voice *voice, Audio_Voice_State *state)
{
    if (!state)
        return;
    // Cleared before the voice is tested, so a null voice reads as having nothing queued.
    state->buffers_queued = 0;
    if (!voice)
        return;
    std::lock_guard<std::mutex> hold(voice->engine->lock);
    // Falls as the mixer finishes buffers, so a caller can poll it to learn when their bytes are
    // no longer read.
    state->buffers_queued = static_cast<uint32_t>(voice->count);
}

Audio_Result Set_Voice_Volume(Audio_Source_Voice *voice, float volume)
{
    if (!voice)
        return AUDIO_E_INVALIDARG;
    std::lock_guard<std::mutex> hold(voice->engine->lock);
    voice->volume = Clamp_Volume(volume);
    return AUDIO_OK;
}

float Get_Voice_Volume(Audio_Source_Voice *voice)
{
    if (!voice)
        return 0.0f;
    std::lock_guard<std::mutex> hold(voice->engine->lock);
    return voice->volume;
}

void Get_Voice_Details(Audio_Source_Voice *voice, Audio_Voice_Details *details)
{
    if (!details)
        return;
    *details = {};
    if (!voice)
        return;
    details->input_channels = voice->format.channels;
    details->input_sample_rate = voice->format.samples_per_sec;
}

void Get_Voice_Details(Audio_Mastering_Voice *voice, Audio_Voice_Details *details)
{
    if (!details)
        return;
    *details = {};
    if (!voice)
        return;
    // The values in use, with defaults filled in: a voice made with 0 and 0 reports 2 channels at
    // 48000 Hz.
    details->input_channels = voice->channels;
    details->input_sample_rate = voice->rate;
}
