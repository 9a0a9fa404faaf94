// gfx_mesh_test.cpp -- the text .x reader, attribute sorting, clones, normals, adjacency and subset draws
#include <gtest/gtest.h>

#include "platform/gfx/mesh.h"
#include "tests/platform/gfx_test_device.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A unit cube as a modelling tool writes it: 24 corners, six quads, one
// normal per side, one material with a texture file.
const char CUBE_X[] = R"(xof 0303txt 0032
template Header { <3D82AB43-62DA-11cf-AB39-0020AF71E433> WORD major; WORD minor; DWORD flags; }
Header { 1; 0; 1; }
Material Shared_Red { 1.0;0.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Mesh Cube {
    24;
    -1;-1;-1;, -1;1;-1;, 1;1;-1;, 1;-1;-1;,
    -1;-1;1;, 1;-1;1;, 1;1;1;, -1;1;1;,
    -1;1;-1;, -1;1;1;, 1;1;1;, 1;1;-1;,
    -1;-1;-1;, 1;-1;-1;, 1;-1;1;, -1;-1;1;,
    -1;-1;-1;, -1;-1;1;, -1;1;1;, -1;1;-1;,
    1;-1;-1;, 1;1;-1;, 1;1;1;, 1;-1;1;;
    6;
    4;0,1,2,3;, 4;4,5,6,7;, 4;8,9,10,11;, 4;12,13,14,15;, 4;16,17,18,19;, 4;20,21,22,23;;
    MeshNormals {
      6; 0;0;-1;, 0;0;1;, 0;1;0;, 0;-1;0;, -1;0;0;, 1;0;0;;
      6; 4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;;
    }
    MeshTextureCoords {
      24;
      0;1;,0;0;,1;0;,1;1;, 0;1;,0;0;,1;0;,1;1;, 0;1;,0;0;,1;0;,1;1;,
      0;1;,0;0;,1;0;,1;1;, 0;1;,0;0;,1;0;,1;1;, 0;1;,0;0;,1;0;,1;1;;
    }
    MeshMaterialList {
      1; 6; 0,0,0,0,0,0;;
      Material Box_Skin {
        0.8;0.6;0.4;1.0;;
        12.5;
        0.1;0.2;0.3;;
        0.25;0.0;0.5;;
        TextureFilename { "X_Data\\Box.png"; }
      }
    }
  }
}
)";

// Two quads side by side, each with its own material (the second by
// reference, without a texture), faces listed out of material order.
const char TWO_MATERIAL_X[] = R"(xof 0302txt 0064
Material Plain { 0.5;0.5;0.5;1.0;; 0.0; 0;0;0;; 0;0;0;; }
Mesh Strip {
  6;
  0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;, 2;1;0;, 2;0;0;;
  4;
  3;0,1,2;, 3;3,2,4;, 3;0,2,3;, 3;3,4,5;;
  MeshMaterialList {
    2; 4; 1,0,1,0;;
    { Plain }
    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "Gra\\Eff.png"; } }
  }
}
)";

// Holds what one load hands back. Each pointer is a reference the holder owns, and null means the
// load gave nothing for it.
struct Loaded {
    Gfx_Mesh *mesh = nullptr;
    Gfx_Buffer *adjacency = nullptr;
    Gfx_Buffer *materials = nullptr;
    uint32_t material_count = 0;

    // Can be called on an empty or already released holder: null pointers are skipped, and the
    // final reset to defaults keeps a second call from releasing the same object twice.
    void Release()
    {
        // The three pointers have different types, so each is cast to the common base to let the
        // braces form one list.
        for (Gfx_Unknown *o : {static_cast<Gfx_Unknown *>(mesh), static_cast<Gfx_Unknown *>(adjacency),
                               static_cast<Gfx_Unknown *>(materials)}) {
            if (o)
                o->Release();
        }
        *this = {};
    }
    // Reads the material buffer as a plain array. There is no bounds check, so i must be below
    // material_count, and the reference is good only until the buffer is released.
    const Gfx_X_Material &Material(uint32_t i)
    {
        return static_cast<const Gfx_X_Material *>(materials->GetBufferPointer())[i];
    }
};

// Keeps the result of the latest load in one member, so a test that stops at a failed assertion
// still has its mesh freed in TearDown. Meshes a test makes itself, by cloning or sorting, are
// outside that member and must be released by the test.
class GfxMesh : public Gfx_Device_Test {
protected:
    void TearDown() override
    {
        // The load's objects go before the base teardown, which should find nothing of this
        // fixture still held.
        loaded.Release();
        Gfx_Device_Test::TearDown();
    }

