// demo_figure_motions.cpp -- the fighters' skeleton and their 61 motions, keyed by hand-set poses
#include "tools/demo_figures.h"

#include "assets/assets.h"
#include "movedata/movedata.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Turns a fighter's actions into lists of key poses and writes them out as text. Key k stands at
// clock value k. For each action Make_Fighter_Motions takes a key count from Get_Demo_Key_Count
// and poses from Design_Keys, then fits one to the other. The pose helpers take a pose by value
// and return the changed copy, so calls nest and the inner one acts first. Attack keys are laid
// out from the move data's hit windows, so the move and timing tables must be filled beforehand.
// Append_Fighter_Motion_Block then joins the poses to this skeleton, whose positions are absolute,
// not relative to the parent.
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
// to 7 (a few further) and write poses into keys up to 4; they get 8 keys.
constexpr int SCRIPTED_KEYS = 8;
constexpr int BURST_KEYS = 3;     // key 2 is rewritten when the burst ends
constexpr int JUMP_KEYS = 3;      // the fall holds the clock at 2.0
constexpr int COMMON_KEYS = 2;
// Caps the clock at 15 in Get_Demo_Key_Count, so no motion gets more than 16 keys whatever end the
// tables give.
constexpr int KEY_COUNT_LIMIT = 16;

// The scripts that run the clock past 7.
struct Script_Reach {
    int obj_id;
    int action;
    float clock;
};
// These clocks lengthen the motion in Get_Demo_Key_Count: 8.0 gives 9 keys and 11.0 gives 12. They
// must reach at least as far as the keys listed in SCRIPT_STRIKES for the same move, because
// Strike_Keys pulls a later key back onto the last one.
constexpr Script_Reach LONG_SCRIPTS[] = {{17, SP_14, 8.0f}, {28, O_D_1, 8.0f}, {19, O_D_3, 11.0f}};

// Relies on the enum order from SP_1 to O_D_5. BURST is excluded because it has its own key count
// and its own case in Design_Keys.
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
    // All angles and the root offset are zero, which leaves the limbs hanging as the joint table
    // places them.
    Demo_Pose p = {};
    return p;
}

// Replaces all three angles of the bone, so whatever an earlier helper set there is lost. Use Add
// to keep it.
void Rot(Demo_Pose &p, int bone, float x, float y, float z)
{
    p.rot[static_cast<size_t>(bone)] = {x, y, z};
}

// Adds to the angles already there, so the result depends on the pose passed in. The helpers use
// it mainly for the chest, the root and the legs, where the stance should still show through.
void Add(Demo_Pose &p, int bone, float x, float y, float z)
{
    auto &r = p.rot[static_cast<size_t>(bone)];
    r[0] += x;
    r[1] += y;
    r[2] += z;
}

// Each leg's angles add up to zero (15 - 20 + 5 on the left, -12 - 18 + 30 on the right), which
// keeps both feet level. Change one of them and the foot has to make up the difference.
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

// Changes the pose only by small additions, so it works on any base, the lying one included: there
// the root goes from 40 to 28.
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

// The root drop has to match the leg angles or the feet leave the floor. The thigh is 230 long and
// the shin 220; at 80 and -120 degrees they span about 208 of their 450, close to the 250 taken
// off the root.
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

// Starts from the guard, so the chest, elbow and foot angles carry over; the root offset is reset
// because no foot has to meet the floor.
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

// The root sits at floor level between the feet, so turning it by 88 degrees tips the whole figure
// over backwards. The 40 units of height then raise the body's axis off the floor.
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
    // The arm angles are replaced but the chest twist is added, so both arms can be thrown by
    // nesting two calls: from the guard the chest goes 10 - 25 + 30 = 15 degrees.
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

// The height is the thigh's angle in degrees, not a distance: 95 raises the leg just above level.
// Only the right leg kicks here; Leg serves either side.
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

// The z angles have the opposite sign to those of the guard, which brings both forearms inward
// across the body.
Demo_Pose Block(Demo_Pose p)
{
    Rot(p, FB_ARM_L, 70, 0, -25);
    Rot(p, FB_ELBOW_L, 100, 0, 0);
    Rot(p, FB_ARM_R, 75, 0, 25);
    Rot(p, FB_ELBOW_R, 100, 0, 0);
    Add(p, FB_CHEST, -8, -10, 0);
    return p;
}

// Arm 80 plus elbow 10 makes 90 degrees, so the forearms point straight ahead before the hands
// bend.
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

// The arms are replaced while chest, head and root are shifted, so a standing, crouching or
// airborne victim keeps its own legs and height.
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

// s is 1 with the left leg ahead and -1 with the right. The factor (1 - s) or (1 + s) is zero for
// the leading leg and 2 for the trailing one, so only the trailing knee bends by the extra 15
// degrees.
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

