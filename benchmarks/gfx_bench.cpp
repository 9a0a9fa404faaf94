// gfx_bench.cpp -- the graphics layer's hot paths: matrix math, state sets, draw checks, sprite batches
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_setup.h"
#include "platform/record/record_gfx.h"

namespace {

// Both inputs are fixed before timing starts, so the loop holds one product and its barriers.
// DoNotOptimize keeps the unused result alive and ClobberMemory makes the compiler write it out;
// without them the loop could be dropped.
void BM_Matrix_Multiply(benchmark::State &state)
{
    Gfx_Matrix a, b, out;
    Matrix_Rotation_Yaw_Pitch_Roll(&a, 0.3f, 0.2f, 0.1f);
    Matrix_Translation(&b, 1, 2, 3);
    for (auto _ : state) {
        Matrix_Multiply(&out, &a, &b);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Matrix_Multiply);

// One bone's local matrix as the pose builds it: T x R(ypr) x S x D.
void BM_Bone_Local_Matrix(benchmark::State &state)
{
    // The angle grows by 0.001 a pass, so the rotation has new input each time and can't be folded
    // into a constant.
    float angle = 0.0f;
    for (auto _ : state) {
        Gfx_Matrix t, r, s, d, tr, trs, local;
        Matrix_Translation(&t, 1.0f, -2.0f, 3.0f);
        Matrix_Rotation_Yaw_Pitch_Roll(&r, angle, angle * 0.5f, angle * 0.25f);
        Matrix_Scaling(&s, 1.0f, 1.0f, -1.0f);
        Matrix_Translation(&d, -1.0f, 2.0f, -3.0f);
        // The calls run from the inside out: tr = t x r, trs = tr x s, local = trs x d. Each one
        // hands its output pointer on as the next one's left operand.
        Matrix_Multiply(&local, Matrix_Multiply(&trs, Matrix_Multiply(&tr, &t, &r), &s), &d);
        benchmark::DoNotOptimize(local);
        angle += 0.001f;
    }
}
BENCHMARK(BM_Bone_Local_Matrix);

// Owns a recording device for one benchmark. The device is released before the Direct3D object
// that created it.
class Bench_Device {
public:
    Bench_Device() { Make_Record_Device(d3d, device); }
    ~Bench_Device()
    {
        device->Release();
        d3d->Release();
    }
    Gfx_Direct3D *d3d = nullptr;
    Gfx_Device *device = nullptr;
};

void BM_Set_Render_State(benchmark::State &state)
{
    Bench_Device b;
    uint32_t v = 0;
    for (auto _ : state) {
        // The reference value changes on each pass and wraps from 255 to 0, while the two calls
        // below repeat the same value, so both new and repeated states are measured.
        b.device->SetRenderState(GFX_RS_ALPHAREF, v++ & 0xFF);
        b.device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
        b.device->SetSamplerState(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    }
}
BENCHMARK(BM_Set_Render_State);

// One material of a skinned fighter: 3000 vertices, 1000 triangles.
void BM_Draw_Indexed_Skinned(benchmark::State &state)
{
    Bench_Device b;
    constexpr uint32_t VERTICES = 3000, TRIANGLES = 1000;
    Gfx_Vertex_Buffer *vb = nullptr;
    Gfx_Index_Buffer *ib = nullptr;
    b.device->CreateVertexBuffer(VERTICES * 44, 0, 0x811A, GFX_POOL_MANAGED, &vb);
    // 1000 triangles x 3 indices x 2 bytes = 6000 bytes.
    b.device->CreateIndexBuffer(TRIANGLES * 6, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED, &ib);
    void *data = nullptr;
    ib->Lock(0, 0, &data, 0);
    auto *index = static_cast<uint16_t *>(data);
    for (uint32_t i = 0; i < TRIANGLES * 3; i++)
        index[i] = static_cast<uint16_t>(i % VERTICES);
    ib->Unlock();
    b.device->SetFVF(0x811A);
    // The stride of 44 must agree with the size the vertex buffer was created with, VERTICES * 44.
    b.device->SetStreamSource(0, vb, 0, 44);
    b.device->SetIndices(ib);
    // One scene spans the whole loop, so only the draw call is timed.
    b.device->BeginScene();
    for (auto _ : state)
        b.device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, VERTICES, 0, TRIANGLES);
    b.device->EndScene();
    // The buffers are unbound before they are released, so the device isn't left pointing at them.
    b.device->SetStreamSource(0, nullptr, 0, 0);
    b.device->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}
BENCHMARK(BM_Draw_Indexed_Skinned);

// A HUD frame's worth of pictures in one batch.
void BM_Sprite_Batch(benchmark::State &state)
{
    Bench_Device b;
    Gfx_Sprite *sprite = nullptr;
    Gfx_Texture *texture = nullptr;
    Create_Sprite(b.device, &sprite);
    b.device->CreateTexture(512, 512, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &texture);
    const Gfx_Rect source = {0, 0, 64, 32};
    const int pictures = static_cast<int>(state.range(0));
    b.device->BeginScene();
    for (auto _ : state) {
        // Begin and End are timed with the pictures: the run with 1 picture shows mostly the cost
        // of a batch, the run with 100 mostly the cost per picture.
        sprite->Begin(GFX_SPRITE_ALPHABLEND);
        for (int i = 0; i < pictures; i++) {
            const Gfx_Vector3 position = {static_cast<float>(i), 10.0f, 0.0f};
            sprite->Draw(texture, &source, nullptr, &position, 0xFFFFFFFF);
        }
        sprite->End();
    }
    b.device->EndScene();
    // Reports pictures per second: 50 passes of 100 pictures count as 5000 items.
    state.SetItemsProcessed(state.iterations() * pictures);
    texture->Release();
    sprite->Release();
}
BENCHMARK(BM_Sprite_Batch)->Arg(1)->Arg(100);

}  // namespace
