// ogg_vorbis.cpp -- the Ogg framing and Vorbis decoder calls of the music loader
#include "platform/ogg_vorbis.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <new>

// Wraps libogg and libvorbis decoding around one heap state, where a flag per library struct
// records whether it is set up. File bytes enter through the sync buffer, come out as pages, go
// into the stream and leave as packets; the first three packets fill info and comment, later ones
// are decoded through block and dsp to floats. Most calls check their flag first and return an
// error or zero when their part is not set up.
struct Ogg_Vorbis_State {
    ogg_sync_state sync;
    ogg_stream_state stream;
    ogg_page page;
    ogg_packet packet;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    bool sync_set, stream_set, info_set, comment_set, dsp_set, block_set;
};

Ogg_Vorbis_State *Create_Ogg_Vorbis_State()
{
    // The parentheses zero the whole struct, so each flag starts false and freeing a state that
    // was never used clears nothing.
    return new (std::nothrow) Ogg_Vorbis_State();
}

void Free_Ogg_Vorbis_State(Ogg_Vorbis_State *s)
{
    if (!s)
        return;
    // Dependents go first: the block refers to the dsp, and clearing the dsp still reads the info.
    Vorbis_Block_Clear(s);
    Vorbis_Dsp_Clear(s);
    Vorbis_Comment_Clear(s);
    Vorbis_Info_Clear(s);
    Ogg_Stream_Clear(s);
    Ogg_Sync_Clear(s);
    delete s;
}

int Ogg_Sync_Init(Ogg_Vorbis_State *s)
{
    // A repeated call keeps the bytes already buffered and reports success.
    if (s->sync_set)
        return 0;
    s->sync_set = true;
    return ogg_sync_init(&s->sync);
}

char *Ogg_Sync_Buffer(Ogg_Vorbis_State *s, long size)
{
    return s->sync_set ? ogg_sync_buffer(&s->sync, size) : nullptr;
}

int Ogg_Sync_Wrote(Ogg_Vorbis_State *s, long bytes)
{
    return s->sync_set ? ogg_sync_wrote(&s->sync, bytes) : -1;
}

int Ogg_Sync_Pageout(Ogg_Vorbis_State *s)
{
    return s->sync_set ? ogg_sync_pageout(&s->sync, &s->page) : -1;
}

int Ogg_Page_Serialno(Ogg_Vorbis_State *s)
{
    // No flag guards the page: it holds a header only after a pageout has returned 1.
    return ogg_page_serialno(&s->page);
}

int Ogg_Page_Eos(Ogg_Vorbis_State *s)
{
    return ogg_page_eos(&s->page);
}

int Ogg_Stream_Init(Ogg_Vorbis_State *s, int serial)
{
    // Starting again with another serial number frees the previous stream's buffers first, which
    // would otherwise leak.
    if (s->stream_set)
        ogg_stream_clear(&s->stream);
    s->stream_set = true;
    return ogg_stream_init(&s->stream, serial);
}

int Ogg_Stream_Pagein(Ogg_Vorbis_State *s)
{
    return s->stream_set ? ogg_stream_pagein(&s->stream, &s->page) : -1;
}

int Ogg_Stream_Packetout(Ogg_Vorbis_State *s)
{
    return s->stream_set ? ogg_stream_packetout(&s->stream, &s->packet) : -1;
}

void Ogg_Stream_Clear(Ogg_Vorbis_State *s)
{
    if (s->stream_set)
        ogg_stream_clear(&s->stream);
    s->stream_set = false;
}

void Ogg_Sync_Clear(Ogg_Vorbis_State *s)
{
    if (s->sync_set)
        ogg_sync_clear(&s->sync);
    s->sync_set = false;
}

void Vorbis_Info_Init(Ogg_Vorbis_State *s)
{
    if (s->info_set)
        return;
    vorbis_info_init(&s->info);
    s->info_set = true;
}

void Vorbis_Comment_Init(Ogg_Vorbis_State *s)
{
    if (s->comment_set)
        return;
    vorbis_comment_init(&s->comment);
    s->comment_set = true;
}

int Vorbis_Synthesis_Headerin(Ogg_Vorbis_State *s)
{
    if (!s->info_set || !s->comment_set)
        return OV_EFAULT;
    return vorbis_synthesis_headerin(&s->info, &s->comment, &s->packet);
}

int Vorbis_Synthesis_Init(Ogg_Vorbis_State *s)
{
    // A second init is refused, since it would overwrite a live dsp and lose its memory.
    if (!s->info_set || s->dsp_set)
        return OV_EFAULT;
    int r = vorbis_synthesis_init(&s->dsp, &s->info);
    // Set only on success, so a failed init is never cleared later and may be tried again.
    s->dsp_set = r == 0;
    return r;
}

int Vorbis_Block_Init(Ogg_Vorbis_State *s)
{
    if (!s->dsp_set || s->block_set)
        return OV_EFAULT;
    int r = vorbis_block_init(&s->dsp, &s->block);
    s->block_set = r == 0;
    return r;
}

int Vorbis_Synthesis(Ogg_Vorbis_State *s)
{
    return s->block_set ? vorbis_synthesis(&s->block, &s->packet) : OV_EFAULT;
}

int Vorbis_Synthesis_Blockin(Ogg_Vorbis_State *s)
{
    return s->block_set ? vorbis_synthesis_blockin(&s->dsp, &s->block) : OV_EFAULT;
}

int Vorbis_Synthesis_Pcmout(Ogg_Vorbis_State *s, float ***pcm)
{
    // Frames stay pending until Vorbis_Synthesis_Read consumes them: with 1024 ready, reading 1000
    // leaves 24 for the next call. Without a dsp, pcm is left unwritten.
    return s->dsp_set ? vorbis_synthesis_pcmout(&s->dsp, pcm) : 0;
}

int Vorbis_Synthesis_Read(Ogg_Vorbis_State *s, int frames)
{
    return s->dsp_set ? vorbis_synthesis_read(&s->dsp, frames) : OV_EFAULT;
}

int Get_Vorbis_Channels(Ogg_Vorbis_State *s)
{
    // Also 0 between Vorbis_Info_Init and the first header packet, which supplies the count.
    return s->info_set ? s->info.channels : 0;
}

long Get_Vorbis_Rate(Ogg_Vorbis_State *s)
{
    return s->info_set ? s->info.rate : 0;
}

void Vorbis_Block_Clear(Ogg_Vorbis_State *s)
{
    if (s->block_set)
        vorbis_block_clear(&s->block);
    s->block_set = false;
}

void Vorbis_Dsp_Clear(Ogg_Vorbis_State *s)
{
    if (s->dsp_set)
        vorbis_dsp_clear(&s->dsp);
    s->dsp_set = false;
}

void Vorbis_Comment_Clear(Ogg_Vorbis_State *s)
{
    if (s->comment_set)
        vorbis_comment_clear(&s->comment);
    s->comment_set = false;
}

void Vorbis_Info_Clear(Ogg_Vorbis_State *s)
{
    if (s->info_set)
        vorbis_info_clear(&s->info);
    s->info_set = false;
}
