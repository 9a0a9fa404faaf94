// sound_bgm.cpp -- music: an Ogg Vorbis file decoded whole into 16-bit PCM and looped on the music voice
#include "sound/sound_local.h"

#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/ogg_vorbis.h"
#include "core/core.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

constinit uint8_t *g_Bgm_Pcm = nullptr;
constinit uint32_t g_Bgm_Pcm_Bytes = 0;
constinit uint32_t g_Bgm_Pcm_Capacity = 0;
constinit int16_t g_Pcm_Convert[PCM_CONVERT_VALUES] = {};

namespace {

constexpr long OGG_FEED_BYTES = 4096;
constexpr uint64_t BGM_FIRST_GUESS_PER_FILE_BYTE = 20;   // decoded bytes per byte of the file
constexpr uint64_t BGM_GROW_MIN = 1u << 20;
constexpr float BGM_MAX_FREQUENCY_RATIO = 2.0f;
constexpr int VORBIS_HEADER_PACKETS = 3;

// Makes room for at least need bytes; 0 when need passes the cap or memory is short.
int Reserve_Bgm_Pcm(uint64_t need)
{
    if (need <= g_Bgm_Pcm_Capacity)
        return 1;
    if (need > BGM_PCM_MAX)
        return 0;
    uint64_t grown = static_cast<uint64_t>(g_Bgm_Pcm_Capacity) * 2;
    uint64_t capacity = need > grown ? need : grown;
    if (capacity < BGM_GROW_MIN)
        capacity = BGM_GROW_MIN;
    if (capacity > BGM_PCM_MAX)
        capacity = BGM_PCM_MAX;
    void *p = std::realloc(g_Bgm_Pcm, static_cast<size_t>(capacity));
    if (!p)
        return 0;
    g_Bgm_Pcm = static_cast<uint8_t *>(p);
    g_Bgm_Pcm_Capacity = static_cast<uint32_t>(capacity);
    return 1;
}

int Append_Bgm_Pcm(const int16_t *values, uint32_t bytes)
{
    if (!Reserve_Bgm_Pcm(static_cast<uint64_t>(g_Bgm_Pcm_Bytes) + bytes))
        return 0;
    std::memcpy(g_Bgm_Pcm + g_Bgm_Pcm_Bytes, values, bytes);
    g_Bgm_Pcm_Bytes += bytes;
    return 1;
}

// Hands the next piece of the file to the sync layer; the bytes read, 0 at its end.
long Feed_Ogg(Ogg_Vorbis_State *ogg, FILE *file)
{
    char *buffer = Ogg_Sync_Buffer(ogg, OGG_FEED_BYTES);
    if (!buffer)
        return 0;
    size_t got = std::fread(buffer, 1, OGG_FEED_BYTES, file);
    Ogg_Sync_Wrote(ogg, static_cast<long>(got));
    return static_cast<long>(got);
}

// The first page and the three header packets of a Vorbis stream.
int Read_Bgm_Headers(Ogg_Vorbis_State *ogg, FILE *file)
{
    Ogg_Sync_Init(ogg);
    Feed_Ogg(ogg, file);
    if (Ogg_Sync_Pageout(ogg) != 1)
        return 0;
    Ogg_Stream_Init(ogg, Ogg_Page_Serialno(ogg));
    Vorbis_Info_Init(ogg);
    Vorbis_Comment_Init(ogg);
    if (Ogg_Stream_Pagein(ogg) < 0 || Ogg_Stream_Packetout(ogg) != 1 || Vorbis_Synthesis_Headerin(ogg) < 0)
        return 0;
    int headers = 1;
    while (headers < VORBIS_HEADER_PACKETS) {
        int page = Ogg_Sync_Pageout(ogg);
        if (page == 1) {
            Ogg_Stream_Pagein(ogg);   // a page of another stream is refused
            while (headers < VORBIS_HEADER_PACKETS) {
                int packet = Ogg_Stream_Packetout(ogg);
                if (packet == 0)
                    break;
                if (packet < 0 || Vorbis_Synthesis_Headerin(ogg) < 0)
                    return 0;
                headers++;
            }
        } else if (page == 0 && Feed_Ogg(ogg, file) == 0) {
            return 0;
        }
    }
    return 1;
}

// Converts and appends the frames the decoder has ready, block by block.
// 0 when the track no longer fits under the cap.
int Drain_Bgm_Pcm(Ogg_Vorbis_State *ogg, int channels, int block_frames)
{
    float **pcm = nullptr;
    int ready;
    while ((ready = Vorbis_Synthesis_Pcmout(ogg, &pcm)) > 0) {
        int n = ready < block_frames ? ready : block_frames;
        for (int c = 0; c < channels; c++) {
            const float *in = pcm[c];
            for (int i = 0; i < n; i++)
                g_Pcm_Convert[i * channels + c] = Convert_Bgm_Sample(in[i]);
        }
        if (!Append_Bgm_Pcm(g_Pcm_Convert, static_cast<uint32_t>(n * channels * 2)))
            return 0;
        Vorbis_Synthesis_Read(ogg, n);
    }
    return 1;
}

/*
Decode_Bgm_Audio

Decodes the audio packets of the first logical stream until its
end-of-stream page or the end of the file. Pages of other streams are
refused by the stream state, and so are never taken for its end.
*/
void Decode_Bgm_Audio(Ogg_Vorbis_State *ogg, FILE *file, const char *file_name)
{
    const int channels = Get_Vorbis_Channels(ogg);
    const int block_frames = PCM_CONVERT_VALUES / channels;
    for (;;) {
        int page = Ogg_Sync_Pageout(ogg);
        if (page == 0) {
            if (Feed_Ogg(ogg, file) == 0)
                return;
            continue;
        }
        if (page < 0)
            continue;
        if (Ogg_Stream_Pagein(ogg) < 0)
            continue;
        int packet;
        while ((packet = Ogg_Stream_Packetout(ogg)) != 0) {
            if (packet < 0)
                continue;
            if (Vorbis_Synthesis(ogg) == 0)
                Vorbis_Synthesis_Blockin(ogg);
            if (!Drain_Bgm_Pcm(ogg, channels, block_frames)) {
                std::printf("Ogg: %s is too long; the music is cut at %u bytes\n", file_name, g_Bgm_Pcm_Bytes);
                std::fflush(stdout);
                return;
            }
        }
        if (Ogg_Page_Eos(ogg))
            return;
    }
}

// Reads the Vorbis headers, sets up the decoder and decodes the whole file
// into the music buffer: 1 when the file is a Vorbis stream.
int Decode_Bgm(Ogg_Vorbis_State *ogg, FILE *file, const char *file_name)
{
    if (!Read_Bgm_Headers(ogg, file))
        return 0;
    const int channels = Get_Vorbis_Channels(ogg);
    if (channels < 1 || channels > PCM_CONVERT_VALUES)
        return 0;
    if (Vorbis_Synthesis_Init(ogg) != 0 || Vorbis_Block_Init(ogg) != 0)
        return 0;
    Decode_Bgm_Audio(ogg, file, file_name);
    return 1;
}

long Get_File_Length(FILE *file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long length = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return length;
}

}  // namespace

