// sound_fixtures.h -- byte builders for WAV and Ogg fixtures, and a fixture with the sound system on the null device
#pragma once

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/ogg_vorbis.h"
#include "sound/sound.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sound_test {

inline std::string U16(uint32_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

inline std::string U32(uint32_t v)
{
    return U16(v & 0xFFFF) + U16(v >> 16);
}

// One RIFF chunk with its pad byte; declared overrides the size field.
inline std::string Chunk(const char *id, const std::string &data, int64_t declared = -1)
{
    uint32_t size = declared >= 0 ? static_cast<uint32_t>(declared) : static_cast<uint32_t>(data.size());
    std::string out = std::string(id, 4) + U32(size) + data;
    if (data.size() & 1)
        out += '\0';
    return out;
}

inline std::string Riff(const std::string &chunks, const char *form = "WAVE", int64_t declared = -1)
{
    uint32_t size = declared >= 0 ? static_cast<uint32_t>(declared) : static_cast<uint32_t>(4 + chunks.size());
    return "RIFF" + U32(size) + std::string(form, 4) + chunks;
}

// The 16 bytes of a format record before the extra-byte count.
inline std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int block_align = -1)
{
    uint16_t block = block_align >= 0 ? static_cast<uint16_t>(block_align) : static_cast<uint16_t>(channels * bits / 8);
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * block) + U16(block) + U16(bits);
}

inline std::string Pcm16(const std::vector<int16_t> &values)
{
    std::string out;
    for (int16_t v : values)
        out += U16(static_cast<uint16_t>(v));
    return out;
}

// A 16-bit mono WAV whose frame k holds value(k).
template <typename F>
std::string Make_Wav16(uint32_t rate, int frames, F value)
{
    std::vector<int16_t> v(static_cast<size_t>(frames));
    for (int k = 0; k < frames; k++)
        v[static_cast<size_t>(k)] = value(k);
    return Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 1, rate, 16)) + Chunk("data", Pcm16(v)));
}

// Interleaved sine frames: channel c at freq * (c + 1), amplitude amp.
inline std::vector<float> Make_Sine(int frames, int channels, int rate, float freq, float amp = 0.5f)
{
    std::vector<float> out(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; i++) {
        for (int c = 0; c < channels; c++)
            out[static_cast<size_t>(i * channels + c)] =
                amp * std::sin(6.2831853f * freq * static_cast<float>(c + 1) * static_cast<float>(i) / rate);
    }
    return out;
}

inline std::string Make_Ogg(const std::vector<float> &pcm, int channels, int rate, int serial = 1)
{
    std::vector<uint8_t> out;
    size_t frames = pcm.size() / static_cast<size_t>(channels);
    if (!Encode_Ogg_Vorbis(pcm.data(), frames, channels, rate, 0.3f, serial, out))
        return std::string();
    return std::string(out.begin(), out.end());
}

// The sound system running on the null device in a fresh working folder,
// with a virtual clock so that the shutdown's settling sleep costs nothing.
class Sound_Fixture : public testing::Test {
protected:
    static constexpr int DEVICE_RATE = 48000;

    void SetUp() override
    {
        Use_Virtual_Clock(1, 0);
        dir_ = std::make_unique<Scoped_Work_Dir>();
        ASSERT_TRUE(g_Sound.Init_Dx_Audio());
        Audio_Voice_Details details;
        Get_Voice_Details(g_Sound.mastering_voice, &details);
        ASSERT_EQ(details.input_sample_rate, static_cast<uint32_t>(DEVICE_RATE));
        ASSERT_EQ(details.input_channels, 2u);
        g_Sound.Set_Play_Volume(1.0f);
    }

    void TearDown() override
    {
        g_Sound.Release_Dx_Audio();
        g_Play_Volume = 0.0f;
        dir_.reset();
        Use_Virtual_Clock(0, 0);
    }

    // Frames of the null device, interleaved stereo.
    std::vector<float> Mix(int frames)
    {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        EXPECT_EQ(Mix_Null_Audio_Output(g_Sound.engine, out.data(), frames), 1);
        return out;
    }

    // Bit k set when voice k of the slot has a buffer queued.
    unsigned Get_Busy_Voices(int slot)
    {
        unsigned mask = 0;
        for (int v = 0; v < SE_VOICE_COUNT; v++) {
            Audio_Source_Voice *voice = g_Sound.se_voice[static_cast<size_t>(slot * SE_VOICE_COUNT + v)];
            Audio_Voice_State state{};
            Get_Voice_State(voice, &state);
            if (state.buffers_queued > 0)
                mask |= 1u << v;
        }
        return mask;
    }

    std::unique_ptr<Scoped_Work_Dir> dir_;
};

}  // namespace sound_test
