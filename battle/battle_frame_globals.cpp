// battle_frame_globals.cpp -- values and helpers of the battle frame and the movement code that the objects use
#include "battle/battle.h"

#include "assets/assets.h"

#include <cmath>

constinit float g_Anim_Phase = 0.0f;
constinit std::array<Obj_Work, FIGHTER_ROWS> g_Landing_Dust = {};

namespace {

constexpr int MS_PER_FRAME = 16;
// A vertical vector has no slope; this x difference stands in for zero.
constexpr float ANGLE_ZERO_DX = 0.0001f;

}  // namespace

int Ms_To_Frames(int ms)
{
    return ms / MS_PER_FRAME;
}

float Get_Angle(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    if (dx == 0.0f)
        dx = ANGLE_ZERO_DX;
    float a = std::atan(dy / dx);
    if (dx < 0.0f)
        return a + 180.0f * g_Deg_To_Rad;
    if (a < 0.0f)
        a += 360.0f * g_Deg_To_Rad;
    return a;
}
