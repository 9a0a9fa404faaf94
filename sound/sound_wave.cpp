// sound_wave.cpp -- the WAV file reader: RIFF chunks, the format record and the sample bytes
#include "sound/sound.h"

#include "platform/file.h"

#include <cstring>

namespace {

constexpr uint32_t Make_Four_Cc(const char (&s)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) | static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

constexpr uint32_t ID_RIFF = Make_Four_Cc("RIFF");
constexpr uint32_t ID_WAVE = Make_Four_Cc("WAVE");
constexpr uint32_t ID_FMT = Make_Four_Cc("fmt ");
constexpr uint32_t ID_DATA = Make_Four_Cc("data");
constexpr uint32_t CHUNK_HEADER_BYTES = 8;
constexpr uint32_t FORMAT_BASE_BYTES = 16;     // tag .. bits per sample
constexpr uint32_t FORMAT_RECORD_BYTES = 18;   // with the extra-byte count

uint16_t Get_U16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Get_U32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

int Read_Exact(FILE *f, void *out, size_t bytes)
{
    return std::fread(out, 1, bytes, f) == bytes;
}

int Seek_To(FILE *f, uint64_t offset)
{
    if (offset > 0x7FFFFFFFu)
        return 0;
    return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0;
}

// A chunk's size as far as the file really holds it.
uint32_t Clamp_To_File(uint32_t size, uint32_t data_offset, uint32_t file_size)
{
    if (data_offset >= file_size)
        return 0;
    return size < file_size - data_offset ? size : file_size - data_offset;
}

// Looks for a chunk by id among the sub-chunks of a RIFF chunk, stepping
// over the others (and their pad byte when odd). The file is left at the
// found chunk's data.
int Find_Chunk(FILE *f, const Wave_Chunk &parent, uint32_t id, Wave_Chunk &out)
{
    uint64_t pos = static_cast<uint64_t>(parent.data_offset) + 4;
    const uint64_t end = static_cast<uint64_t>(parent.data_offset) + parent.size;
    while (pos + CHUNK_HEADER_BYTES <= end) {
        uint8_t header[CHUNK_HEADER_BYTES];
        if (!Seek_To(f, pos) || !Read_Exact(f, header, sizeof header))
            return 0;
        uint32_t size = Get_U32(header + 4);
        if (Get_U32(header) == id) {
            out = {};
            out.id = id;
            out.size = size;
            out.data_offset = static_cast<uint32_t>(pos + CHUNK_HEADER_BYTES);
            return 1;
        }
        pos += CHUNK_HEADER_BYTES + static_cast<uint64_t>(size) + (size & 1);
    }
    return 0;
}

}  // namespace

Wave_File::Wave_File() : format(), format_extra(), file(nullptr), data_chunk(), riff_chunk(), data_size(0), file_size(0)
{
}

Wave_File::~Wave_File()
{
    Close_Wave_File();
    format.reset();
}

Wave_Result Wave_File::Open_Wave_File(const char *file_name, const Audio_Format *, int)
{
    if (!file_name)
        return WAVE_E_INVALIDARG;
    format.reset();
    format_extra.clear();
    Close_Wave_File();
    file = Open_File(file_name, "rb");
    if (!file)
        return WAVE_E_FAIL;
    long end = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        end = std::ftell(file);
    if (end < 0) {
        Close_Wave_File();
        return WAVE_E_FAIL;
    }
    file_size = end > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(end);
    Wave_Result r = Read_Wave_Header();
    if (r < 0) {
        Close_Wave_File();
        return r;
    }
    r = Reset_Wave_File();
    if (r < 0) {
        // Without a data chunk the file did not open: nothing of it stays.
        Close_Wave_File();
        format.reset();
        format_extra.clear();
        return r;
    }
    data_size = data_chunk.size;
    return r;
}

