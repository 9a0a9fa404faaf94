// gfx_mesh.cpp -- the mesh object: buffers on the device, attributes, drawing, clones and sorting
#include "platform/gfx/mesh.h"
#include "platform/gfx/gfx_local.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// Implements a mesh that owns a vertex and an index buffer on the device, and keeps one attribute
// id per face and a table of attribute ranges in ordinary memory. Meshes are built by Make_Mesh,
// which checks the sizes and creates both buffers; cloning and optimizing fill a new mesh and
// leave the source as it was. Indices travel between meshes as 32-bit corner lists, three per
// face, whatever width a buffer stores. The table is a shortcut to the ids: drawing relies on it
// when it has entries, and ending a write lock on the ids empties it.
class Core_Buffer final : public Gfx_Counted<Gfx_Buffer> {
public:
    // The vector fills the bytes with zeros, and no method here resizes it, so the pointer handed
    // out holds for the object's lifetime.
    explicit Core_Buffer(uint32_t size) : bytes(size) {}
    void *GetBufferPointer() override { return bytes.data(); }
    uint32_t GetBufferSize() override { return static_cast<uint32_t>(bytes.size()); }

    std::vector<uint8_t> bytes;

private:
};

// System memory wins when both pool bits are set; with neither bit the buffer goes to the default
// pool.
Gfx_Pool Vertex_Pool(uint32_t options)
{
    if (options & GFX_MESH_VB_SYSTEMMEM)
        return GFX_POOL_SYSTEMMEM;
    return (options & GFX_MESH_VB_MANAGED) ? GFX_POOL_MANAGED : GFX_POOL_DEFAULT;
}

// Reads its own option bits, so the index buffer may lie in another pool than the vertex buffer of
// the same mesh.
Gfx_Pool Index_Pool(uint32_t options)
{
    if (options & GFX_MESH_IB_SYSTEMMEM)
        return GFX_POOL_SYSTEMMEM;
    return (options & GFX_MESH_IB_MANAGED) ? GFX_POOL_MANAGED : GFX_POOL_DEFAULT;
}

// The two usage bits are independent, and a buffer can be both write-only and dynamic.
uint32_t Vertex_Usage(uint32_t options)
{
    uint32_t usage = 0;
    if (options & GFX_MESH_VB_WRITEONLY)
        usage |= GFX_USAGE_WRITEONLY;
    if (options & GFX_MESH_VB_DYNAMIC)
        usage |= GFX_USAGE_DYNAMIC;
    return usage;
}

uint32_t Index_Usage(uint32_t options)
{
    uint32_t usage = 0;
    if (options & GFX_MESH_IB_WRITEONLY)
        usage |= GFX_USAGE_WRITEONLY;
    if (options & GFX_MESH_IB_DYNAMIC)
        usage |= GFX_USAGE_DYNAMIC;
    return usage;
}

