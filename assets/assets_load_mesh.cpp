// assets_load_mesh.cpp -- the static mesh rows from scrambled ".hxf" meshes (materials, textures) and their release
#include "assets/assets.h"

#include "platform/gfx/mesh.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "assets/assets_device.h"
#include "core/core.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The stored name of a texture file a mesh names (Shift-JIS in the file); "" when refused.
std::string Texture_Stored_Name(const char *file_name, const char *stored_extension)
{
    const std::string name = Sjis_To_Utf8(file_name);
    // The length is measured in UTF-8 bytes after the conversion, not in the Shift-JIS bytes of
    // the mesh file.
    if (name.size() > static_cast<size_t>(MESH_TEXTURE_NAME_MAX) || !Is_Data_Folder_Name(name))
        return {};
    return Make_Stored_Name(name, stored_extension);
}

void Show_Mesh_Failure(const char *stored_name)
{
    std::string text = "メッシュ読み込み失敗:";
    text += stored_name;
    Message_Box(g_Main_Window, text.c_str(), "", MB_TOPMOST);
}

// The row's mesh in another vertex format, with normals (and tangents) computed.
void Convert_Mesh(Mesh_Slot &slot, uint32_t fvf, int tangents)
{
    // A mesh already in the wanted format is left alone, so it keeps the normals stored in its
    // file.
    if (slot.mesh->GetFVF() == fvf)
        return;
    Gfx_Mesh *clone = nullptr;
    // If cloning fails, the row keeps its mesh in the old format and the load still counts as
    // successful.
    if (Gfx_Failed(slot.mesh->CloneMeshFVF(slot.mesh->GetOptions(), fvf, g_Device, &clone)))
        return;
    slot.mesh->Release();
    slot.mesh = clone;
    // Normals are computed on the clone, since the source format may have had no room for them.
    Compute_Normals(clone, nullptr);
    if (tangents)
        Compute_Tangent(clone, 0, 1, nullptr);
}

void Load_Material_Textures(Mesh_Slot &slot, const Gfx_X_Material *materials)
{
    for (uint32_t i = 0; i < slot.material_count; i++) {
        slot.materials[i] = materials[i].MatD3D;
        if (!materials[i].pTextureFilename)
            continue;
        const std::string stored = Texture_Stored_Name(materials[i].pTextureFilename, ".dat");
        // A refused name leaves the zeroed texture pointers of this material null, and the rest of
        // the materials still load.
        if (stored.empty())
            continue;
        // Results are ignored here, so a missing texture does not fail the mesh. A size of 0 takes
        // the picture's own size.
        Load_Texture_Dat(stored.c_str(), &slot.textures[i], g_Custom.small_textures != 0 ? 128 : 0,
                         GFX_FMT_A8R8G8B8, 0);
        // The array's existence decides this, not the mesh's own bump argument: with g_Custom.bump
        // set, plain meshes load bump textures too.
        if (slot.bump_textures)
            Load_Texture_Dat(Texture_Stored_Name(materials[i].pTextureFilename, "_Bum.dat").c_str(),
                             &slot.bump_textures[i], 0, GFX_FMT_A8R8G8B8, 0);
    }
}

}  // namespace

int Load_Mesh(int bump, const char *name, int row)
{
    // The result is dropped and 1 is returned even on failure. Load_Mesh_Hxf is the one that
    // reports it.
    Load_Mesh_Hxf(bump, Make_Stored_Name(name, ".hxf").c_str(), row);
    return 1;
}

