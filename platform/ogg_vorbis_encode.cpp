// ogg_vorbis_encode.cpp -- an Ogg Vorbis encoder for the data generator and tests (kept apart: the game never links it)
#include "platform/ogg_vorbis.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

namespace {

constexpr int ENCODE_BLOCK_FRAMES = 1024;

void Append_Page(const ogg_page &page, std::vector<uint8_t> &out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Hands the analysed blocks to the stream and the finished pages to out.
void Drain_Encoder(vorbis_dsp_state &dsp, vorbis_block &block, ogg_stream_state &stream, std::vector<uint8_t> &out)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                Append_Page(page, out);
        }
    }
}

}  // namespace

int Encode_Ogg_Vorbis(const float *pcm, size_t frames, int channels, int rate, float quality, int serial,
                      std::vector<uint8_t> &out)
{
    if (!pcm && frames > 0)
        return 0;
    // More channels than the game's music uses: tests write such streams too.
    if (channels < 1 || channels > OGG_ENCODE_CHANNELS_MAX || rate < 1000)
        return 0;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return 0;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, serial);

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    // The audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&stream, &page))
        Append_Page(page, out);

    size_t done = 0;
    while (done < frames) {
        int n = static_cast<int>(frames - done < ENCODE_BLOCK_FRAMES ? frames - done : ENCODE_BLOCK_FRAMES);
        float **buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; i++) {
            for (int c = 0; c < channels; c++)
                buffer[c][i] = pcm[(done + i) * channels + c];
        }
        vorbis_analysis_wrote(&dsp, n);
        Drain_Encoder(dsp, block, stream, out);
        done += n;
    }
    vorbis_analysis_wrote(&dsp, 0);
    Drain_Encoder(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page))
        Append_Page(page, out);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return 1;
}