// The position of each vertex's first twin (a vertex at the same place,
// within epsilon); a vertex without an earlier twin is its own.
std::vector<uint32_t> Make_Point_Reps(const uint8_t *vertices, uint32_t count, uint32_t stride, float epsilon)
{
    // In both branches reps[v] ends up no greater than v, as a representative is the lowest number
    // found for the place.
    std::vector<uint32_t> reps(count);
    // Takes the position from the first 12 bytes of a vertex, so the layout has to begin with it.
    // Copying the bytes puts no alignment demand on the stride.
    auto position = [&](uint32_t v) {
        float p[3];
        std::memcpy(p, vertices + static_cast<size_t>(v) * stride, sizeof(p));
        return Gfx_Vector3{p[0] + 0.0f, p[1] + 0.0f, p[2] + 0.0f};   // +0 folds -0 into 0
    };
    if (epsilon <= 0.0f) {
        struct Key_Hash {
            size_t operator()(const Gfx_Vector3 &v) const
            {
                // Hashes the bit patterns while Key_Eq compares values. The two agree on zeros
                // only because position() has folded -0 into 0; otherwise equal keys could land in
                // different buckets.
                uint32_t b[3];
                std::memcpy(b, &v, sizeof(b));
                return (static_cast<size_t>(b[0]) * 73856093u) ^ (static_cast<size_t>(b[1]) * 19349663u) ^
                       (static_cast<size_t>(b[2]) * 83492791u);
            }
        };
        struct Key_Eq {
            bool operator()(const Gfx_Vector3 &a, const Gfx_Vector3 &b) const
            {
                return a.x == b.x && a.y == b.y && a.z == b.z;
            }
        };
        std::unordered_map<Gfx_Vector3, uint32_t, Key_Hash, Key_Eq> first;
        first.reserve(count);
        // emplace leaves an existing entry alone and returns it, so the first vertex at a place
        // wins: places A, B, A give 0, 1, 0.
        for (uint32_t v = 0; v < count; v++)
            reps[v] = first.emplace(position(v), v).first->second;
        return reps;
    }
    // Within epsilon: sweep the vertices in order of x.
    std::vector<uint32_t> order(count);
    for (uint32_t v = 0; v < count; v++)
        order[v] = v;
    std::vector<Gfx_Vector3> pos(count);
    for (uint32_t v = 0; v < count; v++)
        pos[v] = position(v);
    // Sorting by x lets the backward scan below stop at the first vertex more than epsilon to the
    // left, since those before it lie further left still.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return pos[a].x < pos[b].x; });
    for (uint32_t v = 0; v < count; v++)
        reps[v] = v;
    for (size_t i = 0; i < order.size(); i++) {
        const uint32_t v = order[i];
        for (size_t j = i; j-- > 0;) {
            const uint32_t w = order[j];
            if (pos[v].x - pos[w].x > epsilon)
                break;
            if (std::abs(pos[v].y - pos[w].y) <= epsilon && std::abs(pos[v].z - pos[w].z) <= epsilon) {
                // Takes the neighbour's representative, not the neighbour itself, so twins can
                // chain. With epsilon 1 and vertices 0, 1, 2 at x = 0, 0.9, 1.8, vertex 1 gets 0
                // and vertex 2 gets 0 through vertex 1, although 0 and 2 are 1.8 apart.
                reps[v] = std::min(reps[v], reps[w]);
            }
        }
    }
    return reps;
}

// The fields are public so that the functions of this file can fill a new mesh directly. Counts,
// stride and options describe the buffers as created; changing one without rebuilding the buffers
// would make the offsets computed from it wrong.
class Core_Mesh final : public Gfx_Counted<Gfx_Mesh> {
public:
    // May also run for a mesh that Make_Mesh gave up on, with one or both buffer pointers still
    // null. The device goes last, after the buffers created from it.
    ~Core_Mesh() override
    {
        Release_Object(vertex_buffer);
        Release_Object(index_buffer);
        Release_Object(device);
    }

    uint32_t GetNumFaces() override { return faces; }
    uint32_t GetNumVertices() override { return vertices; }
    uint32_t GetFVF() override { return fvf; }
    uint32_t GetNumBytesPerVertex() override { return stride; }
    uint32_t GetOptions() override { return options; }

    Gfx_Result GetDevice(Gfx_Device **out) override { return Get_Owner_Device(device, out); }

    // The caller gets a reference of its own and has to release it.
    Gfx_Result GetVertexBuffer(Gfx_Vertex_Buffer **out) override
    {
        if (!out)
            return GFX_ERR_INVALID_CALL;
        vertex_buffer->AddRef();
        *out = vertex_buffer;
        return GFX_OK;
    }

    Gfx_Result GetIndexBuffer(Gfx_Index_Buffer **out) override
    {
        if (!out)
            return GFX_ERR_INVALID_CALL;
        index_buffer->AddRef();
        *out = index_buffer;
        return GFX_OK;
    }

