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
// The effect sounds by slot, each named after its file. Every script and the
// battle plays them by these names.
enum Se_Name : int {
    SE_SWING06 = 1,                             // the start of every action
    SE_PAKO = 2,
    SE_SWING40_D = 3,
    SE_BOO = 4,
    SE_GD = 5,                                  // menu cursor
    SE_FREEZE07 = 6,                            // super move start, KO
    SE_J_DASH = 7,
    SE_GASHI = 8,                               // guarded hit
    SE_KINN = 9,                                // menu confirmation, pause
    SE_DAN = 10,                                // landing
    SE_J_K = 11,                                // form change
    SE_KAN2 = 12,
    SE_METAL40_A = 13,
    SE_BOM = 14,
    SE_BON_MAX = 15,
    SE_BOM28_A = 16,
    SE_BOM26_B = 17,
    SE_TM2_SLASH002 = 18,
    SE_BU = 19,
    SE_HIT43_A = 20,                            // hit sound kind 2
    SE_GUN24 = 21,
    SE_METAL40_A_2 = 22,                        // the same file as 13
    SE_ON12 = 23,                               // select cursor
    SE_STEP10_B = 24,                           // jump
    SE_HIT81 = 25,                              // hit sound kind 5
    SE_VOICE032_C = 26,
    SE_BOM13 = 27,
    SE_TM2_SLASH001R = 28,
    SE_CHARI16 = 29,
    SE_METAL34_A = 30,
    SE_HIT76_A = 31,
    SE_HIT76_B = 32,
    SE_G_01 = 33,
    SE_MIZU04 = 34,
    SE_CRASH10 = 35,                            // hit sound kind 1
    SE_FREEZE10 = 36,
    SE_WA = 37,
    SE_HIT_S15B = 38,                           // hit sound kind 3
    SE_SHOOSA_11_1 = 39,                        // footsteps, set 1
    SE_SHOOSA_11_2 = 40,                        // footsteps, set 1
    SE_PUSH30 = 41,                             // footsteps, set 2
    SE_STEP03 = 42,                             // footsteps, set 3
    SE_SWING27 = 43,
    SE_METAL22 = 44,
    SE_STEP07 = 45,
    SE_FM007 = 46,                              // hit sound kind 4
    SE_CRASH09_B = 47,                          // footsteps, set 4
    SE_PO = 48,
    SE_PYORO45_B = 49,
    SE_PUU79_A = 50,
    SE_GUN10 = 51,
    SE_GUN11 = 52,
    SE_HIT59_A = 53,
    SE_METAL33_B = 54,
    SE_METAL37_A = 55,
    SE_BELL07 = 56,
};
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
