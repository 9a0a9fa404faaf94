// anim_pose.cpp -- pose computation: a motion at a clock into skinning matrices, joint
// matrices and the attachment matrices of a fighter, and the reduced pose of a stage mob
#include "anim/anim_local.h"

#include "core/core.h"

#include <algorithm>
#include <cmath>

constinit std::array<Bone_Matrix_Row, POSE_ROWS> g_Char_Bone_Matrix = {};
constinit std::array<Bone_Matrix_Row, POSE_ROWS> g_Char_Bone_Matrix_Prev = {};
constinit std::array<Gfx_Matrix, POSE_ROWS> g_Bone1_Matrix = {};
constinit std::array<Gfx_Matrix, POSE_ROWS> g_Bone1_Offset_Matrix = {};
constinit std::array<Gfx_Matrix, POSE_ROWS> g_Bone7_Matrix = {};
constinit std::array<Gfx_Matrix, POSE_ROWS> g_Bone8_Matrix = {};
constinit std::array<Gfx_Matrix, POSE_ROWS> g_Bone21_Matrix = {};

// ---------------------------------------------------------------------------
// Key sampling

bool Is_Motion_Sampleable(const Motion *motion)
{
    // A loaded motion without keys cannot be sampled (the clamp would give
    // key -1): it counts as not loaded.
    if (!motion || motion->loaded != 1 || !motion->bones || motion->key_count < 1 || motion->bone_count < 1)
        return false;
    for (int b = 0; b < motion->bone_count; b++) {
        const Motion_Bone &bone = motion->bones[b];
        if (!bone.scale_keys || !bone.translation_keys || !bone.rotation_keys)
            return false;
    }
    return true;
}

Key_Span Get_Key_Span(const Motion *motion, float t)
{
    const int last = motion->key_count - 1;
    if (!(t >= 0.0f))   // also a clock that is not a number
        t = 0.0f;
    if (t > static_cast<float>(last))
        t = static_cast<float>(last);
    Key_Span span;
    // A key count past float precision may round the clock above the last key.
    span.i = std::min(static_cast<int>(t), last);
    span.j = span.i == last ? span.i : span.i + 1;
    span.f = t - static_cast<float>(span.i);
    return span;
}

Gfx_Matrix *Matrix_Rotation_Degrees(Gfx_Matrix *out, float x, float y, float z)
{
    return Matrix_Rotation_Yaw_Pitch_Roll(out, y * DEG_TO_RAD, x * DEG_TO_RAD, z * DEG_TO_RAD);
}