    Gfx_Result LockVertexBuffer(uint32_t flags, void **data) override
    {
        return vertex_buffer->Lock(0, 0, data, flags);
    }
    Gfx_Result UnlockVertexBuffer() override { return vertex_buffer->Unlock(); }
    Gfx_Result LockIndexBuffer(uint32_t flags, void **data) override { return index_buffer->Lock(0, 0, data, flags); }
    Gfx_Result UnlockIndexBuffer() override { return index_buffer->Unlock(); }

    // Hands out the attribute storage itself, not a copy, and allows one lock at a time: a second
    // one fails until the first is undone, even if both only read.
    Gfx_Result LockAttributeBuffer(uint32_t flags, uint32_t **data) override
    {
        if (!data || attribute_lock)
            return GFX_ERR_INVALID_CALL;
        // Remembers the kind of lock for the unlock. Ending a write lock drops the table even when
        // no id changed, so callers that only read should pass GFX_LOCK_READONLY.
        attribute_lock = (flags & GFX_LOCK_READONLY) ? 1 : 2;
        *data = attributes.data();
        return GFX_OK;
    }

    Gfx_Result UnlockAttributeBuffer() override
    {
        if (!attribute_lock)
            return GFX_ERR_INVALID_CALL;
        if (attribute_lock == 2)
            table.clear();   // the faces' ids may have changed: the table no longer holds
        attribute_lock = 0;
        return GFX_OK;
    }

    // Meant for two calls: a null out reports the number of ranges, then an array receives them.
    // size goes in as the array's capacity and comes back as the number copied, so a table of 5
    // with size 3 yields the first 3 and still GFX_OK.
    Gfx_Result GetAttributeTable(Gfx_Attribute_Range *out, uint32_t *size) override
    {
        if (!size)
            return GFX_ERR_INVALID_CALL;
        if (!out) {
            *size = static_cast<uint32_t>(table.size());
            return GFX_OK;
        }
        const uint32_t n = std::min<uint32_t>(*size, static_cast<uint32_t>(table.size()));
        std::copy_n(table.begin(), n, out);
        *size = n;
        return GFX_OK;
    }

    Gfx_Result SetAttributeTable(const Gfx_Attribute_Range *in, uint32_t size) override
    {
        if (!in && size)
            return GFX_ERR_INVALID_CALL;
        for (uint32_t i = 0; i < size; i++) {
            const Gfx_Attribute_Range &r = in[i];
            // Subtracting instead of adding keeps a huge count from wrapping. With 10 faces,
            // FaceStart 4 and FaceCount 0xFFFFFFFF would add up to 3 and pass, but compared with
            // 10 - 4 = 6 it is refused. The start is tested first so that the subtraction cannot
            // wrap either.
            if (r.FaceStart > faces || r.FaceCount > faces - r.FaceStart || r.VertexStart > vertices ||
                r.VertexCount > vertices - r.VertexStart)
                return GFX_ERR_INVALID_CALL;
        }
        // Replaces the whole table; size 0 empties it, which sends DrawSubset back to scanning the
        // ids. The ranges' ids are not compared with those of the faces, so the caller has to keep
        // the two in step.
        table.assign(in, in + size);
        return GFX_OK;
    }

    Gfx_Result DrawSubset(uint32_t attrib_id) override;
    Gfx_Result GenerateAdjacency(float epsilon, uint32_t *adjacency) override;
    Gfx_Result CloneMeshFVF(uint32_t new_options, uint32_t new_fvf, Gfx_Device *new_device, Gfx_Mesh **clone) override;
    Gfx_Result Optimize(uint32_t flags, const uint32_t *adjacency_in, uint32_t *adjacency_out, uint32_t *face_remap,
                        Gfx_Buffer **vertex_remap, Gfx_Mesh **optimized) override;

    Gfx_Device *device = nullptr;
    Gfx_Vertex_Buffer *vertex_buffer = nullptr;
    Gfx_Index_Buffer *index_buffer = nullptr;
    uint32_t options = 0;
    uint32_t fvf = 0;
    uint32_t stride = 0;
    uint32_t faces = 0;
    uint32_t vertices = 0;
    // One id per face, in face order.
    std::vector<uint32_t> attributes;
    // Empty means that no ranges are known, not that there is nothing to draw.
    std::vector<Gfx_Attribute_Range> table;
    int attribute_lock = 0;   // 1 read, 2 write

private:
};

