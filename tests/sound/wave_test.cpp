// wave_test.cpp -- the WAV reader over generated files: chunk orders, sizes, formats and broken headers
#include "sound/sound.h"
#include "sound_fixtures.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace sound_test;

// Four 16-bit samples make the 8 bytes that the counts below rely on: a chunk declared as 9 is one
// byte short, and reading 3 leaves 5. Changing the samples' number means changing those tests.
const std::string DATA8 = Pcm16({1, -2, 300, -32768});   // 8 bytes of samples
// WAVE_CASES reads this and DATA8 while it is being initialised, so both must stay defined above
// it in this same source file.
const std::string FMT_PCM = Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 1, 22050, 16));

// A refused file is checked only for the failure and the absent format, so the last three fields
// count only when opens is true.
struct Wave_Case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores.
    const char *name;
    std::string file;
    bool opens;
    uint16_t tag;          // when it opens
    // Compared both with the format record's own count and with the number of extra bytes the
    // reader kept.
    uint16_t extra_size;
    std::string data;      // the sample bytes the reader must deliver
};

// The odd-sized chunks check that a padding byte is stepped over but not delivered. AdpcmWithExtra
// has a 22-byte fmt chunk: 16 of fields, 2 of count, 4 extra. ExtraCountPastChunk claims 40 extra
// bytes where the chunk ends right after the count. In HugeChunkBeforeFmt the junk data starts at
// offset 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits, so a reader adding offsets that way would
// jump backwards instead of refusing the file.
const Wave_Case WAVE_CASES[] = {
    {"Plain", Riff(FMT_PCM + Chunk("data", DATA8)), true, WAVE_FORMAT_PCM, 0, DATA8},
    {"DataBeforeFmt", Riff(Chunk("data", DATA8) + FMT_PCM), true, WAVE_FORMAT_PCM, 0, DATA8},
    {"ListBetween", Riff(FMT_PCM + Chunk("LIST", "INFOabc") + Chunk("data", DATA8)), true, WAVE_FORMAT_PCM, 0, DATA8},
    {"OddChunkFirst", Riff(Chunk("junk", "xyz") + FMT_PCM + Chunk("data", DATA8)), true, WAVE_FORMAT_PCM, 0, DATA8},
    {"ChunkAfterData", Riff(FMT_PCM + Chunk("data", DATA8) + Chunk("cue ", "1234")), true, WAVE_FORMAT_PCM, 0, DATA8},
    {"OddDataSize", Riff(FMT_PCM + Chunk("data", "12345")), true, WAVE_FORMAT_PCM, 0, "12345"},
    {"EmptyData", Riff(FMT_PCM + Chunk("data", "")), true, WAVE_FORMAT_PCM, 0, ""},
    // A PCM record is always 18 bytes with no extra bytes, whatever the chunk holds.
    {"PcmFmtWithExtraBytes", Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 1, 22050, 16) + U16(6) + "abcdef") + Chunk("data", DATA8)),
     true, WAVE_FORMAT_PCM, 0, DATA8},
    {"FloatFmt18", Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_IEEE_FLOAT, 1, 48000, 32) + U16(0)) + Chunk("data", DATA8)), true,
     WAVE_FORMAT_IEEE_FLOAT, 0, DATA8},
    // Without room for a count the record has no extra bytes: the next chunk is not read as one.
    {"FloatFmt16", Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_IEEE_FLOAT, 1, 48000, 32)) + Chunk("data", DATA8)), true,
     WAVE_FORMAT_IEEE_FLOAT, 0, DATA8},
    {"AdpcmWithExtra", Riff(Chunk("fmt ", Fmt(2, 1, 22050, 4, 256) + U16(4) + "\x01\x02\x03\x04") + Chunk("data", DATA8)),
     true, 2, 4, DATA8},
    {"ExtraCountPastChunk", Riff(Chunk("fmt ", Fmt(2, 1, 22050, 4, 256) + U16(40)) + Chunk("data", DATA8)), false, 0, 0, ""},
    // A RIFF size beyond the end of the file is cut to what is there.
    {"RiffSizeBeyondEnd", Riff(FMT_PCM + Chunk("data", DATA8), "WAVE", 0xFFFFFFFFu), true, WAVE_FORMAT_PCM, 0, DATA8},
    {"RiffSizeTooSmall", Riff(FMT_PCM + Chunk("data", DATA8), "WAVE", 4), false, 0, 0, ""},
    {"HugeChunkBeforeFmt", Riff(Chunk("junk", "ab", 0xFFFFFFF0u) + FMT_PCM + Chunk("data", DATA8)), false, 0, 0, ""},
    {"NoData", Riff(FMT_PCM + Chunk("LIST", "INFO")), false, 0, 0, ""},
    {"NoFmt", Riff(Chunk("data", DATA8)), false, 0, 0, ""},
    {"ShortFmt", Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 1, 22050, 16).substr(0, 14)) + Chunk("data", DATA8)), false, 0, 0, ""},
    {"FmtCutByEndOfFile", Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 1, 22050, 16)).substr(0, 14)), false, 0, 0, ""},
    {"DataHeaderCut", Riff(FMT_PCM + "da"), false, 0, 0, ""},
    {"NotRiff", "RIFX" + Riff(FMT_PCM + Chunk("data", DATA8)).substr(4), false, 0, 0, ""},
    {"NotWave", Riff(FMT_PCM + Chunk("data", DATA8), "AVI "), false, 0, 0, ""},
    {"HeaderOnly", "RIFF", false, 0, 0, ""},
    {"EmptyFile", "", false, 0, 0, ""},
};

