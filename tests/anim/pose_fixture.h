// pose_fixture.h -- motions and models built in memory for the pose, blend and swing tests and the benchmarks
#pragma once

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_records.h"
#include "shell/shell.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace pose_test {

using Vec3 = std::array<float, 3>;

// A loaded motion that owns its bones and keys. Every key starts at rest:
// translation 0, rotation 0, scale 1. Bone b's parent is parents[b] (-1 a root).
class Motion_Fixture {
public:
    Motion_Fixture(const std::vector<int> &parents, int key_count)
        : bones_(parents.size()), keys_(parents.size() * 3), motion_(std::make_unique<Motion>())
    {
        Motion &m = *motion_;
        Matrix_Identity(&m.base_matrix);
        m.key_count = key_count;
        m.bone_count = static_cast<int32_t>(parents.size());
        m.loaded = 1;
        m.bones = bones_.data();
        m.bones_allocated = 1;
        for (size_t b = 0; b < parents.size(); b++) {
            Motion_Bone &bone = bones_[b];
            bone = {};
            for (int k = 0; k < 3; k++)
                keys_[b * 3 + k].assign(static_cast<size_t>(key_count) * 3, k == 0 ? 1.0f : 0.0f);
            bone.scale_keys = keys_[b * 3 + 0].data();
            bone.translation_keys = keys_[b * 3 + 1].data();
            bone.rotation_keys = keys_[b * 3 + 2].data();
            bone.parent_index = parents[b];
            const bool in_range = parents[b] >= 0 && parents[b] < static_cast<int>(parents.size());
            bone.parent = in_range ? &bones_[parents[b]] : nullptr;
            if (b < BONE_MAX)
                m.bone_enable[b] = 1;
        }
    }
    Motion_Fixture(const Motion_Fixture &) = delete;
    Motion_Fixture &operator=(const Motion_Fixture &) = delete;

    Motion *get() { return motion_.get(); }
    Motion &operator*() { return *motion_; }
    Motion *operator->() { return motion_.get(); }

    void Set_Scale(int bone, int key, Vec3 v) { Put(bones_[bone].scale_keys, key, v); }
    void Set_Translation(int bone, int key, Vec3 v) { Put(bones_[bone].translation_keys, key, v); }
    void Set_Rotation(int bone, int key, Vec3 v) { Put(bones_[bone].rotation_keys, key, v); }
    static Vec3 Get(const float *keys, int key) { return {keys[key * 3], keys[key * 3 + 1], keys[key * 3 + 2]}; }

private:
    static void Put(float *keys, int key, Vec3 v)
    {
        for (int a = 0; a < 3; a++)
            keys[key * 3 + a] = v[a];
    }

    std::vector<Motion_Bone> bones_;
    std::vector<std::vector<float>> keys_;
    std::unique_ptr<Motion> motion_;
};

// A loaded model with only what the pose reads: its bind vectors.
class Model_Fixture {
public:
    explicit Model_Fixture(const std::vector<Vec3> &binds) : binds_(binds.size() * 3), model_(std::make_unique<Model_Work>())
    {
        for (size_t b = 0; b < binds.size(); b++)
            for (int a = 0; a < 3; a++)
                binds_[b * 3 + a] = binds[b][a];
        *model_ = {};
        Matrix_Identity(&model_->base_matrix);
        model_->bind_vectors = binds_.empty() ? nullptr : binds_.data();
        model_->bind_count = static_cast<int32_t>(binds.size());
        model_->binds_allocated = 1;
        model_->loaded = 1;
    }
    Model_Fixture(const Model_Fixture &) = delete;
    Model_Fixture &operator=(const Model_Fixture &) = delete;

    Model_Work *get() { return model_.get(); }

private:
    std::vector<float> binds_;
    std::unique_ptr<Model_Work> model_;
};

