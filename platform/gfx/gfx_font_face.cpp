// gfx_font_face.cpp -- font faces: fontconfig finds the file, FreeType sizes and renders the glyphs
#include "platform/gfx/gfx_local.h"
#include "platform/gfx/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <new>
#include <string>

namespace {

// Families asked of fontconfig for the Japanese face names it does not know.
constexpr const char *SERIF_FAMILY = "serif";
constexpr const char *SANS_FAMILY = "sans-serif";
constexpr const char *JAPANESE_LANG = "ja";
constexpr uint32_t BOLD_WEIGHT_MIN = 600;   // this weight and above draws bold
constexpr FT_Fixed ITALIC_SHEAR = 0x0366A;  // 0.2126: about 12 degrees

// Names that stand for the two Japanese face styles, in UTF-8.
constexpr const char *MINCHO_NAMES[] = {"明朝", "mincho"};
// Looked up as substrings of the lower-cased face name, so the Latin spellings here must stay in
// lower case.
constexpr const char *GOTHIC_NAMES[] = {"ゴシック", "gothic"};

struct Face_Match {
    // Empty when fontconfig gave no file; callers test this rather than a separate flag.
    std::string file;
    // Handed on to FT_New_Face, which needs it to pick one face out of a collection file.
    int index;
    int bold_face;   // the face itself is bold: no emboldening
};

// FreeType and the fontconfig answers are shared by every font; faces are
// opened and closed under this lock (FreeType's rule for one library).
struct Face_Library {
    std::mutex mutex;
    FT_Library library = nullptr;
    // Count of open faces: when the last one closes, the FreeType library is shut down and the
    // next open starts it again.
    int faces = 0;
    std::map<std::string, Face_Match> matches;   // by request, see Match_Key
};

// The static is built on the first call, so the order in which source files are initialized does
// not matter. The remembered matches outlive the FreeType library.
Face_Library &Get_Face_Library()
{
    static Face_Library library;
    return library;
}

// Bytes outside A-Z pass through unchanged, which keeps UTF-8 sequences such as those of 明朝
// intact.
std::string To_Lower_Ascii(const char *text)
{
    std::string s = text;
    for (char &c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

template <size_t N>
bool Contains_Any(const std::string &name, const char *const (&words)[N])
{
    for (const char *w : words) {
        if (name.find(w) != std::string::npos)
            return true;
    }
    return false;
}

// The fontconfig family for a face name, and whether Japanese is wanted.
std::string Request_Family(const Gfx_Font_Desc &desc, int *japanese)
{
    // One byte longer than the field and zeroed, so a FaceName that fills its array with no
    // terminator still ends properly.
    char name[GFX_FACE_NAME_SIZE + 1] = {};
    for (int i = 0; i < GFX_FACE_NAME_SIZE && desc.FaceName[i]; i++)
        name[i] = desc.FaceName[i];
    const std::string lower = To_Lower_Ascii(name);
    *japanese = desc.CharSet == GFX_SHIFTJIS_CHARSET;
    // Tested before the gothic names, so a name holding both words becomes serif. "MS Mincho", for
    // example, is lowered to "ms mincho", matches here and turns Japanese on whatever the charset.
    if (Contains_Any(lower, MINCHO_NAMES)) {
        *japanese = 1;
        return SERIF_FAMILY;
    }
    if (Contains_Any(lower, GOTHIC_NAMES)) {
        *japanese = 1;
        return SANS_FAMILY;
    }
    // Other names go to fontconfig with their case kept; an empty name falls back to a generic
    // family chosen by the charset.
    return name[0] ? std::string(name) : std::string(*japanese ? SERIF_FAMILY : SANS_FAMILY);
}

int Wants_Bold(const Gfx_Font_Desc &desc)
{
    return desc.Weight >= BOLD_WEIGHT_MIN;
}

// Caller holds the library lock.
int Match_Face(const Gfx_Font_Desc &desc, Face_Match *out)
{
    int japanese = 0;
    const std::string family = Request_Family(desc, &japanese);
    // Newlines keep the parts apart, and whatever shapes the pattern below must be in the key, or
    // two different requests would share one answer.
    const std::string key = family + '\n' + (japanese ? "ja" : "") + '\n' + std::to_string(desc.Weight) + '\n' +
                            (desc.Italic ? "i" : "");
    Face_Library &lib = Get_Face_Library();
    const auto known = lib.matches.find(key);
    if (known != lib.matches.end()) {
        *out = known->second;
        // A remembered failure comes back as an empty file and is reported as a failure again,
        // without asking fontconfig.
        return !out->file.empty();
    }
    Face_Match m = {"", 0, 0};
    FcPattern *pattern = FcPatternCreate();
    if (pattern) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
        if (japanese)
            FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>(JAPANESE_LANG));
        FcPatternAddInteger(pattern, FC_WEIGHT, Wants_Bold(desc) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, desc.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // fontconfig expects both substitutions, in this order, before FcFontMatch: first the
        // configured rules, then defaults for what is still unset.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // This returns the nearest font, not necessarily the family or weight asked for, so the
        // weight really found is read back below.
        FcPattern *found = FcFontMatch(nullptr, pattern, &result);
        if (found) {
            FcChar8 *file = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR;
            if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
                // The string belongs to the found pattern, so it is copied before that pattern is
                // destroyed.
                m.file = reinterpret_cast<const char *>(file);
                if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch)
                    m.index = index;
                // fontconfig's own rules may ask for synthetic bold: then
                // the weight it reports is the request, not the face's.
                FcBool synthetic = FcFalse;
                FcPatternGetBool(found, FC_EMBOLDEN, 0, &synthetic);
                if (FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) == FcResultMatch)
                    m.bold_face = weight >= FC_WEIGHT_DEMIBOLD && !synthetic;
            }
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pattern);
    }
    // Failures are stored too, so a font installed later is not noticed for a request that has
    // already been answered.
    lib.matches[key] = m;
    *out = m;
    return !m.file.empty();
}

}  // namespace

