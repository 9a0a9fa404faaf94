// scenes_palette_standin.cpp -- stand-in for the palette changer until it is built
#include "scenes/scenes.h"

#include "render/render.h"

namespace {

constexpr uint32_t PALETTE_STANDIN_COLOR = 0xFF404040;

}  // namespace

int Update_Palette_Changer()
{
    return Present_Standin_Frame(PALETTE_STANDIN_COLOR);
}