    // Reads the text as a file in memory and returns the reader's result untouched, so refusals
    // can be tested as well as successes.
    Gfx_Result Load(const std::string &text, uint32_t options = GFX_MESH_MANAGED)
    {
        // Dropping the previous result lets a test call Load in a loop. It also sets the outputs
        // to null first, so a null mesh after a refusal is not left over from an earlier file, and
        // a stale one cannot pass for new.
        loaded.Release();
        return Load_Mesh_From_X_In_Memory(text.data(), static_cast<uint32_t>(text.size()), options, device,
                                          &loaded.adjacency, &loaded.materials, nullptr, &loaded.material_count,
                                          &loaded.mesh);
    }

    // Copies one vertex out as floats, whatever the mesh's format. Position takes floats 0 to 2,
    // and a normal, when present, 3 to 5, with the texture coordinate after it. A cube vertex has
    // 32 bytes, so 8 floats. The index v must be below the vertex count.
    std::vector<float> Vertex(Gfx_Mesh *m, uint32_t v)
    {
        void *data = nullptr;
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns a vector.
        EXPECT_EQ(m->LockVertexBuffer(GFX_LOCK_READONLY, &data), GFX_OK);
        const uint32_t floats = m->GetNumBytesPerVertex() / 4;
        std::vector<float> out(floats);
        std::memcpy(out.data(), static_cast<uint8_t *>(data) + v * m->GetNumBytesPerVertex(), floats * 4);
        m->UnlockVertexBuffer();
        return out;
    }

    Loaded loaded;
};

TEST_F(GfxMesh, ReadsACubeWithOneTexturedMaterial)
{
    ASSERT_EQ(Load(CUBE_X), GFX_OK);
    Gfx_Mesh *m = loaded.mesh;
    // Each of the six quads is cut into two triangles. The 24 corners stay as they are, since no
    // two sides share one in the file.
    EXPECT_EQ(m->GetNumFaces(), 12u);
    EXPECT_EQ(m->GetNumVertices(), 24u);
    EXPECT_EQ(m->GetFVF(), static_cast<uint32_t>(GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_TEX1));
    ASSERT_EQ(loaded.material_count, 1u);
    const Gfx_X_Material &mat = loaded.Material(0);
    EXPECT_FLOAT_EQ(mat.MatD3D.Diffuse.r, 0.8f);
    EXPECT_FLOAT_EQ(mat.MatD3D.Diffuse.b, 0.4f);
    EXPECT_FLOAT_EQ(mat.MatD3D.Power, 12.5f);
    EXPECT_FLOAT_EQ(mat.MatD3D.Specular.b, 0.3f);
    EXPECT_FLOAT_EQ(mat.MatD3D.Emissive.b, 0.5f);
    // A material in the file lists diffuse colour, power, specular and emissive, but no ambient,
    // so ambient must come out as zero.
    EXPECT_FLOAT_EQ(mat.MatD3D.Ambient.r, 0.0f);
    ASSERT_NE(mat.pTextureFilename, nullptr);
    // The cube text is a raw string, so the file really holds two backslashes. The four in this
    // ordinary literal stand for the same two: the reader does not resolve escapes.
    EXPECT_STREQ(mat.pTextureFilename, "X_Data\\\\Box.png");   // as written in the file
    // Corner 0: position, the side's normal, its texture coordinate.
    EXPECT_EQ(Vertex(m, 0), (std::vector<float>{-1, -1, -1, 0, 0, -1, 0, 1}));
    // A closed cube: every edge has a neighbour.
    ASSERT_EQ(loaded.adjacency->GetBufferSize(), 12u * 3 * 4);
    // Three entries per face, one per edge: the entry for edge e of face f is at 3 * f + e and
    // holds the neighbouring face's number.
    const auto *adj = static_cast<const uint32_t *>(loaded.adjacency->GetBufferPointer());
    for (uint32_t i = 0; i < 36; i++)
        EXPECT_LT(adj[i], 12u) << "edge " << i;
    // Faces on one side are each other's neighbours along the diagonal.
    EXPECT_EQ(adj[2], 1u);
}

