// gfx_format.cpp -- texel formats, vertex-format codes, primitive counts and the rectangle check
#include "platform/gfx/gfx_local.h"

#include <cstring>

// Stateless helpers that answer questions about texel formats, vertex-format codes, primitive
// counts and rectangles. Colours travel as 32-bit ARGB words: packing cuts the channels down to a
// format's bits, and unpacking widens them again so that full intensity stays full. Vertex codes
// are decoded into byte offsets and a stride, with a valid flag the caller must test before using
// them. Unsupported input is reported by a zero, a cleared flag or the name "UNKNOWN", so callers
// can tell it without an error code.
int Gfx_Format_Bytes(Gfx_Format format)
{
    switch (format) {
    case GFX_FMT_A8R8G8B8:
    case GFX_FMT_X8R8G8B8:
    case GFX_FMT_D32:
    case GFX_FMT_D24S8:
    case GFX_FMT_D24X8:
    case GFX_FMT_INDEX32:
    case GFX_FMT_R32F:
        return 4;
    case GFX_FMT_R5G6B5:
    case GFX_FMT_X1R5G5B5:
    case GFX_FMT_A1R5G5B5:
    case GFX_FMT_A4R4G4B4:
    case GFX_FMT_D15S1:
    case GFX_FMT_D16:
    case GFX_FMT_INDEX16:
        return 2;
    case GFX_FMT_A8:
        return 1;
    // The block-compressed DXT1 and DXT5 land here as well: their texels have no whole-byte size
    // of their own, so 0 must not be used as a pitch factor.
    default:
        return 0;
    }
}

int Gfx_Format_Is_Depth(Gfx_Format format)
{
    switch (format) {
    case GFX_FMT_D32:
    case GFX_FMT_D15S1:
    case GFX_FMT_D24S8:
    case GFX_FMT_D24X8:
    case GFX_FMT_D16:
        return 1;
    default:
        return 0;
    }
}

// D24X8 counts as having no stencil, since its spare 8 bits hold nothing; it shares a size with
// D24S8 but not this answer.
int Gfx_Format_Stencil_Bits(Gfx_Format format)
{
    switch (format) {
    case GFX_FMT_D24S8:
        return 8;
    case GFX_FMT_D15S1:
        return 1;
    default:
        return 0;
    }
}

// Returns string literals, so the caller must not free them.
const char *Gfx_Format_Name(Gfx_Format format)
{
    switch (format) {
    case GFX_FMT_A8R8G8B8: return "A8R8G8B8";
    case GFX_FMT_X8R8G8B8: return "X8R8G8B8";
    case GFX_FMT_R5G6B5: return "R5G6B5";
    case GFX_FMT_X1R5G5B5: return "X1R5G5B5";
    case GFX_FMT_A1R5G5B5: return "A1R5G5B5";
    case GFX_FMT_A4R4G4B4: return "A4R4G4B4";
    case GFX_FMT_A8: return "A8";
    case GFX_FMT_D32: return "D32";
    case GFX_FMT_D15S1: return "D15S1";
    case GFX_FMT_D24S8: return "D24S8";
    case GFX_FMT_D24X8: return "D24X8";
    case GFX_FMT_D16: return "D16";
    case GFX_FMT_INDEX16: return "INDEX16";
    case GFX_FMT_INDEX32: return "INDEX32";
    case GFX_FMT_R32F: return "R32F";
    case GFX_FMT_DXT1: return "DXT1";
    case GFX_FMT_DXT5: return "DXT5";
    default: return "UNKNOWN";
    }
}

namespace {

// Widens an n-bit channel to 8 bits by repeating its high bits.
uint32_t Widen(uint32_t value, int bits)
{
    // For 5 bits, 0x15 becomes 0xA8 | 0x05 = 0xAD, 0x1F becomes 0xFF and 0 stays 0. One repeat
    // fills the byte for 4 bits or more; a 1-bit value would stop at 0xC0, which is why the single
    // alpha bit is handled apart.
    const uint32_t v = value << (8 - bits);
    return v | (v >> bits);
}

// Keeps the top bits without rounding: 0x87 in 5 bits is 0x10. A channel made by Widen comes back
// as the same value, so unpacking and repacking loses nothing.
uint32_t Argb_Channel(uint32_t argb, int shift, int bits)
{
    return ((argb >> shift) & 0xFFu) >> (8 - bits);
}

}  // namespace