namespace {

constexpr float NO_OFFSET[3] = {0.0f, 0.0f, 0.0f};

// Scratch of one pose: every bone's local matrix, and the chain matrix of
// each bone once it has been built.
struct Pose_Scratch {
    Gfx_Matrix local[BONE_MAX];
    Gfx_Matrix chain[BONE_MAX];
    bool chain_ready[BONE_MAX];
};

// Where the pose puts the model: a fighter, or a mob position.
struct Pose_Place {
    const Pose_Fighter *fighter;   // null for a mob
    float mob_pos[3];
    bool mirror;             // bone 0's z scale negated
};

void Sample_Pose_Bones(Motion *motion, const Key_Span &span, const Pose_Place &place)
{
    const int i = span.i * 3;
    const int j = span.j * 3;
    for (int b = 0; b < motion->bone_count; b++) {
        Motion_Bone &bone = motion->bones[b];
        for (int a = 0; a < 3; a++) {
            bone.scale[a] = Lerp_Key(bone.scale_keys[i + a], bone.scale_keys[j + a], span.f);
            bone.translation[a] = Lerp_Key(bone.translation_keys[i + a], bone.translation_keys[j + a], span.f);
            bone.rotation[a] = Lerp_Key(bone.rotation_keys[i + a], bone.rotation_keys[j + a], span.f);
        }
        if (bone.parent)
            continue;
        // A root carries the model's placement.
        const float x = bone.translation[0], y = bone.translation[1], z = bone.translation[2];
        if (!place.fighter) {
            bone.translation[0] = z;
            bone.translation[2] = x;
            continue;
        }
        const Pose_Fighter &f = *place.fighter;
        const float yaw = f.model_yaw;
        bone.translation[0] = std::sin(yaw) * z - f.pos_x;
        bone.translation[1] = y + f.pos_y;
        bone.translation[2] = std::sin(-yaw) * x + f.pos_z;
        bone.rotation[0] += f.model_pitch / g_Deg_To_Rad;
        bone.rotation[1] += f.model_yaw / g_Deg_To_Rad;
        bone.rotation[2] += f.model_tilt / g_Deg_To_Rad;
    }
}

// D_b: the joint's translation, T(-B.x - t.x, B.y + t.y, -B.z - t.z), with
// a mob's position added to its root.
Gfx_Matrix *Joint_Translation(Gfx_Matrix *out, const float *bind, const Motion_Bone &bone, const float *offset)
{
    return Matrix_Translation(out, -bind[0] - bone.translation[0] - offset[0], bind[1] + bone.translation[1] + offset[1],
                              -bind[2] - bone.translation[2] - offset[2]);
}

Gfx_Matrix *Bone_Scaling(Gfx_Matrix *out, const Motion_Bone &bone, bool mirror)
{
    return Matrix_Scaling(out, bone.scale[0], bone.scale[1], mirror ? -bone.scale[2] : bone.scale[2]);
}

// L_b = T(B.x, -B.y, B.z) x R(r) x S(s) x D_b.
void Build_Local_Matrix(Gfx_Matrix *out, const float *bind, const Motion_Bone &bone, bool mirror, const float *offset)
{
    Gfx_Matrix t, r, s, d;
    Matrix_Translation(&t, bind[0], -bind[1], bind[2]);
    Matrix_Rotation_Degrees(&r, bone.rotation[0], bone.rotation[1], bone.rotation[2]);
    Bone_Scaling(&s, bone, mirror);
    Joint_Translation(&d, bind, bone, offset);
    Matrix_Multiply(out, &t, &r);
    Matrix_Multiply(out, out, &s);
    Matrix_Multiply(out, out, &d);
}

// The parent of a bone if it is one of the bones being posed, else -1.
int Posed_Parent(const Motion *motion, int bone, int limit)
{
    const int p = motion->bones[bone].parent_index;
    return p >= 0 && p < limit ? p : -1;
}

/*
Get_Chain

The chain matrix of bone b is the product of its ancestors' local
matrices, its parent's first: L_parent x ... x L_root. Each bone's chain is
its parent's chain with the parent's local matrix in front, so a chain
once built serves all the bones below it. The walk up stops at a root, at
a parent outside the posed bones, or after POSE_CHAIN_MAX ancestors (which
also ends a cycle of parent indices).
*/
const Gfx_Matrix &Get_Chain(Pose_Scratch &w, const Motion *motion, int b, int limit)
{
    int below[POSE_CHAIN_MAX];
    int n = 0;
    int x = b;
    while (!w.chain_ready[x]) {
        const int p = Posed_Parent(motion, x, limit);
        if (p < 0 || n == POSE_CHAIN_MAX) {
            Matrix_Identity(&w.chain[x]);
            w.chain_ready[x] = true;
            break;
        }
        below[n++] = x;
        x = p;
    }
    while (n > 0) {
        const int y = below[--n];
        const int p = Posed_Parent(motion, y, limit);
        Matrix_Multiply(&w.chain[y], &w.local[p], &w.chain[p]);
        w.chain_ready[y] = true;
    }
    return w.chain[b];
}

const float *Bind_Vector(const Model_Work *model, int bone)
{
    return &model->bind_vectors[bone * 3];
}

int Posed_Bone_Count(const Motion *motion, const Model_Work *model)
{
    return std::min({motion->bone_count, model->bind_count, BONE_MAX});
}

bool Is_Poseable_Model(const Model_Work *model)
{
    return model && model->bind_vectors && model->bind_count >= 1;
}

void Build_Local_Matrices(Pose_Scratch &w, const Motion *motion, const Model_Work *model, int limit,
                          const Pose_Place &place)
{
    for (int b = 0; b < limit; b++) {
        const bool root = b == 0;
        Build_Local_Matrix(&w.local[b], Bind_Vector(model, b), motion->bones[b], root && place.mirror,
                           root ? place.mob_pos : NO_OFFSET);
        w.chain_ready[b] = false;
    }
}

// Bones that carry objects of some characters, copied for the drawing.
void Copy_Attachment(int row, int bone, int char_id, const Motion *motion)
{
    const int kind = char_id % 30;
    if (bone == 1)
        g_Bone1_Matrix[row] = motion->bone_matrix[1];
    else if (bone == 7 && kind == 3)
        g_Bone7_Matrix[row] = motion->bone_matrix[7];
    else if (bone == 8 && kind == 25)
        g_Bone8_Matrix[row] = motion->bone_matrix[8];
    else if (bone == 21 && kind == 9)
        g_Bone21_Matrix[row] = motion->bone_matrix[21];
}

void Pose_Char_Bone(int row, int b, Pose_Scratch &w, Motion *motion, const Model_Work *model, int limit,
                    const Pose_Fighter &f)
{
    const Gfx_Matrix &chain = Get_Chain(w, motion, b, limit);
    const Swing_Mode mode = Get_Swing_Mode(f.char_id, b, f.costume);
    (*f.swing_offset)[b] = {};
    if (mode == SWING_NONE) {
        Gfx_Matrix d;
        Matrix_Multiply(&motion->bone_matrix[b], &w.local[b], &chain);
        Joint_Translation(&d, Bind_Vector(model, b), motion->bones[b], NO_OFFSET);
        Matrix_Multiply(&g_Char_Bone_Matrix[row][b], &d, &chain);
    } else {
        Pose_Swing_Bone(row, b, Posed_Parent(motion, b, limit), mode, motion, Bind_Vector(model, b), chain, f);
    }
    Copy_Attachment(row, b, f.char_id, motion);
    (*f.swing_ref_prev)[b] = (*f.swing_ref_now)[b];
}

/*
Fill_Grab_Bones

While the opponent lends this row its pose, the row may be drawn with a
motion of a smaller skeleton than its own model's: the bones past that
skeleton follow its second-last bone.
*/
void Fill_Grab_Bones(const Pose_Fighter &f, Motion *motion)
{
    const int n = motion->bone_count;
    if (!f.opponent_lends_pose || n > g_Blend_Bone_Count[0] || n - 1 >= BLEND_BONE_MAX || n < 2)
        return;
    for (int i = n - 1; i < BLEND_BONE_MAX; i++)
        motion->bone_matrix[i] = motion->bone_matrix[n - 2];
}

}  // namespace