TEST_F(GfxMesh, AppliesFrameTransformsDownTheHierarchy)
{
    // Translation sits in the fourth row, so points are row vectors and the inner matrix applies
    // first: (1,0,0) becomes (1,5,0), then (2,10,0), then (12,10,0). The opposite order would give
    // (12,5,0), so the expected vertex also pins down the order.
    const std::string text = R"(xof 0303txt 0032
Frame Outer {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 10,0,0,1;; }
  Frame Inner {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,5,0,1;; }
    Mesh { 3; 1;0;0;, 0;1;0;, 0;0;1;; 1; 3;0,1,2;; }
  }
}
)";
    ASSERT_EQ(Load(text), GFX_OK);
    // (1, 0, 0) moved up 5 by the inner frame, then doubled and moved 10 along x.
    EXPECT_EQ(Vertex(loaded.mesh, 0), (std::vector<float>{12, 10, 0}));
    EXPECT_EQ(loaded.material_count, 1u);   // no material list: one white material
    EXPECT_FLOAT_EQ(loaded.Material(0).MatD3D.Diffuse.g, 1.0f);
    EXPECT_EQ(loaded.Material(0).pTextureFilename, nullptr);
}

TEST_F(GfxMesh, AttributeSortBuildsOneRangePerMaterial)
{
    ASSERT_EQ(Load(TWO_MATERIAL_X), GFX_OK);
    ASSERT_EQ(loaded.material_count, 2u);
    EXPECT_EQ(loaded.Material(0).pTextureFilename, nullptr);   // the referenced material
    EXPECT_FLOAT_EQ(loaded.Material(0).MatD3D.Diffuse.r, 0.5f);
    EXPECT_STREQ(loaded.Material(1).pTextureFilename, "Gra\\\\Eff.png");

    Gfx_Mesh *sorted = nullptr;
    // Filled with one entry per face of the sorted mesh, so its size must match the four faces in
    // the file.
    uint32_t face_remap[4] = {};
    ASSERT_EQ(loaded.mesh->Optimize(GFX_MESHOPT_ATTRSORT, nullptr, nullptr, face_remap, nullptr, &sorted), GFX_OK);
    Gfx_Attribute_Range table[4] = {};
    // Goes in as the room in the table and comes back as the number of ranges written.
    uint32_t n = 4;
    ASSERT_EQ(sorted->GetAttributeTable(table, &n), GFX_OK);
    ASSERT_EQ(n, 2u);
    // Faces 1 and 3 carry material 0, faces 0 and 2 material 1.
    EXPECT_EQ(face_remap[0], 1u);
    // Entry i is the old number of the face now at place i. Within one material the file's order
    // is kept: 1 before 3, then 0 before 2.
    EXPECT_EQ(face_remap[1], 3u);
    EXPECT_EQ(face_remap[2], 0u);
    EXPECT_EQ(face_remap[3], 2u);
    EXPECT_EQ(table[0].AttribId, 0u);
    EXPECT_EQ(table[0].FaceStart, 0u);
    EXPECT_EQ(table[0].FaceCount, 2u);
    EXPECT_EQ(table[1].AttribId, 1u);
    EXPECT_EQ(table[1].FaceStart, 2u);
    EXPECT_EQ(table[1].FaceCount, 2u);
    // Each material owns its vertices: shared corners were split.
    EXPECT_EQ(table[0].VertexStart, 0u);
    // The vertex ranges follow each other with no gap or overlap. Corners 2 and 3 are used by both
    // materials and are duplicated, so the file's 6 vertices become 8.
    EXPECT_EQ(table[1].VertexStart, table[0].VertexCount);
    EXPECT_EQ(table[0].VertexCount + table[1].VertexCount, sorted->GetNumVertices());
    EXPECT_EQ(table[0].VertexCount, 4u);   // corners 3, 2, 4, 5
    EXPECT_EQ(table[1].VertexCount, 4u);   // corners 0, 1, 2, 3

    // DrawSubset draws the table's range of that material only.
    ASSERT_EQ(device->BeginScene(), GFX_OK);
    std::vector<Gfx_Draw_Call> calls;
    // The hook writes to a local vector by reference, so that vector has to outlive the draws made
    // while the hook is set.
    Set_Record_Draw_Hook(device, [&](Gfx_Device *, const Gfx_Draw_Call &c) { calls.push_back(c); });
    EXPECT_EQ(sorted->DrawSubset(1), GFX_OK);
    EXPECT_EQ(sorted->DrawSubset(7), GFX_OK);   // no such material: nothing drawn
    device->EndScene();
    ASSERT_EQ(calls.size(), 1u);
    // The range starts at face 2, and with three indices per face that is index 6.
    EXPECT_EQ(calls[0].start_index, 6u);
    EXPECT_EQ(calls[0].primitive_count, 2u);
    EXPECT_EQ(calls[0].min_index, table[1].VertexStart);
    EXPECT_EQ(calls[0].num_vertices, table[1].VertexCount);
    uint32_t fvf = 0;
    // DrawSubset sets the vertex format on the device and leaves it there.
    device->GetFVF(&fvf);
    EXPECT_EQ(fvf, sorted->GetFVF());
    // The sorted mesh is a separate object from the loaded one, so the fixture's teardown would
    // not free it.
    sorted->Release();
}