// Returns 0 and leaves texel untouched for formats that hold no plain colour. The 16- and 32-bit
// values are copied with memcpy because texel need not be aligned.
int Gfx_Pack_Argb(Gfx_Format format, uint32_t argb, void *texel)
{
    uint16_t w16 = 0;
    uint32_t w32 = 0;
    switch (format) {
    case GFX_FMT_A8R8G8B8:
        w32 = argb;
        std::memcpy(texel, &w32, 4);
        return 1;
    case GFX_FMT_X8R8G8B8:
        // The unused byte is stored as opaque, so the word reads correctly even when taken as
        // A8R8G8B8.
        w32 = argb | 0xFF000000u;
        std::memcpy(texel, &w32, 4);
        return 1;
    case GFX_FMT_R5G6B5:
        // For 0xFFFF8040, red gives 31 << 11, green 32 << 5 and blue 8, which together make
        // 0xFC08.
        w16 = static_cast<uint16_t>((Argb_Channel(argb, 16, 5) << 11) | (Argb_Channel(argb, 8, 6) << 5) |
                                    Argb_Channel(argb, 0, 5));
        break;
    case GFX_FMT_X1R5G5B5:
    case GFX_FMT_A1R5G5B5: {
        // The one alpha bit is the top bit of the 8-bit alpha: 0x80 and above is opaque, 0x7F and
        // below transparent. X1 has its bit set regardless.
        const uint32_t a = format == GFX_FMT_X1R5G5B5 ? 1u : (argb >> 31);
        w16 = static_cast<uint16_t>((a << 15) | (Argb_Channel(argb, 16, 5) << 10) | (Argb_Channel(argb, 8, 5) << 5) |
                                    Argb_Channel(argb, 0, 5));
        break;
    }
    case GFX_FMT_A4R4G4B4:
        w16 = static_cast<uint16_t>((Argb_Channel(argb, 24, 4) << 12) | (Argb_Channel(argb, 16, 4) << 8) |
                                    (Argb_Channel(argb, 8, 4) << 4) | Argb_Channel(argb, 0, 4));
        break;
    case GFX_FMT_A8:
        *static_cast<uint8_t *>(texel) = static_cast<uint8_t>(argb >> 24);
        return 1;
    case GFX_FMT_R32F: {
        // The red channel alone survives, scaled so that 255 becomes 1.0.
        const float r = static_cast<float>((argb >> 16) & 0xFFu) / 255.0f;
        std::memcpy(texel, &r, 4);
        return 1;
    }
    default:
        return 0;
    }
    // Reached by the 16-bit formats, which leave the switch with break; the others have stored
    // their texel and returned.
    std::memcpy(texel, &w16, 2);
    return 1;
}

// The reverse of Gfx_Pack_Argb for the same set of formats; on 0, *argb is left as it was.
int Gfx_Unpack_Argb(Gfx_Format format, const void *texel, uint32_t *argb)
{
    uint16_t w16 = 0;
    uint32_t w32 = 0;
    switch (format) {
    case GFX_FMT_A8R8G8B8:
        std::memcpy(&w32, texel, 4);
        *argb = w32;
        return 1;
    case GFX_FMT_X8R8G8B8:
        std::memcpy(&w32, texel, 4);
        *argb = w32 | 0xFF000000u;
        return 1;
    case GFX_FMT_R5G6B5:
        std::memcpy(&w16, texel, 2);
        *argb = Gfx_Argb(0xFF, Widen((w16 >> 11) & 0x1F, 5), Widen((w16 >> 5) & 0x3F, 6), Widen(w16 & 0x1F, 5));
        return 1;
    case GFX_FMT_X1R5G5B5:
    case GFX_FMT_A1R5G5B5: {
        std::memcpy(&w16, texel, 2);
        // For X1 the top bit is ignored, whatever the texel holds there.
        const uint32_t a = (format == GFX_FMT_X1R5G5B5 || (w16 & 0x8000)) ? 0xFF : 0;
        *argb = Gfx_Argb(a, Widen((w16 >> 10) & 0x1F, 5), Widen((w16 >> 5) & 0x1F, 5), Widen(w16 & 0x1F, 5));
        return 1;
    }
    case GFX_FMT_A4R4G4B4:
        std::memcpy(&w16, texel, 2);
        *argb = Gfx_Argb(Widen((w16 >> 12) & 0xF, 4), Widen((w16 >> 8) & 0xF, 4), Widen((w16 >> 4) & 0xF, 4),
                         Widen(w16 & 0xF, 4));
        return 1;
    // There is no stored colour, so the texel reads as white with its alpha: 0x80 becomes
    // 0x80FFFFFF.
    case GFX_FMT_A8:
        *argb = (static_cast<uint32_t>(*static_cast<const uint8_t *>(texel)) << 24) | 0x00FFFFFFu;
        return 1;
    case GFX_FMT_R32F: {
        float r = 0.0f;
        std::memcpy(&r, texel, 4);
        // Clamped first so the result fits a byte; adding 0.5 then rounds, so 0.5 gives 128 and
        // packed values return unchanged.
        const float c = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
        *argb = Gfx_Argb(0xFF, static_cast<uint32_t>(c * 255.0f + 0.5f), 0, 0);
        return 1;
    }
    default:
        return 0;
    }
}

