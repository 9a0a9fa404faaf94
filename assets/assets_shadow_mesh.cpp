// assets_shadow_mesh.cpp -- the shadow-volume mesh of a model: every triangle on its own, every shared edge
// filled with a degenerate quad, every opening patched, so that the volume stays closed when it is extruded
#include "assets/assets_local.h"

#include "platform/gfx/mesh.h"
#include "assets/assets_device.h"
#include "core/core.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint32_t INDEX16_VERTEX_LIMIT = 65535;
// Triangles a patched opening adds (one closing triangle and two quads).
constexpr int PATCH_INDICES = 15;

// The working copy of the mesh while it is built.
struct Volume_Work {
    std::vector<Model_Vertex> vertices;
    std::vector<uint32_t> indices;
};

bool Is_Empty_Edge(const Edge_Mapping &e)
{
    return e.old_edge[0] == -1 && e.old_edge[1] == -1;
}

bool Is_Unmatched(const Edge_Mapping &e)
{
    return e.new_edge_1[0] == -1 || e.new_edge_1[1] == -1;
}

Gfx_Vector3 Position(const Model_Vertex &v)
{
    return {v.x, v.y, v.z};
}

void Set_Normal(Model_Vertex *v, const Gfx_Vector3 &n)
{
    v->nx = n.x;
    v->ny = n.y;
    v->nz = n.z;
}

void Add_Triangle(Volume_Work &w, uint32_t a, uint32_t b, uint32_t c)
{
    w.indices.push_back(a);
    w.indices.push_back(b);
    w.indices.push_back(c);
}

// The plane normal of a triangle, (p1 - p0) x (p2 - p1), given to its three copies.
void Give_Face_Normal(Volume_Work &w, uint32_t first)
{
    const Gfx_Vector3 p0 = Position(w.vertices[first]);
    const Gfx_Vector3 p1 = Position(w.vertices[first + 1]);
    const Gfx_Vector3 p2 = Position(w.vertices[first + 2]);
    Gfx_Vector3 e1, e2, n;
    Vec3_Subtract(&e1, &p1, &p0);
    Vec3_Subtract(&e2, &p2, &p1);
    Vec3_Normalize(&n, Vec3_Cross(&n, &e1, &e2));
    for (uint32_t i = 0; i < 3; i++)
        Set_Normal(&w.vertices[first + i], n);
}

/*
Map_Edge

The table keeps the edges seen once packed at its front: the first empty
entry is the end of them. An edge met the second time (the other way
round) closes with a degenerate quad and leaves the table at once, so the
search stays as short as the boundary of the triangles done so far.
*/
int Map_Edge(Volume_Work &w, std::vector<Edge_Mapping> &table, int &used, int a, int b, uint32_t u, uint32_t v)
{
    const int k = Find_Edge_In_Mapping_Table(a, b, table.data(), static_cast<int>(table.size()));
    if (k < 0)
        return 0;
    Edge_Mapping &e = table[static_cast<size_t>(k)];
    if (Is_Empty_Edge(e)) {
        e.old_edge[0] = a;
        e.old_edge[1] = b;
        e.new_edge_0[0] = static_cast<int32_t>(u);
        e.new_edge_0[1] = static_cast<int32_t>(v);
        used++;
        return 1;
    }
    const uint32_t u0 = static_cast<uint32_t>(e.new_edge_0[0]);
    const uint32_t w0 = static_cast<uint32_t>(e.new_edge_0[1]);
    e.new_edge_1[0] = static_cast<int32_t>(u);
    e.new_edge_1[1] = static_cast<int32_t>(v);
    Add_Triangle(w, w0, u0, u);
    Add_Triangle(w, v, u, u0);
    e = table[static_cast<size_t>(used - 1)];
    Init_Edge_Mapping(&table[static_cast<size_t>(used - 1)]);
    used--;
    return 1;
}

// Each triangle on its own with its face normal, and its edges mapped. 0
// when an index or the table does not fit.
int Split_Faces(Volume_Work &w, std::vector<Edge_Mapping> &table, int &used, const Model_Work &model,
                const Model_Vertex *vertices, const uint16_t *indices)
{
    const uint32_t faces = static_cast<uint32_t>(model.faces);
    for (uint32_t f = 0; f < faces; f++) {
        uint32_t corner[3];
        for (uint32_t c = 0; c < 3; c++) {
            corner[c] = indices[f * 3 + c];
            if (corner[c] >= static_cast<uint32_t>(model.vertices))
                return 0;
            w.vertices.push_back(vertices[corner[c]]);
        }
        const uint32_t first = f * 3;
        Add_Triangle(w, first, first + 1, first + 2);
        Give_Face_Normal(w, first);
        for (uint32_t c = 0; c < 3; c++) {
            const int a = model.point_reps[corner[c]];
            const int b = model.point_reps[corner[(c + 1) % 3]];
            if (!Map_Edge(w, table, used, a, b, first + c, first + (c + 1) % 3))
                return 0;
        }
    }
    return 1;
}