// Returns null with the reason in *result, or a mesh whose reference belongs to the caller. A new
// mesh has id 0 on every face, an empty table and buffers that the caller still has to fill.
Core_Mesh *Make_Mesh(uint32_t faces, uint32_t vertices, uint32_t options, uint32_t fvf, Gfx_Device *device,
                     Gfx_Result *result)
{
    const int stride = Get_Fvf_Stride(fvf);
    const int wide = (options & GFX_MESH_32BIT) != 0;
    // Without 32-bit indices 65535 vertices are the limit, so the highest index is 65534. The face
    // limit allows for 12 bytes each (three 4-byte indices), and both limits keep buffer sizes
    // below 2^31. The stride test has to come before the division by it.
    if (!device || faces == 0 || vertices == 0 || stride <= 0 || (!wide && vertices > 65535) ||
        faces > 0x7FFFFFFFu / 12 || vertices > 0x7FFFFFFFu / static_cast<uint32_t>(stride)) {
        *result = GFX_ERR_INVALID_CALL;
        return nullptr;
    }
    auto *m = new (std::nothrow) Core_Mesh;
    if (!m) {
        *result = GFX_ERR_OUT_OF_MEMORY;
        return nullptr;
    }
    // The reference is taken before any step that can fail, so that releasing the mesh gives back
    // exactly what was taken.
    m->device = device;
    device->AddRef();
    m->options = options;
    m->fvf = fvf;
    m->stride = static_cast<uint32_t>(stride);
    m->faces = faces;
    m->vertices = vertices;
    m->attributes.assign(faces, 0);
    Gfx_Result r = device->CreateVertexBuffer(vertices * m->stride, Vertex_Usage(options), fvf, Vertex_Pool(options),
                                              &m->vertex_buffer);
    // Tried only once the vertex buffer exists, so r keeps the first failure.
    if (Gfx_Succeeded(r))
        r = device->CreateIndexBuffer(faces * 3 * (wide ? 4 : 2), Index_Usage(options),
                                      wide ? GFX_FMT_INDEX32 : GFX_FMT_INDEX16, Index_Pool(options),
                                      &m->index_buffer);
    if (Gfx_Failed(r)) {
        // Releasing the unfinished mesh lets its destructor give back the device and whatever
        // buffer was already made.
        m->Release();
        *result = r;
        return nullptr;
    }
    *result = GFX_OK;
    return m;
}

// Binds the format, stream and indices on each call and leaves them bound. An id that no face has
// draws nothing and still gives GFX_OK; the first failing draw ends the call.
Gfx_Result Core_Mesh::DrawSubset(uint32_t attrib_id)
{
    device->SetFVF(fvf);
    device->SetStreamSource(0, vertex_buffer, 0, stride);
    device->SetIndices(index_buffer);
    if (!table.empty()) {
        // Goes through the whole table, because several ranges may carry the same id.
        for (const Gfx_Attribute_Range &r : table) {
            if (r.AttribId != attrib_id || r.FaceCount == 0)
                continue;
            const Gfx_Result result = device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, r.VertexStart,
                                                                   r.VertexCount, r.FaceStart * 3, r.FaceCount);
            if (Gfx_Failed(result))
                return result;
        }
        return GFX_OK;
    }
    // No table: each run of faces with the id.
    for (uint32_t f = 0; f < faces;) {
        if (attributes[f] != attrib_id) {
            f++;
            continue;
        }
        // Joins neighbouring faces into one draw: for ids 0 1 1 0 1 and id 1 there are two, faces
        // 1 to 2 from index 3 and face 4 from index 12.
        uint32_t end = f;
        while (end < faces && attributes[end] == attrib_id)
            end++;
        // The vertices this run uses are not known here, so the full vertex range is given.
        const Gfx_Result result = device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, vertices, f * 3, end - f);
        if (Gfx_Failed(result))
            return result;
        f = end;
    }
    return GFX_OK;
}

