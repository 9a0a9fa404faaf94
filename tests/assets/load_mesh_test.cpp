// load_mesh_test.cpp -- the static mesh rows: materials, textures, normals, bad files and bad texture names
#include "tests/assets/assets_fixture.h"

#include "platform/gfx/mesh.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A cube of 24 corners with normals and texture coordinates; its one
// material names the texture given.
std::string Cube_X(const std::string &texture)
{
    std::string s = "xof 0303txt 0032\nMesh Cube {\n24;\n";
    // One row per face, in the same order as the six normals below: row 0 lies at z = -1 and takes
    // normal 0;0;-1. Changing the order of one list means changing the other.
    const float c[6][4][3] = {
        {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
    };
    // The last corner (f 5, k 3) ends in two semicolons to close the list; the other 23 end in a
    // semicolon and a comma.
    for (int f = 0; f < 6; f++) {
        for (int k = 0; k < 4; k++)
            s += std::to_string(c[f][k][0]) + ";" + std::to_string(c[f][k][1]) + ";" + std::to_string(c[f][k][2]) +
                 (f == 5 && k == 3 ? ";;\n" : ";,\n");
    }
    s += "6;\n4;0,1,2,3;,4;4,5,6,7;,4;8,9,10,11;,4;12,13,14,15;,4;16,17,18,19;,4;20,21,22,23;;\n";
    // Six normals serve 24 corners: the four corners of face n all name normal n, which keeps each
    // side flat.
    s += "MeshNormals { 6; 0;0;-1;,0;0;1;,0;1;0;,0;-1;0;,-1;0;0;,1;0;0;;\n"
         "6; 4;0,0,0,0;,4;1,1,1,1;,4;2,2,2,2;,4;3,3,3,3;,4;4,4,4,4;,4;5,5,5,5;; }\n";
    s += "MeshTextureCoords { 24;";
    for (int i = 0; i < 24; i++) {
        s += i % 2 ? "1;0;" : "0;1;";
        s += i == 23 ? ";" : ",";
    }
    s += " }\n";
    s += "MeshMaterialList { 1; 6; 0,0,0,0,0,0;;\n Material { 0.8;0.6;0.4;1.0;; 10.0; 0;0;0;; 0;0;0;;";
    // With an empty name the material has no texture entry at all, which lets the bad-file test
    // build its text without needing a picture.
    if (!texture.empty())
        s += " TextureFilename { \"" + texture + "\"; }";
    s += " } }\n}\n";
    return s;
}

// Two quads in the x-z plane without normals, the second material untextured.
const char FLOOR_X[] = R"(xof 0303txt 0032
Mesh Floor {
  6; 0;0;0;, 0;0;1;, 1;0;1;, 1;0;0;, 2;0;1;, 2;0;0;;
  2; 4;0,1,2,3;, 4;3,2,4,5;;
  MeshTextureCoords { 6; 0;0;, 0;1;, 1;1;, 1;0;, 2;1;, 2;0;; }
  MeshMaterialList { 2; 2; 1,0;;
    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "Gra\\Tile.png"; } }
    Material { 0.5;0.5;0.5;1;; 0; 0;0;0;; 0;0;0;; }
  }
}
)";

class LoadMesh : public Assets_Device_Test {
protected:
    void TearDown() override
    {
        // The rows are global and hold device objects, so they are emptied before the base class
        // releases the device.
        for (int row = 0; row < MESH_SLOT_MAX; row++)
            Release_Mesh_Slot(row);
        Assets_Device_Test::TearDown();
    }

