// bgm_test.cpp -- music: decoding whole Ogg Vorbis files, the endless loop, stop and resume, broken files
#include "sound/sound.h"
#include "sound/sound_local.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using namespace sound_test;

// Encodes tracks in memory, writes them to the working folder, plays them through g_Sound and
// checks the voice, the decoded buffer g_Bgm_Pcm and the mixed output. The fixture writes and
// starts a track, and Get_Pcm turns a 16-bit sample of the decoded buffer into the float the mixer
// should give. A mono track at the device rate of 48000 Hz puts decoded sample k into output frame
// k, so such tests can compare for exact equality. Playback moves on by the frames asked of Mix,
// so a position in a track is the sum of the Mix calls before it.
class PlayBgm : public Sound_Fixture {
protected:
    // Writes "<name>.ogg" and plays it.
    void Play_Track(const char *name, const std::string &ogg)
    {
        // Make_Ogg returns an empty string when encoding fails. The assertion leaves only this
        // helper, so a test that goes on to use the voice has to check it itself.
        ASSERT_FALSE(ogg.empty());
        dir_->write(std::string(name) + ".ogg", ogg);
        Play_Bgm(name);
    }

    // Decoded sample i (interleaved) as the mixer hears it at volume 1.
    static float Get_Pcm(size_t i)
    {
        int16_t v;
        // The buffer is addressed in bytes, hence i * 2; memcpy reads the sample without relying
        // on its alignment.
        std::memcpy(&v, g_Bgm_Pcm + i * 2, 2);
        // 32768 is a power of two, so the division is exact and callers may compare with ==.
        return v / 32768.0f;
    }
};

struct Decode_Case {
    const char *name;
    int channels;
    int rate;
    // Samples per channel; the interleaved input holds frames * channels floats.
    int frames;
};

const Decode_Case DECODE_CASES[] = {
    {"Mono48k", 1, 48000, 12000},
    {"Stereo44k", 2, 44100, 10000},
    {"Mono22k", 1, 22050, 5001},
    {"Stereo8k", 2, 8000, 700},
};

class BgmDecode : public PlayBgm, public testing::WithParamInterface<Decode_Case> {};

TEST_P(BgmDecode, GivesTheStreamsRateChannelsAndLength)
{
    const Decode_Case &c = GetParam();
    Play_Track("track", Make_Ogg(Make_Sine(c.frames, c.channels, c.rate, 440.0f), c.channels, c.rate));
    ASSERT_NE(g_Sound.music_voice, nullptr);
    Audio_Voice_Details details;
    Get_Voice_Details(g_Sound.music_voice, &details);
    EXPECT_EQ(details.input_channels, static_cast<uint32_t>(c.channels));
    EXPECT_EQ(details.input_sample_rate, static_cast<uint32_t>(c.rate));
    // Two bytes per sample: Stereo44k must give 10000 * 2 * 2 = 40000 bytes and Mono22k 5001 * 2 =
    // 10002. The match is exact, so no padding from the codec's last block may remain.
    EXPECT_EQ(g_Bgm_Pcm_Bytes, static_cast<uint32_t>(c.frames * c.channels * 2));
    EXPECT_LE(g_Bgm_Pcm_Bytes, g_Bgm_Pcm_Capacity);
}

// The case name becomes part of the test name, so googletest needs it unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Streams, BgmDecode, testing::ValuesIn(DECODE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(PlayBgm, StereoKeepsLeftAndRightApart)
{
    // Left a sine, right the same sine inverted.
    std::vector<float> pcm = Make_Sine(4800, 2, 48000, 300.0f);
    // Make_Sine gives the second channel twice the frequency, so the right samples are overwritten
    // here.
    for (size_t i = 0; i < pcm.size(); i += 2)
        pcm[i + 1] = -pcm[i];
    Play_Track("stereo", Make_Ogg(pcm, 2, 48000));
    ASSERT_EQ(g_Bgm_Pcm_Bytes, 4800u * 4);
    std::vector<float> out = Mix(2000);
    // The sine repeats every 160 frames. The step of 97 shares no factor with that, so the checks
    // land on different points of the wave. The tolerance allows for lossy coding.
    for (size_t k = 500; k < 2000; k += 97) {
        EXPECT_NEAR(out[k * 2], -out[k * 2 + 1], 0.02f) << k;
        EXPECT_NEAR(out[k * 2], pcm[k * 2], 0.02f) << k;
    }
}