// A bind vector for a joint that rests at world position (x, y, z): the pose
// puts joint b at (-B.x, B.y, -B.z) when every key is at rest.
inline Vec3 Bind_At(float x, float y, float z)
{
    return {-x, y, -z};
}

// Collects what is written to the trace log while it lives.
class Trace_Capture {
public:
    Trace_Capture() : saved_file_(g_Debug_Log_File), saved_on_(g_Debug_Log_On)
    {
        file_ = std::tmpfile();
        g_Debug_Log_File = file_;
        g_Debug_Log_On = 1;
    }
    ~Trace_Capture()
    {
        g_Debug_Log_File = saved_file_;
        g_Debug_Log_On = saved_on_;
        if (file_)
            std::fclose(file_);
    }
    Trace_Capture(const Trace_Capture &) = delete;
    Trace_Capture &operator=(const Trace_Capture &) = delete;

    std::string text() const
    {
        std::string out;
        if (!file_)
            return out;
        std::fflush(file_);
        std::rewind(file_);
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), file_)) > 0)
            out.append(buf, n);
        return out;
    }

private:
    FILE *file_ = nullptr;
    FILE *saved_file_;
    int saved_on_;
};

// Puts the pose's globals and the two fighter rows back to a known state:
// rows at the origin facing +1 with yaw 0, pose_step 1, posed 0.
inline void Reset_Pose_State()
{
    for (int row = 0; row < POSE_ROWS; row++) {
        g_Char_Work[row] = {};
        g_Char_Work[row].facing = 1;
        g_Char_Work[row].pose_step = 1;
        g_Char_Bone_Matrix[row] = {};
        g_Char_Bone_Matrix_Prev[row] = {};
    }
    g_Bone1_Matrix = {};
    g_Bone1_Offset_Matrix = {};
    g_Bone7_Matrix = {};
    g_Bone8_Matrix = {};
    g_Bone21_Matrix = {};
    g_Blend_Buffer = {};
    g_Blend_Bone_Count = {};
    g_Blend_Bone_Parent = {};
    g_Swing_Amplitude = {};
    g_Swing_Phase = {};
    g_Swing_Factor = {};
    g_Mirror_Mode = 0;
}

inline Vec3 Joint(int row, int bone)
{
    const Gfx_Matrix &m = g_Char_Bone_Matrix[row][bone];
    return {m._41, m._42, m._43};
}

// (x, y, z, 1) x m
inline Vec3 Transform(const Gfx_Matrix &m, Vec3 p)
{
    Gfx_Vector3 in = {p[0], p[1], p[2]}, out;
    Vec3_Transform_Coord(&out, &in, &m);
    return {out.x, out.y, out.z};
}

// ---------------------------------------------------------------------------
// A small humanoid fighter: 36 bones with the numbers the game's code
// relies on. At rest it faces -z (toward the camera) with its left side at
// +x, so that the yaw of a fighter facing +x (-pi/2) turns it toward +x.
// Bones: 0 root on the floor, 1 the hips (the body bone that costumes
// enlarge and hits are measured from), 7 and 8 the left arm (character 3
// and 25 attachments), 21 the hair bone that swings, 22 its tip (the wave
// bone of characters 19 and 26), 23-25 cloth (characters 8 and 10).

struct Humanoid_Joint {
    const char *name;
    int parent;
    Vec3 rest;     // world position of the joint at rest
};

