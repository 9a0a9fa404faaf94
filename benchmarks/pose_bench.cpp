// pose_bench.cpp -- posing a 36-bone fighter, a mob, and one blend transition
#include <benchmark/benchmark.h>

#include "anim/pose_fixture.h"
#include "anim/anim.h"

using namespace pose_test;

namespace {

// One fighter per battle frame: pose_step 1, so the previous-frame copy
// and the swing step run too (character 19: one inertia and one wave bone).
void BM_Char_Math(benchmark::State &state)
{
    Reset_Pose_State();
    Motion_Fixture motion(Humanoid_Parents(), 3);
    Model_Fixture model(Humanoid_Binds());
    Key_Humanoid_Stand(motion);
    Char_Work &cw = g_Char_Work[0];
    cw.char_id = 19;
    cw.model_yaw = -1.5707964f;
    g_Mirror_Mode = 1;
    cw.facing = -1;
    float clock = 0.0f;
    for (auto _ : state) {
        cw.pose_step = 1;
        cw.pos_x += 1.0f;
        Char_Math(motion.get(), 0, clock, 0, model.get(), 0);
        benchmark::DoNotOptimize(g_Char_Bone_Matrix[0][HUMANOID_BONES - 1]);
        clock += 0.01f;
        if (clock > 2.0f)
            clock = 0.0f;
    }
    Reset_Pose_State();
}
BENCHMARK(BM_Char_Math);

void BM_Char_Math_Obj(benchmark::State &state)
{
    Reset_Pose_State();
    Motion_Fixture motion(Humanoid_Parents(), 3);
    Model_Fixture model(Humanoid_Binds());
    Key_Humanoid_Stand(motion);
    const float pos[3] = {300.0f, 0.0f, 900.0f};
    float clock = 0.0f;
    for (auto _ : state) {
        Char_Math_Obj_At(motion.get(), clock, pos, model.get());
        benchmark::DoNotOptimize(motion->bone_matrix[HUMANOID_BONES - 1]);
        clock += 0.01f;
        if (clock > 2.0f)
            clock = 0.0f;
    }
    Reset_Pose_State();
}
BENCHMARK(BM_Char_Math_Obj);

// A transition into BLEND: sample both poses, store both keys.
void BM_Blend_Transition(benchmark::State &state)
{
    Reset_Pose_State();
    Motion_Fixture from(Humanoid_Parents(), 3);
    Motion_Fixture blend(Humanoid_Parents(), 2);
    Key_Humanoid_Stand(from);
    for (auto _ : state) {
        Sample_Blend_Pose_A(from.get(), 0, 1.5f, 0);
        Sample_Blend_Pose_B(from.get(), 0, 0.0f, 0);
        Store_Blend_Pose_To_Key0(blend.get(), 0);
        Store_Blend_Pose_To_Key1(blend.get(), 0);
        benchmark::ClobberMemory();
    }
    Reset_Pose_State();
}
BENCHMARK(BM_Blend_Transition);

}  // namespace
