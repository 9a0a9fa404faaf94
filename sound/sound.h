// sound.h -- the sound system: WAV reader, sound manager with its effect slots, and looping music
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

// ---------------------------------------------------------------------------
// WAV file reader

// Result codes of the reader; a negative value is a failure.
using Wave_Result = int32_t;
inline constexpr Wave_Result WAVE_S_OK = 0;
inline constexpr Wave_Result WAVE_E_FAIL = static_cast<int32_t>(0x80004005u);
inline constexpr Wave_Result WAVE_E_INVALIDARG = static_cast<int32_t>(0x80070057u);
inline constexpr Wave_Result WAVE_CO_E_NOTINITIALIZED = static_cast<int32_t>(0x800401F0u);

inline constexpr int WAVE_MODE_READ = 1;

// One RIFF chunk as the reader walks it.
struct Wave_Chunk {
    uint32_t id;                 // four ASCII letters, first letter in the low byte
    uint32_t size;               // bytes of data; of the data chunk: bytes left to read
    uint32_t form_type;          // of a RIFF chunk
    uint32_t data_offset;        // file offset of the chunk's data
};

// Reads one RIFF/WAVE file: the format record and the bytes of the data chunk.
struct Wave_File {
    std::unique_ptr<Audio_Format> format;   // null until a header was read
    std::vector<uint8_t> format_extra;      // the format's extra bytes (format->extra_size)
    FILE *file;                             // null when closed
    Wave_Chunk data_chunk;
    Wave_Chunk riff_chunk;
    uint32_t data_size;                     // the data chunk's size when the file was opened
    uint32_t file_size;

    Wave_File();                            // Init_Wave_File
    ~Wave_File();                           // Free_Wave_File
    Wave_File(const Wave_File &) = delete;
    Wave_File &operator=(const Wave_File &) = delete;

    Wave_Result Open_Wave_File(const char *file_name, const Audio_Format *format, int mode);
    Wave_Result Read_Wave_Header();
    Wave_Result Reset_Wave_File();
    Wave_Result Read_Wave_Data(uint8_t *buffer, uint32_t size, uint32_t *size_read);
    uint32_t Get_Wave_Size() const;
    void Close_Wave_File();
};

// ---------------------------------------------------------------------------
// Sound manager and effect sounds

inline constexpr int SE_SLOT_COUNT = 100;
inline constexpr int SE_VOICE_COUNT = 16;
// Largest data chunk an effect may have: about 87 s of 48 kHz 16-bit stereo.
// A file that claims more is refused before anything is allocated for it.
inline constexpr uint32_t SE_DATA_MAX_BYTES = 16u * 1024u * 1024u;

// The slot number of an effect sound. Slots 1 to 56 are loaded at start-up
// from "Sozai\Se\<name>.wav"; slot 0 and 57 to 99 stay empty.
using Se_Id = int;
inline constexpr int SE_ID_FIRST = 1;
inline constexpr int SE_ID_LAST = 56;
inline constexpr const char *SE_FOLDER = "Sozai\\Se\\";
inline constexpr const char *SE_EXTENSION = ".wav";
// File names by slot (index 0 unused). 13 and 22 are the same file.
extern const std::array<const char *, SE_ID_LAST + 1> SE_FILE_NAME;
// "Sozai\Se\<name>.wav" of a slot in use, "" for any other number.
std::string Get_Se_Path(int slot);

// Lives for the whole process in g_Sound; every sound call goes to it.
struct Sound_Manager {
    Audio_Engine *engine;
    Audio_Mastering_Voice *mastering_voice;
    Audio_Source_Voice *music_voice;                                   // null while no track is loaded
    std::array<Audio_Source_Voice *, SE_SLOT_COUNT * SE_VOICE_COUNT> se_voice;   // slot-major
    std::array<uint8_t *, SE_SLOT_COUNT> se_data;                      // sample bytes, owned
    std::array<uint32_t, SE_SLOT_COUNT> se_bytes;

    bool Init_Dx_Audio();
    bool Release_Dx_Audio();

    // Effect sounds.
    bool Load_Se(const char *file_name, int slot);
    void Load_Se_Wav(int slot, const char *file_name);
    bool Play_Se(int slot, int volume);                                // volume is ignored (always 128)
    bool Play_Se_Voice(int slot);
    bool Set_Play_Volume(float volume);
    bool Set_Se_Volume(float volume);

    // Music: one looping track on music_voice. The index is always 0.
    bool Play_Bgm(const char *path);                                   // path without ".ogg"
    bool Load_Bgm_Ogg(int index, const char *file_name);
    bool Stop_Bgm(int index);
    bool Start_Bgm(int index);
    bool Set_Bgm_Volume(int index, float volume);
};

extern Sound_Manager g_Sound;
extern float g_Play_Volume;   // linear factor every effect and the music start with; 0 until set

// The public calls of the game code, on g_Sound.
inline bool Load_Se(const char *file_name, int slot)
{
    return g_Sound.Load_Se(file_name, slot);
}
// The volume every caller passes; the manager ignores it.
inline constexpr int SE_VOLUME_ARG = 128;

inline bool Play_Se(int slot, int volume)
{
    return g_Sound.Play_Se(slot, volume);
}
inline bool Play_Bgm(const char *path)
{
    return g_Sound.Play_Bgm(path);
}

// ---------------------------------------------------------------------------
// Music

// The decoded track: 16-bit little-endian samples, channels interleaved.
// Grows as the track decodes, up to BGM_PCM_MAX bytes.
extern uint8_t *g_Bgm_Pcm;
extern uint32_t g_Bgm_Pcm_Bytes;      // decoded bytes, all submitted
extern uint32_t g_Bgm_Pcm_Capacity;
inline constexpr uint32_t BGM_PCM_MAX = 192u * 1024u * 1024u;   // about 17 minutes of 48 kHz stereo
inline constexpr int PCM_CONVERT_VALUES = 4096;
extern int16_t g_Pcm_Convert[PCM_CONVERT_VALUES];

// The music of the game: paths without ".ogg". The battle picks its track by
// the opponent's character id (the table is indexed by id 0..29); ids 0, 14,
// 15 and 16 share the default track, 10 and 11 one track.
inline constexpr int STAGE_BGM_CHAR_COUNT = 30;
extern const std::array<const char *, STAGE_BGM_CHAR_COUNT> STAGE_BGM_PATH;
inline constexpr const char *SELECT_BGM_PATH = "Sozai\\Sound\\Menu\\Select";
