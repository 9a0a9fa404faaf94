// mesh.h -- meshes: the text .x file format, attribute tables, clones, normals and adjacency
#pragma once

// A mesh is a vertex buffer and an index buffer on the device (a triangle
// list), one attribute id per face and, once sorted, an attribute table that
// says where the faces and vertices of each attribute lie. It follows the
// device's reference counting: creators return it with one reference.
//
// The .x reader takes the text form of the format ("xof 0302txt 0032" or
// 0303, 32- or 64-bit floats); binary and compressed files are refused.
// It reads frames (their FrameTransformMatrix applied down the hierarchy),
// meshes with faces of three or more corners (fanned into triangles),
// MeshNormals, MeshTextureCoords and MeshMaterialList with Material objects
// inline or by reference to a named top-level Material (face colour, power,
// specular, emissive and TextureFilename). Every mesh of the file is merged
// into one, its materials appended in file order. Templates and other data
// objects (animations, skin data, vertex colours) are skipped. A file
// without a material list gives one white material. The vertex format is
// XYZ, plus NORMAL when the file has normals and TEX1 when it has texture
// coordinates; vertices that share a position but differ in normal are split.
// A material's Ambient is left 0 (the format has no ambient colour);
// Specular and Emissive get alpha 1.

#include <cstdint>

#include "platform/gfx/device.h"

// Where the faces and vertices of one attribute lie in a sorted mesh.
struct Gfx_Attribute_Range {
    uint32_t AttribId;
    uint32_t FaceStart;
    uint32_t FaceCount;
    uint32_t VertexStart;
    uint32_t VertexCount;
};

// Options of a mesh: index size and the pools and usages of its buffers.
enum Gfx_Mesh_Options : uint32_t {
    GFX_MESH_32BIT = 0x001,
    GFX_MESH_VB_SYSTEMMEM = 0x010,
    GFX_MESH_VB_MANAGED = 0x020,
    GFX_MESH_VB_WRITEONLY = 0x040,
    GFX_MESH_VB_DYNAMIC = 0x080,
    GFX_MESH_IB_SYSTEMMEM = 0x100,
    GFX_MESH_IB_MANAGED = 0x200,
    GFX_MESH_IB_WRITEONLY = 0x400,
    GFX_MESH_IB_DYNAMIC = 0x800,
    GFX_MESH_SYSTEMMEM = 0x110,
    GFX_MESH_MANAGED = 0x220,
    GFX_MESH_WRITEONLY = 0x440,
    GFX_MESH_DYNAMIC = 0x880,
};

// Optimize flags. ATTRSORT sorts the faces by attribute (stable), drops
// unused vertices, orders the vertices by first use and, unless DONOTSPLIT,
// gives each attribute its own copy of a vertex that several attributes
// share, so that every attribute's vertices form one range of the table.
// The others are accepted and change nothing more.
enum Gfx_Mesh_Optimize_Flags : uint32_t {
    GFX_MESHOPT_DEVICEINDEPENDENT = 0x00400000,
    GFX_MESHOPT_COMPACT = 0x01000000,
    GFX_MESHOPT_ATTRSORT = 0x02000000,
    GFX_MESHOPT_VERTEXCACHE = 0x04000000,
    GFX_MESHOPT_STRIPREORDER = 0x08000000,
    GFX_MESHOPT_IGNOREVERTS = 0x10000000,
    GFX_MESHOPT_DONOTSPLIT = 0x20000000,
};

// No neighbour across an edge, in adjacency arrays.
inline constexpr uint32_t GFX_NO_ADJACENT_FACE = 0xFFFFFFFFu;

// A material as a mesh file gives it; the name points into the same buffer
// (null when the material names no texture file).
struct Gfx_X_Material {
    Gfx_Material MatD3D;
    char *pTextureFilename;
};

// A block of bytes handed out by the mesh calls (adjacency, materials).
class Gfx_Buffer : public Gfx_Unknown {
public:
    virtual void *GetBufferPointer() = 0;
    virtual uint32_t GetBufferSize() = 0;
};

Gfx_Result Create_Buffer(uint32_t size, Gfx_Buffer **buffer);

