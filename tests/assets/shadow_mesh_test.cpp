// shadow_mesh_test.cpp -- the shadow-volume mesh: closed whatever the model's openings and seams, face
// normals on its triangles, 32-bit indices only when needed, and nothing left behind on a failure
#include "tests/assets/assets_fixture.h"
#include "tests/assets/volume_check.h"

#include "platform/gfx/mesh.h"
#include "support/demo_data.h"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

using volume_test::Check_Closed;
using volume_test::Read_Volume;
using volume_test::Volume;
using Face = std::array<uint16_t, 3>;

// A model with only what the volume reads: vertices, shadow indices and point representatives.
struct Volume_Source {
    std::vector<Gfx_Vector3> positions;
    std::vector<Face> faces;
    std::vector<int32_t> reps;   // empty: every vertex represents itself
};

// The tetrahedron (0,0,0) (1,0,0) (0,1,0) (0,0,1), every face wound so
// that (p1 - p0) x (p2 - p1) points out of it.
const std::vector<Gfx_Vector3> TETRA = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::vector<Face> TETRA_FACES = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};

void Fill_Model(Model_Work *model, const Volume_Source &src)
{
    Init_Model_Work(model);
    model->vertices = static_cast<int32_t>(src.positions.size());
    model->faces = static_cast<int32_t>(src.faces.size());
    ASSERT_EQ(g_Device->CreateVertexBuffer(static_cast<uint32_t>(src.positions.size() * sizeof(Model_Vertex)), 0,
                                           MODEL_VERTEX_FVF, GFX_POOL_MANAGED, &model->vertex_buffer),
              GFX_OK);
    void *data = nullptr;
    model->vertex_buffer->Lock(0, 0, &data, 0);
    auto *v = static_cast<Model_Vertex *>(data);
    for (size_t i = 0; i < src.positions.size(); i++)
        v[i] = {src.positions[i].x, src.positions[i].y, src.positions[i].z, 0.25f, 0.75f, 0x00000302u,
                0, 1, 0, 0.5f, 0.5f};
    model->vertex_buffer->Unlock();
    ASSERT_EQ(g_Device->CreateIndexBuffer(static_cast<uint32_t>(src.faces.size() * 6), 0, GFX_FMT_INDEX16,
                                          GFX_POOL_MANAGED, &model->shadow_index_buffer),
              GFX_OK);
    model->shadow_index_buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, src.faces.data(), src.faces.size() * sizeof(Face));
    model->shadow_index_buffer->Unlock();
    model->point_reps = new int32_t[src.positions.size()];
    for (size_t i = 0; i < src.positions.size(); i++)
        model->point_reps[i] = src.reps.empty() ? static_cast<int32_t>(i) : src.reps[i];
    model->point_reps_loaded = 1;
    model->loaded = 1;
}

struct Volume_Case {
    const char *name;
    Volume_Source source;
    uint32_t faces;      // of the volume
    uint32_t vertices;
};

// A strip of two triangles sharing an edge: an opening of four edges.
const Volume_Source STRIP = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}, {}};

// The tetrahedron with corner 0 split in two for a seam (vertex 4 at the same place).
Volume_Source Seam(bool shared_rep)
{
    std::vector<Gfx_Vector3> p = TETRA;
    p.push_back(p[0]);
    std::vector<Face> f = TETRA_FACES;
    f[2] = {4, 3, 2};
    return {p, f, shared_rep ? std::vector<int32_t>{0, 1, 2, 3, 0} : std::vector<int32_t>{}};
}

Volume_Source With_Hidden_Face()
{
    Volume_Source s = {TETRA, TETRA_FACES, {}};
    s.faces.push_back({0, 0, 0});
    return s;
}

const Volume_Case VOLUME_CASES[] = {
    // A closed mesh: 3F corners, F triangles and 3F/2 quads.
    {"ClosedTetrahedron", {TETRA, TETRA_FACES, {}}, 16, 12},
    {"SeamJoinedByItsPointRep", Seam(true), 16, 12},
    // The same coordinates under two representatives are two points: the seam is an opening, patched.
    {"SeamWithTwoRepsIsPatched", Seam(false), 24, 24},
    // Three open edges: a closing triangle and quads along them (room is
    // kept for three corners per open edge).
    {"SingleTriangle", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}}, 8, 12},
    {"OpenStrip", STRIP, 16, 18},
    // A hidden costume face (all corners 0) only joins itself.
    {"HiddenFaceAddsNothingVisible", With_Hidden_Face(), 19, 18},
};