// Sets the thighs, knees and arms outright, so the two strides mirror each other instead of
// keeping the uneven guard. At s = 1 the left knee is at -70 and the right at -10; at -1 they
// swap.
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

// Positive leans back, negative forward. The root takes half as well and carries the chest, so
// Lean(p, -40) tips the legs by 20 degrees and the chest by 60 in all.
Demo_Pose Lean(Demo_Pose p, float degrees)
{
    Add(p, FB_CHEST, degrees, 0, 0);
    Add(p, FB_ROOT, degrees * 0.5f, 0, 0);
    return p;
}

// Shifts the whole figure without touching its angles; a negative forward value moves it back.
Demo_Pose Lift(Demo_Pose p, float up, float forward = 0)
{
    p.root[1] += up;
    p.root[2] += forward;
    return p;
}

// Turns add up and are not wrapped at 360, so a row of keys can go on turning the same way.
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
    // Every shape has exactly SCRIPTED_KEYS poses. If a motion has more keys, Make_Fighter_Motions
    // repeats the last pose, so the last pose must be one that can be held.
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
        // The turned keys go 120, 240, 360 and then stay at 360. Going back to 0 would describe
        // the same facing, but the angle would have to run backwards through the whole spin
        // between two keys.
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
        // The leap ends 420 units ahead, and the closing guard keys keep that distance; without it
        // the figure would slide back to its start while standing up.
        const Demo_Pose land = Lift(Crouch(), 0, 420);
        return {g, Crouch(), up, dive, land, land, Lift(g, 0, 420), Lift(g, 0, 420)};
    }
    }
}
// The modulus Scripted_Keys uses to pick a shape. It must equal the number of shapes in
// Special_Shape, counting the default one, or a new shape is never picked.
constexpr int SPECIAL_SHAPES = 5;
// Has no case label of its own: 4 lands in the default branch of Special_Shape.
constexpr int SPECIAL_LEAP = 4;

