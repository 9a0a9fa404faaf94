// skin_scene.h -- a demo fighter on the stage floor, loaded and posed for the skinned passes, and the steps a
// battle frame with stencil shadows draws it with (the tests and benchmarks of both backends share it)
#pragma once

#include "assets/assets.h"
#include "platform/gfx/gfx_math.h"

struct Skin_Scene {
    Motion *motion;        // the fighter's STAND motion, posed
    Model_Work *fighter;   // model slot 0
    Model_Work *floor;     // stage 0's model, drawn with the neutral row SKIN_SCENE_FLOOR_ROW
    Gfx_Matrix floor_bone;
};

inline constexpr int SKIN_SCENE_FLOOR_ROW = 1;
inline constexpr uint32_t SKIN_SCENE_CLEAR = 0xFF304050u;

// Loads what the passes need from the demo data in the working folder onto
// g_Device (which the caller made): the effects of the toon, anime,
// overlay and shadow-volume slots, the toon ramps, the white picture, the
// character tables, the fighter (char_id into row 0, facing the camera)
// with its shadow volume, and stage 0 as the floor; sets the stage light
// and a camera on the fighter. Stencil shadows and hull outlines are
// switched on. 1 when everything is there.
int Load_Skin_Scene(Skin_Scene *scene, int char_id);
void Release_Skin_Scene(Skin_Scene *scene);

// One frame between BeginScene and EndScene, with the cleared target: the
// fighter toon-shaded (with its hull), the floor, and, with depth writes
// off, the volume (when asked), the lit re-draws of fighter and floor and
// the outline again.
void Draw_Skin_Scene(const Skin_Scene &scene, bool outline, bool volumes);
// The fighter's body pass alone (Char_DS), on a cleared target.
void Draw_Skin_Body(const Skin_Scene &scene, bool outline);
