// sound_local.h -- helpers shared by the files of the sound folder
#pragma once

#include "sound/sound.h"

#include <mutex>

// The sound system's failure lines go to the standard output with the
// failing code in place of %#X; the game goes on.
void Print_Sound_Error(const char *format, int32_t code);

// A decoded Vorbis sample as a 16-bit value: scaled by 32767 and truncated
// toward zero, clamped to the 16-bit range first, NaN as silence.
int16_t Convert_Bgm_Sample(float sample);

// Frees the decoded track. Only once no voice reads it.
void Free_Bgm_Pcm();

// In network play the frames run on the game thread while the window
// procedure changes volumes on the main thread: every call of the sound
// manager holds this lock. It may be taken again by the thread holding it,
// so calls that call each other need no unlocked twins.
extern std::mutex g_Sound_Lock;
extern thread_local int g_Sound_Lock_Depth;

struct Sound_Lock {
    Sound_Lock()
    {
        if (g_Sound_Lock_Depth++ == 0)
            g_Sound_Lock.lock();
    }
    ~Sound_Lock()
    {
        if (--g_Sound_Lock_Depth == 0)
            g_Sound_Lock.unlock();
    }
    Sound_Lock(const Sound_Lock &) = delete;
    Sound_Lock &operator=(const Sound_Lock &) = delete;
};