TEST_F(GfxMesh, UnsortedMeshDrawsEachRunOfASubset)
{
    ASSERT_EQ(Load(TWO_MATERIAL_X), GFX_OK);
    ASSERT_EQ(device->BeginScene(), GFX_OK);
    int draws = 0;
    Set_Record_Draw_Hook(device, [&](Gfx_Device *, const Gfx_Draw_Call &) { draws++; });
    // Without a sort the faces keep the file's material order 1,0,1,0. Subset 0 is then two
    // separate runs of one face each, and a single draw over both would also paint face 2 with the
    // wrong material.
    EXPECT_EQ(loaded.mesh->DrawSubset(0), GFX_OK);
    device->EndScene();
    EXPECT_EQ(draws, 2);   // faces 1 and 3 are not next to each other
}

TEST_F(GfxMesh, CloneAddsNormalsThatComputeNormalsFills)
{
    // One quad in the z = 0 plane, wound clockwise seen from -z.
    const std::string text = R"(xof 0303txt 0032
Mesh { 4; 0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;; 1; 4;0,1,2,3;; }
)";
    ASSERT_EQ(Load(text), GFX_OK);
    EXPECT_EQ(loaded.mesh->GetFVF(), static_cast<uint32_t>(GFX_FVF_XYZ));
    Gfx_Mesh *clone = nullptr;
    const uint32_t fvf = GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_TEX1;
    ASSERT_EQ(loaded.mesh->CloneMeshFVF(loaded.mesh->GetOptions(), fvf, device, &clone), GFX_OK);
    EXPECT_EQ(clone->GetFVF(), fvf);
    EXPECT_EQ(clone->GetOptions(), static_cast<uint32_t>(GFX_MESH_MANAGED));
    // The position is copied, while the normal and texture coordinate, which the source mesh
    // lacks, start as zeros.
    EXPECT_EQ(Vertex(clone, 2), (std::vector<float>{1, 1, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(Compute_Normals(clone, nullptr), GFX_OK);
    // Float 5 is the normal's z. For the first triangle the edges (0,1,0) and (1,1,0) have the
    // cross product (0,0,-1), so the winding decides the sign.
    for (uint32_t v = 0; v < 4; v++)
        EXPECT_EQ(Vertex(clone, v)[5], -1.0f) << "vertex " << v;   // towards the viewer
    clone->Release();
    // A format without normals cannot take them.
    EXPECT_EQ(Compute_Normals(loaded.mesh, nullptr), GFX_ERR_INVALID_CALL);
}

TEST_F(GfxMesh, SmoothNormalsJoinAdjacentFacesOnly)
{
    // Two triangles folded at the edge (0,0,0)-(0,1,0), corners split per face.
    const std::string text = R"(xof 0303txt 0032
Mesh { 6; 0;0;0;, 0;1;0;, 1;0;0;, 0;0;0;, 0;0;1;, 0;1;0;;
       2; 3;0,1,2;, 3;3,4,5;;
       MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }
)";
    ASSERT_EQ(Load(text), GFX_OK);
    // The file's own normals, all (0,0,1), are there to give the mesh a format with room for
    // normals. Compute_Normals overwrites them.
    Gfx_Mesh *m = loaded.mesh;
    ASSERT_EQ(m->GetNumVertices(), 6u);
    // Points into the loaded adjacency buffer, so it must not be used after the next Load or
    // Release.
    const auto *adj = static_cast<const uint32_t *>(loaded.adjacency->GetBufferPointer());
    ASSERT_EQ(Compute_Normals(m, nullptr), GFX_OK);
    // With no adjacency a vertex takes part only in the faces that index it. Vertex 0 belongs to
    // face 0 alone and gets (0,0,-1).
    const std::vector<float> alone = Vertex(m, 0);
    ASSERT_EQ(Compute_Normals(m, adj), GFX_OK);
    // Adjacency joins vertices 0 and 3, which share a position but not an index. Their face
    // normals (0,0,-1) and (-1,0,0) blend to about (-0.71,0,-0.71).
    const std::vector<float> shared = Vertex(m, 0);
    const std::vector<float> twin = Vertex(m, 3);
    EXPECT_NE(alone, shared);
    // Leaves out the three position floats and compares the normals exactly: both sides of the
    // fold must get the same values, or a seam would show.
    EXPECT_EQ(std::vector<float>(shared.begin() + 3, shared.end()), std::vector<float>(twin.begin() + 3, twin.end()));
    EXPECT_NEAR(std::hypot(shared[3], shared[4], shared[5]), 1.0, 1e-5);
    // The corner not on the fold keeps its face's own normal.
    EXPECT_EQ(Vertex(m, 2)[5], alone[5]);
}

TEST_F(GfxMesh, ClonedAndSortedMeshesLeaveNothingBehind)
{
    ASSERT_EQ(Load(CUBE_X), GFX_OK);
    Gfx_Mesh *sorted = nullptr;
    ASSERT_EQ(loaded.mesh->Optimize(GFX_MESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, &sorted), GFX_OK);
    Gfx_Mesh *clone = nullptr;
    // The clone drops the texture coordinates, so its vertices have another size than the
    // source's, yet the attribute table still holds because it counts vertices and faces, not
    // bytes.
    ASSERT_EQ(sorted->CloneMeshFVF(GFX_MESH_MANAGED, GFX_FVF_XYZ | GFX_FVF_NORMAL, device, &clone), GFX_OK);
    uint32_t n = 0;
    // With no table to fill, the call only reports how many ranges there are.
    clone->GetAttributeTable(nullptr, &n);
    EXPECT_EQ(n, 1u);   // the table goes with the clone
    sorted->Release();
    clone->Release();
    // Released here and not left to TearDown, because the live counts below must be read after the
    // last mesh is gone. A count above zero means a clone or sort kept a buffer.
    loaded.Release();
    EXPECT_EQ(Live(GFX_CORE_VERTEX_BUFFER), 0);
    EXPECT_EQ(Live(GFX_CORE_INDEX_BUFFER), 0);
}

// Every cut of a good file and a set of garbled ones is refused cleanly.
TEST_F(GfxMesh, RefusesTruncatedAndGarbledFiles)
{
    const std::string good = CUBE_X;
    std::vector<std::string> bad = {
        "",
        "xof 0303bin 0032 binary body",
        "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; }",       // index out of range
        "xof 0303txt 0032 Mesh { 4000000000; 0;0;0;; }",                          // huge count
        "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }",        // two-corner face
        "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 3;; } }",
        "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; { Nowhere } } }",
        "xof 0303txt 0032 Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"unterminated; } }",
        "xof 0303txt 0032 " + std::string(100, '{'),
    };
    // The first 16 characters are exactly the header line, so the first cut has a valid header and
    // no mesh. The later cuts stop at scattered points in the material, frame and mesh.
    for (size_t cut = 16; cut < good.size(); cut += 37)
        bad.push_back(good.substr(0, cut));
    std::string flipped = good;
    // Starting at 20 spares the header, so the refusal has to come from parsing the body. The
    // change is a fixed pattern, which keeps a failure repeatable.
    for (size_t i = 20; i < flipped.size(); i += 11)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x2F);
    bad.push_back(flipped);
    for (const std::string &text : bad) {
        EXPECT_EQ(Load(text), GFX_ERR_INVALID_DATA) << text.substr(0, 80);
        // A refused load must hand out nothing, even when it had already read part of the mesh or
        // its materials.
        EXPECT_EQ(loaded.mesh, nullptr);
        EXPECT_EQ(loaded.materials, nullptr);
        EXPECT_EQ(loaded.adjacency, nullptr);
    }
    // Checked after all the refusals, so a vertex buffer left behind by any one of them shows up
    // here.
    EXPECT_EQ(Live(GFX_CORE_VERTEX_BUFFER), 0);
}

