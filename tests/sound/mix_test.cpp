// mix_test.cpp -- effects and music together through the null device: the mixed samples, and calls from two threads
#include "sound/sound.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using namespace sound_test;

// Plays effects and music together and checks the mixed frames against sums worked out from the
// source samples. The files are written to the working folder, loaded and started through g_Sound,
// and Mix then pulls frames from the null device. The last test does this while a second thread
// keeps replacing the track.
class SoundMix : public Sound_Fixture {};

TEST_F(SoundMix, EffectsAndMusicAddUp)
{
    dir_->write("Sozai/Se/flat.wav", Make_Wav16(48000, 300, [](int) { return int16_t{4096}; }));
    dir_->write("Sozai/Sound/Menu/tune.ogg", Make_Ogg(Make_Sine(4800, 1, 48000, 250.0f), 1, 48000));
    ASSERT_TRUE(Load_Se("Sozai\\Se\\flat.wav", 9));
    g_Sound.Set_Play_Volume(0.5f);
    ASSERT_TRUE(Play_Bgm("Sozai\\Sound\\Menu\\tune"));
    Mix(100);
    ASSERT_TRUE(Play_Se(9, 128));
    ASSERT_TRUE(Play_Se(9, 128));
    std::vector<float> out = Mix(400);
    for (size_t k = 0; k < 400; k++) {
        int16_t music;
        std::memcpy(&music, g_Bgm_Pcm + (100 + k) * 2, 2);
        // The music is already 100 frames in. For 300 frames the two effects add 2 * 0.125 * 0.5 =
        // 0.125; after that the music is alone.
        float expected = music / 32768.0f * 0.5f + (k < 300 ? 2 * 4096 / 32768.0f * 0.5f : 0.0f);
        ASSERT_NEAR(out[k * 2], expected, 1e-6f) << k;
        ASSERT_EQ(out[k * 2 + 1], out[k * 2]) << k;
    }
}

TEST_F(SoundMix, LoudSumsSaturate)
{
    // Four voices at volume 2 would reach about 7.3 in either direction, so both ends of the clamp
    // are met, on frames 0 and 1.
    dir_->write("loud.wav", Make_Wav16(48000, 100, [](int k) { return static_cast<int16_t>(k % 2 ? -30000 : 30000); }));
    ASSERT_TRUE(Load_Se("loud.wav", 1));
    g_Sound.Set_Play_Volume(2.0f);
    for (int i = 0; i < 4; i++)
        ASSERT_TRUE(Play_Se(1, 128));
    std::vector<float> out = Mix(4);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[2], -1.0f);
}

TEST_F(SoundMix, DemoRateEffectIsResampledToTheDevice)
{
    // 22050 Hz: 2205 frames last 0.1 s, which is 4800 frames of the device.
    dir_->write("slow.wav", Make_Wav16(22050, 2205, [](int) { return int16_t{8192}; }));
    ASSERT_TRUE(Load_Se("slow.wav", 2));
    ASSERT_TRUE(Play_Se(2, 128));
    std::vector<float> out = Mix(5000);
    // 8192 / 32768 is 0.25. The checks stay a few frames away from the end at 4800, where
    // resampling may blur the edge.
    EXPECT_FLOAT_EQ(out[4790 * 2], 0.25f);
    EXPECT_EQ(out[4805 * 2], 0.0f);
    EXPECT_EQ(Get_Busy_Voices(2), 0u);
}

// Network play: the game thread changes tracks and plays effects while the
// window procedure turns the volume on the main thread.
TEST_F(SoundMix, VolumeKeysDuringTrackChangesAreSafe)
{
    dir_->write("tune.ogg", Make_Ogg(Make_Sine(2400, 1, 48000, 250.0f), 1, 48000));
    dir_->write("se.wav", Make_Wav16(48000, 300, [](int) { return int16_t{100}; }));
    ASSERT_TRUE(Load_Se("se.wav", 1));
    std::atomic<bool> stop{false};
    std::thread game([&] {
        for (int i = 0; i < 60; i++) {
            Play_Bgm("tune");
            Play_Se(1, 128);
        }
        // The release store pairs with the acquire load in the loop below.
        stop.store(true, std::memory_order_release);
    });
    float volume = 0.0f;
    while (!stop.load(std::memory_order_acquire)) {
        volume = volume >= 2.0f ? 0.0f : volume + 0.01f;
        g_Sound.Set_Play_Volume(volume);
        g_Sound.Set_Bgm_Volume(0, volume);
        g_Sound.Set_Se_Volume(volume);
        // Mixing here makes voices sound while the other thread is replacing them.
        Mix(64);
    }
    // Joined before music_voice is read, so that no other thread can still be changing it.
    game.join();
    EXPECT_NE(g_Sound.music_voice, nullptr);
}

}  // namespace
