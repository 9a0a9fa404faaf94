// demo_sound_test.cpp -- the generated demo sounds and music load and play under the game's own names
#include "sound/sound.h"
#include "sound_fixtures.h"
#include "support/demo_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace sound_test;

// Copies the demo data into the working folder, loads and plays the effect of each table slot and
// each distinct track by the paths the game uses, and checks that the result can be heard.
class DemoSound : public Sound_Fixture {};

TEST_F(DemoSound, EveryEffectAndTrackLoads)
{
    ASSERT_EQ(Copy_Demo_Data(dir_->path()), 1);
    for (int slot = SE_ID_FIRST; slot <= SE_ID_LAST; slot++) {
        Load_Se(Get_Se_Path(slot).c_str(), slot);
        ASSERT_NE(g_Sound.se_data[slot], nullptr) << Get_Se_Path(slot);
        EXPECT_GT(g_Sound.se_bytes[slot], 1000u) << slot;
        EXPECT_TRUE(Play_Se(slot, 128));
    }
    // A set, so that a path listed for several stages is played once.
    std::set<std::string> tracks(STAGE_BGM_PATH.begin(), STAGE_BGM_PATH.end());
    tracks.insert(SELECT_BGM_PATH);
    for (const std::string &track : tracks) {
        EXPECT_TRUE(Play_Bgm(track.c_str())) << track;
        Audio_Voice_Details details;
        Get_Voice_Details(g_Sound.music_voice, &details);
        EXPECT_EQ(details.input_sample_rate, 22050u) << track;
        EXPECT_GT(g_Bgm_Pcm_Bytes, 22050u * 2 * 2) << track;   // a few seconds
    }
    // The first mix of the test, so the effects started above and the last track all sound from
    // their beginnings.
    std::vector<float> out = Mix(4800);
    float peak = 0.0f;
    for (float v : out)
        peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f);
}

}  // namespace
