// picture_bench.cpp -- a large picture made into a texture, as the loaders make one: its time and the
// memory it needs at its peak
#include "assets/assets.h"
#include "bench_setup.h"
#include "platform/gfx/image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A picture that compresses as drawn art does: large flat areas with soft edges.
std::vector<uint8_t> Make_Png(int side)
{
    std::vector<uint32_t> argb(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++)
            argb[static_cast<size_t>(y) * side + x] =
                0xFF000000u | (((x / 256 + y / 256) & 1) ? 0x00C08040u : 0x00204080u) | static_cast<uint32_t>(x & 0xFF);
    std::vector<uint8_t> png;
    Encode_Image_File(GFX_IFF_PNG, argb.data(), side, side, png);
    return png;
}

// Kilobytes from a line of a /proc/self file of "Name: N kB" lines.
long Proc_Kb(const char *file, const char *field)
{
    FILE *f = std::fopen(file, "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0)
            kb = std::atol(line + n);
    std::fclose(f);
    return kb;
}

// Forgets the process's peak resident size, so the next one is this load's.
void Reset_Peak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// The picture call the texture loaders make (reading and unscrambling the
// file left out): the side rounded up to a power of two, every mip level,
// 32-bit texels, linear filter, the game's colour key.
void BM_Texture_From_Png_In_Memory(benchmark::State &state)
{
    const int side = static_cast<int>(state.range(0));
    const std::vector<uint8_t> png = Make_Png(side);
    Gfx_Direct3D *d3d = nullptr;
    Gfx_Device *device = nullptr;
    Make_Record_Device(d3d, device);
    long peak_kb = 0;
    long large_kb = 0;   // held in large pages while the texture lives
    for (auto _ : state) {
        state.PauseTiming();
        Reset_Peak();
        const long start_kb = Proc_Kb("/proc/self/status", "VmRSS:");
        state.ResumeTiming();
        Gfx_Texture *texture = nullptr;
        const Gfx_Result r = Create_Texture_From_File_In_Memory_Ex(
            device, png.data(), static_cast<uint32_t>(png.size()), GFX_DEFAULT, GFX_DEFAULT, 0, 0, GFX_FMT_A8R8G8B8,
            GFX_POOL_MANAGED, GFX_FILTER_LINEAR, GFX_FILTER_LINEAR, PICTURE_COLOR_KEY, nullptr, &texture);
        state.PauseTiming();
        peak_kb = std::max(peak_kb, Proc_Kb("/proc/self/status", "VmHWM:") - start_kb);
        large_kb = std::max(large_kb, Proc_Kb("/proc/self/smaps_rollup", "AnonHugePages:"));
        if (Gfx_Failed(r)) {
            state.SkipWithError("the picture did not load");
            break;
        }
        texture->Release();
        state.ResumeTiming();
    }
    // The texture: the side rounded up to a power of two, all its levels.
    uint64_t edge = 1;
    while (edge < static_cast<uint64_t>(side))
        edge *= 2;
    uint64_t chain = 0;
    for (uint64_t s = edge; s >= 1; s /= 2)
        chain += s * s * 4;
    state.counters["file_KB"] = static_cast<double>(png.size()) / 1024.0;
    state.counters["picture_MB"] = static_cast<double>(side) * side * 4 / (1024.0 * 1024.0);
    state.counters["texture_MB"] = static_cast<double>(chain) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
    state.counters["large_pages_MB"] = static_cast<double>(large_kb) / 1024.0;
    device->Release();
    d3d->Release();
}
BENCHMARK(BM_Texture_From_Png_In_Memory)->Arg(2049)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
