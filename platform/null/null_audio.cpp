// null_audio.cpp -- the null audio output: nothing is heard, and mixing runs only when a test asks for frames
#include "platform/audio_local.h"

namespace {

int Open_Null_Output(Audio_Engine *engine, uint32_t, uint32_t, void **device)
{
    *device = engine;
    return 1;
}

void Close_Null_Output(void *)
{
}

}  // namespace

constinit const Audio_Output_Backend NULL_AUDIO_OUTPUT = {"null", Open_Null_Output, Close_Null_Output};

int Mix_Null_Audio_Output(Audio_Engine *engine, float *out, int frames)
{
    if (!engine || !out || frames < 0 || engine->output != &NULL_AUDIO_OUTPUT || !engine->master)
        return 0;
    Mix_Audio_Engine(engine, out, frames);
    return 1;
}