class OpenWaveFile : public testing::TestWithParam<Wave_Case> {};

// Writes the case's bytes to a file, opens it, and for a good file compares the format and then
// every data byte with the case.
TEST_P(OpenWaveFile, ReadsHeaderAndData)
{
    const Wave_Case &c = GetParam();
    Scoped_Work_Dir dir;
    dir.write("Sozai/Se/test.wav", c.file);
    Wave_File wave;
    // The file was written with forward slashes and is opened with backslashes, so the reader must
    // also accept the game's style of path.
    Wave_Result r = wave.Open_Wave_File("Sozai\\Se\\test.wav", nullptr, WAVE_MODE_READ);
    if (!c.opens) {
        // Any negative result passes: the table does not tie a broken file to one particular error
        // code.
        EXPECT_LT(r, 0);
        EXPECT_EQ(wave.format, nullptr);
        return;
    }
    // These two are assertions because the lines below go through wave.format, which would be null
    // after a failed open.
    ASSERT_EQ(r, WAVE_S_OK);
    ASSERT_NE(wave.format, nullptr);
    EXPECT_EQ(wave.format->format_tag, c.tag);
    EXPECT_EQ(wave.format->extra_size, c.extra_size);
    EXPECT_EQ(wave.format_extra.size(), c.extra_size);
    ASSERT_EQ(wave.Get_Wave_Size(), c.data.size());
    // The 16 spare bytes make the read ask for more than the chunk holds. For OddDataSize the
    // buffer is 21 bytes, n must be 5 and got[5] must still be 0xEE. They also give EmptyData a
    // byte to check.
    std::vector<uint8_t> got(c.data.size() + 16, 0xEE);
    uint32_t n = 0;
    // Asking past the end of the chunk is still a success; only the count tells how much arrived.
    ASSERT_EQ(wave.Read_Wave_Data(got.data(), static_cast<uint32_t>(got.size()), &n), WAVE_S_OK);
    ASSERT_EQ(n, c.data.size());
    EXPECT_EQ(std::string(got.begin(), got.begin() + n), c.data);
    EXPECT_EQ(got[n], 0xEE);   // nothing written past what was read
}