TEST_F(PlayBgm, LoopsSampleExactlyWithoutEnd)
{
    const int frames = 4000;
    Play_Track("loop", Make_Ogg(Make_Sine(frames, 1, 48000, 480.0f), 1, 48000));
    ASSERT_EQ(g_Bgm_Pcm_Bytes, static_cast<uint32_t>(frames * 2));
    // Two and a half passes, 10000 frames, cross the seam twice: frames 4000 and 8000 must both be
    // sample 0 again.
    std::vector<float> out = Mix(frames * 5 / 2);
    for (int k = 0; k < frames * 5 / 2; k++) {
        ASSERT_EQ(out[static_cast<size_t>(k) * 2], Get_Pcm(static_cast<size_t>(k % frames))) << k;
        ASSERT_EQ(out[static_cast<size_t>(k) * 2 + 1], out[static_cast<size_t>(k) * 2]) << k;
    }
    Audio_Voice_State state{};
    Get_Voice_State(g_Sound.music_voice, &state);
    // One buffer is still queued although two passes have ended.
    EXPECT_EQ(state.buffers_queued, 1u);
}

TEST_F(PlayBgm, StopKeepsThePlaceAndStartResumes)
{
    Play_Track("track", Make_Ogg(Make_Sine(9600, 1, 48000, 250.0f), 1, 48000));
    Mix(1000);
    // Frames 0 to 999 have been played. The 500 silent frames mixed while stopped must not use up
    // the track, so the first frame after the restart is sample 1000.
    EXPECT_TRUE(g_Sound.Stop_Bgm(0));
    for (float v : Mix(500))
        ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(g_Sound.Start_Bgm(0));
    EXPECT_EQ(Mix(1)[0], Get_Pcm(1000));

    // Muting keeps it running; the restored volume carries on from there.
    EXPECT_TRUE(g_Sound.Set_Bgm_Volume(0, 0.0f));
    // Unlike a stop, muting lets the position run: one frame since the restart and 99 muted ones
    // bring it to sample 1100.
    for (float v : Mix(99))
        ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(g_Sound.Set_Bgm_Volume(0, 0.5f));
    EXPECT_EQ(Mix(1)[0], Get_Pcm(1100) * 0.5f);

    // The same track again starts from its beginning.
    Play_Bgm("track");
    EXPECT_EQ(Mix(1)[0], Get_Pcm(0));
}

TEST_F(PlayBgm, StartsAtThePlayVolume)
{
    // Set before the track has a voice, so the value has to be kept and given to the voice when it
    // is created.
    g_Sound.Set_Play_Volume(0.25f);
    Play_Track("track", Make_Ogg(Make_Sine(4800, 1, 48000, 250.0f), 1, 48000));
    EXPECT_FLOAT_EQ(Get_Voice_Volume(g_Sound.music_voice), 0.25f);
}

TEST_F(PlayBgm, ChainedFileDecodesTheFirstStreamOnly)
{
    // Chained Ogg streams need different serial numbers, here 11 and 12. The second also differs
    // in channels, rate and length, so anything taken from it would show in the byte count or the
    // voice's format.
    std::string first = Make_Ogg(Make_Sine(3000, 1, 48000, 200.0f), 1, 48000, 11);
    std::string second = Make_Ogg(Make_Sine(7000, 2, 44100, 300.0f), 2, 44100, 12);
    Play_Track("chain", first + second);
    ASSERT_NE(g_Sound.music_voice, nullptr);
    EXPECT_EQ(g_Bgm_Pcm_Bytes, 3000u * 2);
    Audio_Voice_Details details;
    Get_Voice_Details(g_Sound.music_voice, &details);
    EXPECT_EQ(details.input_channels, 1u);
}