/*
Patch_Opening

Entry j continues the opening of entry i on one side: a closing triangle
from copies of the three corners joins them, with a quad to each, and j
then stands for the longer opening.
*/
void Patch_Opening(Volume_Work &w, Edge_Mapping &ei, Edge_Mapping &ej)
{
    const bool j_follows = ej.old_edge[0] == ei.old_edge[1];
    const Edge_Mapping &before = j_follows ? ei : ej;
    const Edge_Mapping &after = j_follows ? ej : ei;
    const uint32_t b_first = static_cast<uint32_t>(before.new_edge_0[0]);
    const uint32_t b_second = static_cast<uint32_t>(before.new_edge_0[1]);
    const uint32_t a_first = static_cast<uint32_t>(after.new_edge_0[0]);
    const uint32_t a_second = static_cast<uint32_t>(after.new_edge_0[1]);
    const uint32_t v = static_cast<uint32_t>(w.vertices.size());
    const Model_Vertex corners[3] = {w.vertices[a_second], w.vertices[b_second], w.vertices[b_first]};
    w.vertices.insert(w.vertices.end(), corners, corners + 3);
    const Gfx_Vector3 q0 = Position(w.vertices[v]);
    const Gfx_Vector3 q1 = Position(w.vertices[v + 1]);
    const Gfx_Vector3 q2 = Position(w.vertices[v + 2]);
    Gfx_Vector3 d1, d2, n;
    Vec3_Normalize(&d1, Vec3_Subtract(&d1, &q1, &q0));
    Vec3_Normalize(&d2, Vec3_Subtract(&d2, &q2, &q1));
    Vec3_Cross(&n, &d1, &d2);
    for (uint32_t i = 0; i < 3; i++)
        Set_Normal(&w.vertices[v + i], n);
    Add_Triangle(w, v, v + 1, v + 2);
    Add_Triangle(w, b_second, b_first, v + 1);
    Add_Triangle(w, v + 2, v + 1, b_first);
    Add_Triangle(w, a_second, a_first, v);
    Add_Triangle(w, v + 1, v, a_first);
    if (j_follows)
        ej.old_edge[0] = ei.old_edge[0];
    else
        ej.old_edge[1] = ei.old_edge[1];
    ej.new_edge_0[0] = static_cast<int32_t>(v + 2);
    ej.new_edge_0[1] = static_cast<int32_t>(v);
}

// The edges that only one triangle has: paired up, or patched, into a closed volume.
void Close_Openings(Volume_Work &w, std::vector<Edge_Mapping> &table, int used)
{
    for (int i = 0; i < used; i++) {
        Edge_Mapping &ei = table[static_cast<size_t>(i)];
        if (Is_Empty_Edge(ei))
            continue;
        if (!Is_Unmatched(ei)) {
            Add_Triangle(w, static_cast<uint32_t>(ei.new_edge_0[1]), static_cast<uint32_t>(ei.new_edge_0[0]),
                         static_cast<uint32_t>(ei.new_edge_1[0]));
            Add_Triangle(w, static_cast<uint32_t>(ei.new_edge_1[1]), static_cast<uint32_t>(ei.new_edge_1[0]),
                         static_cast<uint32_t>(ei.new_edge_0[0]));
            continue;
        }
        for (int j = i + 1; j < used; j++) {
            Edge_Mapping &ej = table[static_cast<size_t>(j)];
            if (Is_Empty_Edge(ej) || !Is_Unmatched(ej))
                continue;
            const int shared = (ej.old_edge[0] == ei.old_edge[1]) + (ej.old_edge[1] == ei.old_edge[0]);
            if (shared == 0)
                continue;
            if (shared == 2) {
                ej.new_edge_1[0] = ei.new_edge_0[0];
                ej.new_edge_1[1] = ei.new_edge_0[1];
            } else {
                Patch_Opening(w, ei, ej);
            }
            break;
        }
    }
}

// The finished mesh in the device's managed pool (it survives a reset), with
// 16-bit indices when its vertices allow them.
Gfx_Mesh *Make_Volume_Mesh(const Volume_Work &w, uint32_t vertex_count)
{
    const uint32_t faces = static_cast<uint32_t>(w.indices.size() / 3);
    const bool wide = vertex_count > INDEX16_VERTEX_LIMIT;
    uint32_t options = GFX_MESH_MANAGED | GFX_MESH_WRITEONLY;
    if (wide)
        options |= GFX_MESH_32BIT;
    Gfx_Mesh *mesh = nullptr;
    if (Gfx_Failed(Create_Mesh_FVF(faces, vertex_count, options, MODEL_VERTEX_FVF, g_Device, &mesh)))
        return nullptr;
    void *data = nullptr;
    if (Gfx_Failed(mesh->LockVertexBuffer(0, &data))) {
        mesh->Release();
        return nullptr;
    }
    std::memset(data, 0, static_cast<size_t>(vertex_count) * sizeof(Model_Vertex));
    std::memcpy(data, w.vertices.data(), w.vertices.size() * sizeof(Model_Vertex));
    mesh->UnlockVertexBuffer();
    if (Gfx_Failed(mesh->LockIndexBuffer(0, &data))) {
        mesh->Release();
        return nullptr;
    }
    if (wide) {
        std::memcpy(data, w.indices.data(), w.indices.size() * sizeof(uint32_t));
    } else {
        auto *out = static_cast<uint16_t *>(data);
        for (size_t i = 0; i < w.indices.size(); i++)
            out[i] = static_cast<uint16_t>(w.indices[i]);
    }
    mesh->UnlockIndexBuffer();
    return mesh;
}

