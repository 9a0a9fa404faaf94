// se_plays.h -- how often a sound-effect slot was started, read from its voices' queues
#pragma once

#include "platform/audio.h"
#include "sound/sound.h"

// The starts of the slot's sound since the audio engine began: nothing is
// mixed in the tests, so every start stays queued on one of its voices.
inline int Count_Se_Plays(int slot)
{
    int n = 0;
    for (int v = 0; v < SE_VOICE_COUNT; v++) {
        Audio_Source_Voice *voice = g_Sound.se_voice[static_cast<size_t>(slot * SE_VOICE_COUNT + v)];
        Audio_Voice_State state{};
        if (voice)
            Get_Voice_State(voice, &state);
        n += static_cast<int>(state.buffers_queued);
    }
    return n;
}