TEST_F(PlayBgm, LongQuietTrackGrowsTheBuffer)
{
    // Silence packs far tighter than 20 decoded bytes per file byte.
    const int frames = 48000 * 12;
    std::string ogg = Make_Ogg(std::vector<float>(static_cast<size_t>(frames), 0.0f), 1, 48000);
    // Makes sure the case is reached: 576000 frames decode to 1152000 bytes, so the file must stay
    // under 57600 bytes for a guess of 20 per file byte to be too small.
    ASSERT_LT(ogg.size() * 20, static_cast<size_t>(frames) * 2);
    Play_Track("quiet", ogg);
    EXPECT_EQ(g_Bgm_Pcm_Bytes, static_cast<uint32_t>(frames * 2));
}

TEST_F(PlayBgm, CutFileKeepsWhatDecoded)
{
    // Noise, so that the audio pages outweigh the headers.
    std::vector<float> noise(48000 * 3);
    // A fixed seed gives the same noise, and so the same input, on every run.
    uint32_t x = 1;
    for (float &v : noise) {
        x = x * 1664525u + 1013904223u;
        // The shift leaves 23 bits, which a float holds exactly; dividing by 2^23 gives 0 up to
        // just below 1, and the subtraction centres it on zero.
        v = static_cast<float>(x >> 9) / 8388608.0f - 0.5f;
    }
    std::string ogg = Make_Ogg(noise, 1, 48000);
    // Guards the cut below: half of the file must still hold the headers and some audio.
    ASSERT_GT(ogg.size(), 20000u);
    Play_Track("cut", ogg.substr(0, ogg.size() / 2));
    ASSERT_NE(g_Sound.music_voice, nullptr);
    EXPECT_GT(g_Bgm_Pcm_Bytes, 0u);
    EXPECT_LT(g_Bgm_Pcm_Bytes, 48000u * 3 * 2);
}

// Files that are not Vorbis leave no track: the old one is gone, the new one never came.
struct Broken_Case {
    const char *name;
    // Takes the bytes of a playable file and returns the broken ones; cases that need no such file
    // ignore the argument.
    std::string (*make)(const std::string &good);
};

// The 58 bytes of FirstPageOnly are an Ogg page header of 27, one lacing value and the 30-byte
// Vorbis identification packet, so the stream is recognisable but lacks its other headers.
const Broken_Case BROKEN_CASES[] = {
    {"Empty", [](const std::string &) { return std::string(); }},
    {"Garbage", [](const std::string &) {
         std::string s(20000, '\0');
         uint32_t x = 12345;
         for (char &c : s) {
             x = x * 1103515245u + 12345u;
             // Takes bits 16 to 23, since the lowest bits of such a generator repeat after short
             // cycles.
             c = static_cast<char>(x >> 16);
         }
         return s;
     }},
    {"WavFile", [](const std::string &) { return Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 1, 48000, 16)) + Chunk("data", "abcd")); }},
    {"FirstPageOnly", [](const std::string &good) { return good.substr(0, 58); }},
    {"HeadersCut", [](const std::string &good) { return good.substr(0, 200); }},
    {"NotVorbisPacket", [](const std::string &good) {
         std::string s = good;
         size_t at = s.find("vorbis");
         s[at] = 'x';   // the first header's signature; the page checksum then fails too
         return s;
     }},
};

class BgmBrokenFile : public PlayBgm, public testing::WithParamInterface<Broken_Case> {};

