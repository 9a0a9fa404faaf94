// se_test.cpp -- effect slots on the null device: loading, voice choice and take-over, volumes, failures
#include "sound/sound.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

namespace {

using namespace sound_test;

// Loads small WAV files into effect slots, plays them and checks which voices sound, the mixed
// samples, and the state left after a failure. The main tool is a ramp of this many frames whose
// frame k holds the value k, so a mixed value tells how far the voices have played. A slot owns
// SE_VOICE_COUNT consecutive entries of g_Sound.se_voice, starting at slot * SE_VOICE_COUNT.
// Load_Se returns true even when a file is missing or refused, so the tests look at se_data,
// se_voice or Play_Se to learn whether a sound is there.
constexpr int RAMP_FRAMES = 1000;
// The sub-format id of an extensible record after its two tag bytes.
constexpr char EXTENSIBLE_TAIL[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

class SoundManager : public Sound_Fixture {};

// At the device rate, so that mixed frame k of a voice is sample k exactly.
std::string Make_Ramp_Wav()
{
    return Make_Wav16(48000, RAMP_FRAMES, [](int k) { return static_cast<int16_t>(k); });
}

class PlaySe : public Sound_Fixture {
protected:
    void SetUp() override
    {
        // The base has to run first: it creates the working folder and starts the engine that the
        // next lines use.
        Sound_Fixture::SetUp();
        dir_->write("Sozai/Se/ramp.wav", Make_Ramp_Wav());
        ASSERT_TRUE(Load_Se("Sozai\\Se\\ramp.wav", 1));
        // Index SE_VOICE_COUNT is voice 0 of slot 1.
        ASSERT_NE(g_Sound.se_voice[SE_VOICE_COUNT], nullptr);
    }

    // Plays slot 1 for each 'P' and mixes n frames for each number.
    void Run_Script(const std::string &script)
    {
        size_t i = 0;
        while (i < script.size()) {
            if (script[i] == 'P') {
                EXPECT_TRUE(Play_Se(1, 128));
                i++;
            } else if (script[i] == ' ') {
                i++;
            } else {
                size_t end = script.find(' ', i);
                // The last number may have no space after it, so it runs to the end of the script.
                if (end == std::string::npos)
                    end = script.size();
                int n = 0;
                std::from_chars(script.data() + i, script.data() + end, n);
                Mix(n);
                // Stops on the space or the end; the space is skipped by the next pass.
                i = end;
            }
        }
    }
};

struct Alloc_Case {
    const char *name;
    const char *script;
    unsigned busy;      // voices with a queued buffer afterwards
};

// In the last case voices 0-3 start at frame 0 and voice 4 at frame 600. By frame 1200 the
// 1000-frame ramps of the first four are over and voice 4 has 400 frames left, so the final play
// sets bit 0 beside bit 4: 0x0011.
const Alloc_Case ALLOC_CASES[] = {
    {"FirstPlayTakesVoice0", "P", 0x0001},
    {"PlaysTakeTheFirstIdleVoices", "PPPP", 0x000F},
    {"SixteenPlaysFillTheSlot", "PPPPPPPPPPPPPPPP", 0xFFFF},
    {"SeventeenthPlayTakesVoice0", "PPPPPPPPPPPPPPPP 100 P", 0xFFFF},
    {"FinishedVoicesSoundNoMore", "PPP 1000", 0x0000},
    // Voices 0-3 have finished and voice 4 still sounds: the next play takes voice 0.
    {"ReusesVoicesInIndexOrder", "PPPP 600 P 600 P", 0x0011},
};

class SeVoiceChoice : public PlaySe, public testing::WithParamInterface<Alloc_Case> {};

TEST_P(SeVoiceChoice, LeavesExpectedVoicesSounding)
{
    Run_Script(GetParam().script);
    EXPECT_EQ(Get_Busy_Voices(1), GetParam().busy);
}

INSTANTIATE_TEST_SUITE_P(Scripts, SeVoiceChoice, testing::ValuesIn(ALLOC_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(PlaySe, TakeOverCutsTheOldSoundAndStartsFromTheBeginning)
{
    Run_Script("PPPPPPPPPPPPPPPP 100");
    // With all sixteen voices busy at the same frame, this play has to cut one off, and it takes
    // voice 0.
    ASSERT_TRUE(Play_Se(1, 128));
    Audio_Voice_State state{};
    Get_Voice_State(g_Sound.se_voice[SE_VOICE_COUNT], &state);
    EXPECT_EQ(state.buffers_queued, 1u);   // the old sound is gone, not queued before the new one
    std::vector<float> out = Mix(2);
    // Fifteen voices at frame 100, voice 0 back at frame 0.
    EXPECT_FLOAT_EQ(out[0], 15 * 100 / 32768.0f);
    EXPECT_FLOAT_EQ(out[2], (15 * 101 + 1) / 32768.0f);
}

TEST_F(PlaySe, SlotsOutsideTheLoadedOnesPlayNothing)
{
    // Slot 2 could hold a sound but has none; -1 and 100 are ids that Load_Se refuses. Both kinds
    // must be turned down without touching a voice.
    for (int slot : {-1, 0, 2, 56, 57, 99, 100, 100000})
        EXPECT_FALSE(Play_Se(slot, 128)) << slot;
    EXPECT_TRUE(Load_Se("Sozai\\Se\\ramp.wav", 100));   // refused, and still reported as done
    EXPECT_TRUE(Load_Se("Sozai\\Se\\ramp.wav", -1));
    // A missing file also counts as done; the empty se_data entry is what shows the failure.
    EXPECT_TRUE(Load_Se("Sozai\\Se\\missing.wav", 3));
    EXPECT_FALSE(Play_Se(3, 128));
    EXPECT_EQ(g_Sound.se_data[3], nullptr);
}

TEST_F(PlaySe, VolumeReachesSoundingVoicesAndLaterPlays)
{
    Run_Script("PP 10");
    g_Sound.Set_Se_Volume(0.5f);
    std::vector<float> out = Mix(1);
    // Both voices are at frame 10, so each adds 10 at half volume.
    EXPECT_FLOAT_EQ(out[0], 2 * 10 * 0.5f / 32768.0f);
    EXPECT_FLOAT_EQ(Get_Voice_Volume(g_Sound.se_voice[SE_VOICE_COUNT + 1]), 0.5f);

    g_Sound.Set_Play_Volume(0.25f);
    ASSERT_TRUE(Play_Se(1, 128));
    // Voices 0 and 1 are still sounding, so the new play is on voice 2 and starts at the new
    // volume.
    EXPECT_FLOAT_EQ(Get_Voice_Volume(g_Sound.se_voice[SE_VOICE_COUNT + 2]), 0.25f);
}

TEST_F(PlaySe, ReloadReplacesTheSound)
{
    Run_Script("PPP 10");
    dir_->write("Sozai/Se/flat.wav", Make_Wav16(48000, 100, [](int) { return int16_t{1000}; }));
    ASSERT_TRUE(Load_Se("Sozai\\Se\\flat.wav", 1));
    // 100 frames of 16-bit mono.
    EXPECT_EQ(g_Sound.se_bytes[1], 200u);
    EXPECT_EQ(Get_Busy_Voices(1), 0u);   // the old voices went with the old sound
    ASSERT_TRUE(Play_Se(1, 128));
    EXPECT_FLOAT_EQ(Mix(1)[0], 1000 / 32768.0f);
}

TEST_F(SoundManager, TableSlotsLoadTheirFiles)
{
    EXPECT_EQ(Get_Se_Path(1), "Sozai\\Se\\swing06.wav");
    EXPECT_EQ(Get_Se_Path(56), "Sozai\\Se\\bell07.wav");
    EXPECT_EQ(Get_Se_Path(0), "");
    EXPECT_EQ(Get_Se_Path(57), "");
    // Two slots may name the same file; each one still loads and plays it by itself.
    EXPECT_EQ(Get_Se_Path(13), Get_Se_Path(22));
    // The only file present, so slots 13 and 22 get a sound and the other loads below leave their
    // slots empty.
    dir_->write("Sozai/Se/metal40_a.wav", Make_Ramp_Wav());
    for (int slot = SE_ID_FIRST; slot <= SE_ID_LAST; slot++)
        Load_Se(Get_Se_Path(slot).c_str(), slot);
    EXPECT_TRUE(Play_Se(13, 128));
    EXPECT_TRUE(Play_Se(22, 128));
    EXPECT_FALSE(Play_Se(12, 128));   // its file is not there
    // Index 2 is the left sample of frame 1, where each of the two ramps holds 1.
    EXPECT_FLOAT_EQ(Mix(2)[2], 2 * 1 / 32768.0f);
}

// Every sample format a WAV effect may come in mixes to the same values:
// each file holds the samples 0.5, -0.25 (mono) at the device rate.
struct Good_Format_Case {
    const char *name;
    // The body of the "fmt " chunk, without its id and size.
    std::string fmt;
    std::string data;
};

std::string Extensible(uint16_t sub_tag, uint16_t bits, uint16_t valid_bits)
{
    // The 22 extra bytes are 2 for the valid bits, 4 for the channel mask and 16 for the
    // sub-format id, whose first two bytes are the tag. The tail is built with an explicit length
    // because it begins with zero bytes, at which a plain string constructor would stop.
    return Fmt(0xFFFE, 1, 48000, bits) + U16(22) + U16(valid_bits) + U32(4) + U16(sub_tag) +
           std::string(EXTENSIBLE_TAIL, 14);
}

std::string F32(float v)
{
    uint32_t u;
    // Copies the bit pattern of the float; a cast would convert its value instead.
    std::memcpy(&u, &v, sizeof u);
    return U32(u);
}

// 8-bit PCM is unsigned around 128, so 0xC0 is (192 - 128) / 128 = 0.5 and 0x60 is -0.25. The
// wider PCM formats are signed and little-endian: 0x4000 is 16384 / 32768 = 0.5.
const Good_Format_Case GOOD_FORMAT_CASES[] = {
    {"Pcm8", Fmt(WAVE_FORMAT_PCM, 1, 48000, 8), std::string{'\xC0', '\x60'}},
    {"Pcm16", Fmt(WAVE_FORMAT_PCM, 1, 48000, 16), U16(0x4000) + U16(0xE000)},
    {"Pcm24", Fmt(WAVE_FORMAT_PCM, 1, 48000, 24), std::string("\x00\x00\x40\x00\x00\xE0", 6)},
    {"Pcm32", Fmt(WAVE_FORMAT_PCM, 1, 48000, 32), U32(0x40000000u) + U32(0xE0000000u)},
    {"Float32", Fmt(WAVE_FORMAT_IEEE_FLOAT, 1, 48000, 32) + U16(0), F32(0.5f) + F32(-0.25f)},
    {"ExtensiblePcm16", Extensible(WAVE_FORMAT_PCM, 16, 16), U16(0x4000) + U16(0xE000)},
    {"ExtensiblePcm24", Extensible(WAVE_FORMAT_PCM, 24, 24), std::string("\x00\x00\x40\x00\x00\xE0", 6)},
    // 20 valid bits in 24-bit containers: the low bits are zero.
    {"ExtensiblePcm20In24", Extensible(WAVE_FORMAT_PCM, 24, 20), std::string("\x00\x00\x40\x00\x00\xE0", 6)},
    {"ExtensiblePcm32", Extensible(WAVE_FORMAT_PCM, 32, 32), U32(0x40000000u) + U32(0xE0000000u)},
    {"ExtensibleFloat", Extensible(WAVE_FORMAT_IEEE_FLOAT, 32, 32), F32(0.5f) + F32(-0.25f)},
};

class LoadSeFormat : public Sound_Fixture, public testing::WithParamInterface<Good_Format_Case> {};

TEST_P(LoadSeFormat, MixesTheSamples)
{
    dir_->write("a.wav", Riff(Chunk("fmt ", GetParam().fmt) + Chunk("data", GetParam().data)));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Load_Se("a.wav", 5));
    // A format that is accepted prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(Play_Se(5, 128));
    const std::vector<float> out = Mix(3);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_FLOAT_EQ(out[2], -0.25f);
    EXPECT_FLOAT_EQ(out[3], -0.25f);
    EXPECT_FLOAT_EQ(out[4], 0.0f);   // played once
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadSeFormat, testing::ValuesIn(GOOD_FORMAT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Formats the mixer cannot play leave the slot empty, with the failure printed.
struct Bad_Format_Case {
    const char *name;
    std::string fmt;
};

// Fmt works out the block size unless one is given. Pcm12 and NoChannels pass 2, because 12 / 8
// would round down to 1 and no channels would give 0. WrongBlockAlign passes 3 where two 16-bit
// channels need 4. ExtensibleShort declares 6 extra bytes, which end before the sub-format id.
const Bad_Format_Case BAD_FORMAT_CASES[] = {
    {"Adpcm", Fmt(2, 1, 22050, 4, 256) + U16(0)},
    {"Pcm12", Fmt(WAVE_FORMAT_PCM, 1, 22050, 12, 2)},
    {"FourChannels", Fmt(WAVE_FORMAT_PCM, 4, 22050, 16)},
    {"NoChannels", Fmt(WAVE_FORMAT_PCM, 0, 22050, 16, 2)},
    {"Float64", Fmt(WAVE_FORMAT_IEEE_FLOAT, 1, 22050, 64) + U16(0)},
    {"ZeroRate", Fmt(WAVE_FORMAT_PCM, 1, 0, 16)},
    {"WrongBlockAlign", Fmt(WAVE_FORMAT_PCM, 2, 22050, 16, 3)},
    // Extensible records whose sub-format the mixer does not read, or that are not whole.
    {"ExtensibleAdpcm", Fmt(0xFFFE, 1, 22050, 16) + U16(22) + U16(16) + U32(4) + U16(2) + std::string(EXTENSIBLE_TAIL, 14)},
    {"ExtensibleShort", Fmt(0xFFFE, 1, 22050, 16) + U16(6) + U16(16) + U32(4)},
    {"ExtensibleForeignId", Fmt(0xFFFE, 1, 22050, 16) + U16(22) + U16(16) + U32(4) + U16(1) + std::string(14, 'x')},
    {"ExtensibleValidOverContainer", Fmt(0xFFFE, 1, 22050, 16) + U16(22) + U16(20) + U32(4) + U16(1) +
                                         std::string(EXTENSIBLE_TAIL, 14)},
};

class LoadSeBadFormat : public Sound_Fixture, public testing::WithParamInterface<Bad_Format_Case> {};

TEST_P(LoadSeBadFormat, LeavesSlotEmpty)
{
    dir_->write("bad.wav", Riff(Chunk("fmt ", GetParam().fmt) + Chunk("data", Pcm16({1, 2, 3, 4}))));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Load_Se("bad.wav", 5));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Error 0X88960001 creating source voice\n");
    EXPECT_EQ(g_Sound.se_data[5], nullptr);
    EXPECT_EQ(g_Sound.se_voice[5 * SE_VOICE_COUNT], nullptr);
    EXPECT_FALSE(Play_Se(5, 128));
    // The mixer must still run after the refusal; Mix itself checks that the call succeeds.
    Mix(64);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadSeBadFormat, testing::ValuesIn(BAD_FORMAT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Data the reader cannot deliver whole, or more than an effect may hold,
// leaves the slot empty with the reader's trace.
struct Bad_Data_Case {
    const char *name;
    // The size written into the data chunk's header; the chunk really holds 8 bytes.
    uint32_t declared;
    const char *printed;
};

// 9 is one byte more than the file has, so the read comes up short. The last two claims get a
// different code although their file is just as short, which shows that the limit is checked
// before the data is read.
const Bad_Data_Case BAD_DATA_CASES[] = {
    {"CutShort", 100, "Failed to read WAV data: 0X80004005\n"},
    {"OneByteShort", 9, "Failed to read WAV data: 0X80004005\n"},
    {"OverTheLimit", SE_DATA_MAX_BYTES + 2, "Failed to read WAV data: 0X8007000E\n"},
    {"HugeClaim", 0xFFFFFFF0u, "Failed to read WAV data: 0X8007000E\n"},
};

class LoadSeBadData : public Sound_Fixture, public testing::WithParamInterface<Bad_Data_Case> {};

TEST_P(LoadSeBadData, LeavesSlotEmptyWithTheTrace)
{
    const Bad_Data_Case &c = GetParam();
    dir_->write("a.wav", Make_Ramp_Wav());
    // The slot holds a good sound first, so the failed load has to remove it and its voices as
    // well.
    ASSERT_TRUE(Load_Se("a.wav", 5));
    dir_->write("cut.wav", Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 1, 48000, 16)) +
                                Chunk("data", Pcm16({1, 2, 3, 4}), c.declared)));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Load_Se("cut.wav", 5));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(g_Sound.se_data[5], nullptr);
    EXPECT_EQ(g_Sound.se_voice[5 * SE_VOICE_COUNT], nullptr);
    EXPECT_FALSE(Play_Se(5, 128));
}

INSTANTIATE_TEST_SUITE_P(Files, LoadSeBadData, testing::ValuesIn(BAD_DATA_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(SoundManager, FailedSubmitSilencesTheSlot)
{
    // A data chunk of zero bytes loads without complaint; the failure comes only when Play_Se
    // submits the empty buffer.
    dir_->write("empty.wav", Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 1, 48000, 16)) + Chunk("data", "")));
    ASSERT_TRUE(Load_Se("empty.wav", 7));
    testing::internal::CaptureStdout();
    // The play that meets the failed submit still returns true, but it empties the slot, so the
    // next one returns false.
    EXPECT_TRUE(Play_Se(7, 128));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error 0X88960001 submitting source buffer\n");
    EXPECT_EQ(g_Sound.se_data[7], nullptr);
    for (int v = 0; v < SE_VOICE_COUNT; v++)
        EXPECT_EQ(g_Sound.se_voice[static_cast<size_t>(7 * SE_VOICE_COUNT + v)], nullptr);
    EXPECT_FALSE(Play_Se(7, 128));
}

TEST_F(SoundManager, ReleaseFreesEverythingAndCallsAfterItDoNothing)
{
    dir_->write("a.wav", Make_Ramp_Wav());
    Load_Se("a.wav", 1);
    // A slot past the table's last id, 56, to see that the release goes beyond the slots the table
    // names.
    Load_Se("a.wav", 99);
    Play_Se(1, 128);
    ASSERT_TRUE(g_Sound.Release_Dx_Audio());
    EXPECT_EQ(g_Sound.engine, nullptr);
    EXPECT_EQ(g_Sound.mastering_voice, nullptr);
    for (Audio_Source_Voice *v : g_Sound.se_voice)
        ASSERT_EQ(v, nullptr);
    for (uint8_t *d : g_Sound.se_data)
        ASSERT_EQ(d, nullptr);

    // Without an engine nothing loads or plays, and nothing breaks.
    EXPECT_TRUE(Load_Se("a.wav", 1));
    EXPECT_EQ(g_Sound.se_data[1], nullptr);
    EXPECT_FALSE(Play_Se(1, 128));
    // Without an engine the effect volume can still be set, while the music volume reports failure
    // because there is no track.
    EXPECT_TRUE(g_Sound.Set_Se_Volume(1.0f));
    EXPECT_FALSE(g_Sound.Set_Bgm_Volume(0, 1.0f));
    // A second release must be harmless, since TearDown calls it once more after this.
    EXPECT_TRUE(g_Sound.Release_Dx_Audio());
}

}  // namespace