int16_t Convert_Bgm_Sample(float sample)
{
    float v = sample * 32767.0f;
    if (std::isnan(v))
        return 0;
    if (v >= 32767.0f)
        return 32767;
    if (v <= -32768.0f)
        return -32768;
    return static_cast<int16_t>(static_cast<int>(v));
}

void Free_Bgm_Pcm()
{
    std::free(g_Bgm_Pcm);
    g_Bgm_Pcm = nullptr;
    g_Bgm_Pcm_Bytes = 0;
    g_Bgm_Pcm_Capacity = 0;
}

bool Sound_Manager::Play_Bgm(const char *path)
{
    Sound_Lock hold;
    Stop_Bgm(0);
    if (!path)
        return false;
    std::string file_name = std::string(path) + ".ogg";
    bool loaded = Load_Bgm_Ogg(0, file_name.c_str());
    bool started = Start_Bgm(0);
    return loaded && started;
}

/*
Load_Bgm_Ogg

The old track goes first, its voice before its samples: the mixer reads the
samples until the voice is destroyed. The new track is decoded whole and
queued as one endless loop on a new voice, which is left stopped. Without
that voice (a stream the mixer cannot play, a refused buffer) there is no
track, and the load reports failure.
*/
bool Sound_Manager::Load_Bgm_Ogg(int, const char *file_name)
{
    Sound_Lock hold;
    if (music_voice) {
        Flush_Source_Buffers(music_voice);
        Destroy_Voice(music_voice);
        music_voice = nullptr;
    }
    Free_Bgm_Pcm();
    if (!engine || !file_name)
        return false;

    FILE *file = Open_File(file_name, "rb");
    if (!file)
        return false;
    long length = Get_File_Length(file);
    if (length > 0)
        Reserve_Bgm_Pcm(std::min<uint64_t>(static_cast<uint64_t>(length) * BGM_FIRST_GUESS_PER_FILE_BYTE, BGM_PCM_MAX));
    std::memset(g_Pcm_Convert, 0, sizeof g_Pcm_Convert);

    Ogg_Vorbis_State *ogg = length >= 0 ? Create_Ogg_Vorbis_State() : nullptr;
    int decoded = 0;
    if (ogg) {
        decoded = Decode_Bgm(ogg, file, file_name);
        Ogg_Stream_Clear(ogg);
        Ogg_Sync_Clear(ogg);
    }
    if (Close_File(file) != 0 && decoded)
        Message_Box(g_Main_Window, "Ogg:止まりました", "", MB_OK | MB_TOPMOST);
    if (!decoded) {
        Free_Ogg_Vorbis_State(ogg);
        Free_Bgm_Pcm();
        return false;
    }

    Audio_Format format{};
    format.format_tag = WAVE_FORMAT_PCM;
    format.channels = static_cast<uint16_t>(Get_Vorbis_Channels(ogg));
    long rate = Get_Vorbis_Rate(ogg);
    format.samples_per_sec = rate > 0 && rate <= 0x7FFFFFFF ? static_cast<uint32_t>(rate) : 0;
    format.bits_per_sample = 16;
    format.block_align = static_cast<uint16_t>(format.channels * 2);
    format.avg_bytes_per_sec = format.samples_per_sec * format.block_align;
    format.extra_size = 0;
    Free_Ogg_Vorbis_State(ogg);   // block, synthesis, comment and info

    Audio_Result r = Create_Source_Voice(engine, &music_voice, &format, BGM_MAX_FREQUENCY_RATIO);
    if (r < 0) {
        Print_Sound_Error("Error %#X creating source voice\n", r);
        music_voice = nullptr;
        Free_Bgm_Pcm();
        return false;   // no track: the load did not succeed, whatever the file held
    }
    Audio_Buffer buffer{};
    buffer.flags = AUDIO_END_OF_STREAM;
    buffer.audio_bytes = g_Bgm_Pcm_Bytes;
    buffer.audio_data = g_Bgm_Pcm;
    buffer.loop_count = AUDIO_LOOP_INFINITE;
    r = Submit_Source_Buffer(music_voice, &buffer);
    if (r < 0) {
        Print_Sound_Error("Error %#X submitting source buffer\n", r);
        Destroy_Voice(music_voice);
        music_voice = nullptr;
        Free_Bgm_Pcm();
        return false;
    }
    return true;
}

bool Sound_Manager::Stop_Bgm(int)
{
    Sound_Lock hold;
    if (!music_voice)
        return false;
    Stop_Voice(music_voice);
    return true;
}

bool Sound_Manager::Start_Bgm(int)
{
    Sound_Lock hold;
    if (!music_voice)
        return false;
    Set_Voice_Volume(music_voice, g_Play_Volume);
    Start_Voice(music_voice);
    return true;
}

bool Sound_Manager::Set_Bgm_Volume(int, float volume)
{
    Sound_Lock hold;
    if (!music_voice)
        return false;
    Set_Voice_Volume(music_voice, volume);
    return true;
}