// Faces are matched by the places of their corners, not by index, so that faces meeting at
// duplicated vertices still count as neighbours. adjacency needs room for three entries per face;
// entry f * 3 + e is the face across the edge from corner e to the next corner.
Gfx_Result Core_Mesh::GenerateAdjacency(float epsilon, uint32_t *adjacency)
{
    if (!adjacency || epsilon < 0.0f)
        return GFX_ERR_INVALID_CALL;
    void *data = nullptr;
    Gfx_Result r = vertex_buffer->Lock(0, 0, &data, GFX_LOCK_READONLY);
    if (Gfx_Failed(r))
        return r;
    // Has to finish before the unlock, since it reads the locked memory; from here on only the
    // representatives are used.
    const std::vector<uint32_t> reps = Make_Point_Reps(static_cast<const uint8_t *>(data), vertices, stride, epsilon);
    vertex_buffer->Unlock();
    std::vector<uint32_t> corners;
    Read_Mesh_Indices(this, corners);
    std::fill_n(adjacency, static_cast<size_t>(faces) * 3, GFX_NO_ADJACENT_FACE);
    // First face seen on each edge (by its ends' point reps), waiting for its partner.
    std::unordered_map<uint64_t, uint32_t> open;
    open.reserve(static_cast<size_t>(faces) * 3);
    for (uint32_t f = 0; f < faces; f++) {
        for (uint32_t e = 0; e < 3; e++) {
            const uint32_t a = corners[f * 3 + e];
            const uint32_t b = corners[f * 3 + (e + 1) % 3];
            // An index outside the vertices would read past reps, so such an edge stays without a
            // neighbour.
            if (a >= vertices || b >= vertices)
                continue;
            const uint32_t ra = reps[a];
            const uint32_t rb = reps[b];
            // Both ends lie at one place, so there is no edge to share.
            if (ra == rb)
                continue;
            // Putting the smaller end first makes the key independent of direction: edges 7 to 2
            // and 2 to 7 both give 2 in the high half and 7 in the low half. Neighbours wound the
            // same way run along their shared edge in opposite directions.
            const uint64_t key = (static_cast<uint64_t>(std::min(ra, rb)) << 32) | std::max(ra, rb);
            const auto it = open.find(key);
            if (it == open.end()) {
                open.emplace(key, f * 3 + e);
                continue;
            }
            const uint32_t other = it->second;
            // A stored slot gives its face by division: slot 7 is edge 1 of face 2. A face is
            // never paired with itself. A matched edge leaves the map, so a third face on it waits
            // for a fourth instead of replacing the pair.
            if (other / 3 != f && adjacency[other] == GFX_NO_ADJACENT_FACE) {
                adjacency[other] = f;
                adjacency[f * 3 + e] = other / 3;
                open.erase(it);
            }
        }
    }
    return GFX_OK;
}

// Copies one element between two vertex layouts, zero-filling what the source lacks.
void Copy_Element(uint8_t *dst, int dst_offset, int dst_bytes, const uint8_t *src, int src_offset, int src_bytes)
{
    // A negative offset marks an element that the layout does not have.
    if (dst_offset < 0)
        return;
    // Sizes may differ: going from 2 to 3 texture floats copies 8 bytes and clears 4, while going
    // from 3 to 2 drops the last float.
    const int n = src_offset < 0 ? 0 : std::min(dst_bytes, src_bytes);
    if (n > 0)
        std::memcpy(dst + dst_offset, src + src_offset, static_cast<size_t>(n));
    if (n < dst_bytes)
        std::memset(dst + dst_offset + n, 0, static_cast<size_t>(dst_bytes - n));
}

