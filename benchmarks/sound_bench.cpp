// sound_bench.cpp -- the mixer with 32 sounding voices, and the whole-file music decode
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/ogg_vorbis.h"
#include "sound/sound.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Times mixing and music loading apart from each other. The mix benchmark builds its own engine,
// feeds looping voices from generated noise and pulls blocks straight out with
// Mix_Null_Audio_Output; the other synthesises a track, encodes it to disk and loads it through
// g_Sound and Play_Bgm. Both prepare their sources before the timed loop and tear down after it,
// so that work stays out of the measured time. DEVICE_RATE is both the mixer's rate and the
// divisor of "realtime", which must agree.
constexpr int DEVICE_RATE = 48000;

std::vector<uint8_t> Make_Noise_S16(int frames, int channels)
{
    std::vector<uint8_t> out(static_cast<size_t>(frames * channels) * 2);
    uint32_t x = 1;
    for (size_t i = 0; i < out.size(); i += 2) {
        // The fixed seed gives the same bytes on every run. The shift below keeps the top 15 bits,
        // so samples lie in 0..32767: the first x is 1015568748, which gives 7748.
        x = x * 1664525u + 1013904223u;
        int16_t v = static_cast<int16_t>(x >> 17);
        std::memcpy(&out[i], &v, 2);
    }
    return out;
}

// 32 voices as a busy battle has them: 31 effects of 22050 Hz mono (resampled)
// and one 44100 Hz stereo music loop. The counter "realtime" is seconds of
// audio mixed per second of work.
void BM_Mix_32_Voices(benchmark::State &state)
{
    Audio_Engine *engine = nullptr;
    Audio_Mastering_Voice *master = nullptr;
    Create_Audio_Engine(&engine);
    Create_Mastering_Voice(engine, &master, 0, DEVICE_RATE);
    // 22050 / 4 is an integer division: 5512 frames, 11024 bytes. The voices are handed pointers
    // into these two vectors, which outlive the engine released at the end.
    std::vector<uint8_t> effect = Make_Noise_S16(22050 / 4, 1);
    std::vector<uint8_t> music = Make_Noise_S16(44100 * 2, 2);
    Audio_Format effect_format{WAVE_FORMAT_PCM, 1, 22050, 22050 * 2, 2, 16, 0, nullptr};
    Audio_Format music_format{WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0, nullptr};
    for (int i = 0; i < 32; i++) {
        const bool is_music = i == 31;
        Audio_Source_Voice *v = nullptr;
        Create_Source_Voice(engine, &v, is_music ? &music_format : &effect_format, 2.0f);
        const std::vector<uint8_t> &bytes = is_music ? music : effect;
        Audio_Buffer b{};
        b.flags = AUDIO_END_OF_STREAM;
        b.audio_bytes = static_cast<uint32_t>(bytes.size());
        b.audio_data = bytes.data();
        b.loop_count = AUDIO_LOOP_INFINITE;   // keeps every voice sounding
        Submit_Source_Buffer(v, &b);
        Set_Voice_Volume(v, 0.1f);
        Start_Voice(v);
    }
    const int frames = static_cast<int>(state.range(0));
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (auto _ : state) {
        Mix_Null_Audio_Output(engine, out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    // 100 passes of 512 frames are 51200 / 48000 = 1.07 seconds of audio; mixed in 0.01 seconds,
    // they read as about 107.
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames / DEVICE_RATE,
                                                    benchmark::Counter::kIsRate);
    Release_Audio_Engine(engine);
}
BENCHMARK(BM_Mix_32_Voices)->Arg(512)->Arg(48000);

// Play_Bgm of a 30-second 44.1 kHz stereo track: the stall of a track change.
void BM_Play_Bgm_Decode(benchmark::State &state)
{
    Use_Virtual_Clock(1, 0);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillane_bench_bgm";
    std::filesystem::create_directories(dir);
    const std::string track = (dir / "track").string();
    const int frames = 44100 * 30;
    std::vector<float> pcm(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; i++) {
        pcm[static_cast<size_t>(i) * 2] = 0.3f * std::sin(0.0627f * i) + 0.1f * std::sin(0.311f * i);
        pcm[static_cast<size_t>(i) * 2 + 1] = 0.3f * std::sin(0.0471f * i);
    }
    std::vector<uint8_t> ogg;
    Encode_Ogg_Vorbis(pcm.data(), frames, 2, 44100, 0.4f, 1, ogg);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Play_Bgm runs. Play_Bgm is given the path without ".ogg".
    std::ofstream(track + ".ogg", std::ios::binary)
        .write(reinterpret_cast<const char *>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    g_Sound.Init_Dx_Audio();
    for (auto _ : state)
        Play_Bgm(track.c_str());
    state.counters["ogg_bytes"] = static_cast<double>(ogg.size());
    state.counters["pcm_bytes"] = static_cast<double>(g_Bgm_Pcm_Bytes);
    g_Sound.Release_Dx_Audio();
    std::filesystem::remove_all(dir);
    Use_Virtual_Clock(0, 0);
}
BENCHMARK(BM_Play_Bgm_Decode)->Unit(benchmark::kMillisecond);

}  // namespace
