// demo_meshes.cpp -- the static meshes of the demo data set: simple shapes written as text .x files,
// stored scrambled under their ".hxf" names
#include "tools/demo_data.h"
#include "tools/demo_geometry.h"

#include "assets/assets.h"
#include "platform/gfx/gfx_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Demo_Material {
    float r, g, b, a;
    float power;
    float emissive;          // grey emissive level
    const char *texture;     // file name as the mesh file writes it; null for none
    float glow = 0.0f;       // emissive in the material's own colour, added to the grey
};

// One mesh being built: corners with normals and texture coordinates, and
// faces (of three or four corners) each with a material.
struct Mesh_Builder {
    std::vector<Gfx_Vector3> positions;
    std::vector<Gfx_Vector3> normals;
    std::vector<Gfx_Vector2> uvs;
    std::vector<std::vector<int>> faces;
    std::vector<int> face_material;
    std::vector<Demo_Material> materials;
    int write_normals = 1;
    int write_uvs = 1;
    int shared_material = -1;       // this material goes out as a top-level named one, by reference
    float frame_scale = 1.0f;       // the Root frame's transform

    int Corner(Gfx_Vector3 p, Gfx_Vector3 n, Gfx_Vector2 uv)
    {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }

    // A face whose front looks along facing: the corners are turned to the
    // device's clockwise winding when they are not.
    void Face(std::vector<int> corners, Gfx_Vector3 facing, int material)
    {
        if (!Faces_Along(positions[static_cast<size_t>(corners[0])], positions[static_cast<size_t>(corners[1])],
                         positions[static_cast<size_t>(corners[2])], facing))
            std::reverse(corners.begin(), corners.end());
        faces.push_back(std::move(corners));
        face_material.push_back(material);
    }
};

// A rectangle from corner c along the axes a and b, facing n, texture repeated.
void Add_Quad(Mesh_Builder &m, Gfx_Vector3 c, Gfx_Vector3 a, Gfx_Vector3 b, Gfx_Vector3 n, float repeat, int material)
{
    auto at = [&](float s, float t) { return V(c.x + a.x * s + b.x * t, c.y + a.y * s + b.y * t, c.z + a.z * s + b.z * t); };
    const int i0 = m.Corner(at(0, 0), n, {0, repeat});
    const int i1 = m.Corner(at(1, 0), n, {repeat, repeat});
    const int i2 = m.Corner(at(1, 1), n, {repeat, 0});
    const int i3 = m.Corner(at(0, 1), n, {0, 0});
    m.Face({i0, i1, i2, i3}, n, material);
}

void Add_Box(Mesh_Builder &m, Gfx_Vector3 centre, Gfx_Vector3 half, int material)
{
    const float x = half.x, y = half.y, z = half.z;
    const Gfx_Vector3 c = centre;
    Add_Quad(m, V(c.x - x, c.y - y, c.z - z), V(2 * x, 0, 0), V(0, 2 * y, 0), V(0, 0, -1), 1, material);
    Add_Quad(m, V(c.x + x, c.y - y, c.z + z), V(-2 * x, 0, 0), V(0, 2 * y, 0), V(0, 0, 1), 1, material);
    Add_Quad(m, V(c.x - x, c.y + y, c.z - z), V(2 * x, 0, 0), V(0, 0, 2 * z), V(0, 1, 0), 1, material);
    Add_Quad(m, V(c.x - x, c.y - y, c.z + z), V(2 * x, 0, 0), V(0, 0, -2 * z), V(0, -1, 0), 1, material);
    Add_Quad(m, V(c.x - x, c.y - y, c.z + z), V(0, 0, -2 * z), V(0, 2 * y, 0), V(-1, 0, 0), 1, material);
    Add_Quad(m, V(c.x + x, c.y - y, c.z - z), V(0, 0, 2 * z), V(0, 2 * y, 0), V(1, 0, 0), 1, material);
}

