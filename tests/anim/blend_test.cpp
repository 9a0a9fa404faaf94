// blend_test.cpp -- motion blending: sampling, angle reduction, key stores and their errors,
// the saved bone tables, the bone world matrices and the start-of-battle key copies
#include "anim/pose_fixture.h"
#include "anim/anim.h"
#include "movedata/movedata.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace pose_test;

namespace {

// These tests work on global state: the two slots of g_Blend_Buffer, the saved bone counts and the
// saved parent tables. Resetting it on both sides of a test lets a check such as "this scale is
// still 0" stand for "nobody wrote here", whatever ran before.
class Blend : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Pose_State();
        Set_Message_Box_Script("");
    }
    void TearDown() override { Reset_Pose_State(); }
};

// The index counts whole keys of three values, not floats, so key 1 is the second key.
Vec3 Key_Of(const float *keys, int key)
{
    return Motion_Fixture::Get(keys, key);
}

// Turns a plain float array into a Vec3, so that one comparison covers all three parts. The array
// must hold at least three values.
Vec3 V(const float *v)
{
    return {v[0], v[1], v[2]};
}

// ---------------------------------------------------------------------------
// Sampling

struct Sample_Case {
    const char *name;
    // Chooses both the function called and the pose array checked, since A and B treat a clock
    // between two keys differently.
    bool pose_b;
    // 0 has the rotations reduced before they are used, 1 takes them as the keys hold them.
    int angle_flag;
    // Counted in keys: 2.5 lies halfway between keys 2 and 3.
    float clock;
    // Needs four entries in every row, because the test indexes 0 to 3 without looking at the
    // size.
    std::vector<float> rotation_x;   // rotation x of keys 0..3
    float want_translation;          // key k has translation x 10 k
    float want_rotation;
};

const Sample_Case SAMPLE_CASES[] = {
    {"BetweenKeys", false, 1, 2.5f, {0, 10, 20, 30}, 25, 25},
    {"PastTheLastKey", false, 1, 3.7f, {0, 10, 20, 30}, 30, 30},
    {"BeforeTheFirstKey", false, 1, -1.0f, {0, 10, 20, 30}, 0, 0},
    {"PoseBTakesTheKeyBelow", true, 1, 1.9f, {0, 10, 20, 30}, 10, 10},
    {"ReducedAnglesMeetAtZero", false, 0, 0.5f, {-370.6f, 10.2f, 0, 0}, 5, 0},
    {"ReductionGoesTheLongWay", false, 0, 0.5f, {350, 10, 0, 0}, 5, 180},
    {"ReductionKeepsTheSign", true, 0, 0.0f, {-725, 0, 0, 0}, 0, -5},
    {"ReductionCutsToWholeDegrees", true, 0, 1.0f, {0, 725.9f, 0, 0}, 10, 5},
    {"AngleBeyondIntegerRange", true, 0, 0.0f, {3.0e9f, 0, 0, 0}, 0, 120},
    {"FlagOneKeepsTheKeys", false, 1, 0.5f, {-370.6f, 10.2f, 0, 0}, 5, -180.2f},
};

class SampleBlendPose : public testing::TestWithParam<Sample_Case> {
protected:
    void SetUp() override { Reset_Pose_State(); }
    void TearDown() override { Reset_Pose_State(); }
};

}  // namespace

