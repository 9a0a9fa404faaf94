// gl_draw_bench.cpp -- frames of the OpenGL device: 200 textured, lit meshes of 1,000 triangles at 640 x 480
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gl_bench.h"
#include "platform/desktop.h"
#include "platform/gl/gl_gfx.h"
#include "platform/window.h"
#include "moves/moves.h"

namespace {

constexpr int SCREEN_WIDTH = GL_BENCH_WIDTH;
constexpr int SCREEN_HEIGHT = GL_BENCH_HEIGHT;
constexpr int MESH_COUNT = 200;
constexpr int GRID_X = 25;   // 25 x 20 quads: 1,000 triangles a mesh
constexpr int GRID_Y = 20;
constexpr int TEXTURE_COUNT = 8;
// Position, normal and one texture coordinate pair, in the order Mesh_Vertex stores them; the two
// must change together.
constexpr uint32_t MESH_FVF = GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_TEX1;


// Eight floats, 32 bytes. Its size is also the stream stride, so padding or a new field needs a
// matching MESH_FVF.
struct Mesh_Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

// A wavy patch of the grid, so the light falls differently over it.
void Fill_Mesh(Gfx_Vertex_Buffer *vb, Gfx_Index_Buffer *ib, float phase)
{
    void *data = nullptr;
    vb->Lock(0, 0, &data, 0);
    auto *v = static_cast<Mesh_Vertex *>(data);
    // Both loops include their upper bound, because 25 x 20 quads need 26 x 21 = 546 vertices.
    for (int y = 0; y <= GRID_Y; y++) {
        for (int x = 0; x <= GRID_X; x++) {
            // fx and fy run from 0 to 1 and serve as texture coordinates too; shifted by a half,
            // they centre the patch on its origin, with y pointing up.
            const float fx = static_cast<float>(x) / GRID_X, fy = static_cast<float>(y) / GRID_Y;
            const float z = 0.1f * std::sin(fx * 6.0f + phase) * std::cos(fy * 5.0f);
            *v++ = {fx - 0.5f, 0.5f - fy, z, -0.3f * std::cos(fx * 6.0f + phase), 0.2f, -1.0f, fx, fy};
        }
    }
    vb->Unlock();
    ib->Lock(0, 0, &data, 0);
    auto *i = static_cast<uint16_t *>(data);
    for (int y = 0; y < GRID_Y; y++) {
        for (int x = 0; x < GRID_X; x++) {
            // a and b are neighbours in one row, c and d lie below them in the next, 26 vertices
            // on. For y = 1, x = 0 that gives 26, 27, 52 and 53. The last quad ends at 545, the
            // last vertex, well within 16 bits.
            const uint16_t a = static_cast<uint16_t>(y * (GRID_X + 1) + x), b = static_cast<uint16_t>(a + 1);
            const uint16_t c = static_cast<uint16_t>(a + GRID_X + 1), d = static_cast<uint16_t>(c + 1);
            *i++ = a, *i++ = b, *i++ = c;
            *i++ = b, *i++ = d, *i++ = c;
        }
    }
    ib->Unlock();
}

// Builds all meshes, textures and fixed state first, then times whole frames that only rebind and
// draw them.
void BM_Gl_Frame_200_Lit_Textured_Meshes(benchmark::State &state)
{
    Gfx_Direct3D *d3d = Create_Gl_Direct3D();
    if (!d3d) {
        state.SkipWithError("no OpenGL 3.3 core context");
        return;
    }
    Gfx_Present_Params p = {};
    p.Windowed = 1;
    p.BackBufferWidth = SCREEN_WIDTH;
    p.BackBufferHeight = SCREEN_HEIGHT;
    p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = GFX_FMT_D24S8;
    // Present must not wait for the display's refresh, or the frame rate would be capped by it.
    p.PresentationInterval = GFX_PRESENT_INTERVAL_IMMEDIATE;
    Gfx_Device *device = nullptr;
    if (Gfx_Failed(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, g_Gl_Bench_Window, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p,
                                     &device))) {
        // Only the Direct3D object exists at this point, so it is all that has to be released
        // before leaving.
        d3d->Release();
        state.SkipWithError("no device");
        return;
    }
    const uint32_t vertices = (GRID_X + 1) * (GRID_Y + 1), triangles = GRID_X * GRID_Y * 2;
    std::vector<Gfx_Vertex_Buffer *> vbs(MESH_COUNT);
    std::vector<Gfx_Index_Buffer *> ibs(MESH_COUNT);
    std::vector<Gfx_Matrix> worlds(MESH_COUNT);
    for (int m = 0; m < MESH_COUNT; m++) {
        device->CreateVertexBuffer(vertices * sizeof(Mesh_Vertex), GFX_USAGE_WRITEONLY, MESH_FVF, GFX_POOL_MANAGED,
                                   &vbs[m]);
        device->CreateIndexBuffer(triangles * 3 * 2, GFX_USAGE_WRITEONLY, GFX_FMT_INDEX16, GFX_POOL_MANAGED, &ibs[m]);
        // A different phase per mesh shifts its wave, so no two buffers are filled alike.
        Fill_Mesh(vbs[m], ibs[m], static_cast<float>(m) * 0.37f);
        Gfx_Matrix turn, place;
        Matrix_Rotation_Yaw_Pitch_Roll(&turn, 0.02f * static_cast<float>(m), 0.3f, 0.0f);
        // Lays the meshes out in 20 columns and 10 rows, 0.6 apart and centred on the view axis,
        // at depths 8 to 14. Mesh 45 is in column 5, row 2, so it lands at x = -2.7, y = -1.5, z =
        // 11.
        Matrix_Translation(&place, static_cast<float>(m % 20) * 0.6f - 5.7f, static_cast<float>(m / 20) * 0.6f - 2.7f,
                           8.0f + static_cast<float>(m % 7));
        // The turn comes first, so each mesh rotates about its own centre and not about the
        // world's origin.
        Matrix_Multiply(&worlds[m], &turn, &place);
    }
    std::vector<Gfx_Texture *> textures(TEXTURE_COUNT);
    for (int t = 0; t < TEXTURE_COUNT; t++) {
        device->CreateTexture(64, 64, 0, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &textures[t]);
        // The texture was created with a level count of 0, so the number of levels is asked of the
        // texture, and each one is filled at its own size.
        for (uint32_t level = 0; level < textures[t]->GetLevelCount(); level++) {
            Gfx_Surface_Desc desc = {};
            textures[t]->GetLevelDesc(level, &desc);
            Gfx_Locked_Rect lock = {};
            textures[t]->LockRect(level, &lock, nullptr, 0);
            // Draws a checkerboard of 8 x 8 texels on the 64-wide level: texel 8 gives 1 + 0, odd
            // and light; texel 520, eight rows down, gives 65 + 1, even and dark. Adding t makes
            // the dark colour differ between textures.
            for (uint32_t i = 0; i < desc.Width * desc.Height; i++)
                static_cast<uint32_t *>(lock.pBits)[i] = ((i / 8 + i / (8 * desc.Width)) & 1) ? 0xFFE0C080 : 0xFF4060A0 + t;
            textures[t]->UnlockRect(level);
        }
    }
    Gfx_Matrix view, projection;
    // From z = -2 the meshes' centres are 10 to 16 units deep, well between the near plane at 1
    // and the far plane at 100.
    const Gfx_Vector3 eye = {0, 0, -2}, at = {0, 0, 10}, up = {0, 1, 0};
    Matrix_Look_At_LH(&view, &eye, &at, &up);
    Matrix_Perspective_Fov_LH(&projection, 0.8f, 4.0f / 3.0f, 1.0f, 100.0f);
    device->SetTransform(GFX_TS_VIEW, &view);
    device->SetTransform(GFX_TS_PROJECTION, &projection);
    const Gfx_Material material = {{0.9f, 0.9f, 0.9f, 1}, {0.3f, 0.3f, 0.3f, 1}, {}, {0.05f, 0.05f, 0.05f, 0}, 0};
    Gfx_Light light = {};
    light.Type = GFX_LIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Ambient = {0.6f, 0.6f, 0.6f, 1};
    // Already of unit length: 4/9 + 4/9 + 1/9 = 1. It points into the screen, against the normals,
    // which face the viewer before the meshes are turned.
    light.Direction = {-2.0f / 3.0f, -2.0f / 3.0f, 1.0f / 3.0f};
    device->SetMaterial(&material);
    device->SetLight(0, &light);
    device->LightEnable(0, 1);
    device->SetRenderState(GFX_RS_AMBIENT, 0xFF404040);
    // The yaw reaches 3.98 radians at mesh 199, so some meshes show their back; culling either
    // side would remove part of the load.
    device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    device->SetSamplerState(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    device->SetSamplerState(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    device->SetSamplerState(0, GFX_SAMP_MIPFILTER, GFX_TEXF_LINEAR);
    device->SetFVF(MESH_FVF);

    // One complete frame, shared by the warm-up and the timed loop. Finish_Gl_Device is part of
    // it, so its cost counts in each frame.
    auto frame = [&] {
        device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF202830, 1.0f, 0);
        device->BeginScene();
        for (int m = 0; m < MESH_COUNT; m++) {
            device->SetTransform(GFX_TS_WORLD, &worlds[m]);
            // Neighbouring meshes use different textures, so the binding changes with each draw.
            device->SetTexture(0, textures[m % TEXTURE_COUNT]);
            device->SetStreamSource(0, vbs[m], 0, sizeof(Mesh_Vertex));
            device->SetIndices(ibs[m]);
            device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, vertices, 0, triangles);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        Finish_Gl_Device(device);
    };
    frame();   // uploads and program builds happen once, before timing
    for (auto _ : state)
        frame();
    // A rate counter is divided by the elapsed time, which is wall-clock time here because of
    // UseRealTime: 300 frames in 2 seconds give 150.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(MESH_COUNT) * triangles;

    // Unbind the last mesh and texture before releasing them, then let the device go before the
    // object that created it.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    for (int m = 0; m < MESH_COUNT; m++) {
        vbs[m]->Release();
        ibs[m]->Release();
    }
    for (Gfx_Texture *t : textures)
        t->Release();
    device->Release();
    d3d->Release();
}
BENCHMARK(BM_Gl_Frame_200_Lit_Textured_Meshes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Defined outside the unnamed namespace, since gl_bench.h declares it extern for the other
// benchmarks. It is null until main creates the window, so a device may only be made from a
// running benchmark.
Window_Handle g_Gl_Bench_Window = nullptr;

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // The battle runs the character scripts through the table the program sets at start-up.
    Init_Char_Scripts();
    // No display is needed: EGL on Mesa draws without one; a caller may pick another driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Both environment changes must come before Start_Desktop_Platform to have any effect on it.
    unsetenv("QUILLANE_HEADLESS");
    if (!Start_Desktop_Platform())
        return 1;
    // The default window procedure is enough, as no benchmark here handles input. The class name
    // must match the one given to Create_Window_Ex.
    const Window_Class wc = {sizeof(Window_Class), 0, Def_Window_Proc, nullptr, IDC_ARROW, "QuillaneGlBench"};
    Register_Class_Ex(&wc);
    g_Gl_Bench_Window = Create_Window_Ex(0, "QuillaneGlBench", "gl benchmark", WS_POPUP, 0, 0, SCREEN_WIDTH,
                                      SCREEN_HEIGHT, nullptr, nullptr, nullptr, nullptr);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window outlives all benchmark runs, because their devices draw to it, and goes before
    // the platform that provides it.
    Destroy_Window(g_Gl_Bench_Window);
    Stop_Desktop_Platform();
    return 0;
}
