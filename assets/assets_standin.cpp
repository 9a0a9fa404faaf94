// assets_standin.cpp -- stand-in for the shadow-volume mesh until it is built
#include "assets/assets.h"

// No shadow volume yet: the model keeps none, which the drawing treats as
// a model without a shadow.
Gfx_Result Generate_Shadow_Mesh(int, Gfx_Mesh **shadow_mesh, int, Model_Work *)
{
    if (!shadow_mesh)
        return GFX_ERR_INVALID_CALL;
    *shadow_mesh = nullptr;
    return GFX_ERR_FAIL;
}