struct Gfx_Font_Face {
    // Owned by this object and released through Close_Font_Face.
    FT_Face face;
    // Set once at opening; Render_Font_Face_Glyph then thickens the outline of each glyph it
    // loads.
    int embolden;
    Gfx_Face_Metrics metrics;
};

namespace {

// FreeType's 26.6 values count 64ths of a pixel. Adding 32 rounds to nearest: 96 (1.5 pixels)
// gives 128 >> 6 = 2, while 95 gives 1.
int Round_26_6(FT_Pos v)
{
    return static_cast<int>((v + 32) >> 6);
}

// Sizes the face so that its ascender-to-descender cell is desc.Height pixels.
int Size_Face(Gfx_Font_Face *f, const Gfx_Font_Desc &desc)
{
    FT_Face face = f->face;
    if (!FT_IS_SCALABLE(face))
        return FT_Set_Pixel_Sizes(face, desc.Width, static_cast<FT_UInt>(desc.Height)) == 0;
    const double units = static_cast<double>(face->units_per_EM);
    double cell = static_cast<double>(face->ascender - face->descender);
    if (cell <= 0)
        cell = units;
    // With 1000 units per em, ascender 1000 and descender -250, the cell is 1250 units; a Height
    // of 25 then needs an em of 25 * 1000 / 1250 = 20 pixels.
    const double em_y = desc.Height * units / cell;
    double em_x = em_y;
    const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The average width comes from the OS/2 table, or is taken as half an em when the table is
    // absent or has no positive value.
    const double average = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : units / 2;
    // A Width asks for an average character that wide: 10 pixels with an average of 500 in 1000
    // units makes em_x 20. Width 0 keeps the natural proportions.
    if (desc.Width > 0)
        em_x = desc.Width * units / average;
    // Sizes are in 64ths of a point, and at 72 dpi a point is one pixel, so pixel sizes can be
    // passed directly.
    if (FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(em_x * 64)),
                         static_cast<FT_F26Dot6>(std::lround(em_y * 64)), 72, 72))
        return 0;
    if (desc.Italic) {
        FT_Matrix shear = {0x10000, ITALIC_SHEAR, 0, 0x10000};
        FT_Set_Transform(face, &shear, nullptr);
    }
    Gfx_Face_Metrics &m = f->metrics;
    m.height = desc.Height;
    m.ascent = static_cast<int>(std::lround(face->ascender * desc.Height / cell));
    // Taken as the remainder instead of being rounded by itself, so ascent and descent add up to
    // exactly the height: 20 and 5 for the 25-pixel cell above.
    m.descent = m.height - m.ascent;
    const double x_scale = em_x / units;
    m.ave_char_width = std::max(1, static_cast<int>(std::lround(average * x_scale)));
    m.max_char_width = std::max(1, static_cast<int>(std::lround(face->max_advance_width * x_scale)));
    return 1;
}

}  // namespace

