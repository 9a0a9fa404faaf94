// se_test.cpp -- effect slots on the null device: loading, voice choice and take-over, volumes, failures
// test-label: sanitize
#include "sound/sound.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace {

using namespace sound_test;

constexpr int RAMP_FRAMES = 1000;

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
        Sound_Fixture::SetUp();
        dir_->write("Sozai/Se/ramp.wav", Make_Ramp_Wav());
        ASSERT_TRUE(Load_Se("Sozai\\Se\\ramp.wav", 1));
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
                if (end == std::string::npos)
                    end = script.size();
                int n = 0;
                std::from_chars(script.data() + i, script.data() + end, n);
                Mix(n);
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
    for (int slot : {-1, 0, 2, 56, 57, 99, 100, 100000})
        EXPECT_FALSE(Play_Se(slot, 128)) << slot;
    EXPECT_TRUE(Load_Se("Sozai\\Se\\ramp.wav", 100));   // refused, and still reported as done
    EXPECT_TRUE(Load_Se("Sozai\\Se\\ramp.wav", -1));
    EXPECT_TRUE(Load_Se("Sozai\\Se\\missing.wav", 3));
    EXPECT_FALSE(Play_Se(3, 128));
    EXPECT_EQ(g_Sound.se_data[3], nullptr);
}

TEST_F(PlaySe, VolumeReachesSoundingVoicesAndLaterPlays)
{
    Run_Script("PP 10");
    g_Sound.Set_Se_Volume(0.5f);
    std::vector<float> out = Mix(1);
    EXPECT_FLOAT_EQ(out[0], 2 * 10 * 0.5f / 32768.0f);
    EXPECT_FLOAT_EQ(Get_Voice_Volume(g_Sound.se_voice[SE_VOICE_COUNT + 1]), 0.5f);

    g_Sound.Set_Play_Volume(0.25f);
    ASSERT_TRUE(Play_Se(1, 128));
    EXPECT_FLOAT_EQ(Get_Voice_Volume(g_Sound.se_voice[SE_VOICE_COUNT + 2]), 0.25f);
}

TEST_F(PlaySe, ReloadReplacesTheSound)
{
    Run_Script("PPP 10");
    dir_->write("Sozai/Se/flat.wav", Make_Wav16(48000, 100, [](int) { return int16_t{1000}; }));
    ASSERT_TRUE(Load_Se("Sozai\\Se\\flat.wav", 1));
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
    EXPECT_EQ(Get_Se_Path(13), Get_Se_Path(22));
    dir_->write("Sozai/Se/metal40_a.wav", Make_Ramp_Wav());
    for (int slot = SE_ID_FIRST; slot <= SE_ID_LAST; slot++)
        Load_Se(Get_Se_Path(slot).c_str(), slot);
    EXPECT_TRUE(Play_Se(13, 128));
    EXPECT_TRUE(Play_Se(22, 128));
    EXPECT_FALSE(Play_Se(12, 128));   // its file is not there
    EXPECT_FLOAT_EQ(Mix(2)[2], 2 * 1 / 32768.0f);
}

// Formats the mixer cannot play leave the slot empty, with the failure printed.
struct Bad_Format_Case {
    const char *name;
    std::string fmt;
};

const Bad_Format_Case BAD_FORMAT_CASES[] = {
    {"Adpcm", Fmt(2, 1, 22050, 4, 256) + U16(0)},
    {"Pcm24", Fmt(WAVE_FORMAT_PCM, 1, 22050, 24)},
    {"Pcm12", Fmt(WAVE_FORMAT_PCM, 1, 22050, 12, 2)},
    {"FourChannels", Fmt(WAVE_FORMAT_PCM, 4, 22050, 16)},
    {"NoChannels", Fmt(WAVE_FORMAT_PCM, 0, 22050, 16, 2)},
    {"Float64", Fmt(WAVE_FORMAT_IEEE_FLOAT, 1, 22050, 64) + U16(0)},
    {"ZeroRate", Fmt(WAVE_FORMAT_PCM, 1, 0, 16)},
    {"WrongBlockAlign", Fmt(WAVE_FORMAT_PCM, 2, 22050, 16, 3)},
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
    Mix(64);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadSeBadFormat, testing::ValuesIn(BAD_FORMAT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(SoundManager, FailedSubmitSilencesTheSlot)
{
    dir_->write("empty.wav", Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 1, 48000, 16)) + Chunk("data", "")));
    ASSERT_TRUE(Load_Se("empty.wav", 7));
    testing::internal::CaptureStdout();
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
    EXPECT_TRUE(g_Sound.Set_Se_Volume(1.0f));
    EXPECT_FALSE(g_Sound.Set_Bgm_Volume(0, 1.0f));
    EXPECT_TRUE(g_Sound.Release_Dx_Audio());
}

}  // namespace