TEST_P(SampleBlendPose, GivesTheTableValue)
{
    const Sample_Case &c = GetParam();
    // One root bone with four keys; the clock and the angles are what vary between the rows.
    Motion_Fixture m({-1}, 4);
    for (int k = 0; k < 4; k++) {
        m.Set_Translation(0, k, {10.0f * k, 0, 0});
        m.Set_Rotation(0, k, {c.rotation_x[k], 0, 0});
        // Scale runs 1, 2, 3, 4 over the keys and so follows the translation: a wanted translation
        // of 25 means a wanted scale of 3.5. It also starts at 1, which keeps a sampled scale
        // apart from the 0 of an untouched buffer.
        m.Set_Scale(0, k, {1.0f + k, 1, 1});
    }
    // Slot 1 rather than 0, so that a function ignoring its slot argument is caught.
    const int slot = 1;
    if (c.pose_b)
        ASSERT_EQ(Sample_Blend_Pose_B(m.get(), c.angle_flag, c.clock, slot), 1);
    else
        ASSERT_EQ(Sample_Blend_Pose_A(m.get(), c.angle_flag, c.clock, slot), 1);
    const Blend_Bone &got = c.pose_b ? g_Blend_Buffer[slot].pose_b[0] : g_Blend_Buffer[slot].pose_a[0];
    EXPECT_FLOAT_EQ(got.translation[0], c.want_translation);
    EXPECT_FLOAT_EQ(got.scale[0], 1.0f + c.want_translation / 10.0f);
    EXPECT_FLOAT_EQ(got.rotation[0], c.want_rotation);
    // The other pose and the other slot are not touched.
    const Blend_Bone &other = c.pose_b ? g_Blend_Buffer[slot].pose_a[0] : g_Blend_Buffer[slot].pose_b[0];
    // Scale is the part to look at: a sampled translation or rotation can be 0 in its own right, a
    // sampled scale here is at least 1.
    EXPECT_EQ(other.scale[0], 0.0f);
    EXPECT_EQ(g_Blend_Buffer[0].pose_a[0].scale[0], 0.0f);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, SampleBlendPose, testing::ValuesIn(SAMPLE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Blend, SamplingStopsAtTheSlotsFiftyBones)
{
    // Ten bones more than a slot holds, all hanging from bone 0, which is then made the root.
    std::vector<int> parents(60, 0);
    parents[0] = -1;
    Motion_Fixture m(parents, 1);
    for (int b = 0; b < 60; b++)
        m.Set_Translation(b, 0, {static_cast<float>(b), 0, 0});
    // A marker outside pose A. The bones carry 0 to 59 as translation, so none of them could leave
    // -1 here by chance.
    g_Blend_Buffer[0].pose_b[0].translation[0] = -1.0f;
    ASSERT_EQ(Sample_Blend_Pose_A(m.get(), 1, 0.0f, 0), 1);
    // Bone 49 is the last one with a place in the slot; the limit must not cut it off.
    EXPECT_EQ(g_Blend_Buffer[0].pose_a[BLEND_BONE_MAX - 1].translation[0], 49.0f);
    EXPECT_EQ(g_Blend_Buffer[0].pose_b[0].translation[0], -1.0f);

    // Storing writes the same 50 bones back and leaves the rest.
    Motion_Fixture target(parents, 2);
    ASSERT_EQ(Store_Blend_Pose_To_Key(target.get(), 0, 1), 1);
    EXPECT_EQ(Key_Of(target->bones[49].translation_keys, 1)[0], 49.0f);
    // Bone 50 keeps the 0 it was built with, although the sampled motion had 50 there.
    EXPECT_EQ(Key_Of(target->bones[50].translation_keys, 1)[0], 0.0f);
}

// ---------------------------------------------------------------------------
// Storing

namespace {

struct Store_Case {
    const char *name;
    int key;        // on a motion of 3 keys
    // Whether the refusal also raises a message box.
    bool box;
    bool written;
};

// With three keys the valid ones are 0 to 2. The refusals differ: a key equal to the count and a
// negative key raise a box, while a key further past the end is refused without one. The return
// value is 0 in each of these cases.
const Store_Case STORE_CASES[] = {
    {"LastKey", 2, false, true},
    {"FirstKey", 0, false, true},
    {"KeyCount", 3, true, false},
    {"PastKeyCount", 4, false, false},
    {"Negative", -1, true, false},
};

// Has the same set-up as Blend, repeated here because the parameter comes in through another base
// class.
class StoreBlendPoseToKey : public testing::TestWithParam<Store_Case> {
protected:
    void SetUp() override
    {
        Reset_Pose_State();
        Set_Message_Box_Script("");
    }
    void TearDown() override { Reset_Pose_State(); }
};

}  // namespace

TEST_P(StoreBlendPoseToKey, WritesOnlyAnExistingKey)
{
    const Store_Case &c = GetParam();
    Motion_Fixture source({-1, 0}, 1);
    // Nine different numbers on bone 1, so that a mix-up of translation, rotation and scale or of
    // two axes cannot pass.
    source.Set_Translation(1, 0, {1, 2, 3});
    source.Set_Rotation(1, 0, {4, 5, 6});
    source.Set_Scale(1, 0, {7, 8, 9});
    // Store_Blend_Pose_To_Key writes what pose A of the slot holds, so the slot has to be filled
    // first. Flag 1 and clock 0 bring the numbers over unchanged.
    ASSERT_EQ(Sample_Blend_Pose_A(source.get(), 1, 0.0f, 1), 1);

    Motion_Fixture m({-1, 0}, 3);
    // The box counter runs on across calls, so the test compares the difference and not the total.
    const int boxes = Get_Message_Box_Count();
    EXPECT_EQ(Store_Blend_Pose_To_Key(m.get(), 1, c.key), c.written ? 1 : 0);
    EXPECT_EQ(Get_Message_Box_Count() - boxes, c.box ? 1 : 0);
    for (int k = 0; k < 3; k++) {
        // True for the one key that should have changed. The others must keep the fixture's start
        // values: translation and rotation 0, scale 1. For row LastKey that means keys 0 and 1
        // stay and key 2 reads 1 2 3, 4 5 6, 7 8 9.
        const bool now = c.written && k == c.key;
        SCOPED_TRACE(k);
        EXPECT_EQ(Key_Of(m->bones[1].translation_keys, k), (now ? Vec3{1, 2, 3} : Vec3{0, 0, 0}));
        EXPECT_EQ(Key_Of(m->bones[1].rotation_keys, k), (now ? Vec3{4, 5, 6} : Vec3{0, 0, 0}));
        EXPECT_EQ(Key_Of(m->bones[1].scale_keys, k), (now ? Vec3{7, 8, 9} : Vec3{1, 1, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StoreBlendPoseToKey, testing::ValuesIn(STORE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Blend, KeysZeroAndOneTakePosesAAndB)
{
    Motion_Fixture from({-1}, 3);
    for (int k = 0; k < 3; k++)
        from.Set_Translation(0, k, {10.0f * k, 0, 0});
    // Pose A at clock 0.5 lies between 0 and 10 and gives 5; pose B at clock 2 gives key 2, which
    // is 20. The two values differ, so the checks below show which pose went to which key.
    ASSERT_EQ(Sample_Blend_Pose_A(from.get(), 0, 0.5f, 0), 1);
    ASSERT_EQ(Sample_Blend_Pose_B(from.get(), 0, 2.0f, 0), 1);

    Motion_Fixture blend({-1}, 2);
    ASSERT_EQ(Store_Blend_Pose_To_Key0(blend.get(), 0), 1);
    ASSERT_EQ(Store_Blend_Pose_To_Key1(blend.get(), 0), 1);
    EXPECT_EQ(Key_Of(blend->bones[0].translation_keys, 0)[0], 5.0f);
    EXPECT_EQ(Key_Of(blend->bones[0].translation_keys, 1)[0], 20.0f);

    // A motion of one key has no key 1: a box, and nothing written.
    Motion_Fixture single({-1}, 1);
    const int boxes = Get_Message_Box_Count();
    EXPECT_EQ(Store_Blend_Pose_To_Key1(single.get(), 0), 0);
    EXPECT_EQ(Get_Message_Box_Count() - boxes, 1);
    EXPECT_EQ(Key_Of(single->bones[0].translation_keys, 0)[0], 0.0f);
}

TEST_F(Blend, SetRotationKeyChecksKeyAndBone)
{
    Motion_Fixture m({-1, 0}, 2);
    // The arguments after the motion are bone, key and the three angles. 470 is more than a full
    // turn and must be stored as it is, not reduced to 110, or the turn would lose its extra round
    // when played.
    ASSERT_EQ(Set_Rotation_Key(m.get(), 1, 1, 0, 470, 0), 1);
    EXPECT_EQ(Key_Of(m->bones[1].rotation_keys, 1), (Vec3{0, 470, 0}));

    const int boxes = Get_Message_Box_Count();
    // A bad key is reported by a box; a bad bone, further down, by a trace line instead.
    EXPECT_EQ(Set_Rotation_Key(m.get(), 1, 2, 1, 1, 1), 0);
    EXPECT_EQ(Set_Rotation_Key(m.get(), 1, -1, 1, 1, 1), 0);
    EXPECT_EQ(Get_Message_Box_Count() - boxes, 2);

    Trace_Capture trace;
    EXPECT_EQ(Set_Rotation_Key(m.get(), 2, 0, 1, 1, 1), 0);
    EXPECT_EQ(Set_Rotation_Key(m.get(), -1, 0, 1, 1, 1), 0);
    EXPECT_EQ(trace.text(), "Blend_Err\nBlend_Err\n");
    // The refused calls carried 1, 1, 1, so a zero key shows that they wrote nothing.
    EXPECT_EQ(Key_Of(m->bones[0].rotation_keys, 0), (Vec3{0, 0, 0}));
}

TEST_F(Blend, EveryOperationRefusesAnUnloadedMotionOrABadSlot)
{
    Motion_Fixture unloaded({-1, 0}, 2);
    unloaded->loaded = 0;
    // Loaded but without keys: this must be refused like an unloaded motion.
    Motion_Fixture no_keys({-1, 0}, 0);
    Motion_Fixture good({-1, 0}, 2);
    // Wraps the operations in one signature of motion and slot, so that each can meet each
    // refusal. The other arguments are valid ones for a good motion, which leaves the motion or
    // the slot as the reason to refuse.
    const std::function<int(Motion *, int)> ops[] = {
        [](Motion *m, int s) { return Sample_Blend_Pose_A(m, 1, 0.0f, s); },
        [](Motion *m, int s) { return Sample_Blend_Pose_B(m, 1, 0.0f, s); },
        [](Motion *m, int s) { return Store_Blend_Pose_To_Key(m, s, 1); },
        [](Motion *m, int s) { return Store_Blend_Pose_To_Key0(m, s); },
        [](Motion *m, int s) { return Store_Blend_Pose_To_Key1(m, s); },
        [](Motion *m, int s) { return Save_Bone_Count(m, s); },
        [](Motion *m, int s) { return Save_Bone_Parents(m, s); },
        [](Motion *m, int s) { return Restore_Bone_Parents(m, s); },
    };
    const struct {
        const char *name;
        Motion *motion;
        int slot;
    } refusals[] = {
        {"Unloaded", unloaded.get(), 0}, {"NoKeys", no_keys.get(), 0}, {"Null", nullptr, 0},
        {"SlotTwo", good.get(), 2},      {"SlotMinusOne", good.get(), -1},
    };
    const int boxes = Get_Message_Box_Count();
    for (const auto &r : refusals) {
        for (size_t i = 0; i < std::size(ops); i++) {
            SCOPED_TRACE(std::string(r.name) + " op " + std::to_string(i));
            // A new capture for each call, so that exactly one line per refusal is checked, and
            // not a sum over several.
            Trace_Capture trace;
            EXPECT_EQ(ops[i](r.motion, r.slot), 0);
            EXPECT_EQ(trace.text(), "Blend_Err\n");
        }
    }
    // Set_Rotation_Key takes a bone and a key but no blend slot, so it does not fit the table and
    // is tried separately.
    Trace_Capture trace;
    EXPECT_EQ(Set_Rotation_Key(unloaded.get(), 0, 0, 1, 2, 3), 0);
    EXPECT_EQ(trace.text(), "Blend_Err\n");
    // These refusals go to the trace alone; the boxes belong to bad key numbers.
    EXPECT_EQ(Get_Message_Box_Count(), boxes);
    EXPECT_EQ(Key_Of(unloaded->bones[0].rotation_keys, 0), (Vec3{0, 0, 0}));
    // Save_Bone_Count was among the refused calls and must not have left a count behind.
    EXPECT_EQ(g_Blend_Bone_Count[0], 0);
}

// ---------------------------------------------------------------------------
// Saved bone tables

TEST_F(Blend, RestoreParentsChangesOnlyTheSavedBones)
{
    // The holder's skeleton: 20 bones, each hanging from bone 0.
    Motion_Fixture holder(std::vector<int>(20, 0), 1);
    holder->bones[0].parent_index = -1;
    // The count is saved before the parents, and the restore below is limited by it to 20 bones.
    ASSERT_EQ(Save_Bone_Count(holder.get(), 1), 1);
    ASSERT_EQ(Save_Bone_Parents(holder.get(), 1), 1);
    EXPECT_EQ(g_Blend_Bone_Count[1], 20);

    // A skeleton of another shape and five bones longer: each bone hangs from the one before it.
    // Both differences are needed to tell restored bones from untouched ones.
    std::vector<int> chain(25);
    for (int b = 0; b < 25; b++)
        chain[b] = b - 1;
    Motion_Fixture own(chain, 1);
    Motion_Bone *parent_of_5 = own->bones[5].parent;
    ASSERT_EQ(Restore_Bone_Parents(own.get(), 1), 1);
    // Bones 1 to 19 now name bone 0 as parent, bone 0 stays the root, and bones 20 to 24 keep
    // their chain, so bone 22 still names 21.
    for (int b = 0; b < 25; b++)
        EXPECT_EQ(own->bones[b].parent_index, b < 20 ? (b == 0 ? -1 : 0) : b - 1) << b;
    EXPECT_EQ(own->bones[5].parent, parent_of_5);   // the pointers stay
}

TEST_F(Blend, SavedTablesNeverReachPastTheirBones)
{
    // A 60-bone skeleton saves 50 parents; slot 1's table is left alone.
    std::vector<int> parents(60);
    for (int b = 0; b < 60; b++)
        parents[b] = b - 1;
    Motion_Fixture big(parents, 1);
    // A marker in the neighbouring table. Bone 50 has parent 49, so a write running on from slot 0
    // would replace the 77.
    g_Blend_Bone_Parent[1][0] = 77;
    ASSERT_EQ(Save_Bone_Count(big.get(), 0), 1);
    // The count is stored uncut, above what the parent table holds. Code that uses it as a loop
    // limit must therefore cap it itself.
    EXPECT_EQ(g_Blend_Bone_Count[0], 60);
    ASSERT_EQ(Save_Bone_Parents(big.get(), 0), 1);
    // Bone 49 is the last to be saved, and in this chain its parent is 48.
    EXPECT_EQ(g_Blend_Bone_Parent[0][BLEND_BONE_MAX - 1], BLEND_BONE_MAX - 2);
    EXPECT_EQ(g_Blend_Bone_Parent[1][0], 77);

    // A saved count above a motion's own bones reads and writes only those.
    Motion_Fixture small({-1, 0, 1}, 1);
    // Slot 0 still has the count 60 while this motion has three bones, so both calls must stop at
    // the motion's own end.
    ASSERT_EQ(Save_Bone_Parents(small.get(), 0), 1);
    ASSERT_EQ(Restore_Bone_Parents(small.get(), 0), 1);
    EXPECT_EQ(small->bones[2].parent_index, 1);
    // A negative count must be accepted too: both calls still report success.
    g_Blend_Bone_Count[0] = -5;
    ASSERT_EQ(Restore_Bone_Parents(small.get(), 0), 1);
    ASSERT_EQ(Save_Bone_Parents(small.get(), 0), 1);
}

// ---------------------------------------------------------------------------
// Bone world matrices

class SetBoneWorldMatrices : public Gfx_Device_Test {};

TEST_F(SetBoneWorldMatrices, LoadsOneWorldMatrixPerBone)
{
    Motion_Fixture m({-1, 0, 1}, 1);
    // A different x for each bone, so that matrices loaded in the wrong order show up.
    for (int i = 0; i < 3; i++)
        Matrix_Translation(&m->bone_matrix[i], 1.0f + i, 2.0f, 3.0f);
    // A marker just past the three bones. If the loop ran one too far, world matrix 3 would carry
    // 99 instead of the identity expected below.
    Matrix_Translation(&m->bone_matrix[3], 99, 99, 99);
    ASSERT_EQ(Set_Bone_World_Matrices_On(device, m.get()), 1);
    for (int i = 0; i < 4; i++) {
        Gfx_Matrix got;
        ASSERT_EQ(device->GetTransform(GFX_TS_WORLDMATRIX(i), &got), GFX_OK);
        Gfx_Matrix want;
        if (i < 3)
            want = m->bone_matrix[i];
        else
            Matrix_Identity(&want);
        // Comparing bytes is fine here, since the matrices are to be handed over without any
        // arithmetic on them.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof(got)), 0) << i;
    }

    Trace_Capture trace;
    m->loaded = 0;
    EXPECT_EQ(Set_Bone_World_Matrices_On(device, m.get()), 0);
    EXPECT_EQ(trace.text(), "Blend_Err\n");
}

TEST_F(SetBoneWorldMatrices, GameDeviceEndsWithClockwiseCulling)
{
    Motion_Fixture m({-1, 0}, 1);
    Matrix_Translation(&m->bone_matrix[1], 4, 5, 6);
    // Set_Bone_World_Matrices takes no device and works on the global one, so the test device is
    // put in its place, and device and cache entry are put back at the end.
    Gfx_Device *saved = g_Device;
    const int64_t saved_cull = g_Render_State_Cache[GFX_RS_CULLMODE];
    g_Device = device;
    ASSERT_EQ(device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE), GFX_OK);
    // The device and its cached state start from the same value, and one other than clockwise. So
    // both checks below can pass only if the call changed the device and the cache together.
    g_Render_State_Cache[GFX_RS_CULLMODE] = GFX_CULL_NONE;

    EXPECT_EQ(Set_Bone_World_Matrices(m.get()), 1);
    uint32_t cull = 0;
    ASSERT_EQ(device->GetRenderState(GFX_RS_CULLMODE, &cull), GFX_OK);
    EXPECT_EQ(cull, static_cast<uint32_t>(GFX_CULL_CW));
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_CULLMODE], GFX_CULL_CW);
    Gfx_Matrix got;
    ASSERT_EQ(device->GetTransform(GFX_TS_WORLDMATRIX(1), &got), GFX_OK);
    // The third part of the translation row, the z of 4, 5, 6 given to bone 1.
    EXPECT_EQ(got._43, 6.0f);

    // An unloaded motion changes neither the matrices nor the culling.
    ASSERT_EQ(device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE), GFX_OK);
    g_Render_State_Cache[GFX_RS_CULLMODE] = GFX_CULL_NONE;
    m->loaded = 0;
    EXPECT_EQ(Set_Bone_World_Matrices(m.get()), 0);
    ASSERT_EQ(device->GetRenderState(GFX_RS_CULLMODE, &cull), GFX_OK);
    EXPECT_EQ(cull, static_cast<uint32_t>(GFX_CULL_NONE));

    g_Render_State_Cache[GFX_RS_CULLMODE] = saved_cull;
    g_Device = saved;
}

// ---------------------------------------------------------------------------
// Start-of-battle key copies

namespace {

// A motion set of 61 fixture motions of `bones` bones; motion k has
// key_counts[k] keys (2 when not listed).
class Set_Fixture {
public:
    // Listed motions get their own key count; if a motion is listed twice, the last entry counts.
    Set_Fixture(int bones, const std::vector<std::pair<int, int>> &key_counts) : set_(std::make_unique<Motion_Set>())
    {
        std::vector<int> parents(bones);
        for (int b = 0; b < bones; b++)
            parents[b] = b - 1;
        for (int k = 0; k < MOTION_SET_SIZE; k++) {
            int keys = 2;
            for (const auto &kc : key_counts)
                if (kc.first == k)
                    keys = kc.second;
            motions_.push_back(std::make_unique<Motion_Fixture>(parents, keys));
            // The first star leaves the pointer, the second gives the fixture's Motion. The copy
            // shares the bone array with the fixture, so keys written through the fixture later
            // are seen in the set as well.
            set_->motions[k] = **motions_.back();
        }
    }
    // The fixtures own the keys: the set must not free them.
    ~Set_Fixture()
    {
        // This body runs before the members are destroyed, so the set finds null bone pointers and
        // the fixtures remain the only owners.
        for (Motion &m : set_->motions)
            m.bones = nullptr;
    }
    Set_Fixture(const Set_Fixture &) = delete;
    Set_Fixture &operator=(const Set_Fixture &) = delete;

    Motion_Set *get() { return set_.get(); }
    // Gives the fixture, for writing keys; motion() gives the set's own copy, which is what the
    // tested code works on.
    Motion_Fixture &operator[](int k) { return *motions_[k]; }
    Motion &motion(int k) { return set_->motions[k]; }

private:
    std::vector<std::unique_ptr<Motion_Fixture>> motions_;
    std::unique_ptr<Motion_Set> set_;
};

// A key's origin as a vector: motion, key and bone. Once keys have been copied about, the value
// alone tells where each came from. The numbers are small integers, exact as floats, so they can
// be compared for equality.
Vec3 Tag(int motion, int key, int bone)
{
    return {static_cast<float>(motion), static_cast<float>(key), static_cast<float>(bone)};
}

// Every key of every bone gets a translation that names it.
void Tag_Keys(Set_Fixture &s, int bones)
{
    // Goes by each motion's own key count, which differs between motions.
    for (int k = 0; k < MOTION_SET_SIZE; k++)
        for (int key = 0; key < s.motion(k).key_count; key++)
            for (int b = 0; b < bones; b++)
                s[k].Set_Translation(b, key, Tag(k, key, b));
}

Vec3 Translation_Key(Set_Fixture &s, int motion, int key, int bone)
{
    return Key_Of(s.motion(motion).bones[bone].translation_keys, key);
}

}  // namespace

TEST_F(Blend, InitCharMotionCopiesTheCharacterKeys)
{
    const int bones = 3;
    // SP_3 and SP_5 need five keys because their key 4 is written; STAND has a single key, which
    // is enough for a pose taken at clock 0.
    Set_Fixture s(bones, {{SP_3, 5}, {SP_5, 5}, {J_DAM, 3}, {STAND, 1}});
    Tag_Keys(s, bones);
    // Gives the STAND pose a rotation that can be recognised, to tell a copied rotation from the
    // 470 set afterwards.
    s[STAND].Set_Rotation(0, 0, {1, 2, 3});
    g_Char_Work[1].char_id = 3;
    // Character 3 is set up without a second body: a null second set must be accepted.
    ASSERT_EQ(Init_Char_Motion_Sets(1, 3, s.get(), nullptr), 1);

    for (int b = 0; b < bones; b++) {
        SCOPED_TRACE(b);
        for (int motion : {SP_3, SP_5})
            for (int key : {0, 4})
                EXPECT_EQ(Translation_Key(s, motion, key, b), Tag(STAND, 0, b));
        // The keys between the two copied ones stay as they were.
        EXPECT_EQ(Translation_Key(s, SP_3, 1, b), Tag(SP_3, 1, b));
        // Every character: BOUND starts where J_DAM is at clock 1, DOWN
        // where BOUND is at clock 1 (its key 1, not the key just written).
        EXPECT_EQ(Translation_Key(s, BOUND, 0, b), Tag(J_DAM, 1, b));
        EXPECT_EQ(Translation_Key(s, DOWN, 0, b), Tag(BOUND, 1, b));
        // Another character's copy must not happen here: WIN_0 is overwritten for character 0, as
        // the table further down shows.
        EXPECT_EQ(Translation_Key(s, WIN_0, 0, b), Tag(WIN_0, 0, b));
    }
    // Bone 0 of SP_3's key 4 turns 470 degrees; the rest of that key is STAND's.
    EXPECT_EQ(Key_Of(s.motion(SP_3).bones[0].rotation_keys, 4), (Vec3{0, 470, 0}));
    // SP_5 gets the same STAND pose but no extra turn, so its key 4 shows the plain copy.
    EXPECT_EQ(Key_Of(s.motion(SP_5).bones[0].rotation_keys, 4), (Vec3{1, 2, 3}));
    EXPECT_EQ(Key_Of(s.motion(SP_3).bones[0].rotation_keys, 0), (Vec3{1, 2, 3}));
    EXPECT_EQ(Key_Of(s.motion(SP_3).bones[1].rotation_keys, 4), (Vec3{0, 0, 0}));
    // The row's own blend slot did the work.
    EXPECT_EQ(V(g_Blend_Buffer[0].pose_a[0].scale), (Vec3{0, 0, 0}));
}

namespace {

struct Init_Case {
    const char *name;
    int char_id;
    // Tells which of the two sets is checked for the copies.
    bool second_body;           // copies go into the second body's set
    int from;
    int key;                    // key of `from` that is copied
    std::vector<int> to;        // key 0 of these
};

// Each row is one copy rule for a character. Character 25 is the one whose source is not key 0:
// SP_3 and SP_4 must start with the tag of JUMP's key 1.
const Init_Case INIT_CASES[] = {
    {"Char0WinPose", 0, false, STAND, 0, {WIN_0}},
    {"Char4StandKeys", 4, true, STAND, 0, {JUMP, DAM}},
    {"Char4SitKeys", 4, true, SIT, 0, {D_ATT_1, D_ATT_2, S_DAM}},
    {"Char25JumpKeys", 25, false, JUMP, 1, {SP_3, SP_4}},
};

class InitCharMotion : public testing::TestWithParam<Init_Case> {
protected:
    void SetUp() override { Reset_Pose_State(); }
    void TearDown() override { Reset_Pose_State(); }
};

}  // namespace

TEST_P(InitCharMotion, CopiesTheListedPoses)
{
    const Init_Case &c = GetParam();
    const int bones = 2;
    // The empty lists leave every motion with two keys, enough for both source keys used in the
    // table, 0 and 1.
    Set_Fixture own(bones, {});
    Set_Fixture second(bones, {});
    Tag_Keys(own, bones);
    Tag_Keys(second, bones);
    ASSERT_EQ(Init_Char_Motion_Sets(0, c.char_id, own.get(), second.get()), 1);
    Set_Fixture &target = c.second_body ? second : own;
    for (int to : c.to)
        for (int b = 0; b < bones; b++)
            EXPECT_EQ(Translation_Key(target, to, 0, b), Tag(c.from, c.key, b)) << to << " bone " << b;
    // The common copies always go into the own set only.
    EXPECT_EQ(Translation_Key(own, BOUND, 0, 1), Tag(J_DAM, 1, 1));
    // The second set's BOUND still carries its own tag, so the common step did not touch it.
    EXPECT_EQ(Translation_Key(second, BOUND, 0, 1), Tag(BOUND, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(Rows, InitCharMotion, testing::ValuesIn(INIT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Blend, InitCharMotionTakesTheRowsSlots)
{
    const int bones = 2;
    Set_Fixture own(bones, {});
    Set_Fixture second(bones, {});
    Tag_Keys(own, bones);
    Tag_Keys(second, bones);
    // The global table is filled with pointers to sets on this test's stack. It has to be put back
    // before they go, or later code would follow dead pointers.
    Motion_Set *saved[MODEL_SLOT_MAX];
    for (int s = 0; s < MODEL_SLOT_MAX; s++)
        saved[s] = g_Motion_Set[s];
    g_Motion_Set[1] = own.get();
    // Row 1 takes its own set from slot 1 and the second body's from slot 3. Character 4 is used
    // because its copies land in the second set, which proves that slot 3 was read.
    g_Motion_Set[3] = second.get();
    g_Char_Work[1].char_id = 4;
    EXPECT_EQ(Init_Char_Motion(1), 1);
    EXPECT_EQ(Translation_Key(second, JUMP, 0, 1), Tag(STAND, 0, 1));
    EXPECT_EQ(Translation_Key(own, BOUND, 0, 1), Tag(J_DAM, 1, 1));
    // Rows without a set, or past the fighters, are left alone.
    g_Motion_Set[0] = nullptr;
    EXPECT_EQ(Init_Char_Motion(0), 0);
    EXPECT_EQ(Init_Char_Motion(2), 0);
    EXPECT_EQ(Init_Char_Motion(-1), 0);
    for (int s = 0; s < MODEL_SLOT_MAX; s++)
        g_Motion_Set[s] = saved[s];
}
