// demo_figure_motions.cpp -- the fighters' skeleton and their 61 motions, keyed by hand-set poses
#include "tools/demo_figures.h"

#include "assets/assets.h"
#include "moves/moves.h"

#include <algorithm>
#include <charconv>
#include <cmath>

const Demo_Joint FIGHTER_JOINTS[FIGHTER_BONES] = {
    {"Root", -1, {0, 0, 0}},
    {"Hips", FB_ROOT, {0, 540, 0}},
    {"Chest", FB_HIPS, {0, 780, 0}},
    {"Arm_L", FB_CHEST, {125, 900, 0}},
    {"Elbow_L", FB_ARM_L, {150, 700, 10}},
    {"Arm_R", FB_CHEST, {-125, 900, 0}},
    {"Elbow_R", FB_ARM_R, {-150, 700, 10}},
    {"Hand_L", FB_ELBOW_L, {160, 520, 0}},
    {"Hand_R", FB_ELBOW_R, {-160, 520, 0}},
    {"Neck", FB_CHEST, {0, 930, 0}},
    {"Head", FB_NECK, {0, 990, 0}},
    {"Thigh_L", FB_HIPS, {85, 510, 0}},
    {"Knee_L", FB_THIGH_L, {90, 280, -10}},
    {"Thigh_R", FB_HIPS, {-85, 510, 0}},
    {"Knee_R", FB_THIGH_R, {-90, 280, -10}},
    {"Foot_L", FB_KNEE_L, {90, 60, 10}},
    {"Foot_R", FB_KNEE_R, {-90, 60, 10}},
    {"Toe_L", FB_FOOT_L, {90, 15, -90}},
    {"Toe_R", FB_FOOT_R, {-90, 15, -90}},
    {"Fist_L", FB_HAND_L, {165, 440, -15}},
    {"Crown", FB_HEAD, {0, 1150, 0}},
    {"Grip_R", FB_HAND_R, {-165, 460, -30}},
    {"Tassel", FB_GRIP_R, {-165, 380, -30}},
    {"Cloth_Back", FB_HIPS, {0, 520, 80}},
    {"Cloth_L", FB_HIPS, {95, 500, -60}},
    {"Cloth_R", FB_HIPS, {-95, 500, -60}},
    {"Hair", FB_HEAD, {0, 1090, 70}},
    {"Fist_R", FB_HAND_R, {-165, 440, -15}},
    {"Eye_L", FB_HEAD, {35, 1060, -75}},
    {"Eye_R", FB_HEAD, {-35, 1060, -75}},
    {"Belt", FB_HIPS, {0, 560, 0}},
};