void PrintTo(const Volume_Case &c, std::ostream *os)
{
    *os << c.name;
}

class GenerateShadowMesh : public Assets_Device_Test, public testing::WithParamInterface<Volume_Case> {
protected:
    void TearDown() override
    {
        Release_Model_Work(&model);
        Assets_Device_Test::TearDown();
    }
    Model_Work model = {};
};

TEST_P(GenerateShadowMesh, IsClosedWithEveryEdgeOnceEachWay)
{
    const Volume_Case &c = GetParam();
    Fill_Model(&model, c.source);
    ASSERT_EQ(Generate_Shadow_Mesh(7, &model.shadow_mesh, 0, &model), GFX_OK);
    ASSERT_NE(model.shadow_mesh, nullptr);
    EXPECT_EQ(model.shadow_mesh->GetNumFaces(), c.faces);
    EXPECT_EQ(model.shadow_mesh->GetNumVertices(), c.vertices);
    EXPECT_EQ(model.shadow_mesh->GetFVF(), MODEL_VERTEX_FVF);
    const Volume vol = Read_Volume(model.shadow_mesh);
    EXPECT_FALSE(vol.options & GFX_MESH_32BIT);
    EXPECT_TRUE(Check_Closed(vol));
}

INSTANTIATE_TEST_SUITE_P(Shapes, GenerateShadowMesh, testing::ValuesIn(VOLUME_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

using ShadowMesh = Assets_Device_Test;

// Each triangle's three copies carry its outward face normal and keep the
// skinning data of the corners they copy.
TEST_F(ShadowMesh, TrianglesCarryTheirFaceNormalsAndSkinning)
{
    Model_Work model = {};
    Fill_Model(&model, {TETRA, TETRA_FACES, {}});
    ASSERT_EQ(Generate_Shadow_Mesh(0, &model.shadow_mesh, 0, &model), GFX_OK);
    const Volume vol = Read_Volume(model.shadow_mesh);
    const Gfx_Vector3 expected[4] = {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {0.57735f, 0.57735f, 0.57735f}};
    for (int f = 0; f < 4; f++) {
        for (int c = 0; c < 3; c++) {
            const Model_Vertex &v = vol.vertices[static_cast<size_t>(f * 3 + c)];
            const Gfx_Vector3 &p = TETRA[TETRA_FACES[static_cast<size_t>(f)][static_cast<size_t>(c)]];
            EXPECT_EQ(v.x, p.x);
            EXPECT_EQ(v.y, p.y);
            EXPECT_EQ(v.z, p.z);
            EXPECT_NEAR(v.nx, expected[f].x, 1e-5f) << f;
            EXPECT_NEAR(v.ny, expected[f].y, 1e-5f) << f;
            EXPECT_NEAR(v.nz, expected[f].z, 1e-5f) << f;
            EXPECT_EQ(v.weight0, 0.25f);
            EXPECT_EQ(v.bone_indices, 0x00000302u);
        }
    }
    EXPECT_EQ(vol.indices[0], 0u);
    EXPECT_EQ(vol.indices[1], 1u);
    EXPECT_EQ(vol.indices[2], 2u);
    Release_Model_Work(&model);
}

// A grid whose volume needs more than 65,535 corners: 32-bit indices, still closed.
TEST_F(ShadowMesh, LargeVolumeTakes32BitIndices)
{
    constexpr int SIDE = 106;   // 105 x 105 quads: 22,050 triangles, 66,150 corners
    Volume_Source grid;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++)
            grid.positions.push_back({static_cast<float>(x), static_cast<float>(y), 0.0f});
    for (int y = 0; y + 1 < SIDE; y++) {
        for (int x = 0; x + 1 < SIDE; x++) {
            const auto a = static_cast<uint16_t>(y * SIDE + x), b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + SIDE), d = static_cast<uint16_t>(c + 1);
            grid.faces.push_back({a, b, d});
            grid.faces.push_back({a, d, c});
        }
    }
    Model_Work model = {};
    Fill_Model(&model, grid);
    ASSERT_EQ(Generate_Shadow_Mesh(0, &model.shadow_mesh, 0, &model), GFX_OK);
    const Volume vol = Read_Volume(model.shadow_mesh);
    EXPECT_TRUE(vol.options & GFX_MESH_32BIT);
    EXPECT_GT(vol.vertices.size(), 65535u);
    EXPECT_TRUE(Check_Closed(vol));
    Release_Model_Work(&model);
}