std::vector<Demo_Pose> Win_Pose(bool second)
{
    const Demo_Pose g = Guard();
    if (second) {
        // Starts from the rest pose, so the legs are straight. The lean puts -20 on the root and
        // -40 on the chest, and the head adds another -20.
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
    // The turns build on each other: 60 here and 120 more for the toss make 180, and the closing
    // guard is turned by the same 180. The thrower therefore ends facing the other way without a
    // jump in angle.
    Demo_Pose lift = Turn(reach, 60);
    Rot(lift, FB_ARM_L, 150, 0, 0);
    Rot(lift, FB_ARM_R, 150, 0, 0);
    const Demo_Pose toss = Lean(Turn(lift, 120), 20);
    return {g, reach, reach, lift, toss, toss, Turn(g, 180), Turn(g, 180)};
}

// ---------------------------------------------------------------------------
// Attacks. A move with a hit box strikes with the limb its box is anchored
// at, and strikes when its window is open: the keys at the window's clock
// values hold the strike, the keys before it wind the limb up, and the
// motion then settles back into its base pose.

// a at t 0, b at t 1.
Demo_Pose Mix(const Demo_Pose &a, const Demo_Pose &b, float t)
{
    // Each angle is blended as a plain number, with no shortest way round: halfway between 0 and
    // 360 is 180. t is not clamped, so values outside 0 to 1 overshoot.
    Demo_Pose p = a;
    for (size_t bone = 0; bone < p.rot.size(); bone++)
        for (size_t i = 0; i < 3; i++)
            p.rot[bone][i] = a.rot[bone][i] + (b.rot[bone][i] - a.rot[bone][i]) * t;
    for (size_t i = 0; i < 3; i++)
        p.root[i] = a.root[i] + (b.root[i] - a.root[i]) * t;
    return p;
}

enum Limb { LIMB_HAND_L, LIMB_HAND_R, LIMB_LEG_L, LIMB_LEG_R, LIMB_BODY };

// Anything not listed counts as the body, including the upper arm joints FB_ARM_L and FB_ARM_R,
// and so makes Style_Of choose a tackle.
Limb Limb_Of(int joint)
{
    switch (joint) {
    case FB_ELBOW_L: case FB_HAND_L: case FB_FIST_L: return LIMB_HAND_L;
    case FB_ELBOW_R: case FB_HAND_R: case FB_GRIP_R: case FB_TASSEL: case FB_FIST_R: return LIMB_HAND_R;
    case FB_THIGH_L: case FB_KNEE_L: case FB_FOOT_L: case FB_TOE_L: return LIMB_LEG_L;
    case FB_THIGH_R: case FB_KNEE_R: case FB_FOOT_R: case FB_TOE_R: return LIMB_LEG_R;
    default: return LIMB_BODY;
    }
}

// False for the body too; the tackle poses never look at the side.
bool Is_Left(Limb limb)
{
    return limb == LIMB_HAND_L || limb == LIMB_LEG_L;
}

// Style_Of picks the value, Strike and Chamber turn it into poses and Leaves_The_Ground decides
// how a special move ends. A new style needs a case in both pose switches, or the motion shows the
// bare base pose at its strike and wind-up.
enum Strike_Style {
    PUNCH,          // straight ahead
    AIR_PUNCH,      // down and ahead from a jump
    UPPERCUT,       // rising
    OVERHEAD,       // chopping down from above
    LOW_PUNCH,
    MID_KICK,
    LOW_KICK,
    SWEEP,          // along the floor from a crouch
    KNEE,
    FLYING_KICK,    // leg ahead and down from a jump
    RISING_KICK,
    TACKLE,         // the whole body
};

// Lowers the hips by bending both legs (the feet stay on the floor).
Demo_Pose Sink(Demo_Pose p, float drop)
{
    // Bending the thigh by a and the knee by -2a leaves a straight leg cos(a) of its height, hence
    // the arc cosine. A drop of 60 gives cos(a) = 0.875, so the thigh turns about 29 degrees and
    // the knee -58. The max stops at 90 degrees for drops over 480; a negative drop would leave
    // the range of acos.
    const float angle = std::acos(std::max(0.0f, 1.0f - drop / 480.0f)) * 57.29578f;
    p.root[1] -= drop;
    for (int thigh : {FB_THIGH_L, FB_THIGH_R})
        Add(p, thigh, angle, 0, 0);
    for (int knee : {FB_KNEE_L, FB_KNEE_R})
        Add(p, knee, -2.0f * angle, 0, 0);
    return p;
}

// One arm: swung forward by `swing` (a hanging arm points ahead at 90), the
// elbow bent by `elbow`, the chest turned into the blow.
Demo_Pose Arm(Demo_Pose p, bool left, float swing, float elbow, float twist)
{
    // The limb angles are replaced and the chest twist is added. Chamber passes a twist of -20 and
    // the punch 25, so from the guard a right punch turns the chest from -10 to 35 degrees, and a
    // left one from 30 to -15.
    Rot(p, left ? FB_ARM_L : FB_ARM_R, swing, 0, left ? -5.0f : 5.0f);
    Rot(p, left ? FB_ELBOW_L : FB_ELBOW_R, elbow, 0, 0);
    Add(p, FB_CHEST, 0, left ? -twist : twist, 0);
    return p;
}

// One leg: the thigh swung forward, the knee and foot bent.
Demo_Pose Leg(Demo_Pose p, bool left, float thigh, float knee, float foot)
{
    // Replaces every angle of this leg, including any bend Sink has put into it; the other leg is
    // left as it was.
    Rot(p, left ? FB_THIGH_L : FB_THIGH_R, thigh, 0, left ? 5.0f : -5.0f);
    Rot(p, left ? FB_KNEE_L : FB_KNEE_R, knee, 0, 0);
    Rot(p, left ? FB_FOOT_L : FB_FOOT_R, foot, 0, 0);
    return p;
}

// low: struck from a crouch, the body leaning into the blow.
Demo_Pose Strike(Demo_Pose p, Limb limb, Strike_Style style, bool low)
{
    const bool left = Is_Left(limb);
    switch (style) {
    case PUNCH:
        // Only the forward lean differs: the low punch starts from the crouch, and the lean brings
        // the shoulder over the blow.
        if (low)
            return Lift(Lean(Arm(p, left, 88, 2, 25), -15), 0, 80);
        return Lift(Arm(p, left, 88, 2, 25), 0, 80);
    case AIR_PUNCH: return Lean(Arm(p, left, 55, 0, 15), -10);
    case UPPERCUT: return Lift(Arm(p, left, 125, 30, 30), 40, 60);
    case OVERHEAD: return Lift(Lean(Arm(p, left, 120, 10, 20), -15), 0, 40);
    case LOW_PUNCH: return Lift(Lean(Arm(p, left, 60, 0, 25), -20), 0, 30);
    case MID_KICK: {
        Demo_Pose k = Leg(p, left, 95, -8, 20);
        Add(k, FB_CHEST, 12, 0, 0);
        return k;
    }
    case LOW_KICK:
        if (low)
            return Leg(p, left, 70, -5, 20);
        // Sink must run first. It bends both legs, and Leg then overwrites the kicking one, so
        // just the standing leg stays bent. The other way round the kicking leg would be bent too.
        return Lift(Leg(Sink(p, 60), left, 55, -5, 30), 0, 80);   // the standing knee gives
    case SWEEP: return Turn(Leg(p, left, 85, -5, 30), left ? 30.0f : -30.0f);
    // Thigh 100 and knee -120 leave the shin at -20 degrees, folded back under the raised knee.
    case KNEE: return Leg(p, left, 100, -120, 0);
    case FLYING_KICK: return Lean(Leg(p, left, 70, -5, 20), 10);
    case RISING_KICK: {
        Demo_Pose k = Lift(Leg(p, left, 150, -5, 10), 40);
        Add(k, FB_CHEST, 20, 0, 0);
        return k;
    }
    case TACKLE: {
        Demo_Pose t = Lift(Lean(p, -35), 0, 150);
        Rot(t, FB_ARM_L, 60, 0, -10);
        Rot(t, FB_ARM_R, 60, 0, 10);
        return t;
    }
    }
    // Every style returns above, so this is reached only with a value outside the enum.
    return p;
}

// The wind-up before the strike.
Demo_Pose Chamber(Demo_Pose p, Limb limb, Strike_Style style, bool low)
{
    const bool left = Is_Left(limb);
    // Tested before the switch because the ordinary wind-up for these styles, thigh 40 and knee
    // -70, is made for a standing leg; from the crouch the leg starts more tightly folded.
    if (low && (style == LOW_KICK || style == SWEEP))
        return Leg(p, left, 80, -130, 30);   // tucked under the crouch
    switch (style) {
    case UPPERCUT: return Arm(Sink(p, 60), left, -10, 110, -20);
    case OVERHEAD: return Arm(p, left, 170, 40, 0);
    case PUNCH: case AIR_PUNCH: case LOW_PUNCH: return Arm(p, left, -25, 100, -20);
    case MID_KICK: case FLYING_KICK: case RISING_KICK: return Leg(p, left, 80, -100, 10);
    case LOW_KICK: case SWEEP: return Leg(p, left, 40, -70, 20);
    case KNEE: return Leg(p, left, 50, -80, 0);
    // Draws the body back 40 units, so the strike at 150 forward covers 190 between the two keys.
    case TACKLE: return Lift(Lean(p, 10), 0, -40);
    }
    return p;
}

bool Is_Jumping_Normal(int action)
{
    return action == J_ATT_1 || action == J_ATT_2 || action == J_ATT_3 || action == J_ATT_4;
}

// Besides the base pose this also sets the low flag in Attack_Keys, which changes the punch, the
// low kick and the wind-up of the kicks along the floor.
bool Is_Crouching_Normal(int action)
{
    return action == D_ATT_1 || action == D_ATT_2 || action == D_ATT_3 || action == D_ATT_4;
}

// Style_Of gives such a command an uppercut for an arm and a rising kick for a leg, unless an
// earlier test there has already decided.
bool Is_Rising_Command(int command)
{
    return command == CMD_623 || command == CMD_CHARGE_2_8;
}

Strike_Style Style_Of(int action, const Move_Data &m, int joint)
{
    const Limb limb = Limb_Of(joint);
    // Relies on the enum placing the normals at or below J_ATT_4. Normals are told apart by their
    // action and special moves by their move data, so the same test splits nearly every decision
    // below.
    const bool normal = action <= J_ATT_4;
    const bool air = normal ? Is_Jumping_Normal(action) : m.usable_in == USABLE_AIR;
    const bool knee = joint == FB_KNEE_L || joint == FB_KNEE_R;
    if (limb == LIMB_BODY)
        return TACKLE;
    if (limb == LIMB_HAND_L || limb == LIMB_HAND_R) {
        // The order of the tests ranks them: an arm in the air punches downwards even if the
        // command is a rising one, and a rising command wins over the hit level.
        if (air)
            return AIR_PUNCH;
        if (!normal && Is_Rising_Command(m.command))
            return UPPERCUT;
        if (!normal && m.hit_level_1 == HIT_HIGH)
            return OVERHEAD;
        if (!normal && m.hit_level_1 == HIT_LOW)
            return LOW_PUNCH;
        return PUNCH;
    }
    // A knee joint settles the style before stance, command or hit level are looked at, for
    // normals and special moves alike.
    if (knee)
        return KNEE;
    if (normal) {
        if (air)
            return FLYING_KICK;
        if (action == D_ATT_3)
            return SWEEP;
        if (action == D_ATT_1 || m.hit_level_1 == HIT_LOW)
            return LOW_KICK;
        return MID_KICK;
    }
    // For special moves a low hit wins over a rising command, and a rising command over being in
    // the air. An airborne move with a rising command therefore gets the rising kick.
    if (m.hit_level_1 == HIT_LOW)
        return SWEEP;
    if (Is_Rising_Command(m.command))
        return RISING_KICK;
    if (air || m.hit_level_1 == HIT_HIGH)
        return FLYING_KICK;
    return MID_KICK;
}

Demo_Pose Base_Of(int action, const Move_Data &m)
{
    // The result is key 0 of the attack and the pose that strikes and wind-ups are built on, so it
    // has to agree with the low flag in Attack_Keys: a special move that hits low crouches in both
    // places.
    if (action <= J_ATT_4) {
        if (Is_Jumping_Normal(action))
            return Airborne();
        return Is_Crouching_Normal(action) ? Crouch() : Guard();
    }
    if (m.usable_in == USABLE_AIR)
        return Airborne();
    return m.hit_level_1 == HIT_LOW ? Crouch() : Guard();
}

// Where a strike happens: a clock span, the joint and how it strikes.
struct Strike_Span {
    // Both ends belong to the span. Equal ends name a single key, which is how the entries of
    // SCRIPT_STRIKES are added.
    float from;
    float until;
    int joint;
    Strike_Style style;
};

// Windows that the scripts open at clock values of their own (fixed or
// late windows beyond the move entry's bounds): their strike keys.
struct Script_Strike {
    int obj_id;
    int action;
    // Zero fills the unused places: {3, 0, 0, 0} means key 3 alone. Key 0 cannot be asked for,
    // since it is always the base pose.
    int keys[4];
};
constexpr Script_Strike SCRIPT_STRIKES[] = {
    {4, O_D_1, {2, 3, 5, 0}},        // re-armed on every pass, again at 5
    {9, SP_3, {4, 5, 0, 0}},         // fixed windows up to 5.0
    {9, SP_4, {4, 5, 0, 0}},
    {18, SP_1, {3, 0, 0, 0}},        // the return swing's window 2.5-3.0
    {18, SP_4, {3, 0, 0, 0}},
    {19, O_D_3, {4, 6, 8, 10}},      // the barrage
    {28, SP_1, {3, 0, 0, 0}},        // window 1 again, one clock unit later
    {28, SP_2, {3, 0, 0, 0}},
    {28, SP_5, {3, 5, 0, 0}},
    {28, O_D_1, {4, 6, 8, 0}},       // the late windows
};

std::vector<Strike_Span> Strike_Spans(int obj_id, int action, const Move_Data &m)
{
    std::vector<Strike_Span> spans;
    // The first window is added unconditionally, so the list is never empty and spans[0] can lend
    // its style to the script strikes. The order matters as well: where two spans claim the same
    // key, Attack_Keys gives it to the later one.
    spans.push_back({m.hit_from, m.hit_until, m.hit_joint, Style_Of(action, m, m.hit_joint)});
    if (m.hit2_mode)
        spans.push_back({m.hit2_from, m.hit2_until, m.hit2_joint, Style_Of(action, m, m.hit2_joint)});
    if (m.hit3_mode)
        spans.push_back({m.hit3_from, m.hit3_until, m.hit3_joint, Style_Of(action, m, m.hit3_joint)});
    for (const Script_Strike &s : SCRIPT_STRIKES) {
        if (s.obj_id != obj_id || s.action != action)
            continue;
        for (int k : s.keys)
            if (k)
                spans.push_back({static_cast<float>(k), static_cast<float>(k), m.hit_joint, spans[0].style});
    }
    return spans;
}

// The keys that strike for a span: those whose clock lies in it, or else
// the one nearest its middle.
std::vector<int> Strike_Keys(const Strike_Span &s, int key_count)
{
    std::vector<int> keys;
    // Starts at 1 to leave key 0 to the base pose. A window from 1.5 to 3.0 yields keys 2 and 3.
    for (int k = 1; k < key_count; k++)
        if (static_cast<float>(k) >= s.from && static_cast<float>(k) <= s.until)
            keys.push_back(k);
    // A window that falls between two keys still needs a strike: 2.25 to 2.5 has its middle at
    // 2.375 and takes key 2. The clamp needs at least two keys, which Get_Demo_Key_Count
    // guarantees, and it keeps the index inside the owner list.
    if (keys.empty())
        keys.push_back(std::clamp(static_cast<int>(std::lround((s.from + s.until) * 0.5f)), 1, key_count - 1));
    return keys;
}

bool Leaves_The_Ground(Strike_Style style)
{
    return style == UPPERCUT || style == RISING_KICK || style == FLYING_KICK || style == AIR_PUNCH;
}

// With 8 keys and a single strike at key 3, key 0 is the base, 1 and 2 wind up, 3 strikes, 4 is
// halfway back and 5 to 7 hold the closing pose. With strikes at 2 and 5, keys 3 and 4 wind up for
// the second one.
std::vector<Demo_Pose> Attack_Keys(int obj_id, int action, int key_count)
{
    const Move_Data &m = Get_Move_Data(obj_id, action);
    const Demo_Pose base = Base_Of(action, m);
    const std::vector<Strike_Span> spans = Strike_Spans(obj_id, action, m);
    // Which span strikes at each key (-1: none).
    std::vector<int> owner(static_cast<size_t>(key_count), -1);
    for (size_t i = 0; i < spans.size(); i++)
        for (int k : Strike_Keys(spans[i], key_count))
            owner[static_cast<size_t>(k)] = static_cast<int>(i);
    // Ends up at 1 or more, because the first span always claims a key and none claims key 0. The
    // lookup of the final span below depends on that, as owner would otherwise hold -1 there.
    int last = 0;
    for (int k = 0; k < key_count; k++)
        if (owner[static_cast<size_t>(k)] >= 0)
            last = k;
    const Strike_Span &final_span = spans[static_cast<size_t>(owner[static_cast<size_t>(last)])];
    // A special move that rises ends in the air pose instead of snapping back to a standing one.
    // Normals always return to their base.
    const Demo_Pose after = Leaves_The_Ground(final_span.style) && action > J_ATT_4 ? Airborne() : base;
    const bool low = Is_Crouching_Normal(action) || (action > J_ATT_4 && m.hit_level_1 == HIT_LOW);
    std::vector<Demo_Pose> keys;
    for (int k = 0; k < key_count; k++) {
        const int o = owner[static_cast<size_t>(k)];
        if (k == 0) {
            keys.push_back(base);
        } else if (o >= 0) {
            const Strike_Span &s = spans[static_cast<size_t>(o)];
            keys.push_back(Strike(base, Limb_Of(s.joint), s.style, low));
        } else if (k < last) {
            // Winding up for the next strike.
            int next = k + 1;
            // Cannot run off the end: k is below last, and the key at last has an owner.
            while (owner[static_cast<size_t>(next)] < 0)
                next++;
            const Strike_Span &s = spans[static_cast<size_t>(owner[static_cast<size_t>(next)])];
            keys.push_back(Chamber(base, Limb_Of(s.joint), s.style, low));
        } else if (k == last + 1 && k + 1 < key_count) {
            keys.push_back(Mix(Strike(base, Limb_Of(final_span.joint), final_span.style, low), after, 0.5f));
        } else {
            keys.push_back(after);
        }
    }
    return keys;
}

// Decides whether Attack_Keys can be used at all, since it needs both an open window and a joint
// to strike with.
bool Has_Box(const Move_Data &m)
{
    return m.hit_until > 0.0f && m.hit_follows_joint == 1;
}

// Scripted motions without a box of their own.
std::vector<Demo_Pose> Held_Victim()
{
    // Ends lying down for three keys, so any keys added beyond the eighth keep the victim on the
    // ground.
    const Demo_Pose g = Guard();
    const Demo_Pose held = Lift(Reel(g), 150);
    Demo_Pose flung = Lean(Lift(Reel(Airborne()), 300), 40);
    return {g, held, Turn(held, 60), flung, flung, Lying(), Lying(), Lying()};
}

std::vector<Demo_Pose> Power_Up()
{
    const Demo_Pose g = Guard();
    // The crouch lowers the root by 250 and the lift gives back 100, so the figure gathers at -150
    // with its legs still fully bent.
    Demo_Pose gather = Lift(Crouch(), 100);
    Rot(gather, FB_ARM_L, 40, 0, -40);
    Rot(gather, FB_ARM_R, 40, 0, 40);
    Rot(gather, FB_ELBOW_L, 110, 0, 0);
    Rot(gather, FB_ELBOW_R, 110, 0, 0);
    return {g, gather, Stretch(), Stretch(), gather, g, g, g};
}

std::vector<Demo_Pose> Stance()
{
    const Demo_Pose g = Guard();
    const Demo_Pose b = Block(Sink(g, 60));
    return {g, b, b, b, b, g, g, g};
}

// Motions a grab lends to the victim it holds.
constexpr std::pair<int, int> VICTIM_MOTIONS[] = {
    {0, SP_9}, {3, SP_4}, {3, SP_7}, {3, SP_9}, {5, SP_2}, {6, SP_3}, {7, SP_9}, {17, SP_15}, {OBJ_ALT_19, SP_4},
};

std::vector<Demo_Pose> Scripted_Keys(int obj_id, int action, int key_count)
{
    const Move_Data &m = Get_Move_Data(obj_id, action);
    // The tests run from the surest sign to the weakest and the first match wins. A hit box comes
    // before everything, even the victim list, and the victim list comes before the throw test, so
    // a listed motion never shows the holder's poses.
    if (Has_Box(m))
        return Attack_Keys(obj_id, action, key_count);
    for (const auto &[o, a] : VICTIM_MOTIONS)
        if (o == obj_id && a == action)
            return Held_Victim();
    if (m.reach > 0.0f || m.cpu_near_only)
        return Throw_Pose();
    if (m.one_shot == 1)
        return Special_Shape(0);
    if (m.button == BUTTON_4_INTRO)
        return Power_Up();
    if (m.command != CMD_NONE && m.usable_in == USABLE_GROUND)
        return Stance();
    // Whatever passes this test has neither a command nor a stance other than the ground. Its
    // shape comes from obj_id * 7 + action, modulo 5, so neighbouring actions get different shapes
    // and the same pair gets the same one each time.
    if (m.command != CMD_NONE || m.usable_in != USABLE_GROUND)
        return Special_Shape(SPECIAL_LEAP);
    // An action the fighter has no move for.
    return Special_Shape((obj_id * 7 + action) % SPECIAL_SHAPES);
}

// Loops: a breath over the idle cycle, steps and strides that alternate.
std::vector<Demo_Pose> Idle_Keys(const Demo_Pose &base, int key_count)
{
    // The cosine below would give no breath with two keys, as both would fall on the ends of the
    // cycle, and with one key it would divide by zero.
    if (key_count <= 2)
        return {base, Breathe(base)};
    std::vector<Demo_Pose> keys;
    for (int k = 0; k < key_count; k++) {
        // Runs from 0 up to 1 and back: five keys give 0, 0.5, 1, 0.5, 0. The first and last pose
        // match, so the loop closes without a jump.
        const float t = 0.5f - 0.5f * std::cos(TWO_PI * static_cast<float>(k) / static_cast<float>(key_count - 1));
        keys.push_back(Mix(base, Breathe(base), t));
    }
    return keys;
}

std::vector<Demo_Pose> Stride_Keys(bool run, int key_count)
{
    std::vector<Demo_Pose> keys;
    for (int k = 0; k < key_count; k++) {
        // Even keys lead with the left leg, odd ones with the right. An odd number of keys ends on
        // the pose it began with.
        const float s = k % 2 == 0 ? 1.0f : -1.0f;
        keys.push_back(run ? Run(s) : Step(Guard(), s));
    }
    return keys;
}

std::vector<Demo_Pose> Design_Keys(int obj_id, int action, int key_count)
{
    // The lists returned here may be shorter or longer than key_count; Make_Fighter_Motions
    // repeats the last pose or drops the surplus. They must not be empty.
    const Demo_Pose g = Guard();
    const Demo_Pose c = Crouch();
    const Demo_Pose a = Airborne();
    // Comes first so that a normal with a hit box follows its window. A normal without one drops
    // through to the default guard.
    if (action >= S_ATT_1 && action <= J_ATT_4 && Has_Box(Get_Move_Data(obj_id, action)))
        return Attack_Keys(obj_id, action, key_count);
    if (Is_Scripted(action)) {
        // Win poses and throws are settled here, so Scripted_Keys only sees the actions between
        // SP_1 and O_D_5.
        if (action == WIN_0 || action == WIN_1)
            return Win_Pose(action == WIN_1);
        if (action == Throw)
            return Throw_Pose();
        return Scripted_Keys(obj_id, action, key_count);
    }
    switch (action) {
    case STAND: return Idle_Keys(g, key_count);
    case WALK: return Stride_Keys(false, key_count);
    case DASH:
        if (Get_Action_Timing(obj_id, DASH).end_mode == END_HOLD)
            return {Lean(g, -20), Run(1), Run(-1), g};   // one lunging step
        return Stride_Keys(true, key_count);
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
    case JUMP: {
        // Up, tucked at the top (1.0), legs reaching down while falling (2.0).
        Demo_Pose fall = a;
        // Only the legs are replaced; the arms stay spread as in the air pose for both the tuck
        // and the fall.
        Rot(fall, FB_THIGH_L, 20, 0, 5);
        Rot(fall, FB_KNEE_L, -25, 0, 0);
        Rot(fall, FB_THIGH_R, 10, 0, -5);
        Rot(fall, FB_KNEE_R, -20, 0, 0);
        Demo_Pose tuck = a;
        Rot(tuck, FB_THIGH_L, 95, 0, 5);
        Rot(tuck, FB_KNEE_L, -120, 0, 0);
        Rot(tuck, FB_THIGH_R, 85, 0, -5);
        Rot(tuck, FB_KNEE_R, -110, 0, 0);
        return {Stretch(), tuck, fall};
    }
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
    default: return {g, g};   // BLEND: rewritten at every transition; D_ATT_4 and unused normals
    }
}

void Append_Key_Line(std::string &out, const std::array<float, 9> &v)
{
    // The nine values are translation, rotation and scale, three of each, in the order
    // Append_Fighter_Motion_Block fills them.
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
    // This is the least the action gets; the tables can only raise it. The minimum of two also
    // keeps the clamp in Strike_Keys and the division in Idle_Keys valid.
    int keys = COMMON_KEYS;
    if (Is_Scripted(action))
        keys = SCRIPTED_KEYS;
    else if (action == BURST)
        keys = BURST_KEYS;
    else if (action == JUMP)
        keys = JUMP_KEYS;
    // The clock runs to the timing row's phase ends, through the move's
    // windows and, for a few scripts, past the usual 7.
    const Action_Timing &t = Get_Action_Timing(obj_id, action);
    float end = 0.0f;
    for (float e : t.phase_end)
        end = std::max(end, e);
    const Move_Data &m = Get_Move_Data(obj_id, action);
    // The second and third window count only if their mode is set, the same test Strike_Spans
    // uses, so an unused window does not lengthen the motion.
    end = std::max({end, m.hit_until, m.hit2_mode ? m.hit2_until : 0.0f, m.hit3_mode ? m.hit3_until : 0.0f});
    for (const Script_Reach &r : LONG_SCRIPTS)
        if (r.obj_id == obj_id && r.action == action)
            end = std::max(end, r.clock);
    // Rounds up and adds one because key 0 counts too: an end of 2.5 needs keys 0 to 3, which
    // makes 4. The cap is applied before the conversion, so a huge end value cannot overflow the
    // int.
    const int need = static_cast<int>(std::ceil(std::min(end, static_cast<float>(KEY_COUNT_LIMIT - 1)))) + 1;
    return std::max(keys, need);
}

std::vector<Demo_Motion> Make_Fighter_Motions(int obj_id)
{
    std::vector<Demo_Motion> motions(ACTION_MAX);
    for (int action = 0; action < ACTION_MAX; action++) {
        const int count = Get_Demo_Key_Count(obj_id, action);
        const std::vector<Demo_Pose> design = Design_Keys(obj_id, action, count);
        std::vector<Demo_Pose> &keys = motions[static_cast<size_t>(action)].keys;
        // Makes the list exactly count long. Four designed poses for a count of 6 repeat the
        // fourth twice; for a count of 2 only the first two are used.
        for (size_t k = 0; k < static_cast<size_t>(count); k++)
            keys.push_back(design[std::min(k, design.size() - 1)]);
    }
    return motions;
}

void Append_Number(std::string &out, float v)
{
    // Two decimals are kept, so 12.3456 is written as 12.35.
    float r = std::round(v * 100.0f) / 100.0f;
    // Negative zero compares equal to zero, so this also catches small negatives: -0.004 rounds to
    // -0 and comes out as 0.
    if (r == 0.0f)
        r = 0.0f;   // no "-0"
    char buf[32];
    // to_chars ignores the locale, so the decimal sign is always a point, and it writes the
    // shortest text that reads back as the same float.
    const std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, r);
    out.append(buf, res.ptr);
}