namespace {

// Motions that the character scripts time themselves run their clock up
// to about 8 and write poses into keys up to 4; they get 8 keys.
constexpr int SCRIPTED_KEYS = 8;
constexpr int BURST_KEYS = 3;     // key 2 is rewritten when the burst ends
constexpr int COMMON_KEYS = 2;
constexpr int KEY_COUNT_LIMIT = 16;

bool Is_Scripted(int action)
{
    return (action >= SP_1 && action <= O_D_5 && action != BURST) || action == WIN_0 || action == WIN_1 ||
           action == Throw;
}

// ---------------------------------------------------------------------------
// Poses. Angles in degrees. A hanging limb swings forward (toward -z) with
// a positive x rotation; an upright bone leans forward with a negative one.
// The left arm rises sideways with a positive z rotation, the right with a
// negative one. The root's z translation moves the figure forward.

Demo_Pose Rest()
{
    Demo_Pose p = {};
    return p;
}

void Rot(Demo_Pose &p, int bone, float x, float y, float z)
{
    p.rot[static_cast<size_t>(bone)] = {x, y, z};
}

void Add(Demo_Pose &p, int bone, float x, float y, float z)
{
    auto &r = p.rot[static_cast<size_t>(bone)];
    r[0] += x;
    r[1] += y;
    r[2] += z;
}

Demo_Pose Guard()
{
    Demo_Pose p = Rest();
    p.root = {0, -10, 0};
    Rot(p, FB_CHEST, -5, 10, 0);
    Rot(p, FB_ARM_L, 35, 0, 10);
    Rot(p, FB_ELBOW_L, 85, 0, 0);
    Rot(p, FB_ARM_R, 25, 0, -10);
    Rot(p, FB_ELBOW_R, 95, 0, 0);
    Rot(p, FB_THIGH_L, 15, 0, 3);
    Rot(p, FB_KNEE_L, -20, 0, 0);
    Rot(p, FB_THIGH_R, -12, 0, -3);
    Rot(p, FB_KNEE_R, -18, 0, 0);
    Rot(p, FB_FOOT_L, 5, 0, 0);
    Rot(p, FB_FOOT_R, 30, 0, 0);
    return p;
}

Demo_Pose Breathe(Demo_Pose p)
{
    p.root[1] -= 12;
    Add(p, FB_CHEST, -3, 0, 0);
    Add(p, FB_ARM_L, 4, 0, 0);
    Add(p, FB_ARM_R, 4, 0, 0);
    Add(p, FB_KNEE_L, -6, 0, 0);
    Add(p, FB_KNEE_R, -6, 0, 0);
    return p;
}

Demo_Pose Crouch()
{
    Demo_Pose p = Guard();
    p.root = {0, -250, 0};
    Rot(p, FB_CHEST, -15, 10, 0);
    Rot(p, FB_THIGH_L, 80, 0, 8);
    Rot(p, FB_KNEE_L, -120, 0, 0);
    Rot(p, FB_FOOT_L, 40, 0, 0);
    Rot(p, FB_THIGH_R, 60, 0, -8);
    Rot(p, FB_KNEE_R, -125, 0, 0);
    Rot(p, FB_FOOT_R, 60, 0, 0);
    return p;
}

Demo_Pose Airborne()
{
    Demo_Pose p = Guard();
    p.root = {0, 0, 0};
    Rot(p, FB_THIGH_L, 60, 0, 5);
    Rot(p, FB_KNEE_L, -90, 0, 0);
    Rot(p, FB_THIGH_R, 35, 0, -5);
    Rot(p, FB_KNEE_R, -70, 0, 0);
    Rot(p, FB_ARM_L, 20, 0, 35);
    Rot(p, FB_ARM_R, 20, 0, -35);
    return p;
}

Demo_Pose Stretch()
{
    Demo_Pose p = Rest();
    Rot(p, FB_ARM_L, 150, 0, 15);
    Rot(p, FB_ARM_R, 150, 0, -15);
    Rot(p, FB_FOOT_L, 30, 0, 0);
    Rot(p, FB_FOOT_R, 30, 0, 0);
    return p;
}

Demo_Pose Lying()
{
    Demo_Pose p = Rest();
    p.root = {0, 40, 0};
    Rot(p, FB_ROOT, 88, 0, 0);
    Rot(p, FB_ARM_L, 10, 0, 60);
    Rot(p, FB_ARM_R, 10, 0, -60);
    Rot(p, FB_HEAD, 10, 20, 0);
    Rot(p, FB_THIGH_L, 10, 0, 10);
    Rot(p, FB_KNEE_L, -15, 0, 0);
    return p;
}

// A straight punch from the pose with the left or right arm.
Demo_Pose Punch(Demo_Pose p, bool left, float reach = 0)
{
    if (left) {
        Rot(p, FB_ARM_L, 88, 0, -5);
        Rot(p, FB_ELBOW_L, 2, 0, 0);
        Add(p, FB_CHEST, 0, -25, 0);
    } else {
        Rot(p, FB_ARM_R, 88, 0, 5);
        Rot(p, FB_ELBOW_R, 2, 0, 0);
        Add(p, FB_CHEST, 0, 30, 0);
    }
    p.root[2] += reach;
    return p;
}

Demo_Pose Kick(Demo_Pose p, float height)
{
    Rot(p, FB_THIGH_R, height, 0, -5);
    Rot(p, FB_KNEE_R, -8, 0, 0);
    Rot(p, FB_FOOT_R, 20, 0, 0);
    Add(p, FB_CHEST, 12, 0, 0);
    return p;
}

Demo_Pose Uppercut(Demo_Pose p)
{
    Rot(p, FB_ARM_R, 165, 0, 5);
    Rot(p, FB_ELBOW_R, 25, 0, 0);
    Add(p, FB_CHEST, 10, 30, 0);
    return p;
}

Demo_Pose Block(Demo_Pose p)
{
    Rot(p, FB_ARM_L, 70, 0, -25);
    Rot(p, FB_ELBOW_L, 100, 0, 0);
    Rot(p, FB_ARM_R, 75, 0, 25);
    Rot(p, FB_ELBOW_R, 100, 0, 0);
    Add(p, FB_CHEST, -8, -10, 0);
    return p;
}

Demo_Pose Barrier(Demo_Pose p)
{
    Rot(p, FB_ARM_L, 80, 0, -15);
    Rot(p, FB_ELBOW_L, 10, 0, 0);
    Rot(p, FB_ARM_R, 80, 0, 15);
    Rot(p, FB_ELBOW_R, 10, 0, 0);
    Rot(p, FB_HAND_L, -60, 0, 0);
    Rot(p, FB_HAND_R, -60, 0, 0);
    return p;
}

Demo_Pose Reel(Demo_Pose p)
{
    Add(p, FB_CHEST, 25, -10, 0);
    Add(p, FB_HEAD, 20, 0, 0);
    Rot(p, FB_ARM_L, -10, 0, 40);
    Rot(p, FB_ARM_R, -15, 0, -45);
    Rot(p, FB_ELBOW_L, 30, 0, 0);
    Rot(p, FB_ELBOW_R, 30, 0, 0);
    p.root[2] -= 40;
    return p;
}

Demo_Pose Step(Demo_Pose p, float s)
{
    Add(p, FB_THIGH_L, 25 * s, 0, 0);
    Add(p, FB_THIGH_R, -25 * s, 0, 0);
    Add(p, FB_KNEE_L, -15 * (1 - s) * 0.5f, 0, 0);
    Add(p, FB_KNEE_R, -15 * (1 + s) * 0.5f, 0, 0);
    Add(p, FB_ARM_L, -8 * s, 0, 0);
    Add(p, FB_ARM_R, 8 * s, 0, 0);
    p.root[1] -= 10;
    return p;
}

Demo_Pose Run(float s)
{
    Demo_Pose p = Guard();
    p.root = {0, -50, 0};
    Rot(p, FB_CHEST, -25, 0, 0);
    Rot(p, FB_THIGH_L, 45 * s, 0, 0);
    Rot(p, FB_THIGH_R, -45 * s, 0, 0);
    Rot(p, FB_KNEE_L, -40 - 30 * s, 0, 0);
    Rot(p, FB_KNEE_R, -40 + 30 * s, 0, 0);
    Rot(p, FB_ARM_L, -40 * s, 0, 10);
    Rot(p, FB_ARM_R, 40 * s, 0, -10);
    return p;
}

Demo_Pose Lean(Demo_Pose p, float degrees)
{
    Add(p, FB_CHEST, degrees, 0, 0);
    Add(p, FB_ROOT, degrees * 0.5f, 0, 0);
    return p;
}

Demo_Pose Lift(Demo_Pose p, float up, float forward = 0)
{
    p.root[1] += up;
    p.root[2] += forward;
    return p;
}

Demo_Pose Turn(Demo_Pose p, float degrees)
{
    Add(p, FB_ROOT, 0, degrees, 0);
    return p;
}

// ---------------------------------------------------------------------------
// The motions of the scripted actions: a handful of shapes, chosen per
// character so that fighters differ.

std::vector<Demo_Pose> Special_Shape(int shape)
{
    const Demo_Pose g = Guard();
    switch (shape) {
    case 0: {   // a shot from both hands
        Demo_Pose wind = Turn(Lean(g, 10), 30);
        Rot(wind, FB_ARM_L, -20, 0, 20);
        Rot(wind, FB_ARM_R, -30, 0, -20);
        Demo_Pose thrust = Punch(Punch(g, true), false, 60);
        Demo_Pose thrust2 = Lean(thrust, -10);
        return {g, wind, thrust, thrust2, thrust, thrust2, Breathe(g), g};
    }
    case 1: {   // a rising blow
        const Demo_Pose c = Crouch();
        const Demo_Pose rise = Lift(Uppercut(g), 220, 60);
        return {g, c, rise, Lift(Uppercut(Stretch()), 380, 100), Lift(Airborne(), 200, 120), c, Breathe(g), g};
    }
    case 2: {   // a spinning kick
        Demo_Pose chamber = g;
        Rot(chamber, FB_THIGH_R, 80, 0, 0);
        Rot(chamber, FB_KNEE_R, -100, 0, 0);
        const Demo_Pose kick = Kick(g, 95);
        return {g, chamber, Turn(kick, 120), Turn(kick, 240), Turn(kick, 360), Turn(chamber, 360), Turn(g, 360),
                Turn(g, 360)};
    }
    case 3: {   // a flurry of punches
        return {g, Punch(g, true, 30), Punch(g, false, 60), Punch(g, true, 90), Punch(g, false, 120),
                Punch(g, true, 150), Lean(Punch(g, false, 200), -15), g};
    }
    default: {  // a leap that lands on the opponent
        const Demo_Pose up = Lift(Stretch(), 300, 80);
        Demo_Pose dive = Lift(Lean(Airborne(), -40), 250, 300);
        Rot(dive, FB_ARM_L, 120, 0, 5);
        Rot(dive, FB_ARM_R, 120, 0, -5);
        const Demo_Pose land = Lift(Crouch(), 0, 420);
        return {g, Crouch(), up, dive, land, land, Lift(g, 0, 420), Lift(g, 0, 420)};
    }
    }
}
constexpr int SPECIAL_SHAPES = 5;

std::vector<Demo_Pose> Win_Pose(bool second)
{
    const Demo_Pose g = Guard();
    if (second) {
        Demo_Pose bow = Lean(Rest(), -40);
        Rot(bow, FB_HEAD, -20, 0, 0);
        Rot(bow, FB_ARM_L, 10, 0, 5);
        Rot(bow, FB_ARM_R, 10, 0, -5);
        return {g, bow, Lean(bow, -5), bow, bow, bow, bow, bow};
    }
    // Keys 1 and 2: the pose swings between them until the round ends.
    Demo_Pose up = Rest();
    Rot(up, FB_ARM_R, 170, 0, -10);
    Rot(up, FB_ELBOW_R, 10, 0, 0);
    Rot(up, FB_ARM_L, 5, 0, 20);
    Rot(up, FB_CHEST, 8, 0, 0);
    Demo_Pose up2 = up;
    Add(up2, FB_ARM_R, -15, 0, -10);
    Add(up2, FB_CHEST, 4, 15, 0);
    return {g, up, up2, up2, up2, up2, up2, up2};
}

std::vector<Demo_Pose> Throw_Pose()
{
    const Demo_Pose g = Guard();
    const Demo_Pose reach = Lift(Punch(Punch(g, true), false), 0, 80);
    Demo_Pose lift = Turn(reach, 60);
    Rot(lift, FB_ARM_L, 150, 0, 0);
    Rot(lift, FB_ARM_R, 150, 0, 0);
    const Demo_Pose toss = Lean(Turn(lift, 120), 20);
    return {g, reach, reach, lift, toss, toss, Turn(g, 180), Turn(g, 180)};
}

std::vector<Demo_Pose> Normal_Attack(int action)
{
    const Demo_Pose g = Guard();
    const Demo_Pose c = Crouch();
    const Demo_Pose a = Airborne();
    switch (action) {
    case S_ATT_1: return {g, Punch(g, true, 20)};
    case D_ATT_1: return {c, Punch(c, true, 10)};
    case J_ATT_1: {
        Demo_Pose knee = a;
        Rot(knee, FB_THIGH_R, 100, 0, 0);
        Rot(knee, FB_KNEE_R, -120, 0, 0);
        return {a, knee};
    }
    case S_ATT_2: return {g, Punch(g, false, 60)};
    case D_ATT_2: return {c, Punch(c, false, 40)};
    case J_ATT_2: {
        Demo_Pose down = Punch(a, false);
        Rot(down, FB_ARM_R, 130, 0, 5);
        return {a, down};
    }
    case S_ATT_3: return {g, Kick(g, 110)};
    case D_ATT_3: {
        Demo_Pose sweep = c;
        Rot(sweep, FB_THIGH_R, 85, -20, -30);
        Rot(sweep, FB_KNEE_R, -5, 0, 0);
        Rot(sweep, FB_THIGH_L, 80, 0, 8);
        return {c, Turn(sweep, -30)};
    }
    case J_ATT_3: return {a, Kick(a, 85)};
    case S_ATT_4: {
        Demo_Pose rush = Lean(g, -30);
        Rot(rush, FB_ARM_R, 70, 0, 10);
        Rot(rush, FB_ELBOW_R, 60, 0, 0);
        return {g, Lift(rush, 0, 160)};
    }
    case D_ATT_4: return {c, Lift(Uppercut(g), 60, 40)};
    default: {   // J_ATT_4: both fists down
        Demo_Pose both = a;
        Rot(both, FB_ARM_L, 140, 0, -10);
        Rot(both, FB_ARM_R, 140, 0, 10);
        Rot(both, FB_ELBOW_L, 20, 0, 0);
        Rot(both, FB_ELBOW_R, 20, 0, 0);
        return {a, Lean(both, -20)};
    }
    }
}

std::vector<Demo_Pose> Design_Keys(int obj_id, int action)
{
    const Demo_Pose g = Guard();
    const Demo_Pose c = Crouch();
    const Demo_Pose a = Airborne();
    if (action >= S_ATT_1 && action <= J_ATT_4)
        return Normal_Attack(action);
    if (Is_Scripted(action)) {
        if (action == WIN_0 || action == WIN_1)
            return Win_Pose(action == WIN_1);
        if (action == Throw)
            return Throw_Pose();
        return Special_Shape((obj_id * 7 + action) % SPECIAL_SHAPES);
    }
    switch (action) {
    case STAND: return {g, Breathe(g)};
    case WALK: return {Step(g, 1), Step(g, -1)};
    case DASH: return {Run(1), Run(-1)};
    case J_DASH_ADV: return {Lean(a, -20), Lean(a, -35)};
    case J_DASH_BACK: return {Lean(a, 15), Lean(a, 25)};
    case SIT: return {c, Breathe(c)};
    case BURST: {
        Demo_Pose flung = g;
        Rot(flung, FB_ARM_L, 10, 0, 85);
        Rot(flung, FB_ARM_R, 10, 0, -85);
        Rot(flung, FB_ELBOW_L, 0, 0, 0);
        Rot(flung, FB_ELBOW_R, 0, 0, 0);
        flung = Lean(flung, 10);
        return {g, flung, g};
    }
    case JUMP: return {Stretch(), a};
    case BACK_DASH: return {Lean(a, 15), Lean(a, 20)};
    case GD: return {g, Block(g)};
    case J_GD: return {a, Block(a)};
    case S_GD: return {c, Block(c)};
    case ST_BG: return {g, Barrier(g)};
    case D_BG: return {c, Barrier(c)};
    case J_BG: return {a, Barrier(a)};
    case DAM: return {g, Reel(g)};
    case J_DAM: return {a, Lean(Reel(a), 20)};
    case S_DAM: return {c, Reel(c)};
    case BOUND: {
        Demo_Pose fall = Lift(Lean(Reel(a), 40), 60);
        return {fall, Lying()};
    }
    case DOWN: return {Lying(), Breathe(Lying())};
    default: return {g, g};   // BLEND: rewritten at every transition
    }
}

void Append_Key_Line(std::string &out, const std::array<float, 9> &v)
{
    for (int i = 0; i < 9; i++) {
        if (i)
            out += ' ';
        Append_Number(out, v[static_cast<size_t>(i)]);
    }
    out += '\n';
}

}  // namespace

