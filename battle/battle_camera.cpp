// battle_camera.cpp -- the battle camera's state: follow point, height, pull-back and span, shake, easing, and
// the eye and the point it looks at, which the drawing turns into its view
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

#include <algorithm>
#include <cmath>

// Zero at load, the span at rest; Init_Round zeroes the three vectors at
// every round start.
constinit std::array<float, 3> g_Camera_Target = {};
constinit std::array<float, 3> g_Camera_Smooth = {};
constinit std::array<float, 3> g_Camera_Prev = {};
constinit float g_Camera_Span = CAMERA_SPAN_REST;
constinit float g_Camera_Z_Offset = CAMERA_Z_OFFSET;
constinit int g_Camera_Shake = 0;
constinit Camera_View g_Camera_View = {};

namespace {

// Follow point: the midpoint stays span / k inside the stage edges.
constexpr float FOLLOW_CLAMP_K_NORMAL = 2.8f;
constexpr float FOLLOW_CLAMP_K_WIDE = 2.05f;

// Height: a fighter above this lifts the camera by its excess times the factor.
constexpr float HEIGHT_REST = 650.0f;
constexpr double HEIGHT_FACTOR = 1.1111111111111112;

constexpr float SHAKE_LIFT = 100.0f;

/*
Is_Wide_Camera

The wide screen's framing in single play. A network game frames the fight
by the 4:3 rules on both machines, whatever their screens: the camera's x
decides when a shot has left the screen, and the fight reads the shots, so
two machines in step need one camera. Each still draws at its own aspect.
*/
int Is_Wide_Camera()
{
    return g_Wide_Screen && !Is_Net_Play();
}

// Distance at rest, and how the fighters' separation beyond PULL_BACK_START
// pushes it back (capped), lifts the eye and widens the span.
constexpr float DISTANCE_REST = 1570.0f;
constexpr float DISTANCE_MAX = 3250.0f;
constexpr int RISE_REST = -5;
constexpr float PULL_BACK_START = 1500.0f;
constexpr float PULL_BACK_WIDE = 0.45f;
constexpr float RISE_NORMAL = 0.15f;
constexpr float RISE_WIDE = 0.0675f;
constexpr float SPAN_PER_UNIT = 0.0003076923f;

// Overhead mode (a script's camera_mode 2): centred between the fighters, higher and nearer.
constexpr int CAMERA_MODE_OVERHEAD = 2;
constexpr float OVERHEAD_LIFT = 500.0f;
constexpr float OVERHEAD_PULL_IN = -35.0f;

constexpr float EASE_RATE = 0.5f;

// The eye and the point it looks at, relative to the smoothed camera.
constexpr float EYE_HEIGHT = 818.0f;
constexpr float EYE_BACK = -78.0f;
constexpr float LOOK_HEIGHT = 815.0f;
constexpr float LOOK_BACK = -120.0f;

// One step of the easing of a smoothed value s toward its target t,
// measured from the previous frame's value p; never past the target.
float Ease_Toward(float s, float t, float p)
{
    if (s < t) {
        s += (t - p) * EASE_RATE;
        return s > t ? t : s;
    }
    if (s > t) {
        s += (t - p) * EASE_RATE;
        return s < t ? t : s;
    }
    return s;
}

// The lift of a shake request: 100 in the frame that serves it, then the
// request ends in the next frame.
float Serve_Camera_Shake()
{
    if (g_Camera_Shake == 1) {
        g_Camera_Shake = 2;
        return SHAKE_LIFT;
    }
    if (g_Camera_Shake == 2)
        g_Camera_Shake = 0;
    return 0.0f;
}

// The distance and span from the fighters' separation; the eye's rise as the result.
int Pull_Back(float separation)
{
    g_Camera_Target[2] = DISTANCE_REST;
    g_Camera_Span = CAMERA_SPAN_REST;
    const float e = separation - PULL_BACK_START;
    if (e <= 0.0f)
        return RISE_REST;
    const int wide = Is_Wide_Camera();
    const float z = wide ? DISTANCE_REST + PULL_BACK_WIDE * e : DISTANCE_REST + e;
    const int rise = static_cast<int>((wide ? RISE_WIDE : RISE_NORMAL) * e);
    g_Camera_Target[2] = std::min(z, DISTANCE_MAX);
    g_Camera_Span = std::min(CAMERA_SPAN_REST * (1.0f + e * SPAN_PER_UNIT), CAMERA_SPAN_MAX);
    return rise;
}

}  // namespace

void Init_Camera_Smooth()
{
    g_Camera_Smooth = g_Camera_Target;
}

void Init_Camera_Prev()
{
    g_Camera_Prev = g_Camera_Target;
}

/*
Update_Battle_Camera

The follow point is clamped with the span of the previous frame, before
this frame's pull-back rewrites it; the movement code then limits the
fighters by the new span. Only x and y are eased, each step half of what
separated the target from the previous frame's camera.
*/
int Update_Battle_Camera()
{
    const Char_Work &a = g_Char_Work[0];
    const Char_Work &b = g_Char_Work[1];
    const float mid = (a.pos_x + b.pos_x) * 0.5f;
    const float limit = g_Stage_Edge - g_Camera_Span / (Is_Wide_Camera() ? FOLLOW_CLAMP_K_WIDE : FOLLOW_CLAMP_K_NORMAL);
    g_Camera_Target[0] = std::max(-limit, std::min(mid, limit));

    const float height = std::max(a.pos_y, b.pos_y);
    g_Camera_Target[1] = height > HEIGHT_REST ? static_cast<float>((height - HEIGHT_REST) * HEIGHT_FACTOR) : 0.0f;

    const float lift = Serve_Camera_Shake();
    const int rise = Pull_Back(std::fabs(a.pos_x - b.pos_x));
    g_Camera_Z_Offset = CAMERA_Z_OFFSET;

    float pull_in = 0.0f;
    if (a.camera_mode == CAMERA_MODE_OVERHEAD || b.camera_mode == CAMERA_MODE_OVERHEAD) {
        g_Camera_Target[0] = mid;
        g_Camera_Target[1] = (a.pos_y + b.pos_y) * 0.5f + OVERHEAD_LIFT;
        pull_in = OVERHEAD_PULL_IN;
    }

    for (int i = 0; i < 2; i++)
        g_Camera_Smooth[i] = Ease_Toward(g_Camera_Smooth[i], g_Camera_Target[i], g_Camera_Prev[i]);
    g_Camera_Smooth[2] = g_Camera_Target[2];

    const float y = g_Camera_Smooth[1] + lift + static_cast<float>(rise);
    const float z = g_Camera_Smooth[2] - g_Camera_Z_Offset;
    g_Camera_View.eye = {g_Camera_Smooth[0], y + EYE_HEIGHT, z + EYE_BACK + pull_in};
    g_Camera_View.look_at = {g_Camera_Smooth[0], y + LOOK_HEIGHT, z + LOOK_BACK};

    g_Camera_Prev = g_Camera_Smooth;
    return 1;
}