void Append_Motion_Block(std::string &out, const std::vector<Demo_Skeleton_Bone> &bones,
                         const std::vector<std::vector<std::array<float, 9>>> &keys, const std::string &model_name)
{
    // The count is taken from the first bone and written once for all of them, so every bone must
    // have the same number of keys, and keys needs an entry for each bone.
    const size_t key_count = keys.empty() ? 0 : keys[0].size();
    out += std::to_string(bones.size()) + ' ' + std::to_string(key_count) + '\n';
    for (size_t b = 0; b < bones.size(); b++) {
        // The parent is written as an index into this same list, with -1 for the root, so the
        // order of the bones must not change between filling and writing.
        out += bones[b].name + ' ' + std::to_string(bones[b].parent) + '\n';
        for (const std::array<float, 9> &key : keys[b])
            Append_Key_Line(out, key);
    }
    out += model_name + '\n';
}

// Bones that keep a translation and a scale of their own in every key, away
// from the joints the hits measure: the crown of the hair sits higher and
// fuller, the belt lower and wider.
struct Bone_Offset {
    int bone;
    std::array<float, 3> translation;
    std::array<float, 3> scale;
};
constexpr Bone_Offset BONE_OFFSETS[] = {
    {FB_CROWN, {0, 6, 0}, {1.15f, 1, 1.15f}},
    {FB_BELT, {0, -4, 0}, {1.08f, 1, 1.08f}},
};

