// render_camera.cpp -- the battle view: the view and projection matrices from the battle camera's eye
#include "render/render_local.h"

#include "battle/battle_view.h"
#include "core/core.h"

namespace {

constexpr Gfx_Vector3 CAMERA_UP = {0.0f, 1.0f, 0.0f};
constexpr float CAMERA_FOV_Y = 0.69813174f;   // 40 degrees
constexpr float CAMERA_NEAR_Z = 1.0f;

Gfx_Vector3 To_Vector(const std::array<float, 3> &v)
{
    return {v[0], v[1], v[2]};
}

}  // namespace

// Both matrices go into their globals before the device is looked at, so they are current even
// when the call returns 0 for want of a device.
int Set_Battle_View()
{
    const Gfx_Vector3 eye = To_Vector(g_Camera_View.eye);
    const Gfx_Vector3 look_at = To_Vector(g_Camera_View.look_at);
    Matrix_Look_At_RH(&g_View_Matrix, &eye, &look_at, &CAMERA_UP);
    // The angle is vertical and the width follows from the aspect: at 640 by 480 the ratio is
    // 1.333 and about 52 degrees show across.
    Matrix_Perspective_Fov_RH(&g_Proj_Matrix, CAMERA_FOV_Y, g_Screen_Width / g_Screen_Height, CAMERA_NEAR_Z,
                              g_Far_Clip);
    if (!g_Device)
        return 0;
    g_Device->SetTransform(GFX_TS_VIEW, &g_View_Matrix);
    g_Device->SetTransform(GFX_TS_PROJECTION, &g_Proj_Matrix);
    return 1;
}
