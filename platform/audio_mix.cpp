// audio_mix.cpp -- the software mixer: source voices read, resampled and summed in float, then saturated
#include "platform/audio_local.h"

#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "samples are read as little-endian words");

namespace {

constexpr float FRAC_SCALE = 1.0f / 4294967296.0f;

template <int KIND>
float Read_Sample(const uint8_t *p)
{
    if constexpr (KIND == SAMPLE_U8) {
        return (static_cast<int>(*p) - 128) * (1.0f / 128.0f);
    } else if constexpr (KIND == SAMPLE_S16) {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v * (1.0f / 32768.0f);
    } else if constexpr (KIND == SAMPLE_S24) {
        // The three bytes go to the top of a 32-bit word, so the sign comes along.
        const uint32_t u = static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                           static_cast<uint32_t>(p[2]) << 24;
        return static_cast<float>(static_cast<int32_t>(u)) * (1.0f / 2147483648.0f);
    } else if constexpr (KIND == SAMPLE_S32) {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return static_cast<float>(v) * (1.0f / 2147483648.0f);
    } else {
        float v;
        std::memcpy(&v, p, sizeof v);
        return std::isfinite(v) ? v : 0.0f;   // a bad word must not poison the whole mix
    }
}

template <int KIND>
constexpr int SAMPLE_BYTES = KIND == SAMPLE_U8 ? 1 : KIND == SAMPLE_S16 ? 2 : KIND == SAMPLE_S24 ? 3 : 4;

// One output frame from source frames a and b, weighted by frac.
template <int KIND, int CH>
void Mix_Frame(const uint8_t *data, uint32_t a, uint32_t b, float frac, float volume, float *out)
{
    constexpr int FRAME = SAMPLE_BYTES<KIND> * CH;
    const uint8_t *pa = data + static_cast<size_t>(a) * FRAME;
    const uint8_t *pb = data + static_cast<size_t>(b) * FRAME;
    if constexpr (CH == 1) {
        float s0 = Read_Sample<KIND>(pa);
        float s = (s0 + (Read_Sample<KIND>(pb) - s0) * frac) * volume;
        out[0] += s;
        out[1] += s;
    } else {
        float l0 = Read_Sample<KIND>(pa);
        float r0 = Read_Sample<KIND>(pa + SAMPLE_BYTES<KIND>);
        out[0] += (l0 + (Read_Sample<KIND>(pb) - l0) * frac) * volume;
        out[1] += (r0 + (Read_Sample<KIND>(pb + SAMPLE_BYTES<KIND>) - r0) * frac) * volume;
    }
}

// The stretch in which both interpolated frames lie inside the region.
template <int KIND, int CH>
uint64_t Mix_Run(const uint8_t *data, uint64_t pos, uint64_t step, float volume, float *out, uint64_t n)
{
    for (uint64_t k = 0; k < n; k++) {
        uint32_t idx = static_cast<uint32_t>(pos >> 32);
        float frac = static_cast<float>(static_cast<uint32_t>(pos)) * FRAC_SCALE;
        Mix_Frame<KIND, CH>(data, idx, idx + 1, frac, volume, out);
        out += 2;
        pos += step;
    }
    return pos;
}

bool Is_Looping(const Audio_Source_Voice &v, const Audio_Queued_Buffer &b)
{
    return b.loop_count == AUDIO_LOOP_INFINITE || v.loops_done < b.loop_count;
}

// Moves the position past the end of the region: back into the loop, or on
// to the next buffer. Returns false when the voice has run out of buffers.
bool Pass_Region_End(Audio_Source_Voice &v)
{
    for (;;) {
        Audio_Queued_Buffer &b = v.queue[v.head];
        bool looping = Is_Looping(v, b);
        uint32_t end = looping ? b.loop_end : b.play_end;
        if ((v.pos >> 32) < end)
            return true;
        if (looping) {
            v.pos -= static_cast<uint64_t>(b.loop_end - b.loop_begin) << 32;
            if (b.loop_count != AUDIO_LOOP_INFINITE)
                v.loops_done++;
            continue;
        }
        uint64_t over = v.pos - (static_cast<uint64_t>(b.play_end) << 32);
        v.head = (v.head + 1) % AUDIO_MAX_QUEUED_BUFFERS;
        v.count--;
        v.loops_done = 0;
        if (v.count == 0) {
            v.pos = 0;
            return false;
        }
        v.pos = (static_cast<uint64_t>(v.queue[v.head].play_begin) << 32) + over;
    }
}

template <int KIND, int CH>
void Mix_Source(Audio_Source_Voice &v, float *out, int frames)
{
    int i = 0;
    while (i < frames && v.count > 0) {
        const Audio_Queued_Buffer &b = v.queue[v.head];
        bool looping = Is_Looping(v, b);
        uint32_t end = looping ? b.loop_end : b.play_end;
        uint64_t last = static_cast<uint64_t>(end - 1) << 32;
        if (v.pos < last) {
            uint64_t n = (last - v.pos + v.step - 1) / v.step;
            if (n > static_cast<uint64_t>(frames - i))
                n = static_cast<uint64_t>(frames - i);
            v.pos = Mix_Run<KIND, CH>(b.data, v.pos, v.step, v.volume, out + i * 2, n);
            i += static_cast<int>(n);
            continue;
        }
        uint32_t idx = static_cast<uint32_t>(v.pos >> 32);
        if (idx < end) {
            // The last frame leans towards where play goes on: the loop start, or itself.
            uint32_t next = looping ? b.loop_begin : idx;
            float frac = static_cast<float>(static_cast<uint32_t>(v.pos)) * FRAC_SCALE;
            Mix_Frame<KIND, CH>(b.data, idx, next, frac, v.volume, out + i * 2);
            v.pos += v.step;
            i++;
        }
        if (!Pass_Region_End(v))
            return;
    }
}

template <int KIND>
Audio_Mix_Func Pick_Channels(int channels)
{
    return channels == 1 ? Mix_Source<KIND, 1> : Mix_Source<KIND, 2>;
}

float Saturate(float v)
{
    if (std::isnan(v))
        return 0.0f;
    return v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
}

// The last 14 bytes of an extensible format's sub-format id; its first two
// bytes are the plain format tag.
constexpr uint8_t SUB_FORMAT_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr int EXTRA_VALID_BITS = 0;
constexpr int EXTRA_SUB_FORMAT = 6;

// The plain tag a format stands for: its own, or an extensible format's
// sub-format; 0 for an extensible record that is not whole or not known.
uint16_t Plain_Format_Tag(const Audio_Format &f)
{
    if (f.format_tag != WAVE_FORMAT_EXTENSIBLE)
        return f.format_tag;
    if (f.extra_size < WAVE_FORMAT_EXTENSIBLE_EXTRA || !f.extra)
        return 0;
    const uint8_t *sub = f.extra + EXTRA_SUB_FORMAT;
    if (std::memcmp(sub + 2, SUB_FORMAT_TAIL, sizeof SUB_FORMAT_TAIL) != 0)
        return 0;
    // The samples sit in containers of bits_per_sample; fewer valid bits are
    // the top ones, the rest zero, so the container is read as it is.
    const uint16_t valid = static_cast<uint16_t>(f.extra[EXTRA_VALID_BITS] | f.extra[EXTRA_VALID_BITS + 1] << 8);
    if (valid > f.bits_per_sample)
        return 0;
    return static_cast<uint16_t>(sub[0] | sub[1] << 8);
}

}  // namespace