inline constexpr Humanoid_Joint HUMANOID_JOINTS[] = {
    {"root", -1, {0, 0, 0}},
    {"hips", 0, {0, 95, 0}},
    {"spine", 1, {0, 110, 0}},
    {"chest", 2, {0, 130, 0}},
    {"neck", 3, {0, 150, 0}},
    {"head", 4, {0, 160, 0}},
    {"shoulder_l", 3, {12, 145, 0}},
    {"arm_l", 6, {20, 145, 0}},
    {"elbow_l", 7, {22, 118, 0}},
    {"hand_l", 8, {22, 95, -2}},
    {"shoulder_r", 3, {-12, 145, 0}},
    {"arm_r", 10, {-20, 145, 0}},
    {"elbow_r", 11, {-22, 118, 0}},
    {"hand_r", 12, {-22, 95, -2}},
    {"thigh_l", 1, {10, 92, 0}},
    {"knee_l", 14, {10, 50, -1}},
    {"foot_l", 15, {10, 8, 0}},
    {"thigh_r", 1, {-10, 92, 0}},
    {"knee_r", 17, {-10, 50, -1}},
    {"foot_r", 18, {-10, 8, 0}},
    {"toe_l", 16, {10, 2, -10}},
    {"hair", 5, {0, 170, 6}},
    {"hair_tip", 21, {0, 150, 14}},
    {"cloth_back", 1, {0, 92, 8}},
    {"cloth_l", 1, {9, 90, -4}},
    {"cloth_r", 1, {-9, 90, -4}},
    {"finger_l_1", 9, {22, 88, -5}},
    {"finger_l_2", 26, {22, 83, -6}},
    {"thumb_l", 9, {20, 92, -6}},
    {"finger_r_1", 13, {-22, 88, -5}},
    {"finger_r_2", 29, {-22, 83, -6}},
    {"thumb_r", 13, {-20, 92, -6}},
    {"toe_r", 19, {-10, 2, -10}},
    {"eye_l", 5, {3, 165, -6}},
    {"eye_r", 5, {-3, 165, -6}},
    {"weapon", 9, {22, 80, -12}},
};
inline constexpr int HUMANOID_BONES = static_cast<int>(sizeof(HUMANOID_JOINTS) / sizeof(HUMANOID_JOINTS[0]));

inline std::vector<int> Humanoid_Parents()
{
    std::vector<int> parents;
    for (const Humanoid_Joint &j : HUMANOID_JOINTS)
        parents.push_back(j.parent);
    return parents;
}

inline std::vector<Vec3> Humanoid_Binds()
{
    std::vector<Vec3> binds;
    for (const Humanoid_Joint &j : HUMANOID_JOINTS)
        binds.push_back(Bind_At(j.rest[0], j.rest[1], j.rest[2]));
    return binds;
}

// STAND: three keys of a guard stance that breathes: key 0 and key 2 the
// same stance, key 1 lowered and leaning, arms raised, head turned.
inline void Key_Humanoid_Stand(Motion_Fixture &m)
{
    for (int k = 0; k < 3; k++) {
        const float breath = k == 1 ? 1.0f : 0.0f;
        m.Set_Translation(0, k, {0.0f, -3.0f * breath, 0.0f});
        m.Set_Rotation(0, k, {0.0f, 20.0f, 0.0f});
        m.Set_Rotation(2, k, {8.0f + 4.0f * breath, 0.0f, 0.0f});
        m.Set_Rotation(5, k, {0.0f, -15.0f - 10.0f * breath, 0.0f});
        m.Set_Rotation(7, k, {-30.0f, 0.0f, 60.0f + 5.0f * breath});
        m.Set_Rotation(8, k, {0.0f, 80.0f, 0.0f});
        m.Set_Rotation(11, k, {-30.0f, 0.0f, -60.0f - 5.0f * breath});
        m.Set_Rotation(12, k, {0.0f, -80.0f, 0.0f});
        m.Set_Rotation(14, k, {-20.0f - 6.0f * breath, 0.0f, 0.0f});
        m.Set_Rotation(15, k, {25.0f + 10.0f * breath, 0.0f, 0.0f});
        m.Set_Rotation(17, k, {10.0f, 0.0f, 0.0f});
        m.Set_Rotation(18, k, {15.0f + 10.0f * breath, 0.0f, 0.0f});
        m.Set_Rotation(21, k, {10.0f * breath, 0.0f, 0.0f});
    }
}

}  // namespace pose_test
