// gl_fixed.cpp -- the fixed-function pipeline as GLSL: the state key and the programs made from it
#include "platform/gl/gl_local.h"

#include <cstring>

// Orientation. Every framebuffer of this backend keeps the device's row
// order (row 0 at the top), so a picture drawn into a texture samples back
// the right way up and reads back in its CPU copy's order. Positions are
// therefore mirrored in y on their way out of a vertex stage, and OpenGL's
// window y equals the device's row number. The mirror turns windings over:
// a triangle the device sees clockwise on screen (y down) is counter-
// clockwise to OpenGL, which keeps its default front face (CCW), so the
// device's CW is OpenGL's front and its CCW OpenGL's back.
//
// Pixel centres. The device puts pixel centres on whole coordinates,
// OpenGL half a pixel further on: positions move by half a pixel (one
// viewport-width / -height in clip units over 2) to hit the same pixels.

const char GL_FIXED_BLOCK_GLSL[] = R"(layout(std140) uniform gfx_Fixed {
    mat4 gfx_WorldViewProj;
    mat4 gfx_WorldView;
    mat4 gfx_NormalMatrix;
    mat4 gfx_TextureMatrix[8];
    vec4 gfx_MaterialDiffuse;
    vec4 gfx_MaterialAmbient;
    vec4 gfx_MaterialEmissive;
    vec4 gfx_Ambient;
    vec4 gfx_LightDiffuse[8];
    vec4 gfx_LightAmbient[8];
    vec4 gfx_LightVector[8];
    vec4 gfx_LightAttenuation[8];
    vec4 gfx_Viewport;
    vec4 gfx_DepthRange;
};

// Device clip space (y up, z from 0 to w) into this framebuffer's.
vec4 gfx_Fix_Position(vec4 p)
{
    return vec4(p.x + p.w / gfx_Viewport.z, -p.y + p.w / gfx_Viewport.w, 2.0 * p.z - p.w, p.w);
}
)";

const char GL_PIXEL_BLOCK_GLSL[] = R"(layout(std140) uniform gfx_Pixel {
    vec4 gfx_TextureFactor;
    vec4 gfx_AlphaTest;
};

// The device's alpha test: the 8-bit alpha against the reference.
bool gfx_Alpha_Test(float alpha)
{
    float a = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    float r = gfx_AlphaTest.x;
    int f = int(gfx_AlphaTest.y);
    if (f == 1) return false;
    if (f == 2) return a < r;
    if (f == 3) return a == r;
    if (f == 4) return a <= r;
    if (f == 5) return a > r;
    if (f == 6) return a != r;
    if (f == 7) return a >= r;
    return true;
}
)";

// In std140 vec4 and mat4 members sit on 16-byte boundaries, so a struct made only of them can be
// copied as it is. A stray float or int would usually break the multiple of 16 and stop the build
// here.
static_assert(sizeof(Gl_Fixed_Block) % 16 == 0, "std140 block of vec4 and mat4 only");
static_assert(sizeof(Gl_Pixel_Block) % 16 == 0, "std140 block of vec4 only");