INSTANTIATE_TEST_SUITE_P(Files, OpenWaveFile, testing::ValuesIn(WAVE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A data chunk cut short by the end of the file opens with the size it
// claims, and reading it fails without delivering a byte.
struct Truncated_Case {
    const char *name;
    // The size written in the chunk's header, while the 8 bytes of DATA8 are all that follow it.
    uint32_t declared;
    uint32_t asked;   // bytes the caller asks for
};

// The first three ask for more than the 8 bytes present and must fail. The last asks for 4, which
// the file can supply, so its read must succeed although the chunk is cut.
const Truncated_Case TRUNCATED_CASES[] = {
    {"OneByteShort", 9, 9},
    {"FarBeyondEnd", 100000, 100000},
    {"HugeSize", 0xFFFFFFF0u, 64},
    {"ShortAskOfACutChunk", 100000, 4},
};

class TruncatedWaveData : public testing::TestWithParam<Truncated_Case> {};

TEST_P(TruncatedWaveData, FailsTheRead)
{
    const Truncated_Case &c = GetParam();
    Scoped_Work_Dir dir;
    dir.write("cut.wav", Riff(FMT_PCM + Chunk("data", DATA8, c.declared)));
    Wave_File wave;
    ASSERT_EQ(wave.Open_Wave_File("cut.wav", nullptr, WAVE_MODE_READ), WAVE_S_OK);
    // The claimed size is reported as it stands, not cut to what the file holds.
    EXPECT_EQ(wave.Get_Wave_Size(), c.declared);
    std::vector<uint8_t> got(64, 0xEE);
    // Starts at a value no outcome here expects, so the 0 checked after a failure must have been
    // written by the reader.
    uint32_t n = 7;
    // The request is capped at the 64 bytes of the buffer: 100000 becomes 64, still above 8, so
    // the expected result does not change.
    EXPECT_EQ(wave.Read_Wave_Data(got.data(), std::min<uint32_t>(c.asked, 64), &n),
              c.asked <= DATA8.size() ? WAVE_S_OK : WAVE_E_FAIL);
    // Asking for 9 with 8 present must not hand over the 8 as a partial read.
    if (c.asked > DATA8.size()) {
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(got[0], 0xEE);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TruncatedWaveData, testing::ValuesIn(TRUNCATED_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Reads one file in uneven pieces up to its end, then rewinds and reads it whole, so the position
// kept between calls is tested too.
TEST(WaveFile, FormatFieldsAndRewind)
{
    Scoped_Work_Dir dir;
    dir.write("a.wav", Riff(Chunk("fmt ", Fmt(WAVE_FORMAT_PCM, 2, 44100, 16)) + Chunk("data", DATA8)));
    Wave_File wave;
    ASSERT_EQ(wave.Open_Wave_File("a.wav", nullptr, WAVE_MODE_READ), WAVE_S_OK);
    EXPECT_EQ(wave.format->channels, 2);
    EXPECT_EQ(wave.format->samples_per_sec, 44100u);
    // Two channels of 2 bytes make a block of 4, hence 44100 * 4 = 176400 bytes a second.
    EXPECT_EQ(wave.format->avg_bytes_per_sec, 44100u * 4);
    EXPECT_EQ(wave.format->block_align, 4);
    EXPECT_EQ(wave.format->bits_per_sample, 16);

    uint8_t part[3];
    uint32_t n = 0;
    // Three bytes end inside a sample and inside a 4-byte block: the reader counts bytes and does
    // not round to blocks.
    ASSERT_EQ(wave.Read_Wave_Data(part, 3, &n), WAVE_S_OK);
    EXPECT_EQ(n, 3u);
    uint8_t rest[16];
    ASSERT_EQ(wave.Read_Wave_Data(rest, 16, &n), WAVE_S_OK);
    EXPECT_EQ(n, 5u);   // only what the chunk still holds
    EXPECT_EQ(std::string(reinterpret_cast<char *>(rest), 5), DATA8.substr(3));
    // At the end of the data a read succeeds with a count of 0, so a caller must look at n, not at
    // the result, to notice the end.
    ASSERT_EQ(wave.Read_Wave_Data(rest, 16, &n), WAVE_S_OK);
    EXPECT_EQ(n, 0u);

    ASSERT_EQ(wave.Reset_Wave_File(), WAVE_S_OK);
    ASSERT_EQ(wave.Read_Wave_Data(rest, 16, &n), WAVE_S_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(rest), n), DATA8);
    // The size is the whole chunk's, unaffected by how much has been read.
    EXPECT_EQ(wave.Get_Wave_Size(), 8u);
}

// One reader goes through failed opens, a good one and a failed reopening, so what each step
// leaves behind is visible to the next.
TEST(WaveFile, RefusesBadCalls)
{
    Scoped_Work_Dir dir;
    Wave_File wave;
    uint8_t buffer[4];
    uint32_t n = 7;
    EXPECT_EQ(wave.Open_Wave_File(nullptr, nullptr, WAVE_MODE_READ), WAVE_E_INVALIDARG);
    EXPECT_EQ(wave.Open_Wave_File("missing.wav", nullptr, WAVE_MODE_READ), WAVE_E_FAIL);
    // The arguments are valid here, so the error can only come from no file being open after the
    // two failed attempts.
    EXPECT_EQ(wave.Read_Wave_Data(buffer, 4, &n), WAVE_CO_E_NOTINITIALIZED);
    EXPECT_EQ(wave.Reset_Wave_File(), WAVE_CO_E_NOTINITIALIZED);

    dir.write("a.wav", Riff(FMT_PCM + Chunk("data", DATA8)));
    ASSERT_EQ(wave.Open_Wave_File("a.wav", nullptr, WAVE_MODE_READ), WAVE_S_OK);
    // The file is open now, leaving the null pointer as the one thing wrong with each call.
    EXPECT_EQ(wave.Read_Wave_Data(nullptr, 4, &n), WAVE_E_INVALIDARG);
    EXPECT_EQ(wave.Read_Wave_Data(buffer, 4, nullptr), WAVE_E_INVALIDARG);
    // Opening again over a failed file leaves no format behind.
    dir.write("b.wav", "RIFF");
    EXPECT_LT(wave.Open_Wave_File("b.wav", nullptr, WAVE_MODE_READ), 0);
    EXPECT_EQ(wave.format, nullptr);
    // The handle of a.wav, opened before, must be gone as well.
    EXPECT_EQ(wave.file, nullptr);
}

}  // namespace
