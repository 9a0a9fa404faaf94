// audio_test.cpp -- the audio engine on the null device: formats, resampling, loops, flushes, volumes, destroy
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace {

// The fixture's mastering voice, made with zeros for its channels and rate, mixes at this rate. A
// source in the same rate gives one mixed frame for each frame it holds, so most tests can compare
// output and input by index.
constexpr uint32_t RATE = 48000;

Audio_Format Make_Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Bytes in one frame: 2 channels of 16 bits give 4, and the byte rate is then 48000 * 4 =
    // 192000. A width under 8 bits in mono divides down to 0.
    uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    return Audio_Format{tag, channels, rate, rate * block, block, bits, 0, nullptr};
}

// The buffer points into the caller's vector and copies nothing, so the vector must outlive the
// time the buffer is queued; a temporary passed here would leave a dangling pointer. The play and
// loop fields stay zero, which plays the whole data once.
Audio_Buffer Make_Buffer(const std::vector<uint8_t> &bytes)
{
    Audio_Buffer b{};
    b.flags = AUDIO_END_OF_STREAM;
    b.audio_bytes = static_cast<uint32_t>(bytes.size());
    b.audio_data = bytes.data();
    return b;
}

std::vector<uint8_t> S16_Bytes(const std::vector<int16_t> &v)
{
    std::vector<uint8_t> out(v.size() * 2);
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// Each sample holds its own frame index, so a mixed sample times 32768 tells which source frame is
// being heard.
std::vector<int16_t> Ramp(int n)
{
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        v[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    return v;
}

// Gives each test a fresh engine with its mastering voice already made, since source voices are
// refused without one. Tests need not destroy their voices: releasing the engine frees them.
class AudioEngine : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Create_Audio_Engine(&engine), AUDIO_OK);
        ASSERT_EQ(Create_Mastering_Voice(engine, &master, 0, 0), AUDIO_OK);
    }
    void TearDown() override { Release_Audio_Engine(engine); }

    Audio_Source_Voice *Make_Voice(const Audio_Format &f)
    {
        Audio_Source_Voice *v = nullptr;
        // EXPECT rather than ASSERT, because gtest's fatal checks work only in functions that
        // return void. After a failure the caller still gets the pointer, which may be null.
        EXPECT_EQ(Create_Source_Voice(engine, &v, &f, 2.0f), AUDIO_OK);
        return v;
    }

    // The left channel of n mixed frames.
    std::vector<float> Mix_Left(int n)
    {
        // Output is interleaved left, right, so n frames need 2n floats and the left sample of
        // frame i is at 2i. Each call moves started voices on by n frames, so the next call
        // continues where this one ended.
        std::vector<float> out(static_cast<size_t>(n) * 2);
        EXPECT_EQ(Mix_Null_Audio_Output(engine, out.data(), n), 1);
        std::vector<float> left(static_cast<size_t>(n));
        for (int i = 0; i < n; i++)
            left[static_cast<size_t>(i)] = out[static_cast<size_t>(i) * 2];
        return left;
    }

    Audio_Engine *engine = nullptr;
    Audio_Mastering_Voice *master = nullptr;
};

struct Format_Case {
    const char *name;
    Audio_Format format;
    std::vector<uint8_t> frame;   // one frame
    float left, right;
};

std::vector<uint8_t> Float_Bytes(std::initializer_list<float> v)
{
    std::vector<uint8_t> out(v.size() * 4);
    std::memcpy(out.data(), std::data(v), out.size());
    return out;
}

// Integers are scaled to the range -1 to 1. Unsigned 8-bit is centred on 128: 192 gives (192 -
// 128) / 128 = 0.5 and 0 gives -1. Signed 16-bit divides by 32768: -16384 gives -0.5. Mono cases
// expect the same value on both sides.
const Format_Case FORMAT_CASES[] = {
    {"U8Mono", Make_Format(WAVE_FORMAT_PCM, 1, RATE, 8), {192}, 0.5f, 0.5f},
    {"U8Stereo", Make_Format(WAVE_FORMAT_PCM, 2, RATE, 8), {0, 128}, -1.0f, 0.0f},
    {"S16Mono", Make_Format(WAVE_FORMAT_PCM, 1, RATE, 16), S16_Bytes({-16384}), -0.5f, -0.5f},
    {"S16Stereo", Make_Format(WAVE_FORMAT_PCM, 2, RATE, 16), S16_Bytes({8192, -32768}), 0.25f, -1.0f},
    {"F32Mono", Make_Format(WAVE_FORMAT_IEEE_FLOAT, 1, RATE, 32), Float_Bytes({0.75f}), 0.75f, 0.75f},
    {"F32Stereo", Make_Format(WAVE_FORMAT_IEEE_FLOAT, 2, RATE, 32), Float_Bytes({-0.125f, 0.5f}), -0.125f, 0.5f},
    // Words that are no numbers are heard as silence; loud ones saturate.
    {"F32NaN", Make_Format(WAVE_FORMAT_IEEE_FLOAT, 2, RATE, 32),
     Float_Bytes({std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}), 0.0f, 0.0f},
    {"F32Loud", Make_Format(WAVE_FORMAT_IEEE_FLOAT, 2, RATE, 32), Float_Bytes({3.0f, -7.0f}), 1.0f, -1.0f},
};

