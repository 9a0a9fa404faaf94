// text_bench.cpp -- a frame of text: 200 lines of mixed Japanese and ASCII through Draw_Text on the recording device
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "shell/shell_devices.h"

namespace {

// The constructor stores this many strings and Draw_Frame indexes up to the same count, so both
// must keep using it.
constexpr int LINES_PER_FRAME = 200;

// These are printf formats given two ints, so an entry may use at most two conversions. The ％
// after the first %d is a full-width character, not a conversion.
constexpr const char *LINE_TEXTS[] = {
    "Now Loading",
    "メッシュ読み込み中 X_Data\\Ita.x",
    "テクスチャ読み込み中 Gra\\Utility.png",
    "サウンド読み込み中 Sozai\\Se\\%02d.wav",
    "F4 フルスクリーンモードに変更",
    "F7 サウンドボリューム下げる",
    "COMBO ADJ:%d％  DAMAGE %d",
    "技表表示\t236+A\t波動",
};

// A recording device at a screen size with the sprite and the fonts, as start-up leaves them.
class Text_Device {
public:
    Text_Device(int width, int height, float text_scale_x)
    {
        Reset_Record_Gfx_Adapter();
        Get_Record_Gfx_Adapter().client_width = static_cast<uint32_t>(width);
        Get_Record_Gfx_Adapter().client_height = static_cast<uint32_t>(height);
        d3d = Create_Record_Direct3D();
        Gfx_Present_Params p = {};
        p.Windowed = 1;
        p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
        p.BackBufferCount = 1;
        d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device);
        Create_Sprite(g_Device, &g_Sprite);
        g_Screen_Width = static_cast<float>(width);
        g_Screen_Height = static_cast<float>(height);
        // At 1280 x 720 the scales are 2.0 across and 1.5 down; BM_Draw_Text_Frame then passes 1.5
        // as text_scale_x, which keeps the text's two scales equal.
        g_Scale_X = g_Screen_Width / VIRTUAL_WIDTH;
        g_Scale_Y = g_Text_Scale_Y = g_Screen_Height / VIRTUAL_HEIGHT;
        g_Text_Scale_X = text_scale_x;
        for (int h = 1; h <= FONT_HEIGHT_MAX; h++)
            Create_Font(h);
        for (int i = 0; i < LINES_PER_FRAME; i++) {
            char text[128];
            // With i = 6 the seventh entry becomes "COMBO ADJ:6％  DAMAGE 42"; with i = 14 it shows
            // 14 and 98.
            std::snprintf(text, sizeof text, LINE_TEXTS[i % std::size(LINE_TEXTS)], i, i * 7);
            lines.emplace_back(text);
        }
    }
    ~Text_Device()
    {
        Release_Test_Device();
        d3d->Release();
    }

    void Draw_Frame()
    {
        g_Device->BeginScene();
        for (int i = 0; i < LINES_PER_FRAME; i++) {
            // Eight texts cycle against four heights, so an entry keeps one height: the seventh is
            // drawn at 20 every time.
            const int height = 12 + (i % 4) * 4;   // 12, 16, 20, 24
            // The rows wrap below 460: i = 38 gives 456, i = 39 gives 8.
            Draw_Text(height, lines[i].c_str(), 8 * g_Scale_X, static_cast<float>((i * 12) % 460) * g_Scale_Y,
                      0xFFFFFFFF);
        }
        g_Device->EndScene();
    }

    Gfx_Direct3D *d3d = nullptr;
    std::vector<std::string> lines;
};

void BM_Draw_Text_Frame(benchmark::State &state)
{
    const int wide = static_cast<int>(state.range(0));
    Text_Device t(wide ? 1280 : 640, wide ? 720 : 480, wide ? 1.5f : 1.0f);
    t.Draw_Frame();   // the glyphs are cached from the first frame on
    for (auto _ : state)
        t.Draw_Frame();
    state.SetItemsProcessed(state.iterations() * LINES_PER_FRAME);
}
BENCHMARK(BM_Draw_Text_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first frame of a font: every glyph rendered by FreeType into its page.
void BM_Draw_Text_Cold(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            Text_Device t(640, 480, 1.0f);
            state.ResumeTiming();
            t.Draw_Frame();
            // Timing stops before the block closes, so the destructor is not measured.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
// The count is fixed because the untimed set-up would otherwise be repeated until the timed part
// alone met the library's time target.
BENCHMARK(BM_Draw_Text_Cold)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
