// battle_lighting.h -- the lights the battle sets at its start and at every round start, which the drawing reads
#pragma once

#include <array>

#include "anim/anim.h"
#include "assets/assets.h"
#include "assets/assets_device.h"

// ===========================================================================
// Stage lighting (battle_lighting.cpp)
//
// The mood of each stage: the colour that tints the models, the ambient
// level, the colour of light 0, the clear colour, the scale and turn of the
// stage model, where the shadow light sits and the strength of the glare.
// ===========================================================================

inline constexpr int STAGE_LIGHT_ROWS = 10;   // by stage type; the battle uses 0-4

extern std::array<std::array<float, 3>, STAGE_LIGHT_ROWS> g_Stage_Light_Color;   // r, g, b 0-255
extern std::array<float, 3> g_Clear_Color;           // r, g, b 0-255
extern float g_Stage_Model_Scale;
extern float g_Stage_Model_Yaw;                      // degrees about Y
extern std::array<float, 3> g_Light_Pos_Offset;      // light position from the camera target
extern std::array<int, STAGE_LIGHT_ROWS> g_Stage_Shade_Flag;   // 1: the toon pass shades every fighter material as kind 3
extern int g_Glare_Steps;         // step limit of the glare star
extern float g_Glare_Level;       // texel shift of the glare low-pass passes
extern float g_Glare_Spread;      // horizontal spread of the star per step
extern float g_Glare_Brightness;  // grey level of the star copies (times 255)

// Writes all of the above (the row of g_Stage_Type in the per-stage
// tables), the diffuse colour of g_Light0 and the AMBIENT render state from
// g_Stage_Type and g_Round_Index. Called at the battle start, at every
// round start and by the win-quote scene.
void Set_Stage_Light();

// The battle start sets it, the select screen sets its own.
extern Gfx_Vector4 g_Light_Dir;           // light direction of the skinned passes (x, y, z, 0)

// Glow the toon and lit passes add to characters 30 and 37; the win screen
// pulses it, every round start clears it.
extern std::array<float, POSE_ROWS> g_Win_Glow;