class AudioFormats : public AudioEngine, public testing::WithParamInterface<Format_Case> {};

TEST_P(AudioFormats, MixToFloatStereo)
{
    const Format_Case &c = GetParam();
    Audio_Source_Voice *v = Make_Voice(c.format);
    ASSERT_NE(v, nullptr);
    Audio_Buffer b = Make_Buffer(c.frame);
    ASSERT_EQ(Submit_Source_Buffer(v, &b), AUDIO_OK);
    ASSERT_EQ(Start_Voice(v), AUDIO_OK);
    // Room for two stereo frames: the first must hold the converted sample, the second must be
    // silent because the buffer has a single frame.
    float out[4];
    ASSERT_EQ(Mix_Null_Audio_Output(engine, out, 2), 1);
    EXPECT_FLOAT_EQ(out[0], c.left);
    EXPECT_FLOAT_EQ(out[1], c.right);
    EXPECT_EQ(out[2], 0.0f);   // played once
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioFormats, testing::ValuesIn(FORMAT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(AudioEngine, RefusesFormatsItCannotPlay)
{
    // In order: a tag that is neither PCM nor float, 64-bit PCM, three channels, no channels,
    // 16-bit float, a rate of zero, a rate far too high, and a block size of 2 where two 16-bit
    // channels need 4.
    const Audio_Format bad[] = {
        Make_Format(2, 1, RATE, 4),
        Make_Format(WAVE_FORMAT_PCM, 1, RATE, 64),
        Make_Format(WAVE_FORMAT_PCM, 3, RATE, 16),
        Make_Format(WAVE_FORMAT_PCM, 0, RATE, 16),
        Make_Format(WAVE_FORMAT_IEEE_FLOAT, 1, RATE, 16),
        Make_Format(WAVE_FORMAT_PCM, 1, 0, 16),
        Make_Format(WAVE_FORMAT_PCM, 1, 10000000, 16),
        Audio_Format{WAVE_FORMAT_PCM, 2, RATE, RATE * 4, 2, 16, 0, nullptr},
    };
    for (const Audio_Format &f : bad) {
        // Starts as a non-null marker that is never dereferenced, so the null check below proves
        // that a refused call clears the caller's pointer.
        Audio_Source_Voice *v = reinterpret_cast<Audio_Source_Voice *>(1);
        EXPECT_EQ(Create_Source_Voice(engine, &v, &f, 2.0f), AUDIO_E_INVALID_CALL) << f.format_tag << " " << f.bits_per_sample;
        EXPECT_EQ(v, nullptr);
    }
}

// The expected length is frames * 48000 / rate: 441 frames at 44100 last 10 ms, which is 480
// device frames.
struct Rate_Case {
    const char *name;
    uint32_t rate;
    int frames;
    int heard;   // device frames that sound
};

const Rate_Case RATE_CASES[] = {
    {"Same", 48000, 480, 480},
    {"Half", 24000, 240, 480},
    {"Double", 96000, 960, 480},
    {"Cd", 44100, 441, 480},
    {"Demo", 22050, 2205, 4800},
};

class AudioResample : public AudioEngine, public testing::WithParamInterface<Rate_Case> {};

TEST_P(AudioResample, KeepsTheDuration)
{
    const Rate_Case &c = GetParam();
    Audio_Source_Voice *v = Make_Voice(Make_Format(WAVE_FORMAT_PCM, 1, c.rate, 16));
    // A constant signal stays at 16384 / 32768 = 0.5 however neighbouring samples are blended, so
    // every non-zero output frame can be checked exactly and counted as sound.
    std::vector<uint8_t> bytes = S16_Bytes(std::vector<int16_t>(static_cast<size_t>(c.frames), 16384));
    Audio_Buffer b = Make_Buffer(bytes);
    ASSERT_EQ(Submit_Source_Buffer(v, &b), AUDIO_OK);
    Start_Voice(v);
    // The 100 extra frames let the buffer run out, which the empty queue below depends on, and
    // would expose a voice that plays too long.
    std::vector<float> left = Mix_Left(c.heard + 100);
    int heard = 0;
    for (float s : left) {
        if (s != 0.0f) {
            EXPECT_FLOAT_EQ(s, 0.5f);
            heard++;
        }
    }
    // One frame of slack allows for rounding where the resampled data ends.
    EXPECT_NEAR(heard, c.heard, 1);
    Audio_Voice_State state;
    Get_Voice_State(v, &state);
    EXPECT_EQ(state.buffers_queued, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioResample, testing::ValuesIn(RATE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(AudioEngine, PlaysRegionsAndLoops)
{
    Audio_Source_Voice *v = Make_Voice(Make_Format(WAVE_FORMAT_PCM, 1, RATE, 16));
    std::vector<uint8_t> bytes = S16_Bytes(Ramp(10));
    Audio_Buffer b = Make_Buffer(bytes);
    b.play_begin = 2;
    b.play_length = 6;    // frames 2..7
    b.loop_begin = 4;
    b.loop_length = 2;    // frames 4..5, twice more
    b.loop_count = 2;
    ASSERT_EQ(Submit_Source_Buffer(v, &b), AUDIO_OK);
    // A second buffer follows at once.
    std::vector<uint8_t> next = S16_Bytes({100, 101});
    Audio_Buffer b2 = Make_Buffer(next);
    ASSERT_EQ(Submit_Source_Buffer(v, &b2), AUDIO_OK);
    Start_Voice(v);
    std::vector<float> left = Mix_Left(14);
    // The loop count is repeats beyond the first pass, so frames 4 and 5 sound three times. That
    // makes 2 + 3 * 2 + 2 = 10 frames; the second buffer fills the next two with no gap, and the
    // last two are silent.
    const int expected[] = {2, 3, 4, 5, 4, 5, 4, 5, 6, 7, 100, 101, 0, 0};
    for (int i = 0; i < 14; i++)
        EXPECT_FLOAT_EQ(left[static_cast<size_t>(i)] * 32768.0f, static_cast<float>(expected[i])) << i;
}

TEST_F(AudioEngine, RefusesBadBuffers)
{
    Audio_Source_Voice *v = Make_Voice(Make_Format(WAVE_FORMAT_PCM, 2, RATE, 16));
    std::vector<uint8_t> bytes = S16_Bytes(Ramp(20));   // 10 frames
    // Starts from a valid buffer, applies one change and submits it, so a refusal can come only
    // from that change.
    auto with = [&](auto change) {
        Audio_Buffer b = Make_Buffer(bytes);
        change(b);
        return Submit_Source_Buffer(v, &b);
    };
    EXPECT_EQ(with([](Audio_Buffer &b) { b.audio_data = nullptr; }), AUDIO_E_INVALID_CALL);
    EXPECT_EQ(with([](Audio_Buffer &b) { b.audio_bytes = 0; }), AUDIO_E_INVALID_CALL);
    EXPECT_EQ(with([](Audio_Buffer &b) { b.audio_bytes = 3; }), AUDIO_E_INVALID_CALL);   // less than a frame
    // The data holds frames 0 to 9, so starting at 10 is already past the end. The region below
    // ends at 5 + 6 = 11, and the loop of 8 + 3 likewise overruns by one frame.
    EXPECT_EQ(with([](Audio_Buffer &b) { b.play_begin = 10; }), AUDIO_E_INVALID_CALL);
    EXPECT_EQ(with([](Audio_Buffer &b) { b.play_begin = 5, b.play_length = 6; }), AUDIO_E_INVALID_CALL);
    EXPECT_EQ(with([](Audio_Buffer &b) { b.loop_length = 2; }), AUDIO_E_INVALID_CALL);   // a loop needs a count
    EXPECT_EQ(with([](Audio_Buffer &b) { b.loop_count = 1, b.loop_begin = 8, b.loop_length = 3; }), AUDIO_E_INVALID_CALL);
    EXPECT_EQ(with([](Audio_Buffer &b) { b.loop_count = 300; }), AUDIO_E_INVALID_CALL);
    EXPECT_EQ(Submit_Source_Buffer(v, nullptr), AUDIO_E_INVALIDARG);
    Audio_Voice_State state;
    Get_Voice_State(v, &state);
    EXPECT_EQ(state.buffers_queued, 0u);
    // A partial frame at the end is left out, not refused.
    EXPECT_EQ(with([](Audio_Buffer &b) { b.audio_bytes = 7; }), AUDIO_OK);
    // Counts from 1 because the buffer with the partial frame already holds one place. The voice
    // was never started, so nothing drains while the queue fills.
    for (int i = 1; i < AUDIO_MAX_QUEUED_BUFFERS; i++)
        ASSERT_EQ(with([](Audio_Buffer &) {}), AUDIO_OK);
    EXPECT_EQ(with([](Audio_Buffer &) {}), AUDIO_E_INVALID_CALL);   // the queue is full
}

TEST_F(AudioEngine, StopKeepsPositionAndFlushDependsOnIt)
{
    Audio_Source_Voice *v = Make_Voice(Make_Format(WAVE_FORMAT_PCM, 1, RATE, 16));
    std::vector<uint8_t> first = S16_Bytes(Ramp(100));
    std::vector<uint8_t> second = S16_Bytes({500, 501, 502});
    Audio_Buffer a = Make_Buffer(first);
    Audio_Buffer b = Make_Buffer(second);
    Submit_Source_Buffer(v, &a);
    Submit_Source_Buffer(v, &b);
    Start_Voice(v);
    // Plays samples 0 to 9. The mix made while stopped must be silent and must not use up data, so
    // the first sample after the restart is 10.
    Mix_Left(10);
    Stop_Voice(v);
    EXPECT_EQ(Mix_Left(5)[0], 0.0f);
    Start_Voice(v);
    EXPECT_FLOAT_EQ(Mix_Left(1)[0] * 32768.0f, 10.0f);

    // Started: the flush keeps the buffer that plays and drops the one queued.
    Flush_Source_Buffers(v);
    Audio_Voice_State state;
    Get_Voice_State(v, &state);
    EXPECT_EQ(state.buffers_queued, 1u);
    EXPECT_FLOAT_EQ(Mix_Left(1)[0] * 32768.0f, 11.0f);

    // Stopped: everything goes, and the next buffer starts at its beginning.
    Stop_Voice(v);
    Flush_Source_Buffers(v);
    Get_Voice_State(v, &state);
    EXPECT_EQ(state.buffers_queued, 0u);
    // The first sample must be 500: a position left over from the flushed buffer would start
    // further in or find no data.
    Submit_Source_Buffer(v, &b);
    Start_Voice(v);
    EXPECT_FLOAT_EQ(Mix_Left(1)[0] * 32768.0f, 500.0f);
}

TEST_F(AudioEngine, VolumeIsClampedAndHeardAtOnce)
{
    Audio_Source_Voice *v = Make_Voice(Make_Format(WAVE_FORMAT_PCM, 1, RATE, 16));
    // Pairs of the volume set and the volume read back. The range is 0 to 2, and NaN, which fails
    // every ordered comparison, must come back as 0.
    const float cases[][2] = {{0.5f, 0.5f}, {3.0f, 2.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto &c : cases) {
        Set_Voice_Volume(v, c[0]);
        EXPECT_EQ(Get_Voice_Volume(v), c[1]);
    }
    // Samples are 8192 / 32768 = 0.25, so volume 2 gives 0.5 and volume 0.5 gives 0.125. The very
    // next frame must have the full change, with no fade towards it.
    std::vector<uint8_t> bytes = S16_Bytes(std::vector<int16_t>(100, 8192));
    Audio_Buffer b = Make_Buffer(bytes);
    Submit_Source_Buffer(v, &b);
    Start_Voice(v);
    Set_Voice_Volume(v, 2.0f);
    EXPECT_FLOAT_EQ(Mix_Left(1)[0], 0.5f);
    Set_Voice_Volume(v, 0.5f);
    EXPECT_FLOAT_EQ(Mix_Left(1)[0], 0.125f);
}

TEST_F(AudioEngine, DestroyedVoiceIsNeverReadAgain)
{
    Audio_Source_Voice *v = Make_Voice(Make_Format(WAVE_FORMAT_PCM, 1, RATE, 16));
    // Held on the heap so it can be freed while the engine still mixes. With 1000 frames and an
    // endless loop the data cannot have run out, so the silence afterwards comes from the destroy.
    auto *bytes = new std::vector<uint8_t>(S16_Bytes(std::vector<int16_t>(1000, 1000)));
    Audio_Buffer b = Make_Buffer(*bytes);
    b.loop_count = AUDIO_LOOP_INFINITE;
    Submit_Source_Buffer(v, &b);
    Start_Voice(v);
    Mix_Left(10);
    Destroy_Voice(v);
    delete bytes;   // the sanitizer run sees any read after this
    for (float s : Mix_Left(100))
        ASSERT_EQ(s, 0.0f);
}

// The desktop mixes on its own thread while the game makes, plays and drops
// voices; the thread-sanitizer run checks that the two never race.
TEST_F(AudioEngine, MixingThreadAndVoiceCallsDoNotCollide)
{
    std::atomic<bool> stop{false};
    std::atomic<int> mixes{0};
    std::thread mixer([&] {
        std::vector<float> out(256 * 2);
        while (!stop.load(std::memory_order_acquire)) {
            Mix_Null_Audio_Output(engine, out.data(), 256);
            mixes.fetch_add(1, std::memory_order_relaxed);
        }
    });
    // The voices are made while the mixer runs, not before it starts.
    while (mixes.load(std::memory_order_relaxed) == 0)
        std::this_thread::yield();
    const Audio_Format f = Make_Format(WAVE_FORMAT_PCM, 1, 22050, 16);
    for (int i = 0; i < 500; i++) {
        Audio_Source_Voice *v = Make_Voice(f);
        // Freed at the end of each pass, just after the voice is destroyed. Destroy_Voice must
        // therefore not return while the mixer can still read these samples.
        auto bytes = std::make_unique<std::vector<uint8_t>>(S16_Bytes(Ramp(64)));
        Audio_Buffer b = Make_Buffer(*bytes);
        // Odd passes loop forever. Even ones last 64 * 48000 / 22050, about 139 device frames, so
        // a single 256-frame mix can finish them while this thread is still making calls on the
        // voice.
        b.loop_count = i % 2 ? AUDIO_LOOP_INFINITE : 0;
        Submit_Source_Buffer(v, &b);
        Start_Voice(v);
        Set_Voice_Volume(v, 0.5f);
        Destroy_Voice(v);
    }
    stop.store(true, std::memory_order_release);
    // The mixer must have ended before TearDown releases the engine it uses.
    mixer.join();
}

// Makes its own engine because the fixture would already have added a mastering voice. Before one
// exists, creating a source voice is refused and mixing returns 0.
TEST(AudioEngineSetup, NeedsAMasteringVoice)
{
    Audio_Engine *engine = nullptr;
    ASSERT_EQ(Create_Audio_Engine(&engine), AUDIO_OK);
    Audio_Format f = Make_Format(WAVE_FORMAT_PCM, 1, RATE, 16);
    Audio_Source_Voice *v = nullptr;
    EXPECT_EQ(Create_Source_Voice(engine, &v, &f, 2.0f), AUDIO_E_INVALID_CALL);
    float out[2];
    EXPECT_EQ(Mix_Null_Audio_Output(engine, out, 1), 0);
    Audio_Mastering_Voice *master = nullptr;
    // The refused three-channel request must not count as the engine's mastering voice, or the
    // valid mono one after it would fail as the second does.
    EXPECT_EQ(Create_Mastering_Voice(engine, &master, 3, 0), AUDIO_E_INVALID_CALL);
    ASSERT_EQ(Create_Mastering_Voice(engine, &master, 1, 22050), AUDIO_OK);
    Audio_Mastering_Voice *second = nullptr;
    EXPECT_EQ(Create_Mastering_Voice(engine, &second, 0, 0), AUDIO_E_INVALID_CALL);
    // A mono device hears both channels of a stereo voice.
    ASSERT_EQ(Create_Source_Voice(engine, &v, &f, 2.0f), AUDIO_OK);
    // Uses the device's own 22050 rate, so one mixed frame is exactly one source frame. Left 0.5
    // and right 0 average to the 0.25 expected below.
    Audio_Format st = Make_Format(WAVE_FORMAT_PCM, 2, 22050, 16);
    Audio_Source_Voice *s = nullptr;
    ASSERT_EQ(Create_Source_Voice(engine, &s, &st, 2.0f), AUDIO_OK);
    std::vector<uint8_t> bytes = S16_Bytes({16384, 0});
    Audio_Buffer b = Make_Buffer(bytes);
    Submit_Source_Buffer(s, &b);
    Start_Voice(s);
    ASSERT_EQ(Mix_Null_Audio_Output(engine, out, 1), 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    Release_Audio_Engine(engine);   // frees the voices still in it
}

}  // namespace