// Compares raw bytes, padding included, as the hash does. Both rely on Make_Fixed_Key having
// zeroed the key first; a key filled without that could differ from an equal one.
bool operator==(const Gl_Fixed_Key &a, const Gl_Fixed_Key &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

size_t Gl_Fixed_Key_Hash::operator()(const Gl_Fixed_Key &key) const
{
    // FNV-1a over the bytes (the key is zeroed before it is filled, padding included).
    const auto *p = reinterpret_cast<const uint8_t *>(&key);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof key; i++) {
        // Each byte is mixed in before the multiplication, so the order of the bytes counts. The
        // product wraps modulo 2^64, which is well defined for unsigned types.
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

namespace {

// Which colour feeds a material colour: the material, or a vertex colour
// when COLORVERTEX is on and the vertex has that colour.
uint8_t Material_Source(const Gfx_Core_State &st, Gfx_Render_State which, const Gfx_Vertex_Layout &layout)
{
    // The result is 0 for the material, 1 for the diffuse and 2 for the specular vertex colour,
    // the codes Material_Expr turns into names. A source of GFX_MCS_COLOR1 on vertices without a
    // diffuse colour falls back to 0.
    if (!st.render[GFX_RS_COLORVERTEX])
        return 0;
    const uint32_t source = st.render[which];
    if (source == GFX_MCS_COLOR1 && layout.diffuse >= 0)
        return 1;
    if (source == GFX_MCS_COLOR2 && layout.specular >= 0)
        return 2;
    return 0;
}

// Gives 0 for no texture, 1 for a flat one and 2 for a cube. The pixel source picks its sampler
// type and coordinate swizzle from this number, and a texture of neither class counts as none.
uint8_t Texture_Kind(Gfx_Base_Texture *texture)
{
    if (!texture)
        return 0;
    if (dynamic_cast<Gfx_Core_Cube_Texture *>(texture))
        return 2;
    return dynamic_cast<Gfx_Core_Texture *>(texture) ? 1 : 0;
}

}  // namespace

// Keeps only the state that alters the shader text. Matrices, colours and light positions are read
// from uniform blocks instead, so changing them needs no new program.
void Make_Fixed_Key(const Gfx_Core_State &st, const Gfx_Vertex_Layout &layout, Gl_Fixed_Key *key)
{
    // Clears the padding as well as the fields, which the bytewise comparison and hash depend on.
    // Whatever is not set below stays 0.
    std::memset(key, 0, sizeof *key);
    const uint32_t *rs = st.render;
    key->pretransformed = static_cast<uint8_t>(layout.pretransformed);
    // Pretransformed vertices are never lit, whatever the render state says.
    key->lighting = rs[GFX_RS_LIGHTING] && !layout.pretransformed;
    key->has_normal = layout.normal >= 0;
    key->has_diffuse = layout.diffuse >= 0;
    key->has_specular = layout.specular >= 0;
    key->flat = rs[GFX_RS_SHADEMODE] == GFX_SHADE_FLAT;
    key->specular_enable = rs[GFX_RS_SPECULARENABLE] != 0;
    // Filled only for lit vertices, so unlit draws that differ just in these states share one
    // program.
    if (key->lighting) {
        key->normalize = rs[GFX_RS_NORMALIZENORMALS] != 0;
        key->local_viewer = rs[GFX_RS_LOCALVIEWER] != 0;
        key->diffuse_source = Material_Source(st, GFX_RS_DIFFUSEMATERIALSOURCE, layout);
        key->ambient_source = Material_Source(st, GFX_RS_AMBIENTMATERIALSOURCE, layout);
        key->emissive_source = Material_Source(st, GFX_RS_EMISSIVEMATERIALSOURCE, layout);
        int n = 0;
        // Enabled lights are packed into consecutive slots: with lights 0 and 3 on, they take
        // slots 0 and 1. The light arrays of the uniform block must be filled in the same order.
        // Enabled lights beyond GL_MAX_LIGHTS are left out.
        for (size_t i = 0; i < st.light_enabled.size() && n < GL_MAX_LIGHTS; i++) {
            if (st.light_enabled[i])
                key->light_type[n++] = st.lights[i].Type == GFX_LIGHT_DIRECTIONAL ? 1 : 2;
        }
    }
    key->texcoord_count = static_cast<uint8_t>(layout.texcoord_count);
    for (int i = 0; i < layout.texcoord_count; i++)
        key->texcoord_floats[i] = static_cast<uint8_t>(layout.texcoord_floats[i]);
    for (int s = 0; s < GL_MAX_STAGES; s++) {
        const uint32_t *ts = st.stage[s];
        // The first disabled stage, or the first that misses its texture, ends the chain; later
        // stages stay zero even if they are set up.
        if (ts[GFX_TSS_COLOROP] == GFX_TOP_DISABLE || Stage_Misses_Its_Texture(st, s))
            break;
        Gl_Stage_Key &k = key->stage[s];
        k.color_op = static_cast<uint8_t>(ts[GFX_TSS_COLOROP]);
        k.color_arg1 = static_cast<uint8_t>(ts[GFX_TSS_COLORARG1]);
        k.color_arg2 = static_cast<uint8_t>(ts[GFX_TSS_COLORARG2]);
        k.alpha_op = static_cast<uint8_t>(ts[GFX_TSS_ALPHAOP]);
        k.alpha_arg1 = static_cast<uint8_t>(ts[GFX_TSS_ALPHAARG1]);
        k.alpha_arg2 = static_cast<uint8_t>(ts[GFX_TSS_ALPHAARG2]);
        k.result_temp = ts[GFX_TSS_RESULTARG] == GFX_TA_TEMP;
        k.texture = Texture_Kind(st.texture[s]);
        // One state word holds two things: the low three bits pick the coordinate set and bits 16
        // to 19 the generation mode. A word of 0x20003 gives set 3 and mode 2.
        k.texcoord_set = static_cast<uint8_t>(ts[GFX_TSS_TEXCOORDINDEX] & 0x7);
        // Generated coordinates need a camera-space position or normal, which pretransformed
        // vertices do not have.
        k.texgen = layout.pretransformed ? 0 : static_cast<uint8_t>((ts[GFX_TSS_TEXCOORDINDEX] >> 16) & 0xF);
        const uint32_t flags = ts[GFX_TSS_TEXTURETRANSFORMFLAGS];
        // Packs the element count into the low three bits and the projected flag into the value 8:
        // a count of 3 with projection is stored as 11. Append_Stage_Texcoord takes it apart
        // again.
        k.transform = static_cast<uint8_t>((flags & 0x7) | ((flags & GFX_TTFF_PROJECTED) ? 8 : 0));
        // Set on each pass, so it ends as the number of stages before the break.
        key->stage_count = static_cast<uint8_t>(s + 1);
    }
}

// ---------------------------------------------------------------------------
// Vertex stage

namespace {

void Append(std::string &out, const char *text)
{
    out += text;
}

// Formats with a single %d ignore the second number, hence its default.
void Appendf(std::string &out, const char *format, int a, int b = 0)
{
    char line[256];
    std::snprintf(line, sizeof line, format, a, b);
    out += line;
}

const char *Material_Expr(uint8_t source, const char *material)
{
    if (source == 1)
        return "in_Diffuse";
    if (source == 2)
        return "in_Specular";
    return material;
}

// The emitted lines use the locals normal and eye, which Make_Fixed_Vertex_Source must have
// declared before it calls this.
void Append_Lighting(std::string &out, const Gl_Fixed_Key &key)
{
    out += "    vec4 md = ";
    out += Material_Expr(key.diffuse_source, "gfx_MaterialDiffuse");
    out += ";\n    vec4 ma = ";
    out += Material_Expr(key.ambient_source, "gfx_MaterialAmbient");
    out += ";\n    vec4 me = ";
    out += Material_Expr(key.emissive_source, "gfx_MaterialEmissive");
    out += ";\n    vec3 lit = vec3(0.0);\n    vec3 amb = gfx_Ambient.rgb;\n";
    for (int i = 0; i < GL_MAX_LIGHTS; i++) {
        // The vector goes into the dot product as it stands, so for a directional light it must be
        // of unit length, in camera space and point towards the light. For type 2 the same array
        // holds a camera-space position. An empty slot, type 0, emits nothing.
        if (key.light_type[i] == 1) {
            Appendf(out, "    lit += gfx_LightDiffuse[%d].rgb * max(dot(normal, gfx_LightVector[%d].xyz), 0.0);\n", i, i);
            Appendf(out, "    amb += gfx_LightAmbient[%d].rgb;\n", i);
        } else if (key.light_type[i] == 2) {
            // Point lights (spot lights are lit as points): attenuation within the range.
            Appendf(out,
                    "    {\n"
                    "        vec3 d = gfx_LightVector[%d].xyz - eye;\n"
                    "        float dist = length(d);\n"
                    "        vec4 k = gfx_LightAttenuation[%d];\n",
                    i, i);
            Appendf(out,
                    "        float att = dist > k.w ? 0.0 : 1.0 / max(k.x + k.y * dist + k.z * dist * dist, 1e-6);\n"
                    "        vec3 l = dist > 0.0 ? d / dist : vec3(0.0);\n"
                    "        lit += gfx_LightDiffuse[%d].rgb * max(dot(normal, l), 0.0) * att;\n"
                    "        amb += gfx_LightAmbient[%d].rgb * att;\n"
                    "    }\n",
                    i, i);
        }
    }
    // Alpha comes from the diffuse source alone; the lights change only the colour.
    out += "    gfx_Diffuse = clamp(vec4(me.rgb + ma.rgb * amb + md.rgb * lit, md.a), 0.0, 1.0);\n";
    out += "    gfx_Specular = vec4(0.0);\n";
}

// A texture-coordinate set as a vector, padded as the device pads it for a
// texture transform: the element after the last given one is 1.
void Append_Texcoord_Set(std::string &out, const Gl_Fixed_Key &key, int set)
{
    // The vertex source declares in_Tex inputs only below texcoord_count, so naming one past it
    // would not compile. The constant equals what Point_Attributes gives an absent set.
    if (set >= key.texcoord_count) {
        out += "vec4(0.0, 0.0, 0.0, 1.0)";
        return;
    }
    switch (key.texcoord_floats[set]) {
    case 1: Appendf(out, "vec4(in_Tex%d.x, 1.0, 0.0, 0.0)", set); break;
    case 3: Appendf(out, "vec4(in_Tex%d.xyz, 1.0)", set); break;
    case 4: Appendf(out, "in_Tex%d", set); break;
    default: Appendf(out, "vec4(in_Tex%d.xy, 1.0, 0.0)", set); break;
    }
}

void Append_Stage_Texcoord(std::string &out, const Gl_Fixed_Key &key, int s)
{
    const Gl_Stage_Key &k = key.stage[s];
    out += "    tc = ";
    switch (k.texgen) {
    case GFX_TSS_TCI_CAMERASPACENORMAL >> 16: out += "vec4(normal, 1.0)"; break;
    case GFX_TSS_TCI_CAMERASPACEPOSITION >> 16: out += "vec4(eye, 1.0)"; break;
    case GFX_TSS_TCI_CAMERASPACEREFLECTIONVECTOR >> 16: out += "vec4(reflection, 1.0)"; break;
    default: Append_Texcoord_Set(out, key, k.texcoord_set); break;
    }
    out += ";\n";
    // A count of 0 means no transform, and the projected flag is then ignored too.
    const int count = k.transform & 7;
    if (count) {
        Appendf(out, "    tc = gfx_TextureMatrix[%d] * tc;\n", s);
        // Projection divides by the last counted element: a count of 3 divides by tc[2], a count
        // of 4 by tc[3]. A zero divisor is replaced by 1 to avoid infinities in the coordinates.
        if (k.transform & 8)
            Appendf(out, "    tc /= (tc[%d] != 0.0 ? tc[%d] : 1.0);\n", count - 1, count - 1);
    }
    Appendf(out, "    gfx_TexCoord%d = tc;\n", s);
}

// The mode is passed as the full state constant, while the key holds it shifted down by 16 bits.
int Uses_Texgen(const Gl_Fixed_Key &key, int mode)
{
    for (int s = 0; s < key.stage_count; s++) {
        if (key.stage[s].texgen == (mode >> 16))
            return 1;
    }
    return 0;
}

}  // namespace

// Writes the vertex program as text in the order GLSL demands: the version line first, then
// declarations, then main. The outputs must match the inputs of Make_Fixed_Pixel_Source in name
// and qualifier, which holds because both are written from the same key.
std::string Make_Fixed_Vertex_Source(const Gl_Fixed_Key &key)
{
    std::string out = "#version 330 core\n";
    out += GL_FIXED_BLOCK_GLSL;
    out += "in vec4 in_Position;\nin vec3 in_Normal;\nin vec4 in_Diffuse;\nin vec4 in_Specular;\n";
    for (int i = 0; i < key.texcoord_count; i++)
        Appendf(out, "in vec4 in_Tex%d;\n", i);
    const char *interp = key.flat ? "flat " : "";
    out += interp;
    out += "out vec4 gfx_Diffuse;\n";
    out += interp;
    out += "out vec4 gfx_Specular;\n";
    for (int s = 0; s < key.stage_count; s++)
        Appendf(out, "out vec4 gfx_TexCoord%d;\n", s);
    out += "void main()\n{\n    vec4 tc;\n";
    // With a 640-pixel viewport at 0, an x of 319.5 gives (319.5 + 0.5) / 640 * 2 - 1 = 0, the
    // middle. Multiplying by w cancels OpenGL's own divide and leaves w to steer the
    // interpolation.
    if (key.pretransformed) {
        // x, y in target pixels, z depth as stored, and 1/w for perspective-correct colours.
        Append(out, "    float w = in_Position.w != 0.0 ? 1.0 / in_Position.w : 1.0;\n"
                    "    vec2 ndc = (in_Position.xy + 0.5 - gfx_Viewport.xy) / gfx_Viewport.zw * 2.0 - 1.0;\n"
                    "    float z = (in_Position.z - gfx_DepthRange.x) * gfx_DepthRange.z * 2.0 - 1.0;\n"
                    "    gl_Position = vec4(ndc * w, z * w, w);\n"
                    "    vec3 normal = vec3(0.0);\n    vec3 eye = vec3(0.0);\n");
    } else {
        Append(out, "    vec4 pos = vec4(in_Position.xyz, 1.0);\n"
                    "    gl_Position = gfx_Fix_Position(gfx_WorldViewProj * pos);\n"
                    "    vec3 eye = (gfx_WorldView * pos).xyz;\n");
        // The normal is extended with 0 so that a translation in the matrix cannot move it.
        // Without a normal the zero vector makes every dot product 0, leaving emissive and ambient
        // light.
        if (key.has_normal)
            out += key.normalize ? "    vec3 normal = normalize((gfx_NormalMatrix * vec4(in_Normal, 0.0)).xyz);\n"
                                 : "    vec3 normal = (gfx_NormalMatrix * vec4(in_Normal, 0.0)).xyz;\n";
        else
            out += "    vec3 normal = vec3(0.0);\n";
    }
    if (Uses_Texgen(key, GFX_TSS_TCI_CAMERASPACEREFLECTIONVECTOR)) {
        // R = 2 (E.N) N - E, E the unit vector from the vertex to the eye.
        out += key.local_viewer ? "    vec3 to_eye = -normalize(eye);\n" : "    vec3 to_eye = vec3(0.0, 0.0, -1.0);\n";
        // A normal facing straight at the eye, N = E, gives 2N - N = N, so the reflection runs
        // back to the viewer.
        out += "    vec3 reflection = 2.0 * dot(to_eye, normal) * normal - to_eye;\n";
    }
    if (key.lighting) {
        Append_Lighting(out, key);
    } else {
        // The constants are written out because a missing attribute reads (0, 0, 0, 1), which
        // would turn unlit vertices without a colour black instead of white.
        out += key.has_diffuse ? "    gfx_Diffuse = in_Diffuse;\n" : "    gfx_Diffuse = vec4(1.0);\n";
        out += key.has_specular ? "    gfx_Specular = in_Specular;\n" : "    gfx_Specular = vec4(0.0);\n";
    }
    // Comes after normal, eye and reflection are declared, since the generated coordinates name
    // them.
    for (int s = 0; s < key.stage_count; s++)
        Append_Stage_Texcoord(out, key, s);
    out += "}\n";
    return out;
}

// ---------------------------------------------------------------------------
// Pixel stage: the texture stages as Evaluate_Texture_Stages computes them

namespace {

std::string Arg_Expr(uint8_t arg)
{
    std::string base;
    switch (arg & GFX_TA_SELECTMASK) {
    case GFX_TA_DIFFUSE: base = "diffuse"; break;
    case GFX_TA_TEXTURE: base = "tex"; break;
    case GFX_TA_TFACTOR: base = "gfx_TextureFactor"; break;
    case GFX_TA_SPECULAR: base = "specular"; break;
    case GFX_TA_TEMP: base = "temp"; break;
    default: base = "current"; break;
    }
    // The brackets let a later swizzle cover the whole difference. Complement comes before
    // replicate, so both flags on a texture give (vec4(1.0) - tex).aaaa, one minus alpha in every
    // channel.
    if (arg & GFX_TA_COMPLEMENT)
        base = "(vec4(1.0) - " + base + ")";
    if (arg & GFX_TA_ALPHAREPLICATE)
        base = base + ".aaaa";
    return base;
}

// One operation on the two arguments a and b (vectors or scalars alike).
std::string Op_Expr(uint8_t op, const std::string &a, const std::string &b)
{
    // The expressions carry no outer brackets, so they must be used as a whole argument, as the
    // callers do inside clamp(). The operands end in a swizzle and need none of their own.
    switch (op) {
    case GFX_TOP_SELECTARG1: return a;
    case GFX_TOP_SELECTARG2: return b;
    case GFX_TOP_MODULATE2X: return a + " * " + b + " * 2.0";
    case GFX_TOP_MODULATE4X: return a + " * " + b + " * 4.0";
    case GFX_TOP_ADD: return a + " + " + b;
    case GFX_TOP_ADDSIGNED: return a + " + " + b + " - 0.5";
    case GFX_TOP_ADDSIGNED2X: return "(" + a + " + " + b + " - 0.5) * 2.0";
    case GFX_TOP_SUBTRACT: return a + " - " + b;
    // Adds without passing 1 for inputs within 0 to 1: 0.5 and 0.5 give 0.75.
    case GFX_TOP_ADDSMOOTH: return a + " + " + b + " - " + a + " * " + b;
    // mix(b, a, t) is b at t = 0 and a at t = 1, hence the swapped order: an alpha of 0.25 takes a
    // quarter of a and three quarters of b.
    case GFX_TOP_BLENDDIFFUSEALPHA: return "mix(" + b + ", " + a + ", diffuse.a)";
    case GFX_TOP_BLENDTEXTUREALPHA: return "mix(" + b + ", " + a + ", tex.a)";
    case GFX_TOP_BLENDFACTORALPHA: return "mix(" + b + ", " + a + ", gfx_TextureFactor.a)";
    case GFX_TOP_BLENDCURRENTALPHA: return "mix(" + b + ", " + a + ", current.a)";
    default: return a + " * " + b;   // MODULATE, and what the game does not use
    }
}

}  // namespace

// Unrolls the stages into straight code around two registers, current and temp. With no stages the
// pixel is the diffuse colour, still subject to the specular add and the alpha test.
std::string Make_Fixed_Pixel_Source(const Gl_Fixed_Key &key)
{
    std::string out = "#version 330 core\n";
    out += GL_PIXEL_BLOCK_GLSL;
    const char *interp = key.flat ? "flat " : "";
    out += interp;
    out += "in vec4 gfx_Diffuse;\n";
    out += interp;
    out += "in vec4 gfx_Specular;\n";
    for (int s = 0; s < key.stage_count; s++) {
        Appendf(out, "in vec4 gfx_TexCoord%d;\n", s);
        if (key.stage[s].texture == 1)
            Appendf(out, "uniform sampler2D gfx_Sampler%d;\n", s);
        else if (key.stage[s].texture == 2)
            Appendf(out, "uniform samplerCube gfx_Sampler%d;\n", s);
    }
    out += "out vec4 gfx_Color;\n"
           "void main()\n{\n"
           "    vec4 diffuse = gfx_Diffuse;\n    vec4 specular = gfx_Specular;\n"
           "    vec4 current = diffuse;\n    vec4 temp = vec4(0.0);\n    vec4 tex;\n    vec4 r;\n";
    for (int s = 0; s < key.stage_count; s++) {
        const Gl_Stage_Key &k = key.stage[s];
        if (k.texture == 1)
            Appendf(out, "    tex = texture(gfx_Sampler%d, gfx_TexCoord%d.xy);\n", s, s);
        else if (k.texture == 2)
            Appendf(out, "    tex = texture(gfx_Sampler%d, gfx_TexCoord%d.xyz);\n", s, s);
        else
            out += "    tex = diffuse;\n";   // nothing bound: a texture argument reads the diffuse colour
        // Starting from current keeps its alpha when the alpha operation is disabled. Working in r
        // also lets the alpha operation read the old current after the colour has been computed.
        out += "    r = current;\n";
        out += "    r.rgb = clamp(" + Op_Expr(k.color_op, Arg_Expr(k.color_arg1) + ".rgb", Arg_Expr(k.color_arg2) + ".rgb") +
               ", 0.0, 1.0);\n";
        if (k.alpha_op != GFX_TOP_DISABLE)
            out += "    r.a = clamp(" + Op_Expr(k.alpha_op, Arg_Expr(k.alpha_arg1) + ".a", Arg_Expr(k.alpha_arg2) + ".a") +
                   ", 0.0, 1.0);\n";
        // A stage that writes temp leaves current as it was, so its result shows only if a later
        // stage reads temp.
        out += k.result_temp ? "    temp = r;\n" : "    current = r;\n";
    }
    // Added once after the last stage and to the colour only, so the alpha test below is not
    // affected.
    if (key.specular_enable)
        out += "    current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    out += "    if (!gfx_Alpha_Test(current.a))\n        discard;\n"
           "    gfx_Color = current;\n}\n";
    return out;
}