Audio_Mix_Func Get_Audio_Mix_Func(const Audio_Format &f)
{
    if (f.channels < 1 || f.channels > 2)
        return nullptr;
    if (f.samples_per_sec < AUDIO_MIN_RATE || f.samples_per_sec > AUDIO_MAX_RATE)
        return nullptr;
    if (f.bits_per_sample % 8 != 0 || f.block_align != f.channels * (f.bits_per_sample / 8))
        return nullptr;
    const uint16_t tag = Plain_Format_Tag(f);
    if (tag == WAVE_FORMAT_PCM) {
        switch (f.bits_per_sample) {
        case 8:
            return Pick_Channels<SAMPLE_U8>(f.channels);
        case 16:
            return Pick_Channels<SAMPLE_S16>(f.channels);
        case 24:
            return Pick_Channels<SAMPLE_S24>(f.channels);
        case 32:
            return Pick_Channels<SAMPLE_S32>(f.channels);
        default:
            return nullptr;
        }
    }
    if (tag == WAVE_FORMAT_IEEE_FLOAT && f.bits_per_sample == 32)
        return Pick_Channels<SAMPLE_F32>(f.channels);
    return nullptr;
}

/*
Mix_Audio_Engine

Runs on the audio thread. The engine's lock is held for one pass of
AUDIO_MIX_CHUNK frames at a time, so a call of the game's thread waits at
most one pass, and a voice destroyed between passes is never read again.
*/
void Mix_Audio_Engine(Audio_Engine *engine, float *out, int frames)
{
    while (frames > 0) {
        int n = frames < AUDIO_MIX_CHUNK ? frames : AUDIO_MIX_CHUNK;
        std::lock_guard<std::mutex> hold(engine->lock);
        uint32_t channels = engine->master ? engine->master->channels : AUDIO_DEFAULT_CHANNELS;
        std::memset(engine->mix, 0, sizeof(float) * 2 * static_cast<size_t>(n));
        if (engine->master) {
            for (Audio_Source_Voice *v : engine->voices) {
                if (v->started && v->count > 0)
                    v->mix(*v, engine->mix, n);
            }
        }
        if (channels == 1) {
            for (int i = 0; i < n; i++)
                out[i] = Saturate((engine->mix[i * 2] + engine->mix[i * 2 + 1]) * 0.5f);
        } else {
            for (int i = 0; i < n * 2; i++)
                out[i] = Saturate(engine->mix[i]);
        }
        out += static_cast<size_t>(n) * channels;
        frames -= n;
    }
}
