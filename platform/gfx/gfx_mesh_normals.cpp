// gfx_mesh_normals.cpp -- vertex normals and tangents computed from a mesh's faces
#include "platform/gfx/gfx_local.h"
#include "platform/gfx/mesh.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Computes normals and tangents by adding up what each face contributes at its corners and
// normalizing the sums. Both entry points check the layout, open the mesh, group the vertices that
// share a result, sum per group, write to every vertex and close. The vertex buffer stays locked
// from a successful Open until Close, and positions can be read only in between.
struct Mesh_Access {
    Gfx_Mesh *mesh;
    Gfx_Vertex_Layout layout;
    uint8_t *vertices = nullptr;
    std::vector<uint32_t> corners;
    uint32_t vertex_count = 0;
    uint32_t face_count = 0;

    // Locks the vertices for writing and reads the corners; 0 on failure.
    // decoded is the layout of the mesh's FVF.
    int Open(Gfx_Mesh *m, const Gfx_Vertex_Layout &decoded)
    {
        mesh = m;
        layout = decoded;
        vertex_count = m->GetNumVertices();
        face_count = m->GetNumFaces();
        // Reading and checking the indices before the vertex lock means that a failure here leaves
        // nothing locked.
        if (!Read_Mesh_Indices(m, corners))
            return 0;
        // Checked once here, so the later code can use the corners as subscripts without testing
        // them again.
        for (uint32_t c : corners) {
            if (c >= vertex_count)
                return 0;
        }
        void *v = nullptr;
        if (Gfx_Failed(m->LockVertexBuffer(0, &v)))
            return 0;
        vertices = static_cast<uint8_t *>(v);
        return 1;
    }

    // To be called once after Open has returned 1, and not after a failed Open.
    void Close() { mesh->UnlockVertexBuffer(); }

    // offset counts bytes from the start of the vertex, as the decoded layout gives it.
    float *At(uint32_t v, int offset) { return reinterpret_cast<float *>(vertices + static_cast<size_t>(v) * layout.stride + offset); }

    Gfx_Vector3 Position(uint32_t v)
    {
        Gfx_Vector3 p;
        std::memcpy(&p, At(v, layout.position), sizeof(p));
        return p;
    }
};

// Shortens the path as it climbs: with 3 -> 2 -> 1 -> 0, a search from 3 links 3 directly to 1,
// which keeps later searches quick.
uint32_t Find_Root(std::vector<uint32_t> &parent, uint32_t v)
{
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

// Vertices that share one normal: alone, or joined across adjacent faces
// where the corners sit at the same position.
std::vector<uint32_t> Make_Groups(Mesh_Access &m, const uint32_t *adjacency)
{
    // Each vertex starts as its own group. Without adjacency it stays so, and only faces using the
    // same index share a sum.
    std::vector<uint32_t> parent(m.vertex_count);
    std::iota(parent.begin(), parent.end(), 0u);
    if (!adjacency)
        return parent;
    for (uint32_t f = 0; f < m.face_count; f++) {
        for (uint32_t e = 0; e < 3; e++) {
            const uint32_t g = adjacency[f * 3 + e];
            if (g >= m.face_count)
                continue;
            // Takes the two ends of edge e; for e = 2 these are corners 2 and 0.
            for (uint32_t k = 0; k < 2; k++) {
                const uint32_t a = m.corners[f * 3 + (e + k) % 3];
                const Gfx_Vector3 pa = m.Position(a);
                for (uint32_t c = 0; c < 3; c++) {
                    const uint32_t b = m.corners[g * 3 + c];
                    const Gfx_Vector3 pb = m.Position(b);
                    // Positions must be exactly equal, so neighbours that were matched with a
                    // tolerance but lie slightly apart are not joined.
                    if (pa.x == pb.x && pa.y == pb.y && pa.z == pb.z)
                        parent[Find_Root(parent, a)] = Find_Root(parent, b);
                }
            }
        }
    }
    // Flattens the links so that callers can use group[v] directly as the index of the sum.
    for (uint32_t v = 0; v < m.vertex_count; v++)
        parent[v] = Find_Root(parent, v);
    return parent;
}

// The angle at the corner in radians; an edge of length zero gives 0, so that corner adds nothing.
float Corner_Angle(const Gfx_Vector3 &at, const Gfx_Vector3 &a, const Gfx_Vector3 &b)
{
    Gfx_Vector3 u;
    Gfx_Vector3 w;
    Vec3_Subtract(&u, &a, &at);
    Vec3_Subtract(&w, &b, &at);
    const float lu = Vec3_Length(&u);
    const float lw = Vec3_Length(&w);
    if (lu <= 0.0f || lw <= 0.0f)
        return 0.0f;
    float c = Vec3_Dot(&u, &w) / (lu * lw);
    // Rounding can carry the cosine just past 1 or -1, where acos would return NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c);
}

}  // namespace

