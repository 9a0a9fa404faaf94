// demo_figure_models.cpp -- the skinned models of the fighters, stages and mobs, and their file texts
#include "tools/demo_figures.h"

#include "assets/assets.h"
#include "render/render.h"
#include "platform/gfx/image.h"
#include "tools/demo_canvas.h"
#include "tools/demo_geometry.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int TUBE_SIDES = 6;
constexpr float SPECULAR_LEVEL = 0.3f;
constexpr float AMBIENT_SHARE = 0.6f;

Gfx_Vector3 Sub(Gfx_Vector3 a, Gfx_Vector3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Gfx_Vector3 Mad(Gfx_Vector3 a, Gfx_Vector3 d, float s)
{
    return {a.x + d.x * s, a.y + d.y * s, a.z + d.z * s};
}

Gfx_Vector3 Unit(Gfx_Vector3 v)
{
    Gfx_Vector3 out;
    Vec3_Normalize(&out, &v);
    return out;
}

Gfx_Vector3 Cross(Gfx_Vector3 a, Gfx_Vector3 b)
{
    Gfx_Vector3 out;
    Vec3_Cross(&out, &a, &b);
    return out;
}

float Dot(Gfx_Vector3 a, Gfx_Vector3 b)
{
    return Vec3_Dot(&a, &b);
}

uint32_t Bone_Word(int bone)
{
    const uint32_t b = static_cast<uint32_t>(bone);
    return b | b << 8 | b << 16 | b << 24;
}

// The first bone in the low byte, the other in the three above it.
uint32_t Bone_Pair_Word(int bone, int other)
{
    const uint32_t o = static_cast<uint32_t>(other);
    return static_cast<uint32_t>(bone) | o << 8 | o << 16 | o << 24;
}

uint32_t Shade(uint32_t argb, float k)
{
    auto ch = [&](int shift) {
        const float v = static_cast<float>((argb >> shift) & 0xFF) * k;
        return static_cast<uint32_t>(v > 255.0f ? 255.0f : v) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// A triangle whose front looks along outward (its corners turned if not).
void Add_Face(Demo_Model &m, int material, int a, int b, int c, Gfx_Vector3 outward)
{
    const std::vector<Demo_Vertex> &vs = m.vertices[static_cast<size_t>(material)];
    if (!Faces_Along(vs[static_cast<size_t>(a)].pos, vs[static_cast<size_t>(b)].pos, vs[static_cast<size_t>(c)].pos,
                     outward))
        std::swap(b, c);
    m.faces[static_cast<size_t>(material)].push_back({a, b, c});
}

std::vector<uint8_t> Encode_Png(const Demo_Canvas &canvas)
{
    std::vector<uint8_t> file;
    Encode_Image_File(GFX_IFF_PNG, canvas.pixels().data(), canvas.width(), canvas.height(), file);
    return file;
}

// The head's picture: u runs round the head with the face a quarter of the
// way round, v from the crown down. The face pictures the battle swaps in
// (eyes closed, and the alternate face) keep the same layout.
std::vector<uint8_t> Face_Picture(uint32_t skin, uint32_t hair, int face)
{
    Demo_Canvas c(64, 32, skin);
    c.Fill_Rect(0, 0, 64, 7, hair, 1);
    c.Fill_Rect(30, 0, 64, 20, hair, 1);   // hair down the back of the head
    const uint32_t ink = 0xFF202020u;
    switch (face) {
    case DEMO_FACE_CLOSED:
        c.Fill_Rect(11, 14, 16, 15, ink, 1);
        c.Fill_Rect(17, 14, 22, 15, ink, 1);
        break;
    case DEMO_FACE_ALT:
        c.Fill_Rect(11, 11, 16, 16, 0xFFE02020u, 1);   // glaring red eyes under a frown
        c.Fill_Rect(17, 11, 22, 16, 0xFFE02020u, 1);
        c.Fill_Rect(10, 9, 23, 10, ink, 1);
        break;
    default:
        c.Fill_Rect(12, 12, 15, 16, ink, 1);
        c.Fill_Rect(18, 12, 21, 16, ink, 1);
        break;
    }
    c.Fill_Rect(14, 22, 19, 23, Shade(skin, 0.6f), 1);
    return Encode_Png(c);
}

// The torso's picture: a light grey the material colour tints, with a
// darker collar at the top.
std::vector<uint8_t> Jacket_Picture()
{
    Demo_Canvas c(32, 32, 0xFFF0F0F0u);
    c.Fill_Rect(0, 0, 32, 4, 0xFFB0B0B0u, 1);
    return Encode_Png(c);
}

// A fringe: strips of cloth with keyed (transparent) gaps in the lower half,
// which only an alpha-tested material cuts out cleanly.
std::vector<uint8_t> Fringe_Picture()
{
    Demo_Canvas c(32, 32, 0xFFF0F0F0u);
    for (int x = 0; x < 32; x += 4)
        c.Fill_Rect(x + 2, 14, x + 4, 32, PICTURE_COLOR_KEY, 1);
    c.Fill_Rect(0, 0, 32, 3, 0xFFA0A0A0u, 1);
    return Encode_Png(c);
}

std::vector<uint8_t> Floor_Picture(uint32_t base, uint32_t line)
{
    Demo_Canvas c(64, 64, base);
    c.Checker(32, base, Shade(base, 0.85f));
    c.Frame_Rect(0, 0, 64, 64, 2, line);
    c.Noise(static_cast<uint32_t>(base), 10);
    return Encode_Png(c);
}

// Colours from a hue (0-360), full value.
uint32_t Hue(float h, float saturation, float value)
{
    const float c = value * saturation;
    const float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    const float m = value - c;
    float r = 0, g = 0, b = 0;
    const int sector = static_cast<int>(h / 60.0f) % 6;
    const float table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    r = table[sector][0];
    g = table[sector][1];
    b = table[sector][2];
    auto byte = [&](float v) { return static_cast<uint32_t>((v + m) * 255.0f + 0.5f); };
    return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

constexpr uint32_t SKIN_TONES[] = {0xFFF2C8A8u, 0xFFD9A27Eu, 0xFF9C6B4Au};

// Fighter materials by number; the drawing's per-character tables name
// several of them: 0 and 2 take the skin ramp, 2 is the face that shows the
// face pictures and edge group 0, 3 the hair that shines, 4 metal, 12 the
// fringe that some characters alpha-test, 13-15 the costume parts and 18
// the pad that character 12 hides.
enum Fighter_Material : int {
    FM_TORSO = 0, FM_PELVIS, FM_FACE, FM_HAIR, FM_BELT, FM_UPPER_ARM, FM_SKIN, FM_HANDS, FM_THIGHS, FM_SHINS,
    FM_BOOTS, FM_GRIP, FM_TASSEL, FM_CLOTH_BACK, FM_CLOTH_L, FM_CLOTH_R, FM_EYES, FM_PAD_L, FM_PAD_R, FM_EMBLEM,
    FIGHTER_MATERIALS,
};

// Materials whose colour a palette file changes: the costume's cloth.
constexpr int PALETTE_MATERIALS[] = {FM_TORSO, FM_PELVIS, FM_UPPER_ARM, FM_THIGHS, FM_SHINS,
                                     FM_CLOTH_BACK, FM_CLOTH_L, FM_CLOTH_R};
constexpr float PALETTE_HUE_SHIFT = 150.0f;

// A joint skinned to two bones: the rings where two segments meet move half
// with each bone, so that an elbow, a knee or the waist bends smoothly.
constexpr float JOINT_WEIGHT = 0.5f;

struct Fighter_Segment {
    int bone;
    int material;
    Gfx_Vector3 a, b;
    float ra, rb;
    int blend_a = -1;   // the other bone of a two-bone joint at a, at b
    int blend_b = -1;
};

// Limbs are mirrored from the left (+x) side.
constexpr Fighter_Segment FIGHTER_SEGMENTS[] = {
    {FB_HIPS, FM_PELVIS, {0, 470, 0}, {0, 600, 0}, 115, 120, -1, FB_CHEST},
    {FB_CHEST, FM_TORSO, {0, 600, 0}, {0, 900, 0}, 120, 150, FB_HIPS, -1},
    {FB_BELT, FM_BELT, {0, 545, 0}, {0, 585, 0}, 126, 126},
    {FB_CHEST, FM_EMBLEM, {0, 800, -138}, {0, 800, -158}, 40, 34},
    {FB_NECK, FM_SKIN, {0, 890, 0}, {0, 995, 0}, 42, 42},
    {FB_HEAD, FM_FACE, {0, 985, 0}, {0, 1150, 0}, 80, 70},
    {FB_HAIR, FM_HAIR, {0, 1100, 40}, {0, 980, 110}, 55, 20},
    {FB_CROWN, FM_HAIR, {0, 1130, 0}, {0, 1175, 0}, 72, 40},
    {FB_EYE_L, FM_EYES, {35, 1070, -70}, {35, 1066, -80}, 12, 10},
    {FB_EYE_R, FM_EYES, {-35, 1070, -70}, {-35, 1066, -80}, 12, 10},
    {FB_ARM_L, FM_UPPER_ARM, {125, 900, 0}, {150, 700, 10}, 48, 40, -1, FB_ELBOW_L},
    {FB_ARM_R, FM_UPPER_ARM, {-125, 900, 0}, {-150, 700, 10}, 48, 40, -1, FB_ELBOW_R},
    {FB_ARM_L, FM_PAD_L, {115, 945, 0}, {145, 870, 0}, 62, 55},
    {FB_ARM_R, FM_PAD_R, {-115, 945, 0}, {-145, 870, 0}, 62, 55},
    {FB_ELBOW_L, FM_SKIN, {150, 700, 10}, {160, 520, 0}, 40, 32, FB_ARM_L, -1},
    {FB_ELBOW_R, FM_SKIN, {-150, 700, 10}, {-160, 520, 0}, 40, 32, FB_ARM_R, -1},
    {FB_HAND_L, FM_HANDS, {160, 530, 0}, {165, 440, -15}, 38, 32},
    {FB_HAND_R, FM_HANDS, {-160, 530, 0}, {-165, 440, -15}, 38, 32},
    {FB_FIST_L, FM_HANDS, {165, 445, -15}, {168, 405, -20}, 32, 26},
    {FB_FIST_R, FM_HANDS, {-165, 445, -15}, {-168, 405, -20}, 32, 26},
    {FB_GRIP_R, FM_GRIP, {-165, 470, -30}, {-165, 420, -30}, 14, 12},
    {FB_TASSEL, FM_TASSEL, {-165, 420, -30}, {-165, 330, -30}, 10, 4},
    {FB_THIGH_L, FM_THIGHS, {85, 510, 0}, {90, 280, -10}, 65, 52, -1, FB_KNEE_L},
    {FB_THIGH_R, FM_THIGHS, {-85, 510, 0}, {-90, 280, -10}, 65, 52, -1, FB_KNEE_R},
    {FB_KNEE_L, FM_SHINS, {90, 280, -10}, {90, 70, 10}, 50, 40, FB_THIGH_L, -1},
    {FB_KNEE_R, FM_SHINS, {-90, 280, -10}, {-90, 70, 10}, 50, 40, FB_THIGH_R, -1},
    {FB_FOOT_L, FM_BOOTS, {90, 90, 15}, {90, 10, -40}, 46, 40},
    {FB_FOOT_R, FM_BOOTS, {-90, 90, 15}, {-90, 10, -40}, 46, 40},
    {FB_TOE_L, FM_BOOTS, {90, 25, -40}, {90, 12, -115}, 36, 24},
    {FB_TOE_R, FM_BOOTS, {-90, 25, -40}, {-90, 12, -115}, 36, 24},
    {FB_CLOTH_BACK, FM_CLOTH_BACK, {0, 530, 95}, {0, 300, 120}, 70, 90},
    {FB_CLOTH_L, FM_CLOTH_L, {95, 520, -70}, {100, 330, -80}, 35, 45},
    {FB_CLOTH_R, FM_CLOTH_R, {-95, 520, -70}, {-100, 330, -80}, 35, 45},
};

// The fringe of the characters that alpha-test material 12: an apron
// hanging from the belt in front of the hips.
constexpr Gfx_Vector3 APRON_CORNERS[4] = {{-75, 560, -135}, {75, 560, -135}, {80, 330, -150}, {-80, 330, -150}};

Gfx_Vector3 Scaled(Gfx_Vector3 p, const Demo_Fighter_Look &look)
{
    return {p.x * look.width, p.y * look.height, p.z * look.width};
}

// A small hash for the looks: the same id always looks the same.
float Unit_Hash(int id, int salt)
{
    uint32_t h = static_cast<uint32_t>(id) * 2654435761u + static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

void Append_Material_Values(std::string &out, const Demo_Material &m)
{
    const float r = static_cast<float>((m.color >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((m.color >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(m.color & 0xFF) / 255.0f;
    const float values[17] = {r, g, b, 1, 0, 0, 0, 1, r * AMBIENT_SHARE, g * AMBIENT_SHARE, b * AMBIENT_SHARE, 1,
                              SPECULAR_LEVEL, SPECULAR_LEVEL, SPECULAR_LEVEL, 1, m.power};
    for (int i = 0; i < 17; i++) {
        if (i)
            out += ' ';
        Append_Number(out, values[i]);
    }
    out += '\n';
}

void Append_Text(std::vector<uint8_t> &out, const std::string &text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// A figure's shape and colours from its model id; the palette file's
// colours come from the same id with the hue turned.
Demo_Fighter_Look Make_Look(int model_id, float hue_shift)
{
    Demo_Fighter_Look look{};
    const bool second_body = model_id >= 100;
    look.height = second_body ? 1.18f : 0.92f + 0.16f * Unit_Hash(model_id, 1);
    look.width = second_body ? 1.25f : 0.88f + 0.24f * Unit_Hash(model_id, 2);
    const float hue = std::fmod(static_cast<float>(model_id) * 47.0f + hue_shift, 360.0f);
    look.skin = SKIN_TONES[model_id % 3];
    look.hair = Hue(std::fmod(hue + 180.0f, 360.0f), 0.5f, 0.35f + 0.4f * Unit_Hash(model_id, 3));
    look.main = Hue(hue, second_body ? 0.4f : 0.75f, second_body ? 0.45f : 0.85f);
    look.second = Hue(std::fmod(hue + 30.0f, 360.0f), 0.5f, 0.45f);
    look.accent = Hue(std::fmod(hue + 200.0f, 360.0f), 0.6f, 0.95f);
    look.boots = Shade(look.second, 0.55f);
    return look;
}

// The colour of every fighter material. The face carries its colours in
// its picture, so the material itself is a light grey.
std::array<uint32_t, FIGHTER_MATERIALS> Fighter_Colours(const Demo_Fighter_Look &look)
{
    return {
        look.main,   look.second, 0xFFF0F0F0u, look.hair,  look.accent, Shade(look.main, 1.1f),
        look.skin,   Shade(look.accent, 0.5f), look.second, Shade(look.second, 0.8f), look.boots,
        0xFF909098u, look.accent, Shade(look.main, 0.6f), Shade(look.main, 0.6f), Shade(look.main, 0.6f),
        0xFF181820u, look.accent, look.accent, Shade(look.accent, 1.2f),
    };
}

bool Is_Alpha_Tested(int char_id, int costume, int material)
{
    const int index = Get_Costume_Material_Index(char_id, costume, material);
    return index >= 0 && g_Material_Alpha_Test[static_cast<size_t>(index)] != 0;
}

}  // namespace

// ---------------------------------------------------------------------------

std::vector<int> Demo_Fighter_Ids()
{
    std::vector<int> ids;
    for (int c = 0; c < 30; c++)
        if (c != 15 && c != 16)
            ids.push_back(c);
    ids.insert(ids.end(), {100, 102, 103});
    return ids;
}

Demo_Fighter_Look Get_Demo_Fighter_Look(int model_id)
{
    return Make_Look(model_id, 0.0f);
}

int Demo_Model::Add_Material(const Demo_Material &m)
{
    materials.push_back(m);
    vertices.emplace_back();
    faces.emplace_back();
    return static_cast<int>(materials.size()) - 1;
}

void Demo_Model::Tube(int material, int bone, Gfx_Vector3 a, Gfx_Vector3 b, float ra, float rb, int blend_a,
                      int blend_b)
{
    std::vector<Demo_Vertex> &vs = vertices[static_cast<size_t>(material)];
    const Gfx_Vector3 n = Unit(Sub(b, a));
    // A quarter turn of the ring looks along -z on an upright tube.
    const Gfx_Vector3 ref = std::fabs(n.y) > 0.7f ? V(1, 0, 0) : V(0, 1, 0);
    const Gfx_Vector3 e1 = Unit(Mad(ref, n, -Dot(ref, n)));
    const Gfx_Vector3 e2 = Cross(n, e1);
    // The skinning of each end: one bone, or half and half with the joint's other bone.
    struct End_Skin {
        float w0, w1;
        uint32_t word;
    };
    const End_Skin ends_skin[2] = {
        blend_a < 0 ? End_Skin{1.0f, 0.0f, Bone_Word(bone)} : End_Skin{JOINT_WEIGHT, JOINT_WEIGHT, Bone_Pair_Word(bone, blend_a)},
        blend_b < 0 ? End_Skin{1.0f, 0.0f, Bone_Word(bone)} : End_Skin{JOINT_WEIGHT, JOINT_WEIGHT, Bone_Pair_Word(bone, blend_b)},
    };
    const int base = static_cast<int>(vs.size());
    for (int ring = 0; ring < 2; ring++) {
        const Gfx_Vector3 centre = ring ? b : a;
        const float radius = ring ? rb : ra;
        const End_Skin &k = ends_skin[ring];
        for (int j = 0; j <= TUBE_SIDES; j++) {
            const float angle = 2.0f * PI * static_cast<float>(j) / TUBE_SIDES;
            const Gfx_Vector3 radial = Mad(Mad(V(0, 0, 0), e1, std::cos(angle)), e2, std::sin(angle));
            vs.push_back({Mad(centre, radial, radius), k.w0, k.w1, k.word, radial,
                          static_cast<float>(j) / TUBE_SIDES, 1.0f - static_cast<float>(ring)});
        }
    }
    const int ends = static_cast<int>(vs.size());
    vs.push_back({a, ends_skin[0].w0, ends_skin[0].w1, ends_skin[0].word, Mad(V(0, 0, 0), n, -1.0f), 0.5f, 1.0f});
    vs.push_back({b, ends_skin[1].w0, ends_skin[1].w1, ends_skin[1].word, n, 0.5f, 0.0f});
    const int ring_size = TUBE_SIDES + 1;
    for (int j = 0; j < TUBE_SIDES; j++) {
        const int a0 = base + j, a1 = base + j + 1, b0 = base + ring_size + j, b1 = base + ring_size + j + 1;
        const Gfx_Vector3 out = vs[static_cast<size_t>(a0)].normal;
        Add_Face(*this, material, a0, a1, b1, out);
        Add_Face(*this, material, a0, b1, b0, out);
        Add_Face(*this, material, ends, a1, a0, Mad(V(0, 0, 0), n, -1.0f));
        Add_Face(*this, material, ends + 1, b0, b1, n);
    }
}

void Demo_Model::Quad(int material, int bone, const Gfx_Vector3 (&corners)[4], Gfx_Vector3 facing, float u_repeat,
                      float v_repeat)
{
    std::vector<Demo_Vertex> &vs = vertices[static_cast<size_t>(material)];
    const int base = static_cast<int>(vs.size());
    const float uv[4][2] = {{0, 0}, {u_repeat, 0}, {u_repeat, v_repeat}, {0, v_repeat}};
    const Gfx_Vector3 n = Unit(facing);
    for (int i = 0; i < 4; i++)
        vs.push_back({corners[i], 1.0f, 0.0f, Bone_Word(bone), n, uv[i][0], uv[i][1]});
    Add_Face(*this, material, base, base + 1, base + 2, n);
    Add_Face(*this, material, base, base + 2, base + 3, n);
}

std::vector<uint8_t> Make_Face_Picture(int model_id, int face)
{
    const Demo_Fighter_Look look = Get_Demo_Fighter_Look(model_id);
    return Face_Picture(look.skin, look.hair, face);
}

/*
Make_Fighter_Model

A costume is a model of its own under the key char_id + 30 x costume: its
own shape and colours, and the material kinds of the character's palette
variant. The palette file recolours the cloth.
*/
Demo_Model Make_Fighter_Model(int model_id, int costume)
{
    const int key = model_id < 100 ? model_id + 30 * costume : model_id;
    const Demo_Fighter_Look look = Get_Demo_Fighter_Look(key);
    const std::array<uint32_t, FIGHTER_MATERIALS> colors = Fighter_Colours(look);
    const std::array<uint32_t, FIGHTER_MATERIALS> palette = Fighter_Colours(Make_Look(key, PALETTE_HUE_SHIFT));
    // The kinds the palette file gives are the start-up defaults of the character.
    const int char_id = model_id >= 100 ? -1 : model_id;
    Demo_Model m;
    for (int k = 0; k < FIGHTER_MATERIALS; k++) {
        const int index = Get_Material_Kind_Index(costume, char_id, k);
        const int kind = index >= 0 ? g_Material_Kind[static_cast<size_t>(index)] : 0;
        m.Add_Material({colors[static_cast<size_t>(k)], k == FM_BELT || k == FM_GRIP ? 40.0f : 10.0f, {}, kind, 0});
    }
    for (int k : PALETTE_MATERIALS)
        m.materials[static_cast<size_t>(k)].palette_color = palette[static_cast<size_t>(k)];
    m.materials[FM_FACE].picture = Face_Picture(look.skin, look.hair, DEMO_FACE_OPEN);
    m.materials[FM_TORSO].picture = Jacket_Picture();
    for (const Fighter_Segment &s : FIGHTER_SEGMENTS)
        m.Tube(s.material, s.bone, Scaled(s.a, look), Scaled(s.b, look), s.ra * look.width, s.rb * look.width,
               s.blend_a, s.blend_b);
    if (Is_Alpha_Tested(char_id, costume, FM_TASSEL)) {
        m.materials[FM_TASSEL].picture = Fringe_Picture();
        Gfx_Vector3 apron[4];
        for (int i = 0; i < 4; i++)
            apron[i] = Scaled(APRON_CORNERS[i], look);
        m.Quad(FM_TASSEL, FB_HIPS, apron, V(0, 0, -1), 1, 1);
    }
    for (const Demo_Joint &j : FIGHTER_JOINTS) {
        const Gfx_Vector3 p = Scaled(j.rest, look);
        m.binds.push_back({-p.x, p.y, -p.z});
    }
    return m;
}

namespace {

// A closed box from lo to hi whose top carries the picture repeated.
void Add_Slab(Demo_Model &m, int material, Gfx_Vector3 lo, Gfx_Vector3 hi, float u_repeat, float v_repeat)
{
    const Gfx_Vector3 top[4] = {V(lo.x, hi.y, lo.z), V(hi.x, hi.y, lo.z), V(hi.x, hi.y, hi.z), V(lo.x, hi.y, hi.z)};
    const Gfx_Vector3 bottom[4] = {V(lo.x, lo.y, hi.z), V(hi.x, lo.y, hi.z), V(hi.x, lo.y, lo.z), V(lo.x, lo.y, lo.z)};
    const Gfx_Vector3 front[4] = {V(lo.x, hi.y, hi.z), V(hi.x, hi.y, hi.z), V(hi.x, lo.y, hi.z), V(lo.x, lo.y, hi.z)};
    const Gfx_Vector3 back[4] = {V(hi.x, hi.y, lo.z), V(lo.x, hi.y, lo.z), V(lo.x, lo.y, lo.z), V(hi.x, lo.y, lo.z)};
    const Gfx_Vector3 left[4] = {V(lo.x, hi.y, lo.z), V(lo.x, hi.y, hi.z), V(lo.x, lo.y, hi.z), V(lo.x, lo.y, lo.z)};
    const Gfx_Vector3 right[4] = {V(hi.x, hi.y, hi.z), V(hi.x, hi.y, lo.z), V(hi.x, lo.y, lo.z), V(hi.x, lo.y, hi.z)};
    m.Quad(material, 0, top, V(0, 1, 0), u_repeat, v_repeat);
    m.Quad(material, 0, bottom, V(0, -1, 0), 1, 1);
    m.Quad(material, 0, front, V(0, 0, 1), 1, 1);
    m.Quad(material, 0, back, V(0, 0, -1), 1, 1);
    m.Quad(material, 0, left, V(-1, 0, 0), 1, 1);
    m.Quad(material, 0, right, V(1, 0, 0), 1, 1);
}

}  // namespace

/*
Make_Stage_Model

Every stage is drawn inside its sky meshes: the sky domes stand round the
origin (stage types 0-2: 14000 x 12000 x 12000 at the stage's scale of 10,
the second layer of type 0 a little smaller; type 3 the same height lowered
by 5000; type 4 a ball of 50000 lowered by 20000 round a stage of scale 40).
A stage reaching through a dome would stand in front of the layers drawn
after it, so the floor and the pillars keep well inside the smallest of
them, whatever the stage's scale and turn. The floor is a closed slab and
the pillars closed tubes, as the stencil shadows build the stage's volume
from its shape; the stage has no far wall (the one it once had stood
outside the domes).
*/
Demo_Model Make_Stage_Model(int stage)
{
    const float hue = std::fmod(static_cast<float>(stage) * 36.0f + 20.0f, 360.0f);
    const uint32_t floor = Hue(hue, 0.25f, 0.7f);
    Demo_Model m;
    const int f = m.Add_Material({floor, 10.0f, Floor_Picture(floor, Hue(hue, 0.4f, 0.45f)), 0, 0});
    const int pillar = m.Add_Material({Hue(hue, 0.15f, 0.9f), 20.0f, {}, 0, 0});
    const Stage_Extent &e = DEMO_STAGE_EXTENT;
    Add_Slab(m, f, V(-e.half_width, -e.thickness, e.back), V(e.half_width, 0, e.front), 7, 6);
    // Two pillars each side, clear of the floor just behind the fighters,
    // where their shadows fall.
    for (float px : {-650.0f, -250.0f, 250.0f, 650.0f})
        m.Tube(pillar, 0, V(px, 0, e.pillar_z), V(px, e.pillar_height, e.pillar_z), 24, 19);
    m.binds.push_back(V(0, 0, 0));
    return m;
}

// Mobs 0 and 1 are banners behind the fighters, 2 a lantern that the
// stage repeats, 3 a far-off tower that sways: a root, a body and a top.
Demo_Model Make_Mob_Model(int mob)
{
    struct Mob_Shape {
        Gfx_Vector3 base;
        float height;
        float radius;
        uint32_t body, top;
    };
    constexpr Mob_Shape SHAPES[4] = {
        {{-1800, 0, -2600}, 1600, 40, 0xFF8A7050u, 0xFFC03030u},
        {{1900, 0, -2700}, 1400, 40, 0xFF8A7050u, 0xFF3050C0u},
        {{0, 0, -3500}, 500, 60, 0xFF404040u, 0xFFFFC060u},
        {{0, 0, 0}, 3000, 500, 0xFF607080u, 0xFFD0D8E0u},
    };
    const Mob_Shape &s = SHAPES[mob % 4];
    Demo_Model m;
    const int body = m.Add_Material({s.body, 10.0f, {}, 0, 0});
    const int top = m.Add_Material({s.top, 10.0f, {}, 0, 0});
    const Gfx_Vector3 mid = Mad(s.base, V(0, 1, 0), s.height * 0.6f);
    const Gfx_Vector3 tip = Mad(s.base, V(0, 1, 0), s.height);
    m.Tube(body, 1, s.base, mid, s.radius, s.radius * 0.8f);
    m.Tube(body, 2, mid, tip, s.radius * 0.8f, s.radius * 0.5f);
    m.Tube(top, 2, tip, Mad(tip, V(1, 0, 0), s.height * 0.3f), s.radius * 2.5f, s.radius * 2.0f);
    m.binds = {V(0, 0, 0), V(-s.base.x, s.base.y, -s.base.z), V(-mid.x, mid.y, -mid.z)};
    return m;
}

// ---------------------------------------------------------------------------
// File texts

std::vector<uint8_t> Format_Model_File(const Demo_Model &model, int check_value)
{
    std::string text = std::to_string(check_value) + '\n';
    size_t vertex_total = 0;
    size_t face_total = 0;
    for (size_t k = 0; k < model.materials.size(); k++) {
        vertex_total += model.vertices[k].size();
        face_total += model.faces[k].size();
    }
    text += std::to_string(vertex_total) + '\n';
    for (const std::vector<Demo_Vertex> &vs : model.vertices) {
        for (const Demo_Vertex &v : vs) {
            const float before[5] = {v.pos.x, v.pos.y, v.pos.z, v.weight0, v.weight1};
            const float after[5] = {v.normal.x, v.normal.y, v.normal.z, v.u, v.v};
            for (float x : before) {
                Append_Number(text, x);
                text += ' ';
            }
            text += std::to_string(v.bones);
            for (float x : after) {
                text += ' ';
                Append_Number(text, x);
            }
            text += '\n';
        }
    }
    text += std::to_string(face_total) + '\n';
    size_t vertex_start = 0;
    for (size_t k = 0; k < model.materials.size(); k++) {
        for (const std::array<int, 3> &f : model.faces[k])
            text += std::to_string(vertex_start + static_cast<size_t>(f[0])) + ' ' +
                    std::to_string(vertex_start + static_cast<size_t>(f[1])) + ' ' +
                    std::to_string(vertex_start + static_cast<size_t>(f[2])) + '\n';
        vertex_start += model.vertices[k].size();
    }

    std::vector<uint8_t> out;
    text += std::to_string(model.materials.size()) + '\n';
    vertex_start = 0;
    size_t face_start = 0;
    for (size_t k = 0; k < model.materials.size(); k++) {
        const Demo_Material &mat = model.materials[k];
        Append_Material_Values(text, mat);
        if (mat.picture.empty()) {
            text += "0\n";
        } else {
            // The size, one separator byte, the image bytes and one more byte.
            text += "1\n" + std::to_string(mat.picture.size()) + '\n';
            Append_Text(out, text);
            text.clear();
            out.insert(out.end(), mat.picture.begin(), mat.picture.end());
            text += '\n';
        }
        text += std::to_string(vertex_start) + ' ' + std::to_string(model.vertices[k].size()) + ' ' +
                std::to_string(face_start) + ' ' + std::to_string(model.faces[k].size()) + '\n';
        vertex_start += model.vertices[k].size();
        face_start += model.faces[k].size();
    }
    for (size_t b = 0; b < model.binds.size(); b++) {
        text += std::to_string(b);
        for (float x : {model.binds[b].x, model.binds[b].y, model.binds[b].z}) {
            text += ' ';
            Append_Number(text, x);
        }
        text += '\n';
    }
    Append_Text(out, text);
    return out;
}

std::vector<uint8_t> Format_Point_Reps(const Demo_Model &model)
{
    std::vector<Gfx_Vector3> all;
    for (const std::vector<Demo_Vertex> &vs : model.vertices)
        for (const Demo_Vertex &v : vs)
            all.push_back(v.pos);
    std::string text;
    for (size_t i = 0; i < all.size(); i++) {
        size_t rep = i;
        for (size_t j = 0; j < i; j++) {
            if (std::memcmp(&all[j], &all[i], sizeof(Gfx_Vector3)) == 0) {
                rep = j;
                break;
            }
        }
        text += std::to_string(rep);
        text += i % 16 == 15 ? '\n' : ' ';
    }
    text += '\n';
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string Format_Palette(const Demo_Model &model)
{
    std::string text = std::to_string(PCF_VERSION) + '\n' + std::to_string(model.materials.size()) + '\n';
    for (const Demo_Material &m : model.materials) {
        Demo_Material shown = m;
        if (m.palette_color != 0)
            shown.color = m.palette_color;
        Append_Material_Values(text, shown);
        text += std::to_string(m.kind) + '\n';
    }
    return text;
}