// Files as modelling tools write them declare their templates first; the
// bodies hold array members and restrictions that no data object uses.
const char TEMPLATED_X[] = R"(xof 0302txt 0032
template Vector {
 <3d82ab5e-62da-11cf-ab39-0020af71e433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}

template MeshFace {
 <3d82ab5f-62da-11cf-ab39-0020af71e433>
 DWORD nFaceVertexIndices;
 array DWORD faceVertexIndices[nFaceVertexIndices];
}

template Mesh {
 <3d82ab44-62da-11cf-ab39-0020af71e433>
 DWORD nVertices;
 array Vector vertices[nVertices];
 DWORD nFaces;
 array MeshFace faces[nFaces];
 [...]
}

template MeshMaterialList {
 <f6f23f42-7686-11cf-8f52-0040333594a3>
 DWORD nMaterials;
 DWORD nFaceIndexes;
 array DWORD faceIndexes[nFaceIndexes];
 [Material <3d82ab4d-62da-11cf-ab39-0020af71e433>]
}

// a comment with a } inside it
template TextureFilename { <a42790e1-7810-11cf-8f52-0040333594a3> STRING filename; }

Mesh Quad {
 4;
 0.0;0.0;0.0;,
 1.0;0.0;0.0;,
 1.0;1.0;0.0;,
 0.0;1.0;0.0;;
 2;
 3;0,1,2;,
 3;0,2,3;;
 MeshMaterialList {
  1;
  2;
  0,
  0;;
  Material {
   1.0;1.0;1.0;1.0;;
   0.0;
   0.0;0.0;0.0;;
   0.0;0.0;0.0;;
   TextureFilename { "Quad.png"; }
  }
 }
}
)";