int Load_Mesh_Hxf(int bump, const char *stored_name, int row)
{
    if (row < 0 || row >= MESH_SLOT_MAX)
        return 0;
    Release_Mesh_Slot(row);
    Mesh_Slot &slot = g_Mesh_Slot[static_cast<size_t>(row)];
    // Release_Mesh_Slot returns early for a row without a mesh, so an adjacency buffer held by
    // such a row is released here.
    if (slot.adjacency)
        slot.adjacency->Release();
    slot = {};

    uint8_t keys[SCRAMBLE_PASSES];
    Get_Image_Keys(keys);
    std::vector<uint8_t> work;
    const int read = Read_Data_File(stored_name, keys, work);
    // A result of 0 ends quietly with the row empty. Any other result except 1 keeps r at
    // GFX_ERR_INVALID_DATA and reaches the failure box below.
    if (read == 0)
        return 0;
    Gfx_Buffer *materials = nullptr;
    uint32_t count = 0;
    Gfx_Mesh *loaded = nullptr;
    Gfx_Mesh *sorted = nullptr;
    Gfx_Result r = GFX_ERR_INVALID_DATA;
    if (read == 1)
        r = Load_Mesh_From_X_In_Memory(work.data(), static_cast<uint32_t>(work.size()), GFX_MESH_MANAGED, g_Device,
                                       &slot.adjacency, &materials, nullptr, &count, &loaded);
    // Sorting groups the faces by material and yields a new mesh, so the loaded one is released
    // whether or not this succeeds.
    if (Gfx_Succeeded(r))
        r = loaded->Optimize(GFX_MESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, &sorted);
    if (loaded)
        loaded->Release();
    if (Gfx_Succeeded(r)) {
        // The trailing parentheses zero the arrays, which the null checks in Release_Mesh_Slot
        // rely on. With nothrow, a failed allocation gives null and joins the common failure path.
        slot.textures = new (std::nothrow) Gfx_Texture *[count]();
        slot.materials = new (std::nothrow) Gfx_Material[count]();
        if (g_Custom.bump != 0)
            slot.bump_textures = new (std::nothrow) Gfx_Texture *[count]();
        if (!slot.textures || !slot.materials || (g_Custom.bump != 0 && !slot.bump_textures))
            r = GFX_ERR_OUT_OF_MEMORY;
    }
    // Any of the steps above may have failed, so each resource is tested before its release.
    // Resetting the row afterwards keeps a later release from freeing them again.
    if (Gfx_Failed(r)) {
        if (materials)
            materials->Release();
        if (sorted)
            sorted->Release();
        if (slot.adjacency)
            slot.adjacency->Release();
        delete[] slot.textures;
        delete[] slot.bump_textures;
        delete[] slot.materials;
        slot = {};
        Show_Mesh_Failure(stored_name);
        return 0;
    }
    // The mesh is stored only once everything else exists, because Release_Mesh_Slot treats a row
    // without one as empty.
    slot.mesh = sorted;
    slot.material_count = count;
    Load_Material_Textures(slot, static_cast<const Gfx_X_Material *>(materials->GetBufferPointer()));
    // The texture file names point into this buffer, so it must outlive the texture loading.
    materials->Release();
    slot.kind = 0;
    // Both the global option and the caller's flag are needed for kind 1 and the vertex format
    // with tangents.
    if (g_Custom.bump != 0 && bump != 0) {
        slot.kind = 1;
        Convert_Mesh(slot, MESH_SLOT_BUMP_FVF, 1);
    } else {
        Convert_Mesh(slot, MESH_SLOT_FVF, 0);
    }
    return 1;
}

Mesh_Slot *Get_Mesh_Slot(int row)
{
    if (row < 0 || row >= MESH_SLOT_MAX)
        return nullptr;
    return &g_Mesh_Slot[static_cast<size_t>(row)];
}

void Release_Mesh_Slot(int row)
{
    Mesh_Slot *slot = Get_Mesh_Slot(row);
    if (!slot || !slot->mesh)
        return;
    for (uint32_t i = 0; i < slot->material_count; i++) {
        if (slot->textures && slot->textures[i])
            slot->textures[i]->Release();
        // Bump textures exist only when the bump option made the array.
        if (slot->bump_textures && slot->bump_textures[i])
            slot->bump_textures[i]->Release();
    }
    // The arrays go only after the loops above have released the textures they point to.
    delete[] slot->textures;
    delete[] slot->bump_textures;
    delete[] slot->materials;
    slot->mesh->Release();
    if (slot->adjacency)
        slot->adjacency->Release();
    *slot = {};
}