// What the volume needs missing, or an index past the vertices: no mesh, and the model as it was.
TEST_F(ShadowMesh, FailuresLeaveNoMesh)
{
    EXPECT_EQ(Generate_Shadow_Mesh(0, nullptr, 0, nullptr), GFX_ERR_INVALID_CALL);

    Model_Work model = {};
    Fill_Model(&model, {TETRA, TETRA_FACES, {}});
    Gfx_Mesh *mesh = reinterpret_cast<Gfx_Mesh *>(&model);   // never read: the call clears it first
    EXPECT_NE(Generate_Shadow_Mesh(0, &mesh, 0, nullptr), GFX_OK);
    EXPECT_EQ(mesh, nullptr);

    delete[] model.point_reps;
    model.point_reps = nullptr;
    EXPECT_NE(Generate_Shadow_Mesh(0, &model.shadow_mesh, 0, &model), GFX_OK);
    EXPECT_EQ(model.shadow_mesh, nullptr);
    Release_Model_Work(&model);

    Volume_Source bad = {TETRA, TETRA_FACES, {}};
    bad.faces[3][2] = 9;
    Fill_Model(&model, bad);
    EXPECT_NE(Generate_Shadow_Mesh(0, &model.shadow_mesh, 0, &model), GFX_OK);
    EXPECT_EQ(model.shadow_mesh, nullptr);
    Release_Model_Work(&model);
}

TEST_F(ShadowMesh, FindEdgeTakesTheReverseOrTheFirstEmptyEntry)
{
    Edge_Mapping table[4];
    for (Edge_Mapping &e : table)
        Init_Edge_Mapping(&e);
    EXPECT_EQ(table[2].new_edge_1[1], -1);
    table[0].old_edge[0] = 5, table[0].old_edge[1] = 6;
    table[1].old_edge[0] = 6, table[1].old_edge[1] = 7;
    EXPECT_EQ(Find_Edge_In_Mapping_Table(7, 6, table, 4), 1);   // held the other way round
    EXPECT_EQ(Find_Edge_In_Mapping_Table(6, 7, table, 4), 2);   // the same direction is a new edge
    EXPECT_EQ(Find_Edge_In_Mapping_Table(6, 7, table, 2), -1);  // a full table
}

// Only stencil shadows rebuild; a model without point representatives keeps no volume.
TEST_F(ShadowMesh, RebuildFollowsTheShadowMode)
{
    Model_Work model = {};
    Fill_Model(&model, {TETRA, TETRA_FACES, {}});
    g_Custom.shadow_mode = SHADOW_BLOB;
    Rebuild_Shadow_Mesh(0, 0, &model);
    EXPECT_EQ(model.shadow_mesh, nullptr);

    g_Custom.shadow_mode = SHADOW_VOLUME;
    Rebuild_Shadow_Mesh(0, 0, &model);
    ASSERT_NE(model.shadow_mesh, nullptr);
    Gfx_Mesh *first = model.shadow_mesh;
    first->AddRef();
    Rebuild_Shadow_Mesh(0, 0, &model);
    EXPECT_NE(model.shadow_mesh, nullptr);
    EXPECT_EQ(first->Release(), 0u);   // the old volume was let go

    model.point_reps_loaded = 0;
    Rebuild_Shadow_Mesh(0, 0, &model);
    EXPECT_EQ(model.shadow_mesh, nullptr);
    Release_Model_Work(&model);
}

}  // namespace
