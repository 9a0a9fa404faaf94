// sound_local.h -- helpers shared by the files of the sound folder
#pragma once

#include "sound/sound.h"

// The sound system's failure lines go to the standard output with the
// failing code in place of %#X; the game goes on.
void Print_Sound_Error(const char *format, int32_t code);

// A decoded Vorbis sample as a 16-bit value: scaled by 32767 and truncated
// toward zero, clamped to the 16-bit range first, NaN as silence.
int16_t Convert_Bgm_Sample(float sample);

// Frees the decoded track. Only once no voice reads it.
void Free_Bgm_Pcm();