/*
Read_Wave_Header

The format record's extra bytes are taken only from inside the "fmt "
chunk: a 16-byte chunk of a non-PCM format has none, and a count that runs
past the chunk fails the header rather than reading the next chunk's bytes.
*/
Wave_Result Wave_File::Read_Wave_Header()
{
    format.reset();
    format_extra.clear();
    if (!file)
        return WAVE_E_FAIL;
    uint8_t header[12];
    if (!Seek_To(file, 0) || !Read_Exact(file, header, sizeof header))
        return WAVE_E_FAIL;
    riff_chunk = {};
    riff_chunk.id = Get_U32(header);
    riff_chunk.data_offset = CHUNK_HEADER_BYTES;
    riff_chunk.size = Clamp_To_File(Get_U32(header + 4), CHUNK_HEADER_BYTES, file_size);
    riff_chunk.form_type = Get_U32(header + 8);
    if (riff_chunk.id != ID_RIFF || riff_chunk.form_type != ID_WAVE)
        return WAVE_E_FAIL;

    Wave_Chunk fmt;
    if (!Find_Chunk(file, riff_chunk, ID_FMT, fmt) || fmt.size < FORMAT_BASE_BYTES)
        return WAVE_E_FAIL;
    uint8_t base[FORMAT_RECORD_BYTES];
    if (!Seek_To(file, fmt.data_offset) || !Read_Exact(file, base, FORMAT_BASE_BYTES))
        return WAVE_E_FAIL;
    auto record = std::make_unique<Audio_Format>();
    record->format_tag = Get_U16(base);
    record->channels = Get_U16(base + 2);
    record->samples_per_sec = Get_U32(base + 4);
    record->avg_bytes_per_sec = Get_U32(base + 8);
    record->block_align = Get_U16(base + 12);
    record->bits_per_sample = Get_U16(base + 14);
    record->extra_size = 0;
    std::vector<uint8_t> extra;
    if (record->format_tag != WAVE_FORMAT_PCM && fmt.size >= FORMAT_RECORD_BYTES) {
        if (!Read_Exact(file, base + FORMAT_BASE_BYTES, 2))
            return WAVE_E_FAIL;
        uint16_t count = Get_U16(base + FORMAT_BASE_BYTES);
        if (count > fmt.size - FORMAT_RECORD_BYTES)
            return WAVE_E_FAIL;
        extra.resize(count);
        if (count > 0 && !Read_Exact(file, extra.data(), count))
            return WAVE_E_FAIL;
        record->extra_size = count;
    }
    // Out of the "fmt " chunk, past its pad byte.
    if (!Seek_To(file, static_cast<uint64_t>(fmt.data_offset) + fmt.size + (fmt.size & 1)))
        return WAVE_E_FAIL;
    format = std::move(record);
    format_extra = std::move(extra);
    format->extra = format_extra.empty() ? nullptr : format_extra.data();
    return WAVE_S_OK;
}

// Positions the reader on the first sample byte. The data chunk keeps the
// size it claims; a read that runs past the end of the file fails.
Wave_Result Wave_File::Reset_Wave_File()
{
    if (!file)
        return WAVE_CO_E_NOTINITIALIZED;
    if (!Seek_To(file, static_cast<uint64_t>(riff_chunk.data_offset) + 4))
        return WAVE_E_FAIL;
    Wave_Chunk data;
    if (!Find_Chunk(file, riff_chunk, ID_DATA, data))
        return WAVE_E_FAIL;
    if (!Seek_To(file, data.data_offset))
        return WAVE_E_FAIL;
    data_chunk = data;
    return WAVE_S_OK;
}

Wave_Result Wave_File::Read_Wave_Data(uint8_t *buffer, uint32_t size, uint32_t *size_read)
{
    if (!file)
        return WAVE_CO_E_NOTINITIALIZED;
    if (!buffer || !size_read)
        return WAVE_E_INVALIDARG;
    *size_read = 0;
    if (size > data_chunk.size)
        size = data_chunk.size;
    // A data chunk cut short by the end of the file fails the read before
    // any byte is copied.
    const long at = std::ftell(file);
    if (at < 0 || static_cast<uint64_t>(at) + size > file_size)
        return WAVE_E_FAIL;
    data_chunk.size -= size;
    if (size > 0 && !Read_Exact(file, buffer, size))
        return WAVE_E_FAIL;
    *size_read = size;
    return WAVE_S_OK;
}

uint32_t Wave_File::Get_Wave_Size() const
{
    return data_size;
}

void Wave_File::Close_Wave_File()
{
    if (file)
        Close_File(file);
    file = nullptr;
}