// Writes each element of the target layout in full, so that no old buffer contents show through. A
// colour missing from the source becomes 0, which is black with zero alpha.
void Convert_Vertex(const Gfx_Vertex_Layout &to, uint8_t *dst, const Gfx_Vertex_Layout &from, const uint8_t *src)
{
    Copy_Element(dst, to.position, to.position_floats * 4, src, from.position, from.position_floats * 4);
    Copy_Element(dst, to.blend_weights, to.blend_weight_count * 4, src, from.blend_weights,
                 from.blend_weight_count * 4);
    Copy_Element(dst, to.blend_indices, 4, src, from.blend_indices, 4);
    Copy_Element(dst, to.normal, 12, src, from.normal, 12);
    Copy_Element(dst, to.point_size, 4, src, from.point_size, 4);
    Copy_Element(dst, to.diffuse, 4, src, from.diffuse, 4);
    Copy_Element(dst, to.specular, 4, src, from.specular, 4);
    for (int i = 0; i < to.texcoord_count; i++) {
        // Texture sets are matched by number. Past the source's count, -1 is passed as the offset
        // so that the set is cleared and the source's arrays are not consulted.
        const int have = i < from.texcoord_count;
        Copy_Element(dst, to.texcoord[i], to.texcoord_floats[i] * 4, src, have ? from.texcoord[i] : -1,
                     have ? from.texcoord_floats[i] * 4 : 0);
    }
}

// Faces and vertices keep their numbers and only the vertex layout, options and device may change,
// which is why the ids and the table can be copied unaltered.
Gfx_Result Core_Mesh::CloneMeshFVF(uint32_t new_options, uint32_t new_fvf, Gfx_Device *new_device, Gfx_Mesh **clone)
{
    if (!clone)
        return GFX_ERR_INVALID_CALL;
    *clone = nullptr;
    const Gfx_Vertex_Layout to = Decode_Fvf(new_fvf);
    const Gfx_Vertex_Layout from = Decode_Fvf(fvf);
    if (!to.valid || !new_device)
        return GFX_ERR_INVALID_CALL;
    Gfx_Result r = GFX_OK;
    Core_Mesh *m = Make_Mesh(faces, vertices, new_options, new_fvf, new_device, &r);
    if (!m)
        return r;
    void *src = nullptr;
    void *dst = nullptr;
    if (Gfx_Failed(r = vertex_buffer->Lock(0, 0, &src, GFX_LOCK_READONLY))) {
        m->Release();
        return r;
    }
    m->vertex_buffer->Lock(0, 0, &dst, 0);
    // Each side steps by its own stride, since the layouts may differ in size.
    for (uint32_t v = 0; v < vertices; v++)
        Convert_Vertex(to, static_cast<uint8_t *>(dst) + static_cast<size_t>(v) * m->stride, from,
                       static_cast<const uint8_t *>(src) + static_cast<size_t>(v) * stride);
    m->vertex_buffer->Unlock();
    vertex_buffer->Unlock();
    // Going through 32-bit corners lets the clone use another index width than the source.
    std::vector<uint32_t> corners;
    Read_Mesh_Indices(this, corners);
    Write_Mesh_Indices(m, corners);
    m->attributes = attributes;
    m->table = table;
    *clone = m;
    return GFX_OK;
}

