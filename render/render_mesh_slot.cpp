// render_mesh_slot.cpp -- the rows of static meshes: releasing a row
#include "render/render.h"

#include "platform/gfx/mesh.h"

void Release_Mesh_Slot(int row)
{
    if (row < 0 || row >= MESH_SLOT_MAX)
        return;
    Mesh_Slot &slot = g_Mesh_Slot[static_cast<size_t>(row)];
    if (!slot.mesh)
        return;
    for (uint32_t i = 0; i < slot.material_count; i++) {
        if (slot.textures && slot.textures[i])
            slot.textures[i]->Release();
        // Bump textures exist only when the bump option made the array.
        if (slot.bump_textures && slot.bump_textures[i])
            slot.bump_textures[i]->Release();
    }
    delete[] slot.textures;
    delete[] slot.bump_textures;
    delete[] slot.materials;
    slot.mesh->Release();
    if (slot.adjacency)
        slot.adjacency->Release();
    slot = {};
}