    void Write_Mesh(const std::string &stored_name, const std::string &text)
    {
        // Mesh files are scrambled with the same keys as pictures, so the image writer serves for
        // both.
        Write_Image_File(stored_name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    Mesh_Slot &Row(int row) { return g_Mesh_Slot[static_cast<size_t>(row)]; }

    std::vector<float> Vertex(Gfx_Mesh *m, uint32_t v)
    {
        void *data = nullptr;
        EXPECT_EQ(m->LockVertexBuffer(GFX_LOCK_READONLY, &data), GFX_OK);
        // The vertex is read as plain floats, 4 bytes each: 0 to 2 are the position and 3 to 5 the
        // normal, so index 4 is the normal's y.
        std::vector<float> out(m->GetNumBytesPerVertex() / 4);
        // The floats are copied out because the locked pointer must not be used after the unlock.
        std::memcpy(out.data(), static_cast<uint8_t *>(data) + v * m->GetNumBytesPerVertex(), out.size() * 4);
        m->UnlockVertexBuffer();
        return out;
    }
};

TEST_F(LoadMesh, FillsARowWithTheMeshItsMaterialAndTexture)
{
    Write_Mesh("X_Data\\Box.hxf", Cube_X("X_Data\\Box.png"));
    Write_Picture("X_Data\\Box.dat", 32, 32);
    EXPECT_EQ(Load_Mesh(0, "X_Data\\Box.x", 6), 1);
    Mesh_Slot &slot = Row(6);
    ASSERT_NE(slot.mesh, nullptr);
    EXPECT_EQ(slot.kind, 0);
    EXPECT_EQ(slot.mesh->GetFVF(), MESH_SLOT_FVF);
    // Six quads become two triangles each.
    EXPECT_EQ(slot.mesh->GetNumFaces(), 12u);
    ASSERT_EQ(slot.material_count, 1u);
    EXPECT_FLOAT_EQ(slot.materials[0].Diffuse.g, 0.6f);
    EXPECT_FLOAT_EQ(slot.materials[0].Power, 10.0f);
    ASSERT_NE(slot.textures[0], nullptr);
    Gfx_Surface_Desc d = {};
    slot.textures[0]->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Format, GFX_FMT_A8R8G8B8);
    EXPECT_EQ(d.Width, 32u);
    EXPECT_EQ(slot.bump_textures, nullptr);
    ASSERT_NE(slot.adjacency, nullptr);
    // One 4-byte entry for each of the three edges of 12 faces, 144 bytes in all.
    EXPECT_EQ(slot.adjacency->GetBufferSize(), 12u * 3 * 4);
    uint32_t ranges = 0;
    // With a null table the call only reports how many ranges there are.
    slot.mesh->GetAttributeTable(nullptr, &ranges);
    EXPECT_EQ(ranges, 1u);
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

TEST_F(LoadMesh, SortsByMaterialAndGivesNormalsToAMeshWithout)
{
    Write_Mesh("X_Data\\Floor.hxf", FLOOR_X);
    Write_Picture("Gra\\Tile.dat", 16, 16);
    g_Custom.small_textures = 1;
    ASSERT_EQ(Load_Mesh_Hxf(0, "X_Data\\Floor.hxf", 0), 1);
    Mesh_Slot &slot = Row(0);
    ASSERT_EQ(slot.material_count, 2u);
    // The list "1,0" in FLOOR_X gives the first quad to material 1 and the second to material 0.
    // Textures keep the file's material order, so entry 1 is the empty one.
    EXPECT_EQ(slot.textures[1], nullptr);   // the untextured material
    ASSERT_NE(slot.textures[0], nullptr);
    Gfx_Surface_Desc d = {};
    slot.textures[0]->GetLevelDesc(0, &d);
    // The picture is only 16 wide; the option sets the size, not the file.
    EXPECT_EQ(d.Width, 128u);   // small textures
    EXPECT_EQ(slot.mesh->GetFVF(), MESH_SLOT_FVF);   // cloned from XYZ | TEX1
    Gfx_Attribute_Range table[2] = {};
    // Goes in as the room in the table and comes back as the number of ranges.
    uint32_t n = 2;
    ASSERT_EQ(slot.mesh->GetAttributeTable(table, &n), GFX_OK);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(table[0].AttribId, 0u);
    EXPECT_EQ(table[0].FaceStart, 0u);
    // Sorting puts the two triangles of material 0 first, although its quad comes second in the
    // file, so material 1 starts at face 2.
    EXPECT_EQ(table[1].FaceStart, 2u);
    for (uint32_t v = 0; v < slot.mesh->GetNumVertices(); v++) {
        const std::vector<float> vertex = Vertex(slot.mesh, v);
        EXPECT_NEAR(vertex[4], 1.0f, 1e-5) << "vertex " << v;   // a floor faces up
    }
}

struct Texture_Name_Case {
    const char *name;
    const char *texture;   // as the mesh file writes it
    int loaded;
};

// The first three spellings all lead to Gra\Box.dat. ClimbsOutInside goes down one folder and then
// up two, so it ends one level above the working folder although it starts inside it.
const Texture_Name_Case TEXTURE_NAME_CASES[] = {
    {"Plain", "Gra\\Box.png", 1},
    {"DoubledSeparator", "Gra\\\\Box.png", 1},
    {"ForwardSlash", "Gra/Box.png", 1},
    {"ClimbsOut", "..\\Gra\\Box.png", 0},
    {"ClimbsOutInside", "Gra\\..\\..\\Box.png", 0},
    {"Drive", "C:\\Gra\\Box.png", 0},
    {"Rooted", "\\Gra\\Box.png", 0},
    {"RootedSlash", "/Gra/Box.png", 0},
    {"TooLong", nullptr, 0},
};

class LoadMeshTextureName : public LoadMesh, public testing::WithParamInterface<Texture_Name_Case> {};

TEST_P(LoadMeshTextureName, LoadsOnlyNamesBelowTheWorkingFolder)
{
    const Texture_Name_Case &c = GetParam();
    // A null texture stands for a name too long to write in the table: 4 + 300 + 4 = 308
    // characters.
    const std::string texture = c.texture ? c.texture : "Gra\\" + std::string(300, 'a') + ".png";
    Write_Mesh("X_Data\\Box.hxf", Cube_X(texture));
    Write_Picture("Gra\\Box.dat", 8, 8);
    // A refused texture name does not fail the mesh: the row and its material are loaded and only
    // the texture pointer stays null.
    ASSERT_EQ(Load_Mesh_Hxf(0, "X_Data\\Box.hxf", 3), 1);
    ASSERT_EQ(Row(3).material_count, 1u);
    EXPECT_EQ(Row(3).textures[0] != nullptr, c.loaded != 0);
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, LoadMeshTextureName, testing::ValuesIn(TEXTURE_NAME_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(LoadMesh, MissingFileIsSilentAndBadFilesSayWhich)
{
    // Load_Mesh gives 1 even for a missing file, so its result alone does not show that a row was
    // filled. Load_Mesh_Hxf gives 0.
    EXPECT_EQ(Load_Mesh(0, "X_Data\\Nothing.x", 5), 1);
    EXPECT_EQ(Load_Mesh_Hxf(0, "X_Data\\Nothing.hxf", 5), 0);
    EXPECT_EQ(Get_Message_Box_Count(), 0);

    const std::string good = Cube_X("");
    // In order: no header, a text cut in half, the 17 characters of the header line alone, and a
    // triangle that names corner 9 of a mesh with three.
    const std::vector<std::string> bad = {"garbage", good.substr(0, good.size() / 2), good.substr(0, 17),
                                          "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,9;; }"};
    for (const std::string &text : bad) {
        Set_Message_Box_Script("");
        Write_Mesh("X_Data\\Bad.hxf", text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load_Mesh_Hxf(0, "X_Data\\Bad.hxf", 5), 0);
        const std::string boxes = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Get_Message_Box_Count(), 1);
        EXPECT_NE(boxes.find("MSGBOX: メッシュ読み込み失敗:X_Data\\Bad.hxf"), std::string::npos);
        EXPECT_EQ(Row(5).mesh, nullptr);
        EXPECT_EQ(Row(5).adjacency, nullptr);
    }
    // Nothing made on the way to a failure may stay alive on the device.
    EXPECT_EQ(Live(GFX_CORE_VERTEX_BUFFER), 0);
}

TEST_F(LoadMesh, LoadingARowAgainReleasesWhatItHeld)
{
    Write_Mesh("X_Data\\Box.hxf", Cube_X("Gra\\Box.png"));
    Write_Picture("Gra\\Box.dat", 8, 8);
    ASSERT_EQ(Load_Mesh_Hxf(0, "X_Data\\Box.hxf", 7), 1);
    ASSERT_EQ(Load_Mesh_Hxf(0, "X_Data\\Box.hxf", 7), 1);
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 1);
    EXPECT_EQ(Live(GFX_CORE_VERTEX_BUFFER), 1);
    // A failed load leaves the row empty, not holding the old mesh.
    EXPECT_EQ(Load_Mesh_Hxf(0, "X_Data\\Nothing.hxf", 7), 0);
    EXPECT_EQ(Row(7).mesh, nullptr);
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 0);
    Release_Mesh_Slot(7);   // an empty row stays as it is
    // Rows run from 0 to MESH_SLOT_MAX - 1, so these two are the nearest values outside on either
    // side; both calls must do nothing.
    Release_Mesh_Slot(-1);
    Release_Mesh_Slot(MESH_SLOT_MAX);
}

TEST_F(LoadMesh, BumpPathAddsTangentsAndBumpTextures)
{
    Write_Mesh("X_Data\\H_Umi.hxf", FLOOR_X);
    Write_Picture("Gra\\Tile.dat", 16, 16);
    // The bump picture is found from the colour texture's name, with _Bum put before the
    // extension.
    Write_Picture("Gra\\Tile_Bum.dat", 16, 16, 0xFF8080FFu);
    // The bump path needs both this option and a first argument of 1; row 34 below has the option
    // alone.
    g_Custom.bump = 1;
    ASSERT_EQ(Load_Mesh(1, "X_Data\\H_Umi.x", 33), 1);
    Mesh_Slot &slot = Row(33);
    EXPECT_EQ(slot.kind, 1);
    EXPECT_EQ(slot.mesh->GetFVF(), MESH_SLOT_BUMP_FVF);
    ASSERT_NE(slot.bump_textures, nullptr);
    EXPECT_NE(slot.bump_textures[0], nullptr);
    // Material 1 names no texture, so there is no name to derive a bump picture from.
    EXPECT_EQ(slot.bump_textures[1], nullptr);
    // The tangent of a floor whose u runs along x.
    const std::vector<float> v = Vertex(slot.mesh, 0);
    // In FLOOR_X u equals x at each corner, so the direction in which u grows is (1, 0, 0).
    EXPECT_NEAR(v[9], 1.0f, 1e-5);
    // Without the bump flag the row stays plain even with the option on.
    ASSERT_EQ(Load_Mesh(0, "X_Data\\H_Umi.x", 34), 1);
    EXPECT_EQ(Row(34).kind, 0);
    EXPECT_EQ(Row(34).mesh->GetFVF(), MESH_SLOT_FVF);
}

}  // namespace