Gfx_Font_Face *Open_Font_Face(const Gfx_Font_Desc &desc)
{
    // A zero or negative height would give no usable em size.
    if (desc.Height < 1)
        return nullptr;
    Face_Library &lib = Get_Face_Library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    Face_Match match;
    if (!Match_Face(desc, &match))
        return nullptr;
    if (!lib.library && FT_Init_FreeType(&lib.library))
        return nullptr;
    auto *f = new (std::nothrow) Gfx_Font_Face{};
    if (!f)
        return nullptr;
    if (FT_New_Face(lib.library, match.file.c_str(), match.index, &f->face)) {
        delete f;
        // With no other face open, the library that may have just been started is shut down again.
        if (lib.faces == 0) {
            FT_Done_FreeType(lib.library);
            lib.library = nullptr;
        }
        return nullptr;
    }
    lib.faces++;
    // Emboldening needs a bold request and a regular face by both accounts, fontconfig's and
    // FreeType's; otherwise a bold face would be thickened twice.
    f->embolden = Wants_Bold(desc) && !match.bold_face && !(f->face->style_flags & FT_STYLE_FLAG_BOLD);
    if (!Size_Face(f, desc)) {
        FT_Done_Face(f->face);
        lib.faces--;
        delete f;
        return nullptr;
    }
    return f;
}

// Accepts null. The face is released before the library, because FT_Done_FreeType ends whatever
// the library still owns.
void Close_Font_Face(Gfx_Font_Face *f)
{
    if (!f)
        return;
    Face_Library &lib = Get_Face_Library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    FT_Done_Face(f->face);
    delete f;
    if (--lib.faces == 0) {
        FT_Done_FreeType(lib.library);
        lib.library = nullptr;
    }
}

void Get_Font_Face_Metrics(Gfx_Font_Face *f, Gfx_Face_Metrics *metrics)
{
    *metrics = f->metrics;
}

// Returns 0, FreeType's index for the missing glyph, when the face has no glyph for the code
// point.
uint32_t Get_Font_Face_Glyph(Gfx_Font_Face *f, uint32_t code_point)
{
    return FT_Get_Char_Index(f->face, code_point);
}

// No lock is taken here, and the glyph is built in the face's single slot, so calls on the same
// face must not overlap.
int Render_Font_Face_Glyph(Gfx_Font_Face *f, uint32_t glyph, Gfx_Glyph_Image *image)
{
    FT_Face face = f->face;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT))
        return 0;
    FT_GlyphSlot slot = face->glyph;
    // Done between loading and rendering, while the slot still holds an outline; it also widens
    // the advance read below.
    if (f->embolden)
        FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL))
        return 0;
    const FT_Bitmap &b = slot->bitmap;
    // The image describes 8-bit coverage with rows running downward, so other pixel modes and
    // negative pitches are refused.
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.pitch < 0)
        return 0;
    image->width = static_cast<int>(b.width);
    image->height = static_cast<int>(b.rows);
    image->left = slot->bitmap_left;
    image->top = slot->bitmap_top;
    image->advance = Round_26_6(slot->advance.x);
    image->pitch = b.pitch;
    // Points into the glyph slot, not a copy: it holds until the next glyph is loaded into this
    // face or the face is closed.
    image->coverage = b.buffer;
    return 1;
}

// Asks the same matcher as Open_Font_Face, so it names the file that call would open, without
// starting FreeType. Empty when nothing matches.
std::string Find_Font_Face_File(const Gfx_Font_Desc &desc)
{
    Face_Library &lib = Get_Face_Library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    Face_Match match;
    return Match_Face(desc, &match) ? match.file : std::string();
}
