// battle_action_standin.cpp -- stand-ins for the steps of the action state machine that the flight code calls
#include "battle/battle_local.h"

#include "sound/sound.h"

namespace {

constexpr int SUB_STATE_LANDING_BLEND = 9;
constexpr int FLOOR_BOUNCE_SE = 10;
constexpr float FLOOR_BOUNCE_SPEED = 66.666664f;
constexpr float FLOOR_BOUNCE_DEPTH = -400.0f;

}  // namespace

// No sound until the footstep sets are read by the action code.
void Play_Footstep_Se(int, int)
{
    Note_Standin_Call("Play_Footstep_Se");
}

// The fighter's own state change; the blend keys are left as they are.
void Start_Landing_Blend(int row, float blend_speed)
{
    Note_Standin_Call("Start_Landing_Blend");
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    cw->state = BLEND;
    cw->blend_speed = blend_speed;
    cw->sub_state = SUB_STATE_LANDING_BLEND;
    cw->air_kind = AIR_STAND;
    cw->pos_y = 0.0f;
    cw->attack_state = 0;
    cw->clock_speed = 0.0f;
    cw->phase = 0;
    cw->clock = 0.0f;
}

// The fighter's own state change; no floor dust yet.
void Start_Floor_Bounce(int row)
{
    Note_Standin_Call("Start_Floor_Bounce");
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    cw->downed = 1;
    cw->air_hits = 0;
    Play_Se(FLOOR_BOUNCE_SE, SE_VOLUME_ARG);
    cw->vel_y = FLOOR_BOUNCE_SPEED;
    cw->state = BOUND;
    cw->air_kind = AIR_BOUNCE;
    cw->phase = 0;
    cw->air_phase = 0;
    cw->pos_y = FLOOR_BOUNCE_DEPTH;
    cw->clock_speed = 0.0f;
    cw->clock = 0.0f;
}
