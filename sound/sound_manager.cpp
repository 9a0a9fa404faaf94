// sound_manager.cpp -- the sound manager: engine start and shutdown, effect slots, voice choice and volumes
#include "sound/sound_local.h"

#include "platform/clock.h"

#include <cstdio>
#include <new>

constinit Sound_Manager g_Sound = {};
constinit float g_Play_Volume = 0.0f;
constinit std::mutex g_Sound_Lock;
constinit thread_local int g_Sound_Lock_Depth = 0;

namespace {

// Stopped voices get this long to fall silent before they are torn down.
constexpr int RELEASE_SETTLE_MS = 500;
constexpr float SE_MAX_FREQUENCY_RATIO = 2.0f;

Audio_Source_Voice **Get_Slot_Voices(Sound_Manager &s, int slot)
{
    return &s.se_voice[static_cast<size_t>(slot) * SE_VOICE_COUNT];
}

bool Is_Slot(int slot)
{
    return slot >= 0 && slot < SE_SLOT_COUNT;
}

// Empties a slot: its voices are destroyed before its sample bytes are
// freed, because any of them may still be reading them.
void Release_Se_Slot(Sound_Manager &s, int slot)
{
    Audio_Source_Voice **voices = Get_Slot_Voices(s, slot);
    for (int v = 0; v < SE_VOICE_COUNT; v++) {
        if (!voices[v])
            continue;
        Stop_Voice(voices[v]);
        Flush_Source_Buffers(voices[v]);
        Destroy_Voice(voices[v]);
        voices[v] = nullptr;
    }
    delete[] s.se_data[slot];
    s.se_data[slot] = nullptr;
    s.se_bytes[slot] = 0;
}

}  // namespace

void Print_Sound_Error(const char *format, int32_t code)
{
    std::printf(format, static_cast<unsigned>(code));
    std::fflush(stdout);
}

bool Sound_Manager::Init_Dx_Audio()
{
    Sound_Lock hold;
    if (engine)
        return true;
    Audio_Result r = Create_Audio_Engine(&engine);
    if (r < 0) {
        Print_Sound_Error("Failed to init XAudio2 engine: %#X\n", r);
        engine = nullptr;
        return false;
    }
    r = Create_Mastering_Voice(engine, &mastering_voice, 0, 0);
    if (r < 0) {
        Print_Sound_Error("Failed creating mastering voice: %#X\n", r);
        Release_Audio_Engine(engine);
        engine = nullptr;
        mastering_voice = nullptr;
        return false;
    }
    return true;
}

bool Sound_Manager::Release_Dx_Audio()
{
    Sound_Lock hold;
    if (!engine) {
        Free_Bgm_Pcm();
        return true;
    }
    for (Audio_Source_Voice *v : se_voice) {
        if (v)
            Stop_Voice(v);
    }
    if (music_voice)
        Stop_Voice(music_voice);
    Sleep_Ms(RELEASE_SETTLE_MS);
    for (int slot = 0; slot < SE_SLOT_COUNT; slot++)
        Release_Se_Slot(*this, slot);
    if (music_voice) {
        Stop_Voice(music_voice);
        Flush_Source_Buffers(music_voice);
        Destroy_Voice(music_voice);
        music_voice = nullptr;
    }
    Free_Bgm_Pcm();
    Destroy_Voice(mastering_voice);
    mastering_voice = nullptr;
    Release_Audio_Engine(engine);
    engine = nullptr;
    return true;
}

bool Sound_Manager::Load_Se(const char *file_name, int slot)
{
    Sound_Lock hold;
    Load_Se_Wav(slot, file_name);
    return true;
}