class Gfx_Mesh : public Gfx_Unknown {
public:
    // Sets the mesh's vertex format, stream 0 and indices on the device and
    // draws the faces of one attribute: the table's range when the mesh has
    // a table, else every run of faces with that id. An id with no faces
    // draws nothing and succeeds.
    virtual Gfx_Result DrawSubset(uint32_t attrib_id) = 0;
    virtual uint32_t GetNumFaces() = 0;
    virtual uint32_t GetNumVertices() = 0;
    virtual uint32_t GetFVF() = 0;
    virtual uint32_t GetNumBytesPerVertex() = 0;
    virtual uint32_t GetOptions() = 0;
    virtual Gfx_Result GetDevice(Gfx_Device **device) = 0;
    // The buffers, with a reference.
    virtual Gfx_Result GetVertexBuffer(Gfx_Vertex_Buffer **buffer) = 0;
    virtual Gfx_Result GetIndexBuffer(Gfx_Index_Buffer **buffer) = 0;
    virtual Gfx_Result LockVertexBuffer(uint32_t flags, void **data) = 0;
    virtual Gfx_Result UnlockVertexBuffer() = 0;
    // 16-bit indices, or 32-bit with GFX_MESH_32BIT; three per face.
    virtual Gfx_Result LockIndexBuffer(uint32_t flags, void **data) = 0;
    virtual Gfx_Result UnlockIndexBuffer() = 0;
    // One attribute id per face. Writing through the lock drops the table.
    virtual Gfx_Result LockAttributeBuffer(uint32_t flags, uint32_t **data) = 0;
    virtual Gfx_Result UnlockAttributeBuffer() = 0;
    // table null: *size gets the entry count. Otherwise up to *size entries.
    virtual Gfx_Result GetAttributeTable(Gfx_Attribute_Range *table, uint32_t *size) = 0;
    virtual Gfx_Result SetAttributeTable(const Gfx_Attribute_Range *table, uint32_t size) = 0;
    // Three entries per face: the face across edges (0,1), (1,2), (2,0),
    // GFX_NO_ADJACENT_FACE for none. Corners within epsilon count as one.
    virtual Gfx_Result GenerateAdjacency(float epsilon, uint32_t *adjacency) = 0;
    // A copy in another vertex format and options: elements both formats
    // have are copied, the others are zero (texture coordinates and normals
    // included). Faces, attributes and the table are kept.
    virtual Gfx_Result CloneMeshFVF(uint32_t options, uint32_t fvf, Gfx_Device *device, Gfx_Mesh **clone) = 0;
    // A reordered copy (see Gfx_Mesh_Optimize_Flags). adjacency_in (3 per
    // face, may be null) is carried over into adjacency_out; face_remap gets
    // the old face of each new face, vertex_remap a buffer with the old
    // vertex of each new vertex. Every output may be null.
    virtual Gfx_Result Optimize(uint32_t flags, const uint32_t *adjacency_in, uint32_t *adjacency_out,
                                uint32_t *face_remap, Gfx_Buffer **vertex_remap, Gfx_Mesh **optimized) = 0;
};

// An empty mesh (buffers of the given sizes, attributes 0, no table).
Gfx_Result Create_Mesh_FVF(uint32_t faces, uint32_t vertices, uint32_t options, uint32_t fvf, Gfx_Device *device,
                           Gfx_Mesh **mesh);

// Reads a text .x file. adjacency (3 per face), materials (Gfx_X_Material
// entries), effect_instances (always set to null: the files carry none
// that the game uses) and material_count may each be null. Bytes that are
// no readable text .x file give GFX_ERR_INVALID_DATA and nothing is made.
Gfx_Result Load_Mesh_From_X_In_Memory(const void *data, uint32_t size, uint32_t options, Gfx_Device *device,
                                      Gfx_Buffer **adjacency, Gfx_Buffer **materials, Gfx_Buffer **effect_instances,
                                      uint32_t *material_count, Gfx_Mesh **mesh);

// Vertex normals from the faces around each vertex, weighted by the
// corner's angle. With adjacency, the corners of adjacent faces at the same
// position share one normal; without it, each vertex gets the faces that
// use that vertex. The mesh needs a NORMAL element.
Gfx_Result Compute_Normals(Gfx_Mesh *mesh, const uint32_t *adjacency);

// Tangents from the texture coordinates of set texture_set, written into
// texture coordinate set tangent_set (which must have three floats).
Gfx_Result Compute_Tangent(Gfx_Mesh *mesh, uint32_t texture_set, uint32_t tangent_set, const uint32_t *adjacency);
