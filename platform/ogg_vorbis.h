// ogg_vorbis.h -- Ogg framing and the Vorbis decoder, call for call, over one opaque state; and an encoder
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Holds the sync and stream states, the current page and packet, and the
// Vorbis info, comment, synthesis and block states. Each part is cleared at
// most once: the clear calls may be repeated, and Free_Ogg_Vorbis_State
// clears whatever is still set up, so every way out of a decode is clean.
struct Ogg_Vorbis_State;

Ogg_Vorbis_State *Create_Ogg_Vorbis_State();    // null when out of memory
void Free_Ogg_Vorbis_State(Ogg_Vorbis_State *state);

// Ogg framing. Results as the library's: pageout and packetout give 1 for a
// page or packet (kept in the state), 0 when more data is needed, -1 for a
// gap or lost sync.
int Ogg_Sync_Init(Ogg_Vorbis_State *state);
char *Ogg_Sync_Buffer(Ogg_Vorbis_State *state, long size);
int Ogg_Sync_Wrote(Ogg_Vorbis_State *state, long bytes);
int Ogg_Sync_Pageout(Ogg_Vorbis_State *state);
int Ogg_Page_Serialno(Ogg_Vorbis_State *state);
int Ogg_Page_Eos(Ogg_Vorbis_State *state);
int Ogg_Stream_Init(Ogg_Vorbis_State *state, int serial);
int Ogg_Stream_Pagein(Ogg_Vorbis_State *state);      // 0 accepted, -1 refused (another stream)
int Ogg_Stream_Packetout(Ogg_Vorbis_State *state);
void Ogg_Stream_Clear(Ogg_Vorbis_State *state);
void Ogg_Sync_Clear(Ogg_Vorbis_State *state);

// Vorbis decoding. Results as the library's: 0 is success.
void Vorbis_Info_Init(Ogg_Vorbis_State *state);
void Vorbis_Comment_Init(Ogg_Vorbis_State *state);
int Vorbis_Synthesis_Headerin(Ogg_Vorbis_State *state);   // of the current packet
int Vorbis_Synthesis_Init(Ogg_Vorbis_State *state);
int Vorbis_Block_Init(Ogg_Vorbis_State *state);
int Vorbis_Synthesis(Ogg_Vorbis_State *state);           // of the current packet
int Vorbis_Synthesis_Blockin(Ogg_Vorbis_State *state);
// Frames ready; pcm receives one float array per channel.
int Vorbis_Synthesis_Pcmout(Ogg_Vorbis_State *state, float ***pcm);
int Vorbis_Synthesis_Read(Ogg_Vorbis_State *state, int frames);
int Get_Vorbis_Channels(Ogg_Vorbis_State *state);
long Get_Vorbis_Rate(Ogg_Vorbis_State *state);
void Vorbis_Block_Clear(Ogg_Vorbis_State *state);
void Vorbis_Dsp_Clear(Ogg_Vorbis_State *state);
void Vorbis_Comment_Clear(Ogg_Vorbis_State *state);
void Vorbis_Info_Clear(Ogg_Vorbis_State *state);

// Encodes interleaved float frames (-1..1) of 1 to OGG_ENCODE_CHANNELS_MAX
// channels as one Ogg Vorbis stream with the given serial number, appended
// to out. quality -0.1..1. 1 on success. For the data generator and tests;
// the game only decodes.
inline constexpr int OGG_ENCODE_CHANNELS_MAX = 8;
int Encode_Ogg_Vorbis(const float *pcm, size_t frames, int channels, int rate, float quality, int serial,
                      std::vector<uint8_t> &out);