Gfx_Result Compute_Normals(Gfx_Mesh *mesh, const uint32_t *adjacency)
{
    if (!mesh)
        return GFX_ERR_INVALID_CALL;
    const Gfx_Vertex_Layout layout = Decode_Fvf(mesh->GetFVF());
    Mesh_Access m;
    // The layout is tested first, so a mesh without normals is refused before anything is locked.
    if (layout.normal < 0 || !m.Open(mesh, layout))
        return GFX_ERR_INVALID_CALL;
    const std::vector<uint32_t> group = Make_Groups(m, adjacency);
    std::vector<Gfx_Vector3> sum(m.vertex_count, Gfx_Vector3{0.0f, 0.0f, 0.0f});
    for (uint32_t f = 0; f < m.face_count; f++) {
        const uint32_t *c = &m.corners[f * 3];
        const Gfx_Vector3 p[3] = {m.Position(c[0]), m.Position(c[1]), m.Position(c[2])};
        Gfx_Vector3 e1;
        Gfx_Vector3 e2;
        Gfx_Vector3 n;
        Vec3_Subtract(&e1, &p[1], &p[0]);
        Vec3_Subtract(&e2, &p[2], &p[0]);
        // Unit length removes the face's area from the weight. A face with no area gives a zero
        // normal and adds nothing.
        Vec3_Normalize(&n, Vec3_Cross(&n, &e1, &e2));
        for (int k = 0; k < 3; k++) {
            // Weighting by angle makes the result independent of how a flat surface is cut: two 45
            // degree corners count as much as one of 90.
            const float angle = Corner_Angle(p[k], p[(k + 1) % 3], p[(k + 2) % 3]);
            Gfx_Vector3 add;
            Vec3_Add(&sum[group[c[k]]], &sum[group[c[k]]], Vec3_Scale(&add, &n, angle));
        }
    }
    for (uint32_t v = 0; v < m.vertex_count; v++) {
        Gfx_Vector3 n;
        // Vertices of a group get the same normal; a zero sum gives a zero vector.
        Vec3_Normalize(&n, &sum[group[v]]);
        std::memcpy(m.At(v, m.layout.normal), &n, sizeof(n));
    }
    m.Close();
    return GFX_OK;
}

Gfx_Result Compute_Tangent(Gfx_Mesh *mesh, uint32_t texture_set, uint32_t tangent_set, const uint32_t *adjacency)
{
    if (!mesh)
        return GFX_ERR_INVALID_CALL;
    const Gfx_Vertex_Layout layout = Decode_Fvf(mesh->GetFVF());
    // The set numbers are checked before they index the layout arrays. The source needs two floats
    // and the target three, and they must differ or the tangents would replace the coordinates
    // they came from.
    if (texture_set >= static_cast<uint32_t>(layout.texcoord_count) ||
        tangent_set >= static_cast<uint32_t>(layout.texcoord_count) || layout.texcoord_floats[texture_set] < 2 ||
        layout.texcoord_floats[tangent_set] < 3 || texture_set == tangent_set)
        return GFX_ERR_INVALID_CALL;
    Mesh_Access m;
    if (!m.Open(mesh, layout))
        return GFX_ERR_INVALID_CALL;
    const std::vector<uint32_t> group = Make_Groups(m, adjacency);
    std::vector<Gfx_Vector3> sum(m.vertex_count, Gfx_Vector3{0.0f, 0.0f, 0.0f});
    const int uv = layout.texcoord[texture_set];
    for (uint32_t f = 0; f < m.face_count; f++) {
        const uint32_t *c = &m.corners[f * 3];
        const Gfx_Vector3 p0 = m.Position(c[0]);
        const Gfx_Vector3 p1 = m.Position(c[1]);
        const Gfx_Vector3 p2 = m.Position(c[2]);
        const float *t0 = m.At(c[0], uv);
        const float *t1 = m.At(c[1], uv);
        const float *t2 = m.At(c[2], uv);
        const float du1 = t1[0] - t0[0];
        const float dv1 = t1[1] - t0[1];
        const float du2 = t2[0] - t0[0];
        const float dv2 = t2[1] - t0[1];
        // Zero when the face's texture coordinates lie on one line; no direction follows from
        // them, and dividing by it would fail.
        const float det = du1 * dv2 - du2 * dv1;
        if (det == 0.0f)
            continue;
        Gfx_Vector3 e1;
        Gfx_Vector3 e2;
        Vec3_Subtract(&e1, &p1, &p0);
        Vec3_Subtract(&e2, &p2, &p0);
        const float r = 1.0f / det;
        // Solves the two edges for the direction in which u grows. For coordinates (0,0), (1,0),
        // (0,1) det is 1 and t is just e1. It is not made unit length, so faces with a more
        // stretched texture weigh more.
        const Gfx_Vector3 t = {(e1.x * dv2 - e2.x * dv1) * r, (e1.y * dv2 - e2.y * dv1) * r,
                               (e1.z * dv2 - e2.z * dv1) * r};
        for (int k = 0; k < 3; k++)
            Vec3_Add(&sum[group[c[k]]], &sum[group[c[k]]], &t);
    }
    // No normal is consulted, so the tangent need not be perpendicular to the vertex's normal.
    for (uint32_t v = 0; v < m.vertex_count; v++) {
        Gfx_Vector3 t;
        Vec3_Normalize(&t, &sum[group[v]]);
        std::memcpy(m.At(v, layout.texcoord[tangent_set]), &t, sizeof(t));
    }
    m.Close();
    return GFX_OK;
}