// Copies the bits instead of converting the number: 1.0f gives 0x3F800000. memcpy avoids the
// undefined behaviour of a pointer cast.
uint32_t Gfx_Float_Bits(float f)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    return bits;
}

float Gfx_Bits_Float(uint32_t bits)
{
    float f = 0.0f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Walks the fields in their fixed order in the vertex, moving offset past each one present; absent
// fields keep offset -1. Position, normal and one two-float texture set give offsets 0, 12 and 24
// and a stride of 32.
Gfx_Vertex_Layout Decode_Fvf(uint32_t fvf)
{
    // The upper 16 bits are let through here because they hold texture-set sizes, which are
    // checked once the set count is known.
    constexpr uint32_t KNOWN_BITS = GFX_FVF_POSITION_MASK | GFX_FVF_NORMAL | GFX_FVF_PSIZE | GFX_FVF_DIFFUSE |
                                    GFX_FVF_SPECULAR | GFX_FVF_TEXCOUNT_MASK | GFX_FVF_LASTBETA_UBYTE4 |
                                    GFX_FVF_LASTBETA_D3DCOLOR | 0xFFFF0000u;
    Gfx_Vertex_Layout layout = {};
    layout.position = layout.blend_weights = layout.blend_indices = layout.normal = -1;
    layout.point_size = layout.diffuse = layout.specular = -1;
    for (int i = 0; i < GFX_MAX_TEXCOORD_SETS; i++)
        layout.texcoord[i] = -1;
    // Taken before anything is filled in, so a refused code returns no half-built layout.
    const Gfx_Vertex_Layout invalid = layout;

    if (fvf & ~KNOWN_BITS)
        return invalid;
    const uint32_t position = fvf & GFX_FVF_POSITION_MASK;
    const uint32_t last_beta = fvf & (GFX_FVF_LASTBETA_UBYTE4 | GFX_FVF_LASTBETA_D3DCOLOR);
    // The last blend slot can hold one kind of packed index, not both.
    if (last_beta == (GFX_FVF_LASTBETA_UBYTE4 | GFX_FVF_LASTBETA_D3DCOLOR))
        return invalid;

    int offset = 0;
    int betas = 0;
    switch (position) {
    case GFX_FVF_XYZ: layout.position_floats = 3; break;
    case GFX_FVF_XYZRHW: layout.position_floats = 4; layout.pretransformed = 1; break;
    case GFX_FVF_XYZW: layout.position_floats = 4; break;
    case GFX_FVF_XYZB1: layout.position_floats = 3; betas = 1; break;
    case GFX_FVF_XYZB2: layout.position_floats = 3; betas = 2; break;
    case GFX_FVF_XYZB3: layout.position_floats = 3; betas = 3; break;
    case GFX_FVF_XYZB4: layout.position_floats = 3; betas = 4; break;
    case GFX_FVF_XYZB5: layout.position_floats = 3; betas = 5; break;
    default: return invalid;   // no position, or a combination of position bits
    }
    // Packed indices replace the last blend value; they need blend values.
    if (last_beta && betas == 0)
        return invalid;
    if (layout.pretransformed && (fvf & GFX_FVF_NORMAL))
        return invalid;
    layout.position = 0;
    offset = layout.position_floats * 4;
    if (betas) {
        // XYZB4 with packed indices has three weights at offset 12 and the indices at 24, so the
        // next field starts at 28. XYZB1 with them has no weights: blend_weights stays -1 and the
        // indices sit at 12.
        layout.blend_weight_count = last_beta ? betas - 1 : betas;
        layout.blend_weights = layout.blend_weight_count ? offset : -1;
        offset += layout.blend_weight_count * 4;
        if (last_beta) {
            layout.blend_indices = offset;
            layout.blend_indices_color = last_beta == GFX_FVF_LASTBETA_D3DCOLOR;
            offset += 4;
        }
    }
    if (fvf & GFX_FVF_NORMAL) {
        layout.normal = offset;
        offset += 12;
    }
    if (fvf & GFX_FVF_PSIZE) {
        layout.point_size = offset;
        offset += 4;
    }
    if (fvf & GFX_FVF_DIFFUSE) {
        layout.diffuse = offset;
        offset += 4;
    }
    if (fvf & GFX_FVF_SPECULAR) {
        layout.specular = offset;
        offset += 4;
    }
    const int sets = static_cast<int>((fvf & GFX_FVF_TEXCOUNT_MASK) >> GFX_FVF_TEXCOUNT_SHIFT);
    if (sets > GFX_MAX_TEXCOORD_SETS)
        return invalid;
    // Size bits of sets that do not exist must be clear.
    if (sets < GFX_MAX_TEXCOORD_SETS && (fvf >> (16 + sets * 2)) != 0)
        return invalid;
    layout.texcoord_count = sets;
    for (int i = 0; i < sets; i++) {
        // Two bits per set choose its size, and code 0 means two floats, so a code with no size
        // bits gets ordinary 2D coordinates.
        static constexpr int FLOATS_BY_CODE[4] = {2, 3, 4, 1};
        layout.texcoord[i] = offset;
        layout.texcoord_floats[i] = FLOATS_BY_CODE[(fvf >> (16 + i * 2)) & 3];
        offset += layout.texcoord_floats[i] * 4;
    }
    layout.stride = offset;
    layout.valid = 1;
    return layout;
}

// 0 can mean nothing but a refused code, since a valid layout has at least a 12-byte position.
int Get_Fvf_Stride(uint32_t fvf)
{
    const Gfx_Vertex_Layout layout = Decode_Fvf(fvf);
    return layout.valid ? layout.stride : 0;
}

uint32_t Gfx_Primitive_Vertex_Count(Gfx_Primitive_Type type, uint32_t prim_count)
{
    // Counted in 64 bits so the multiplications cannot wrap: 0x60000000 triangles need 0x120000000
    // vertices, which is then turned into 0.
    const uint64_t n = prim_count;
    uint64_t count = 0;
    // Without this, zero primitives in a strip would still ask for one or two vertices.
    if (n == 0)
        return 0;
    switch (type) {
    case GFX_PT_POINTLIST: count = n; break;
    case GFX_PT_LINELIST: count = n * 2; break;
    case GFX_PT_LINESTRIP: count = n + 1; break;
    case GFX_PT_TRIANGLELIST: count = n * 3; break;
    // After the first triangle each further one adds a single vertex: 4 triangles take 6 here,
    // against 12 in a list.
    case GFX_PT_TRIANGLESTRIP:
    case GFX_PT_TRIANGLEFAN: count = n + 2; break;
    default: return 0;
    }
    return count > UINT32_MAX ? 0 : static_cast<uint32_t>(count);
}

const char *Gfx_Primitive_Name(Gfx_Primitive_Type type)
{
    switch (type) {
    case GFX_PT_POINTLIST: return "POINTLIST";
    case GFX_PT_LINELIST: return "LINELIST";
    case GFX_PT_LINESTRIP: return "LINESTRIP";
    case GFX_PT_TRIANGLELIST: return "TRIANGLELIST";
    case GFX_PT_TRIANGLESTRIP: return "TRIANGLESTRIP";
    case GFX_PT_TRIANGLEFAN: return "TRIANGLEFAN";
    default: return "UNKNOWN";
    }
}

// Here, apart from the device core, so that the image code that also checks
// rectangles links without the device (and its window calls).
int Gfx_Check_Rect(const Gfx_Rect *rect, uint32_t width, uint32_t height)
{
    // A null rectangle stands for the whole area, so callers must handle null themselves before
    // reading it.
    if (!rect)
        return 1;
    // right and bottom are exclusive: on a width of 64, right may be 64 but not 65. Empty
    // rectangles fail. The first four tests prove right and bottom positive before they are cast
    // to unsigned.
    return rect->left >= 0 && rect->top >= 0 && rect->left < rect->right && rect->top < rect->bottom &&
           static_cast<uint32_t>(rect->right) <= width && static_cast<uint32_t>(rect->bottom) <= height;
}