// What the model must hold for a volume: buffers of the sizes its counts say.
bool Has_Volume_Source(const Model_Work &model)
{
    if (!model.vertex_buffer || !model.shadow_index_buffer || !model.point_reps || model.faces <= 0 ||
        model.vertices <= 0)
        return false;
    Gfx_Vertex_Buffer_Desc vd = {};
    Gfx_Index_Buffer_Desc id = {};
    if (Gfx_Failed(model.vertex_buffer->GetDesc(&vd)) || Gfx_Failed(model.shadow_index_buffer->GetDesc(&id)))
        return false;
    return vd.Size / sizeof(Model_Vertex) >= static_cast<uint32_t>(model.vertices) &&
           id.Size / (3 * sizeof(uint16_t)) >= static_cast<uint32_t>(model.faces);
}

}  // namespace

void Init_Edge_Mapping(Edge_Mapping *entry)
{
    entry->old_edge[0] = entry->old_edge[1] = -1;
    entry->new_edge_0[0] = entry->new_edge_0[1] = -1;
    entry->new_edge_1[0] = entry->new_edge_1[1] = -1;
}

int Find_Edge_In_Mapping_Table(int a, int b, const Edge_Mapping *table, int count)
{
    for (int i = 0; i < count; i++) {
        const Edge_Mapping &e = table[i];
        if (Is_Empty_Edge(e) || (e.old_edge[0] == b && e.old_edge[1] == a))
            return i;
    }
    return -1;
}

/*
Generate_Shadow_Mesh

The vertices sharing a position are told by the point representatives, so
that the seams of the model (a position split for its normals or texture
coordinates) still join their triangles. The work is done in memory and
only the finished mesh goes to the device. Any failure leaves the model
without a volume: the drawing then casts no shadow for it.
*/
Gfx_Result Generate_Shadow_Mesh(int, Gfx_Mesh **shadow_mesh, int, Model_Work *model)
{
    if (!shadow_mesh)
        return GFX_ERR_INVALID_CALL;
    *shadow_mesh = nullptr;
    if (!model || !g_Device || !Has_Volume_Source(*model))
        return GFX_ERR_INVALID_CALL;
    void *vertex_data = nullptr;
    void *index_data = nullptr;
    if (Gfx_Failed(model->vertex_buffer->Lock(0, 0, &vertex_data, GFX_LOCK_READONLY)))
        return GFX_ERR_INVALID_CALL;
    if (Gfx_Failed(model->shadow_index_buffer->Lock(0, 0, &index_data, GFX_LOCK_READONLY))) {
        model->vertex_buffer->Unlock();
        return GFX_ERR_INVALID_CALL;
    }

    const size_t faces = static_cast<size_t>(model->faces);
    std::vector<Edge_Mapping> table(3 * faces);
    for (Edge_Mapping &e : table)
        Init_Edge_Mapping(&e);
    Volume_Work work;
    work.vertices.reserve(3 * faces);
    work.indices.reserve(12 * faces);
    int used = 0;
    Gfx_Result result = GFX_ERR_INVALID_CALL;
    if (Split_Faces(work, table, used, *model, static_cast<const Model_Vertex *>(vertex_data),
                    static_cast<const uint16_t *>(index_data))) {
        const uint32_t vertex_count = static_cast<uint32_t>(3 * (faces + static_cast<size_t>(used)));
        work.vertices.reserve(vertex_count);
        work.indices.reserve(work.indices.size() + static_cast<size_t>(used) * PATCH_INDICES);
        Close_Openings(work, table, used);
        *shadow_mesh = Make_Volume_Mesh(work, vertex_count);
        result = *shadow_mesh ? GFX_OK : GFX_ERR_OUT_OF_MEMORY;
    }
    model->shadow_index_buffer->Unlock();
    model->vertex_buffer->Unlock();
    return result;
}

void Rebuild_Shadow_Mesh(int model_id, int slot, Model_Work *model)
{
    if (g_Custom.shadow_mode != SHADOW_VOLUME || !model)
        return;
    if (model->shadow_mesh)
        model->shadow_mesh->Release();
    model->shadow_mesh = nullptr;
    if (model->point_reps_loaded == 1)
        Generate_Shadow_Mesh(model_id, &model->shadow_mesh, slot, model);
}