TEST_P(BgmBrokenFile, FailsCleanly)
{
    std::string good = Make_Ogg(Make_Sine(4800, 1, 48000, 250.0f), 1, 48000);
    // A good track plays first, so the failed load has a live voice and buffer to clear, not just
    // empty state to leave alone.
    Play_Track("good", good);
    ASSERT_NE(g_Sound.music_voice, nullptr);
    dir_->write("broken.ogg", GetParam().make(good));
    // Load_Bgm_Ogg takes the file name with its extension, while Play_Bgm is given the name
    // without it.
    EXPECT_FALSE(g_Sound.Load_Bgm_Ogg(0, "broken.ogg"));
    EXPECT_EQ(g_Sound.music_voice, nullptr);
    EXPECT_EQ(g_Bgm_Pcm, nullptr);
    EXPECT_EQ(g_Bgm_Pcm_Bytes, 0u);
    EXPECT_FALSE(g_Sound.Start_Bgm(0));
}

INSTANTIATE_TEST_SUITE_P(Files, BgmBrokenFile, testing::ValuesIn(BROKEN_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A Vorbis stream the mixer cannot play (three channels) decodes, but no
// voice takes it: the load and the start report failure and leave no track.
TEST_F(PlayBgm, StreamWithoutAVoiceFailsTheLoad)
{
    const std::string ogg = Make_Ogg(Make_Sine(4800, 3, 48000, 250.0f), 3, 48000);
    ASSERT_FALSE(ogg.empty());
    dir_->write("three.ogg", ogg);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(g_Sound.Load_Bgm_Ogg(0, "three.ogg"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error 0X88960001 creating source voice\n");
    EXPECT_EQ(g_Sound.music_voice, nullptr);
    EXPECT_EQ(g_Bgm_Pcm, nullptr);
    // Captured only to keep the expected error out of the test's output; the text was compared
    // above.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Play_Bgm("three"));
    testing::internal::GetCapturedStdout();
}

TEST_F(PlayBgm, MissingFileAndNoTrack)
{
    // Nothing has been loaded yet, so each call has to report failure without a voice to work on.
    EXPECT_FALSE(g_Sound.Stop_Bgm(0));
    EXPECT_FALSE(g_Sound.Start_Bgm(0));
    EXPECT_FALSE(g_Sound.Set_Bgm_Volume(0, 1.0f));
    EXPECT_FALSE(Play_Bgm("Sozai\\Sound\\missing"));
    EXPECT_FALSE(Play_Bgm(nullptr));
    EXPECT_EQ(g_Sound.music_voice, nullptr);
}

struct Convert_Case {
    const char *name;
    float sample;
    int16_t value;
};

// In-range samples are scaled by 32767 and cut towards zero: 0.5 gives 16383.5 and so 16383. Hence
// -1.0 gives -32767, and -32768 appears only by clamping, as for -1.5. NaN has no defined
// conversion to an integer in C++, so its result of 0 must be chosen explicitly.
const Convert_Case CONVERT_CASES[] = {
    {"One", 1.0f, 32767},
    {"MinusOne", -1.0f, -32767},
    {"Half", 0.5f, 16383},              // truncated, not rounded
    {"MinusHalf", -0.5f, -16383},
    {"Zero", 0.0f, 0},
    {"AboveOne", 1.5f, 32767},
    {"BelowMinusOne", -1.5f, -32768},
    {"Huge", 1e30f, 32767},
    {"MinusHuge", -1e30f, -32768},
    {"Infinity", std::numeric_limits<float>::infinity(), 32767},
    {"MinusInfinity", -std::numeric_limits<float>::infinity(), -32768},
    {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
};

class ConvertBgmSample : public testing::TestWithParam<Convert_Case> {};

TEST_P(ConvertBgmSample, ClampsAndTruncates)
{
    EXPECT_EQ(Convert_Bgm_Sample(GetParam().sample), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, ConvertBgmSample, testing::ValuesIn(CONVERT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