void Append_Fighter_Motion_Block(std::string &out, const Demo_Motion &motion, const std::string &model_name)
{
    std::vector<Demo_Skeleton_Bone> bones;
    std::vector<std::vector<std::array<float, 9>>> keys(FIGHTER_BONES);
    for (int b = 0; b < FIGHTER_BONES; b++) {
        // Row b of the joint table has to be the bone whose FB_ number is b, because the rotations
        // below are looked up by that same number.
        bones.push_back({FIGHTER_JOINTS[b].name, FIGHTER_JOINTS[b].parent});
        std::array<float, 3> t = {0, 0, 0}, s = {1, 1, 1};
        for (const Bone_Offset &o : BONE_OFFSETS)
            if (o.bone == b) {
                t = o.translation;
                s = o.scale;
            }
        for (const Demo_Pose &pose : motion.keys) {
            const auto &r = pose.rot[static_cast<size_t>(b)];
            // Only the root moves with the pose. Every other bone repeats its fixed offset in each
            // key, which is zero unless BONE_OFFSETS lists it.
            const std::array<float, 3> &tb = b == FB_ROOT ? pose.root : t;
            keys[static_cast<size_t>(b)].push_back({tb[0], tb[1], tb[2], r[0], r[1], r[2], s[0], s[1], s[2]});
        }
    }
    Append_Motion_Block(out, bones, keys, model_name);
}