// Renumbers vertices in order of first use and drops those that no face uses; faces are reordered
// only with GFX_MESHOPT_ATTRSORT. Both remaps lead from new to old numbers. face_remap needs one
// entry per face and adjacency_out three.
Gfx_Result Core_Mesh::Optimize(uint32_t flags, const uint32_t *adjacency_in, uint32_t *adjacency_out,
                               uint32_t *face_remap, Gfx_Buffer **vertex_remap, Gfx_Mesh **optimized)
{
    if (vertex_remap)
        *vertex_remap = nullptr;
    if (!optimized)
        return GFX_ERR_INVALID_CALL;
    *optimized = nullptr;
    const int sort = (flags & GFX_MESHOPT_ATTRSORT) != 0;
    // Without sorting there is no splitting, whatever the flags say.
    const int split = sort && !(flags & GFX_MESHOPT_DONOTSPLIT);

    // New face order: stable by attribute when sorting.
    std::vector<uint32_t> order(faces);
    for (uint32_t f = 0; f < faces; f++)
        order[f] = f;
    // Stability keeps faces with equal ids in their old order: ids 2 0 2 0 give the order 1 3 0 2.
    if (sort)
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return attributes[a] < attributes[b]; });

    // New vertices by first use; a vertex used under another attribute is
    // copied when splitting.
    std::vector<uint32_t> old_corners;
    Read_Mesh_Indices(this, old_corners);
    std::vector<uint32_t> new_corners(old_corners.size());
    std::vector<uint32_t> new_to_old;
    std::unordered_map<uint64_t, uint32_t> placed;
    placed.reserve(vertices);
    for (uint32_t nf = 0; nf < faces; nf++) {
        const uint32_t f = order[nf];
        for (uint32_t c = 0; c < 3; c++) {
            const uint32_t v = old_corners[f * 3 + c];
            // Checked before the new mesh exists, so there is nothing to release here.
            if (v >= vertices)
                return GFX_ERR_INVALID_CALL;
            // The key joins the id and the old vertex. When splitting, vertex 5 used under ids 0
            // and 1 has two keys and becomes two vertices; otherwise the high half is 0 and it
            // stays one.
            const uint64_t key = (static_cast<uint64_t>(split ? attributes[f] : 0) << 32) | v;
            // Offers the next free number, which is kept only if the key is new. The push_back has
            // to follow at once so that a vertex's number equals its place in new_to_old.
            const auto [it, fresh] = placed.emplace(key, static_cast<uint32_t>(new_to_old.size()));
            if (fresh)
                new_to_old.push_back(v);
            new_corners[nf * 3 + c] = it->second;
        }
    }
    const uint32_t new_vertices = static_cast<uint32_t>(new_to_old.size());
    uint32_t new_options = options;
    // Splitting can push a 16-bit mesh past the 65535 vertices that Make_Mesh accepts for it, so
    // the indices are widened.
    if (new_vertices > 65535)
        new_options |= GFX_MESH_32BIT;

    Gfx_Result r = GFX_OK;
    Core_Mesh *m = Make_Mesh(faces, new_vertices, new_options, fvf, device, &r);
    if (!m)
        return r;
    void *src = nullptr;
    void *dst = nullptr;
    vertex_buffer->Lock(0, 0, &src, GFX_LOCK_READONLY);
    m->vertex_buffer->Lock(0, 0, &dst, 0);
    // The format is unchanged, so whole vertices are copied with the one stride.
    for (uint32_t v = 0; v < new_vertices; v++)
        std::memcpy(static_cast<uint8_t *>(dst) + static_cast<size_t>(v) * stride,
                    static_cast<const uint8_t *>(src) + static_cast<size_t>(new_to_old[v]) * stride, stride);
    m->vertex_buffer->Unlock();
    vertex_buffer->Unlock();
    Write_Mesh_Indices(m, new_corners);
    // The ids must be in place before the table is built, because the ranges are read from them.
    for (uint32_t nf = 0; nf < faces; nf++)
        m->attributes[nf] = attributes[order[nf]];

    if (sort) {
        for (uint32_t nf = 0; nf < faces;) {
            // The vertex start begins at the largest value and last at 0, so the first corner sets
            // both.
            Gfx_Attribute_Range range = {m->attributes[nf], nf, 0, 0xFFFFFFFFu, 0};
            uint32_t last = 0;
            for (; nf < faces && m->attributes[nf] == range.AttribId; nf++, range.FaceCount++) {
                for (uint32_t c = 0; c < 3; c++) {
                    range.VertexStart = std::min(range.VertexStart, new_corners[nf * 3 + c]);
                    last = std::max(last, new_corners[nf * 3 + c]);
                }
            }
            // Both ends count: vertices 4 to 9 make 6. The range holds at least one face, as the
            // inner loop starts on a face with the range's own id.
            range.VertexCount = last - range.VertexStart + 1;
            m->table.push_back(range);
        }
    }

    // The inverse of order: 1 3 0 2 turns into 2 0 3 1.
    std::vector<uint32_t> old_to_new_face(faces);
    for (uint32_t nf = 0; nf < faces; nf++)
        old_to_new_face[order[nf]] = nf;
    if (adjacency_out) {
        if (adjacency_in) {
            for (uint32_t nf = 0; nf < faces; nf++) {
                for (uint32_t e = 0; e < 3; e++) {
                    // The row is found by the face's old number, and the neighbour in it is then
                    // renumbered. The edges need no change because a face keeps its corner order.
                    const uint32_t g = adjacency_in[order[nf] * 3 + e];
                    adjacency_out[nf * 3 + e] = g < faces ? old_to_new_face[g] : GFX_NO_ADJACENT_FACE;
                }
            }
        } else {
            // With epsilon 0 vertices match by equal position, so the copies made by splitting do
            // not cut faces apart.
            m->GenerateAdjacency(0.0f, adjacency_out);
        }
    }
    if (face_remap)
        std::copy(order.begin(), order.end(), face_remap);
    if (vertex_remap) {
        Gfx_Buffer *b = nullptr;
        // If this buffer cannot be made, the call still succeeds and *vertex_remap stays null, so
        // callers have to test the pointer.
        if (Gfx_Succeeded(Create_Buffer(new_vertices * 4, &b))) {
            std::memcpy(b->GetBufferPointer(), new_to_old.data(), new_vertices * 4);
            *vertex_remap = b;
        }
    }
    *optimized = m;
    return GFX_OK;
}

}  // namespace