/*
Load_Se_Wav

Reads the whole data chunk into the slot and makes its 16 voices. Loading a
slot that is already filled replaces its sound. When voice creation fails
part-way the slot plays on the voices it has; when not even voice 0 could
be made, the slot stays empty.
*/
void Sound_Manager::Load_Se_Wav(int slot, const char *file_name)
{
    Sound_Lock hold;
    if (!Is_Slot(slot) || !engine)
        return;
    Wave_File wave;
    if (wave.Open_Wave_File(file_name, nullptr, WAVE_MODE_READ) < 0)
        return;
    Release_Se_Slot(*this, slot);

    uint32_t size = wave.Get_Wave_Size();
    if (size > SE_DATA_MAX_BYTES) {
        Print_Sound_Error("Failed to read WAV data: %#X\n", AUDIO_E_OUTOFMEMORY);
        return;
    }
    se_data[slot] = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (!se_data[slot]) {
        Print_Sound_Error("Failed to read WAV data: %#X\n", AUDIO_E_OUTOFMEMORY);
        return;
    }
    se_bytes[slot] = size;
    uint32_t got = 0;
    Wave_Result r = wave.Read_Wave_Data(se_data[slot], size, &got);
    se_bytes[slot] = got;
    if (r < 0) {
        Print_Sound_Error("Failed to read WAV data: %#X\n", r);
        Release_Se_Slot(*this, slot);
        return;
    }

    Audio_Source_Voice **voices = Get_Slot_Voices(*this, slot);
    for (int v = 0; v < SE_VOICE_COUNT; v++) {
        Audio_Result c = Create_Source_Voice(engine, &voices[v], wave.format.get(), SE_MAX_FREQUENCY_RATIO);
        if (c < 0) {
            voices[v] = nullptr;
            Print_Sound_Error("Error %#X creating source voice\n", c);
            if (v == 0)
                Release_Se_Slot(*this, slot);
            break;
        }
    }
    wave.Close_Wave_File();
}

bool Sound_Manager::Play_Se(int slot, int)
{
    Sound_Lock hold;
    return Play_Se_Voice(slot);
}

/*
Play_Se_Voice

The first idle voice of the slot plays the sound; when all 16 sound, voice 0
is taken over. It is stopped before it is flushed, so that the flush drops
the buffer it is playing as well and the new sound starts from its beginning.
*/
bool Sound_Manager::Play_Se_Voice(int slot)
{
    Sound_Lock hold;
    if (!Is_Slot(slot))
        return false;
    Audio_Source_Voice **voices = Get_Slot_Voices(*this, slot);
    if (!voices[0] || !se_data[slot])
        return false;

    Audio_Source_Voice *chosen = nullptr;
    for (int v = 0; v < SE_VOICE_COUNT && !chosen; v++) {
        if (!voices[v])
            continue;
        Audio_Voice_State state;
        Get_Voice_State(voices[v], &state);
        if (state.buffers_queued == 0) {
            Stop_Voice(voices[v]);
            chosen = voices[v];
        }
    }
    if (!chosen) {
        chosen = voices[0];
        Stop_Voice(chosen);
        Flush_Source_Buffers(chosen);
    }

    Audio_Buffer buffer{};
    buffer.flags = AUDIO_END_OF_STREAM;
    buffer.audio_bytes = se_bytes[slot];
    buffer.audio_data = se_data[slot];
    Audio_Result r = Submit_Source_Buffer(chosen, &buffer);
    if (r < 0) {
        // The slot falls silent for good. The other voices may be playing the
        // same bytes, so all of them go before the bytes are freed.
        Print_Sound_Error("Error %#X submitting source buffer\n", r);
        Release_Se_Slot(*this, slot);
        return true;
    }
    Set_Voice_Volume(chosen, g_Play_Volume);
    Start_Voice(chosen);
    return true;
}

bool Sound_Manager::Set_Play_Volume(float volume)
{
    Sound_Lock hold;
    g_Play_Volume = volume;
    return true;
}

bool Sound_Manager::Set_Se_Volume(float volume)
{
    Sound_Lock hold;
    for (Audio_Source_Voice *v : se_voice) {
        if (v)
            Set_Voice_Volume(v, volume);
    }
    return true;
}