// A sphere of slices x stacks; inward for skies.
void Add_Sphere(Mesh_Builder &m, float radius, int slices, int stacks, int inward, int material)
{
    const int base = static_cast<int>(m.positions.size());
    for (int j = 0; j <= stacks; j++) {
        const float phi = PI * static_cast<float>(j) / stacks;
        for (int i = 0; i <= slices; i++) {
            const float theta = 2.0f * PI * static_cast<float>(i) / slices;
            const Gfx_Vector3 n = V(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            const Gfx_Vector3 facing = inward ? V(-n.x, -n.y, -n.z) : n;
            m.Corner(V(n.x * radius, n.y * radius, n.z * radius), facing,
                     {static_cast<float>(i) / slices, static_cast<float>(j) / stacks});
        }
    }
    for (int j = 0; j < stacks; j++) {
        for (int i = 0; i < slices; i++) {
            const int a = base + j * (slices + 1) + i;
            const int b = a + slices + 1;
            Gfx_Vector3 mid = m.normals[static_cast<size_t>(a)];
            Vec3_Add(&mid, &mid, &m.normals[static_cast<size_t>(b + 1)]);
            if (j == 0)
                m.Face({a, b + 1, b}, mid, material);
            else if (j == stacks - 1)
                m.Face({a, a + 1, b}, mid, material);
            else
                m.Face({a, a + 1, b + 1, b}, mid, material);
        }
    }
}

// A flat ring (inner 0: a disc) in the x-z plane, facing up.
void Add_Ring(Mesh_Builder &m, float inner, float outer, float y, int segments, int material)
{
    const Gfx_Vector3 up = V(0, 1, 0);
    for (int i = 0; i < segments; i++) {
        const float t0 = 2.0f * PI * i / segments;
        const float t1 = 2.0f * PI * (i + 1) / segments;
        auto at = [&](float r, float t) {
            return m.Corner(V(r * std::cos(t), y, r * std::sin(t)), up,
                            {0.5f + 0.5f * r / outer * std::cos(t), 0.5f - 0.5f * r / outer * std::sin(t)});
        };
        if (inner <= 0.0f)
            m.Face({at(0, t0), at(outer, t0), at(outer, t1)}, up, material);
        else
            m.Face({at(inner, t0), at(outer, t0), at(outer, t1), at(inner, t1)}, up, material);
    }
}

// A side wall between two rings (a cylinder, or a cone when one radius is 0), facing out.
void Add_Wall(Mesh_Builder &m, float r0, float y0, float r1, float y1, int segments, float turns, int material)
{
    for (int i = 0; i < segments; i++) {
        const float t0 = 2.0f * PI * i / segments;
        const float t1 = 2.0f * PI * (i + 1) / segments;
        const float twist = turns * 2.0f * PI;
        const Gfx_Vector3 n0 = V(std::cos(t0), 0, std::sin(t0));
        const Gfx_Vector3 n1 = V(std::cos(t1), 0, std::sin(t1));
        const float u0 = static_cast<float>(i) / segments;
        const float u1 = static_cast<float>(i + 1) / segments;
        const int a = m.Corner(V(r0 * std::cos(t0), y0, r0 * std::sin(t0)), n0, {u0, 1});
        const int b = m.Corner(V(r0 * std::cos(t1), y0, r0 * std::sin(t1)), n1, {u1, 1});
        const int c = m.Corner(V(r1 * std::cos(t1 + twist), y1, r1 * std::sin(t1 + twist)), n1, {u1, 0});
        const int d = m.Corner(V(r1 * std::cos(t0 + twist), y1, r1 * std::sin(t0 + twist)), n0, {u0, 0});
        Gfx_Vector3 out;
        Vec3_Add(&out, &n0, &n1);
        m.Face({a, b, c, d}, out, material);
    }
}

// An eight-faced crystal.
void Add_Crystal(Mesh_Builder &m, float radius, float height, int material)
{
    const Gfx_Vector3 tips[2] = {V(0, height, 0), V(0, -height, 0)};
    const Gfx_Vector3 around[4] = {V(radius, 0, 0), V(0, 0, radius), V(-radius, 0, 0), V(0, 0, -radius)};
    for (int t = 0; t < 2; t++) {
        for (int i = 0; i < 4; i++) {
            const Gfx_Vector3 p0 = tips[t];
            const Gfx_Vector3 p1 = around[i];
            const Gfx_Vector3 p2 = around[(i + 1) % 4];
            const Gfx_Vector3 out = V(p0.x + p1.x + p2.x, p0.y + p1.y + p2.y, p0.z + p1.z + p2.z);
            m.Face({m.Corner(p0, out, {0.5f, 0}), m.Corner(p1, out, {0, 1}), m.Corner(p2, out, {1, 1})}, out, material);
        }
    }
}

// A cut gem standing on its point: a flat table on top, a crown of
// sloping quads down to the girdle, and a pavilion of triangles to the
// point. Every facet carries its own normal, so the gem flashes as it turns.
void Add_Gem(Mesh_Builder &m, float radius, float crown, float pavilion, int sides, int material)
{
    const float table = radius * 0.55f;
    auto ring = [&](float r, int i, float y) {
        const float t = 2.0f * PI * static_cast<float>(i % sides) / static_cast<float>(sides);
        return V(r * std::cos(t), y, r * std::sin(t));
    };
    auto facet = [&](std::vector<Gfx_Vector3> p) {
        Gfx_Vector3 e1, e2, n;
        Vec3_Subtract(&e1, &p[1], &p[0]);
        Vec3_Subtract(&e2, &p[2], &p[0]);
        Vec3_Cross(&n, &e1, &e2);
        Gfx_Vector3 centre = V(0, 0, 0);
        for (const Gfx_Vector3 &q : p)
            Vec3_Add(&centre, &centre, &q);
        if (Vec3_Dot(&n, &centre) < 0.0f)
            n = V(-n.x, -n.y, -n.z);
        Vec3_Normalize(&n, &n);
        std::vector<int> corners;
        for (const Gfx_Vector3 &q : p)
            corners.push_back(m.Corner(q, n, {0.5f, 0.5f}));
        m.Face(corners, n, material);
    };
    for (int i = 0; i < sides; i++) {
        facet({V(0, crown, 0), ring(table, i, crown), ring(table, i + 1, crown)});
        facet({ring(table, i, crown), ring(radius, i, 0), ring(radius, i + 1, 0), ring(table, i + 1, crown)});
        facet({ring(radius, i, 0), V(0, -pavilion, 0), ring(radius, i + 1, 0)});
    }
}

// A prism of a triangle in the x-y plane, depth along z.
void Add_Prism(Mesh_Builder &m, float side, float depth, int material)
{
    const Gfx_Vector3 t[3] = {V(0, side * 0.577f, 0), V(side * 0.5f, -side * 0.289f, 0), V(-side * 0.5f, -side * 0.289f, 0)};
    for (int end = 0; end < 2; end++) {
        const float z = end ? depth / 2 : -depth / 2;
        const Gfx_Vector3 n = V(0, 0, end ? 1.0f : -1.0f);
        m.Face({m.Corner(V(t[0].x, t[0].y, z), n, {0.5f, 0}), m.Corner(V(t[1].x, t[1].y, z), n, {1, 1}),
                m.Corner(V(t[2].x, t[2].y, z), n, {0, 1})},
               n, material);
    }
    for (int i = 0; i < 3; i++) {
        const Gfx_Vector3 a = t[i];
        const Gfx_Vector3 b = t[(i + 1) % 3];
        Gfx_Vector3 out = V((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
        Add_Quad(m, V(a.x, a.y, -depth / 2), V(b.x - a.x, b.y - a.y, 0), V(0, 0, depth), out, 1, material);
    }
}

void Write_Material(std::string &out, const Demo_Material &mat, const char *name)
{
    char line[256];
    std::snprintf(line, sizeof(line), "Material %s {\n %.6f;%.6f;%.6f;%.6f;;\n %.6f;\n 0.300000;0.300000;0.300000;;\n %.6f;%.6f;%.6f;;\n",
                  name, mat.r, mat.g, mat.b, mat.a, mat.power, mat.emissive + mat.glow * mat.r,
                  mat.emissive + mat.glow * mat.g, mat.emissive + mat.glow * mat.b);
    out += line;
    if (mat.texture)
        out += std::string(" TextureFilename { \"") + mat.texture + "\"; }\n";
    out += "}\n";
}

std::string Write_X(const Mesh_Builder &m, const char *mesh_name)
{
    char line[256];
    std::string out = "xof 0303txt 0032\n";
    out += "// " + std::string(mesh_name) + " -- demo mesh\n";
    if (m.shared_material >= 0)
        Write_Material(out, m.materials[static_cast<size_t>(m.shared_material)], "Shared_Material");
    std::snprintf(line, sizeof(line),
                  "Frame Root {\n FrameTransformMatrix {\n  %.6f,0,0,0, 0,%.6f,0,0, 0,0,%.6f,0, 0,0,0,1;;\n }\n",
                  m.frame_scale, m.frame_scale, m.frame_scale);
    out += line;
    out += " Mesh " + std::string(mesh_name) + " {\n";
    std::snprintf(line, sizeof(line), "  %zu;\n", m.positions.size());
    out += line;
    for (size_t i = 0; i < m.positions.size(); i++) {
        const Gfx_Vector3 &p = m.positions[i];
        std::snprintf(line, sizeof(line), "  %.6f;%.6f;%.6f;%s\n", p.x, p.y, p.z, i + 1 < m.positions.size() ? "," : ";");
        out += line;
    }
    auto write_faces = [&]() {
        std::snprintf(line, sizeof(line), "  %zu;\n", m.faces.size());
        out += line;
        for (size_t f = 0; f < m.faces.size(); f++) {
            std::string face = "  " + std::to_string(m.faces[f].size()) + ";";
            for (size_t c = 0; c < m.faces[f].size(); c++)
                face += std::to_string(m.faces[f][c]) + (c + 1 < m.faces[f].size() ? "," : "");
            face += f + 1 < m.faces.size() ? ";,\n" : ";;\n";
            out += face;
        }
    };
    write_faces();
    if (m.write_normals) {
        out += "  MeshNormals {\n";
        std::snprintf(line, sizeof(line), "  %zu;\n", m.normals.size());
        out += line;
        for (size_t i = 0; i < m.normals.size(); i++) {
            Gfx_Vector3 n;
            Vec3_Normalize(&n, &m.normals[i]);
            std::snprintf(line, sizeof(line), "  %.6f;%.6f;%.6f;%s\n", n.x, n.y, n.z, i + 1 < m.normals.size() ? "," : ";");
            out += line;
        }
        write_faces();
        out += "  }\n";
    }
    if (m.write_uvs) {
        out += "  MeshTextureCoords {\n";
        std::snprintf(line, sizeof(line), "  %zu;\n", m.uvs.size());
        out += line;
        for (size_t i = 0; i < m.uvs.size(); i++) {
            std::snprintf(line, sizeof(line), "  %.6f;%.6f;%s\n", m.uvs[i].x, m.uvs[i].y, i + 1 < m.uvs.size() ? "," : ";");
            out += line;
        }
        out += "  }\n";
    }
    out += "  MeshMaterialList {\n";
    std::snprintf(line, sizeof(line), "  %zu;\n  %zu;\n  ", m.materials.size(), m.faces.size());
    out += line;
    for (size_t f = 0; f < m.face_material.size(); f++)
        out += std::to_string(m.face_material[f]) + (f + 1 < m.face_material.size() ? "," : ";;\n");
    for (size_t i = 0; i < m.materials.size(); i++) {
        if (static_cast<int>(i) == m.shared_material) {
            out += "  { Shared_Material }\n";
            continue;
        }
        Write_Material(out, m.materials[i], ("Material_" + std::to_string(i)).c_str());
    }
    out += "  }\n }\n}\n";
    return out;
}

constexpr Demo_Material WHITE = {1, 1, 1, 1, 0, 0, nullptr};

Demo_Material Textured(const char *texture, float emissive = 0.0f) { return {1, 1, 1, 1, 0, emissive, texture}; }
Demo_Material Colour(float r, float g, float b, float power = 8.0f) { return {r, g, b, 1, power, 0, nullptr}; }

// The shape of each mesh row of the start-up loader.
Mesh_Builder Build_Mesh(const char *name)
{
    Mesh_Builder m;
    const std::string n = name;
    if (n == "X_Data\\Ita.x") {   // a floor board, for blob shadows and effects; normals left to the loader
        m.materials = {WHITE};
        Add_Quad(m, V(-50, 0, 50), V(100, 0, 0), V(0, 0, -100), V(0, 1, 0), 1, 0);
        m.write_normals = 0;
    } else if (n == "X_Data\\Efe_1.x") {   // two crossed cards
        m.materials = {WHITE};
        Add_Quad(m, V(-10, 0, 0), V(20, 0, 0), V(0, 20, 0), V(0, 0, -1), 1, 0);
        Add_Quad(m, V(0, 0, 10), V(0, 0, -20), V(0, 20, 0), V(-1, 0, 0), 1, 0);
    } else if (n == "X_Data\\Y_Ita.x") {
        // The effects' upright board: the battle's camera may see it from
        // either side (effects are drawn with clockwise culling), so it has
        // a face each way. Clockwise culling shows a face from behind, so
        // each face runs its picture the other way round, and text (the
        // select's heading and cards) reads left to right from either side.
        m.materials = {WHITE};
        Add_Quad(m, V(30, -30, 0), V(-60, 0, 0), V(0, 60, 0), V(0, 0, -1), 1, 0);
        Add_Quad(m, V(-30, -30, 0), V(60, 0, 0), V(0, 60, 0), V(0, 0, 1), 1, 0);
    } else if (n == "X_Data\\Char_Sl_Y.x") {
        // An upright board whose front looks along +z: the battle's camera
        // stands on that side and sees it unturned; the menus' camera stands
        // on the other side and turns it by 180 degrees about y.
        m.materials = {Textured("Gra\\SelBack_Frame_2.png")};
        Add_Quad(m, V(-30, -30, 0), V(60, 0, 0), V(0, 60, 0), V(0, 0, 1), 1, 0);
    } else if (n == "X_Data\\Y_Ryoumen.x") {   // an upright board seen from both sides
        m.materials = {WHITE};
        Add_Quad(m, V(-30, -30, 0), V(60, 0, 0), V(0, 60, 0), V(0, 0, -1), 1, 0);
        Add_Quad(m, V(30, -30, 0), V(-60, 0, 0), V(0, 60, 0), V(0, 0, 1), 1, 0);
    } else if (n == "X_Data\\H_Jimen.x" || n == "X_Data\\H_Umi.x") {   // ground and sea
        m.materials = {Textured(n == "X_Data\\H_Jimen.x" ? "X_Data\\Yuka.bmp" : "Gra\\Umi.JPG")};
        Add_Quad(m, V(-5000, 0, 5000), V(10000, 0, 0), V(0, 0, -10000), V(0, 1, 0), 16, 0);
    } else if (n == "X_Data\\Char_3_Wep.x" || n == "X_Data\\Char4_Wep.x" || n == "X_Data\\C2_Wep.x" ||
               n == "X_Data\\Mesu.x") {   // a blade on a grip
        m.materials = {Colour(0.85f, 0.88f, 0.95f, 40.0f), Colour(0.35f, 0.2f, 0.1f)};
        const float length = n == "X_Data\\Mesu.x" ? 60.0f : 160.0f;
        Add_Box(m, V(0, length / 2 + 20, 0), V(4, length / 2, 1.5f), 0);
        Add_Box(m, V(0, 10, 0), V(3, 10, 3), 1);
        Add_Box(m, V(0, 20, 0), V(12, 2, 4), 1);
    } else if (n == "X_Data\\stage_7_0.x" || n == "X_Data\\stage_5.x") {   // a stage platform
        m.materials = {Textured("Gra\\Sabaku2.JPG"), Colour(0.45f, 0.4f, 0.35f)};
        m.shared_material = 1;
        Add_Box(m, V(0, -50, 0), V(3000, 50, 1500), 0);
        Add_Box(m, V(0, 100, 1400), V(3000, 100, 100), 1);
    } else if (n == "X_Data\\SelRot.x") {   // a turning band
        m.materials = {Textured("Gra\\SelBack_Rot_1.bmp")};
        Add_Wall(m, 100, -20, 100, 20, 32, 0.0f, 0);
    } else if (n == "X_Data\\SelSank.x") {   // a triangular prism
        m.materials = {Textured("Gra\\SelBack_Rot_2.bmp"), Colour(1, 0.8f, 0.2f)};
        Add_Prism(m, 60, 20, 0);
        m.face_material[0] = 1;
        m.face_material[1] = 1;
    } else if (n == "X_Data\\Maru.x") {   // a flat disc
        m.materials = {Textured("Gra\\\\maru.jpg", 0.2f)};   // written with a doubled separator
        Add_Ring(m, 0, 50, 0, 32, 0);
    } else if (n == "X_Data\\Sora.x" || n == "X_Data\\stage_0_1.x") {   // sky domes, seen from inside
        m.materials = {Textured("Gra\\Sora_2.png", 1.0f)};
        Add_Sphere(m, 1000, 24, 12, 1, 0);
        m.frame_scale = 1.0f;
    } else if (n == "X_Data\\stage_0_2.x") {   // the second, thinner sky layer
        m.materials = {Textured("Gra\\Sora_Kumo.png", 1.0f)};
        Add_Sphere(m, 900, 24, 8, 1, 0);
        m.frame_scale = 1.05f;
    } else if (n == "X_Data\\kemuri.x" || n == "X_Data\\Char_13_X_1.x") {   // puffs and balls
        // The smoke has a picture of its own: the trail objects draw
        // "Gra\\Kemu.png" blended by its alpha, the smoke is added.
        m.materials = {n == "X_Data\\kemuri.x" ? Textured("Gra\\Kemuri.png") : WHITE};
        Add_Sphere(m, n == "X_Data\\kemuri.x" ? 20.0f : 10.0f, 12, 8, 0, 0);
    } else if (n == "X_Data\\Deb.x" || n == "X_Data\\Deb_Red.x") {
        // Small gems: the joint markers of fighters drawn without shaders
        // (scale 25) and, in red, the title menu's spinning marker (scale 8).
        // They glow a little in their own colour, so the facets that face
        // away from the light still read.
        Demo_Material gem = n == "X_Data\\Deb.x" ? Colour(0.8f, 0.8f, 0.82f, 30.0f) : Colour(0.95f, 0.12f, 0.08f, 30.0f);
        gem.glow = 0.7f;
        m.materials = {gem};
        Add_Gem(m, 3.4f, 1.6f, 3.8f, 8, 0);
        m.write_uvs = 0;
    } else if (n == "X_Data\\Koori.x") {   // ice
        m.materials = {{0.7f, 0.85f, 1.0f, 0.8f, 30.0f, 0.2f, nullptr}};
        Add_Crystal(m, 30, 60, 0);
    } else if (n == "X_Data\\M_Y.x" || n == "X_Data\\M_Y_2.x") {   // arrow heads
        m.materials = {n == "X_Data\\M_Y.x" ? Colour(1, 0.85f, 0.2f) : Colour(0.2f, 0.6f, 1)};
        Add_Wall(m, 20, 0, 0, 60, 16, 0.0f, 0);
        Add_Ring(m, 0, 20, 0, 16, 0);
    } else if (n == "X_Data\\Tatumaki.x") {   // a whirlwind: a twisted open cone
        m.materials = {Textured("Gra\\Eff_14.png", 0.5f)};
        Add_Wall(m, 20, 0, 120, 400, 24, 0.25f, 0);
    } else {
        m.materials = {WHITE};
        Add_Box(m, V(0, 0, 0), V(20, 20, 20), 0);
    }
    return m;
}

}  // namespace

int Write_Demo_Meshes(const std::string &dir)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Demo_Image_Keys(keys);
    for (const Startup_Mesh &row : STARTUP_MESHES) {
        const Mesh_Builder m = Build_Mesh(row.name);
        const std::string stored = Make_Stored_Name(row.name, ".hxf");
        const size_t slash = stored.find_last_of('\\');
        const std::string text = Write_X(m, stored.substr(slash + 1, stored.size() - slash - 5).c_str());
        if (!Write_Scrambled_Demo_File(dir, stored, std::vector<uint8_t>(text.begin(), text.end()), keys))
            return 0;
    }
    return 1;
}