Gfx_Result Create_Buffer(uint32_t size, Gfx_Buffer **buffer)
{
    if (!buffer)
        return GFX_ERR_INVALID_CALL;
    *buffer = new (std::nothrow) Core_Buffer(size);
    return *buffer ? GFX_OK : GFX_ERR_OUT_OF_MEMORY;
}

// Uses only the public interface, so it works on any Gfx_Mesh. After a failed lock it returns 0
// with corners resized but no indices read.
int Read_Mesh_Indices(Gfx_Mesh *mesh, std::vector<uint32_t> &corners)
{
    corners.resize(static_cast<size_t>(mesh->GetNumFaces()) * 3);
    void *data = nullptr;
    if (Gfx_Failed(mesh->LockIndexBuffer(GFX_LOCK_READONLY, &data)))
        return 0;
    if (mesh->GetOptions() & GFX_MESH_32BIT) {
        std::memcpy(corners.data(), data, corners.size() * 4);
    } else {
        const auto *in = static_cast<const uint16_t *>(data);
        for (size_t i = 0; i < corners.size(); i++)
            corners[i] = in[i];
    }
    mesh->UnlockIndexBuffer();
    return 1;
}

// corners has to hold exactly three entries per face of the mesh; its size is not compared with
// the buffer.
Gfx_Result Write_Mesh_Indices(Gfx_Mesh *mesh, const std::vector<uint32_t> &corners)
{
    void *data = nullptr;
    const Gfx_Result r = mesh->LockIndexBuffer(0, &data);
    if (Gfx_Failed(r))
        return r;
    if (mesh->GetOptions() & GFX_MESH_32BIT) {
        std::memcpy(data, corners.data(), corners.size() * 4);
    } else {
        auto *out = static_cast<uint16_t *>(data);
        // The cast drops the upper bits; the vertex limit in Make_Mesh keeps valid indices within
        // 16 bits.
        for (size_t i = 0; i < corners.size(); i++)
            out[i] = static_cast<uint16_t>(corners[i]);
    }
    mesh->UnlockIndexBuffer();
    return GFX_OK;
}

// On failure *mesh is set to null, as Make_Mesh returns null then.
Gfx_Result Create_Mesh_FVF(uint32_t faces, uint32_t vertices, uint32_t options, uint32_t fvf, Gfx_Device *device,
                           Gfx_Mesh **mesh)
{
    if (!mesh)
        return GFX_ERR_INVALID_CALL;
    Gfx_Result r = GFX_OK;
    *mesh = Make_Mesh(faces, vertices, options, fvf, device, &r);
    return r;
}
