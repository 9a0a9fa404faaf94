// volume_check.h -- reads a shadow-volume mesh back and checks that it is closed
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "platform/gfx/mesh.h"

namespace volume_test {

// What the finished mesh holds.
struct Volume {
    std::vector<Model_Vertex> vertices;
    std::vector<uint32_t> indices;
    uint32_t options = 0;
};

inline Volume Read_Volume(Gfx_Mesh *mesh)
{
    Volume out;
    out.options = mesh->GetOptions();
    void *data = nullptr;
    mesh->LockVertexBuffer(GFX_LOCK_READONLY, &data);
    const auto *v = static_cast<const Model_Vertex *>(data);
    out.vertices.assign(v, v + mesh->GetNumVertices());
    mesh->UnlockVertexBuffer();
    mesh->LockIndexBuffer(GFX_LOCK_READONLY, &data);
    for (uint32_t i = 0; i < mesh->GetNumFaces() * 3; i++)
        out.indices.push_back(out.options & GFX_MESH_32BIT ? static_cast<const uint32_t *>(data)[i]
                                                          : static_cast<const uint16_t *>(data)[i]);
    mesh->UnlockIndexBuffer();
    return out;
}

inline bool Same_Place(const Model_Vertex &a, const Model_Vertex &b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

/*
Check_Closed

Every edge of the volume between two places is met exactly once in each
direction. The edges of length zero (between copies of one corner, where
the degenerate quads meet) stay at zero length however the volume is
extruded, since all copies at a place move alike.
*/
inline testing::AssertionResult Check_Closed(const Volume &vol)
{
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t f = 0; f + 2 < vol.indices.size(); f += 3) {
        for (size_t c = 0; c < 3; c++) {
            const uint32_t a = vol.indices[f + c], b = vol.indices[f + (c + 1) % 3];
            if (a >= vol.vertices.size() || b >= vol.vertices.size())
                return testing::AssertionFailure() << "index out of the mesh in face " << f / 3;
            if (!Same_Place(vol.vertices[a], vol.vertices[b]))
                edges[{a, b}]++;
        }
    }
    for (const auto &[edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return testing::AssertionFailure() << "edge " << edge.first << "->" << edge.second << " met " << count
                                               << " times, back " << (back == edges.end() ? 0 : back->second);
    }
    return testing::AssertionSuccess();
}

}  // namespace volume_test