TEST_F(GfxMesh, TemplatesAreSkippedAndTheMeshLoads)
{
    // The template named Mesh must not be taken for mesh data, nor its members for counts. The
    // closing brace inside the comment line must not end a block either.
    ASSERT_EQ(Load(TEMPLATED_X), GFX_OK);
    EXPECT_EQ(loaded.mesh->GetNumVertices(), 4u);
    EXPECT_EQ(loaded.mesh->GetNumFaces(), 2u);
    ASSERT_EQ(loaded.material_count, 1u);
    EXPECT_STREQ(loaded.Material(0).pTextureFilename, "Quad.png");
}

// Counts and indices are whole numbers in range before they are used; a
// refused file says why, with its line.
struct Bad_Number_Case {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char *name;
    const char *body;
    // The complete error output, including the final newline.
    const char *reason;
};

// NaN compares false with every bound, so a plain "too large" check lets it through. 1.5 would be
// cut to the valid index 1, and 1e300 does not fit an integer at all, where the conversion is
// undefined in C++. The first case has a line break before the number to show that lines are
// counted.
const Bad_Number_Case BAD_NUMBER_CASES[] = {
    {"NanVertexCount", "Mesh {\n -nan; }", "x: line 2: count or index out of range\n"},
    {"InfVertexCount", "Mesh { +inf; }", "x: line 1: count or index out of range\n"},
    {"NanFaceIndex", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,-nan;; }", "x: line 1: count or index out of range\n"},
    {"FractionalIndex", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,1.5;; }", "x: line 1: count or index out of range\n"},
    {"HugeCornerCount", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 1e300;0,1,2;; }", "x: line 1: count or index out of range\n"},
    {"NanMaterialIndex", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; +nan;; } }",
     "x: line 1: count or index out of range\n"},
    {"TemplateNotClosed", "template Mesh { <3d82ab44-62da-11cf-ab39-0020af71e433> DWORD n; [...]",
     "x: line 1: template not closed\n"},
};

class GfxMeshBadNumber : public GfxMesh, public testing::WithParamInterface<Bad_Number_Case> {};

TEST_P(GfxMeshBadNumber, RefusesWithTheReason)
{
    // Capture has to start before the load. The comparison is exact, so a second message or a
    // missing one fails the test too.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(std::string("xof 0303txt 0032 ") + GetParam().body), GFX_ERR_INVALID_DATA);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().reason);
    EXPECT_EQ(loaded.mesh, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, GfxMeshBadNumber, testing::ValuesIn(BAD_NUMBER_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(GfxMesh, DeepFramesAreRefused)
{
    // The 200 frames are properly closed and hold a valid triangle, so depth is the only ground
    // for refusal. A limit on nesting keeps a small file from driving the reader arbitrarily deep.
    std::string text = "xof 0303txt 0032 ";
    for (int i = 0; i < 200; i++)
        text += "Frame {";
    text += "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }";
    for (int i = 0; i < 200; i++)
        text += "}";
    EXPECT_EQ(Load(text), GFX_ERR_INVALID_DATA);
}

}  // namespace