int Get_Demo_Key_Count(int obj_id, int action)
{
    int keys = Is_Scripted(action) ? SCRIPTED_KEYS : action == BURST ? BURST_KEYS : COMMON_KEYS;
    const Action_Timing &t = Get_Action_Timing(obj_id, action);
    float end = 0.0f;
    for (float e : t.phase_end)
        end = std::max(end, e);
    const int need = static_cast<int>(std::ceil(std::min(end, static_cast<float>(KEY_COUNT_LIMIT - 1)))) + 1;
    return std::max(keys, need);
}

std::vector<Demo_Motion> Make_Fighter_Motions(int obj_id)
{
    std::vector<Demo_Motion> motions(ACTION_MAX);
    for (int action = 0; action < ACTION_MAX; action++) {
        const std::vector<Demo_Pose> design = Design_Keys(obj_id, action);
        const size_t count = static_cast<size_t>(Get_Demo_Key_Count(obj_id, action));
        std::vector<Demo_Pose> &keys = motions[static_cast<size_t>(action)].keys;
        for (size_t k = 0; k < count; k++)
            keys.push_back(design[std::min(k, design.size() - 1)]);
    }
    return motions;
}

void Append_Number(std::string &out, float v)
{
    float r = std::round(v * 100.0f) / 100.0f;
    if (r == 0.0f)
        r = 0.0f;   // no "-0"
    char buf[32];
    const std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, r);
    out.append(buf, res.ptr);
}