int Pose_Fighter_Motion(Motion *motion, float t, int row, Model_Work *model, const Pose_Fighter *fighter)
{
    if (!Is_Motion_Sampleable(motion) || row < 0 || row >= POSE_ROWS || !fighter || !Is_Poseable_Model(model)) {
        Write_Debug_Log("Char_Math_Err\n");
        return 0;
    }
    const Pose_Fighter &f = *fighter;
    const bool mirror = g_Mirror_Mode != 0 && f.facing != 1;
    const Pose_Place place = {&f, {0.0f, 0.0f, 0.0f}, mirror};
    Sample_Pose_Bones(motion, Get_Key_Span(motion, t), place);

    if (*f.pose_step == 1)
        g_Char_Bone_Matrix_Prev[row] = g_Char_Bone_Matrix[row];

    const int limit = Posed_Bone_Count(motion, model);
    Pose_Scratch w;
    Build_Local_Matrices(w, motion, model, limit, place);

    // Bone 0: its local matrix alone; its joint keeps the scaling, so a
    // mirrored model's joint matrices are mirrored too.
    Gfx_Matrix s, d;
    const Motion_Bone &root = motion->bones[0];
    const float *bind0 = Bind_Vector(model, 0);
    motion->bone_matrix[0] = w.local[0];
    Bone_Scaling(&s, root, mirror);
    Joint_Translation(&d, bind0, root, place.mob_pos);
    Matrix_Multiply(&g_Char_Bone_Matrix[row][0], &s, &d);

    for (int b = 1; b < limit; b++)
        Pose_Char_Bone(row, b, w, motion, model, limit, f);

    if (limit >= 2) {
        const float *bind1 = Bind_Vector(model, 1);
        Gfx_Matrix offset;
        Matrix_Translation(&offset, -bind1[0], bind1[1] + BONE1_OFFSET_Y, -bind1[2]);
        Matrix_Multiply(&g_Bone1_Offset_Matrix[row], &offset, &g_Bone1_Matrix[row]);
    }
    Fill_Grab_Bones(f, motion);

    if (*f.pose_step > 0)
        (*f.pose_step)--;
    if (*f.posed == 0)
        *f.posed = 1;
    return 1;
}

int Char_Math_Obj_At(Motion *motion, float t, const float mob_pos[3], Model_Work *model)
{
    if (!Is_Motion_Sampleable(motion) || !Is_Poseable_Model(model) || !mob_pos) {
        Write_Debug_Log("Char_Math_Err\n");
        return 0;
    }
    const Pose_Place place = {nullptr, {mob_pos[0], mob_pos[1], mob_pos[2]}, false};
    Sample_Pose_Bones(motion, Get_Key_Span(motion, t), place);

    const int limit = Posed_Bone_Count(motion, model);
    Pose_Scratch w;
    Build_Local_Matrices(w, motion, model, limit, place);
    motion->bone_matrix[0] = w.local[0];
    for (int b = 1; b < limit; b++)
        Matrix_Multiply(&motion->bone_matrix[b], &w.local[b], &Get_Chain(w, motion, b, limit));
    return 1;
}