void Append_Motion_Block(std::string &out, const std::vector<Demo_Skeleton_Bone> &bones,
                         const std::vector<std::vector<std::array<float, 9>>> &keys, const std::string &model_name)
{
    const size_t key_count = keys.empty() ? 0 : keys[0].size();
    out += std::to_string(bones.size()) + ' ' + std::to_string(key_count) + '\n';
    for (size_t b = 0; b < bones.size(); b++) {
        out += bones[b].name + ' ' + std::to_string(bones[b].parent) + '\n';
        for (const std::array<float, 9> &key : keys[b])
            Append_Key_Line(out, key);
    }
    out += model_name + '\n';
}

void Append_Fighter_Motion_Block(std::string &out, const Demo_Motion &motion, const std::string &model_name)
{
    std::vector<Demo_Skeleton_Bone> bones;
    std::vector<std::vector<std::array<float, 9>>> keys(FIGHTER_BONES);
    for (int b = 0; b < FIGHTER_BONES; b++) {
        bones.push_back({FIGHTER_JOINTS[b].name, FIGHTER_JOINTS[b].parent});
        for (const Demo_Pose &pose : motion.keys) {
            const auto &r = pose.rot[static_cast<size_t>(b)];
            const std::array<float, 3> t = b == FB_ROOT ? pose.root : std::array<float, 3>{0, 0, 0};
            keys[static_cast<size_t>(b)].push_back({t[0], t[1], t[2], r[0], r[1], r[2], 1, 1, 1});
        }
    }
    Append_Motion_Block(out, bones, keys, model_name);
}
