// gfx_font.cpp -- the font object: UTF-8 text laid out in lines, glyphs cached in texture pages, drawn by a sprite
#include "platform/gfx/font.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/gfx/gfx_local.h"

namespace {

constexpr uint32_t REPLACEMENT_CHAR = '?';   // drawn for bytes that are not UTF-8
constexpr int TAB_STOP_CHARS = 8;            // tab stops, in average character widths
constexpr int PAGE_SIDE_MIN = 128;
constexpr int PAGE_CELLS_ACROSS = 8;         // a page holds at least 8 x 8 cells of the font
constexpr int GLYPH_GAP = 1;                 // empty texels around each glyph, so filtering never reads a neighbour
constexpr int ASCII_COUNT = 128;

// Decodes the character at text[*at], moving *at past it. Malformed,
// overlong or surrogate sequences give REPLACEMENT_CHAR for their first byte.
uint32_t Next_Code_Point(const char *text, size_t length, size_t *at)
{
    // Read as unsigned because plain char may be signed, and bytes from 0x80 up would then be
    // negative and pass the ASCII test below.
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    const size_t i = *at;
    const unsigned char c = s[i];
    *at = i + 1;
    if (c < 0x80)
        return c;
    // Lead byte: continuation bytes that follow, its payload bits, the least
    // code point that needs this many bytes.
    struct Lead {
        unsigned char mask, bits;
        int extra;
        uint32_t min;
    };
    // One row for each length of 2, 3 and 4 bytes. The bytes 0xC3 0xA9 match the first: 0xC3 &
    // 0xE0 is 0xC0, the payload is 3, and (3 << 6) | 0x29 gives 0xE9. A stray continuation byte
    // matches no row.
    constexpr Lead LEADS[] = {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};
    const Lead *lead = nullptr;
    for (const Lead &l : LEADS) {
        if ((c & l.mask) == l.bits)
            lead = &l;
    }
    if (!lead)
        return REPLACEMENT_CHAR;
    const int extra = lead->extra;
    const uint32_t min = lead->min;
    uint32_t cp = c & static_cast<unsigned char>(~lead->mask);
    // The sequence runs past the end of the text. As on the other failures, *at is just one byte
    // on, so the bytes that follow are decoded afresh.
    if (i + extra >= length)
        return REPLACEMENT_CHAR;
    for (int k = 1; k <= extra; k++) {
        const unsigned char n = s[i + k];
        if ((n & 0xC0) != 0x80)
            return REPLACEMENT_CHAR;
        cp = (cp << 6) | (n & 0x3F);
    }
    // The minimum catches overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return REPLACEMENT_CHAR;
    *at = i + 1 + extra;
    return cp;
}

// A line break at text[*at] ("\r\n", "\n" or "\r"): moves past it.
int Skip_Line_Break(const char *text, size_t length, size_t *at)
{
    const char c = text[*at];
    if (c == '\n') {
        *at += 1;
        return 1;
    }
    if (c == '\r') {
        *at += (*at + 1 < length && text[*at + 1] == '\n') ? 2 : 1;
        return 1;
    }
    return 0;
}

// A cache entry. All zero means not rendered, which is how the ascii table starts and how
// Empty_Page resets it.
struct Font_Glyph {
    int ready;            // 0: not rendered yet
    int page;             // -1: nothing to draw (blank, or it does not fit a page)
    Gfx_Rect source;      // texels of the page
    int left, top;        // image offset from the pen and from the cell top
    int advance;
};

// A shelf is a row of glyphs as high as its tallest one. Places are handed out left to right, and
// space is regained only by clearing the whole page.
struct Font_Page {
    Gfx_Texture *texture;
    int shelf_x, shelf_y, shelf_h;   // the next free place: shelves of glyphs, top to bottom
};

struct Text_Line {
    size_t start, end;   // bytes of the line, breaks excluded
    int width;           // pixels
};

// Drawing takes two steps: Split_Lines measures the text into lines, then Draw_Line places each
// one. Both take glyphs from Get_Glyph, so widths and pictures come from the same cache. The font
// owns its face, its page textures and its private sprite, and holds a reference to the device.
class Core_Font final : public Gfx_Counted<Gfx_Font> {
public:
    Core_Font(Gfx_Device *device_in, const Gfx_Font_Desc &desc_in, Gfx_Font_Face *face_in)
        : device(device_in), desc(desc_in), face(face_in)
    {
        device->AddRef();
        Get_Font_Face_Metrics(face, &metrics);
        Gfx_Caps caps = {};
        device->GetDeviceCaps(&caps);
        // The side is a power of two with room for 8 rows of cells and their gaps. A height of 20
        // needs 8 * 22 = 176, so 128 doubles to 256.
        int side = PAGE_SIDE_MIN;
        while (side < PAGE_CELLS_ACROSS * (metrics.height + 2 * GLYPH_GAP))
            side *= 2;
        // A smaller device limit wins; a limit reported as 0 is ignored.
        const int max_side = static_cast<int>(std::min(caps.MaxTextureWidth, caps.MaxTextureHeight));
        page_side = max_side > 0 ? std::min(side, max_side) : side;
        std::memset(ascii, 0, sizeof ascii);
    }

    Gfx_Result GetDevice(Gfx_Device **out) override { return Get_Owner_Device(device, out); }

    Gfx_Result GetDesc(Gfx_Font_Desc *out) override
    {
        if (!out)
            return GFX_ERR_INVALID_CALL;
        *out = desc;
        return GFX_OK;
    }

    Gfx_Result GetTextMetrics(Gfx_Text_Metrics *out) override
    {
        if (!out)
            return GFX_ERR_INVALID_CALL;
        *out = {metrics.height, metrics.ascent, metrics.descent, metrics.ave_char_width, metrics.max_char_width};
        return GFX_OK;
    }

    int32_t DrawText(Gfx_Sprite *sprite, const char *text, int32_t count, Gfx_Rect *rect, uint32_t format,
                     uint32_t color) override
    {
        if (!text || !rect)
            return 0;
        // A negative count means the text ends with a zero byte.
        const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
        if (length == 0)
            return 0;
        // Runs for each format because the line count gives the height and the widths give the
        // alignment.
        Split_Lines(text, length, format, sprite);
        const int block = static_cast<int>(lines.size()) * metrics.height;
        int widest = 0;
        for (const Text_Line &l : lines)
            widest = std::max(widest, l.width);
        // Negative when the block is taller than the rectangle, so bottom-aligned text then starts
        // above it. GFX_DT_BOTTOM wins if both flags are set.
        int offset_y = 0;
        if (format & GFX_DT_BOTTOM)
            offset_y = (rect->bottom - rect->top) - block;
        else if (format & GFX_DT_VCENTER)
            offset_y = ((rect->bottom - rect->top) - block) / 2;
        // Measuring only: the rectangle keeps its left and top and grows or shrinks to the text.
        // Nothing is drawn.
        if (format & GFX_DT_CALCRECT) {
            rect->right = rect->left + widest;
            rect->bottom = rect->top + block;
            return block;
        }
        // Without a caller's sprite the font makes its own once and keeps it. It wraps that one in
        // Begin and End itself; a caller's sprite must already be in use.
        Gfx_Sprite *drawer = sprite;
        if (!drawer) {
            if (!own_sprite && Gfx_Failed(Create_Sprite(device, &own_sprite)))
                return 0;
            if (Gfx_Failed(own_sprite->Begin(GFX_SPRITE_ALPHABLEND)))
                return 0;
            drawer = own_sprite;
        }
        int ok = 1;
        for (size_t n = 0; n < lines.size() && ok; n++)
            ok = Draw_Line(drawer, text, lines[n], *rect, rect->top + offset_y + static_cast<int>(n) * metrics.height,
                           format, color);
        // End runs even after a line failed, so the private sprite is not left begun for the next
        // call.
        if (!sprite && Gfx_Failed(own_sprite->End()))
            ok = 0;
        // The distance from the top of the rectangle to the bottom of the text, or 0 on failure.
        return ok ? offset_y + block : 0;
    }

    Gfx_Result PreloadText(const char *text, int32_t count) override
    {
        if (!text)
            return GFX_ERR_INVALID_CALL;
        const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
        // The glyph is fetched for its side effect of being rendered into a page; one that cannot
        // be rendered is skipped.
        for (size_t at = 0; at < length;)
            Get_Glyph(Next_Code_Point(text, length, &at), nullptr);
        return GFX_OK;
    }

    uint32_t GetGlyphIndices(const char *text, int32_t count, uint32_t *indices, uint32_t max) override
    {
        if (!text)
            return 0;
        const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
        uint32_t n = 0;
        // Counts all characters, even past max or with indices null, so a caller can ask for the
        // size first.
        for (size_t at = 0; at < length; n++) {
            const uint32_t cp = Next_Code_Point(text, length, &at);
            if (indices && n < max)
                indices[n] = Get_Font_Face_Glyph(face, cp);
        }
        return n;
    }

    // Device loss is passed on to the private sprite alone; the glyph pages and the cache are left
    // as they are.
    Gfx_Result OnLostDevice() override { return own_sprite ? own_sprite->OnLostDevice() : GFX_OK; }
    Gfx_Result OnResetDevice() override { return own_sprite ? own_sprite->OnResetDevice() : GFX_OK; }

private:
    // The textures go before the reference to the device that created them.
    ~Core_Font() override
    {
        if (own_sprite)
            own_sprite->Release();
        for (Font_Page &p : pages)
            p.texture->Release();
        Close_Font_Face(face);
        device->Release();
    }

    // The pen movement of one character at pen x (tabs go to the next stop).
    int Advance(uint32_t cp, int pen_x, uint32_t format, Gfx_Sprite *flush_sprite)
    {
        if (cp == '\t' && (format & GFX_DT_EXPANDTABS)) {
            // With an average width of 7 the stops are 56 apart: a pen at 60 moves 52 to 112, and
            // a pen exactly on 56 moves a full 56 to the next stop.
            const int stop = TAB_STOP_CHARS * metrics.ave_char_width;
            return (pen_x / stop + 1) * stop - pen_x;
        }
        const Font_Glyph *g = Get_Glyph(cp, flush_sprite);
        return g ? g->advance : 0;
    }

    // Fills lines with byte ranges and widths. Text ending in a break gives an empty last line,
    // which counts towards the height. Measuring can render glyphs, and so reuse a page, which is
    // why it needs the sprite to flush.
    void Split_Lines(const char *text, size_t length, uint32_t format, Gfx_Sprite *flush_sprite)
    {
        lines.clear();
        Text_Line line = {0, 0, 0};
        for (size_t at = 0; at < length;) {
            const size_t here = at;
            if (!(format & GFX_DT_SINGLELINE) && Skip_Line_Break(text, length, &at)) {
                line.end = here;
                lines.push_back(line);
                line = {at, at, 0};
                continue;
            }
            const uint32_t cp = Next_Code_Point(text, length, &at);
            if (cp == '\r' || cp == '\n')
                continue;   // single-line text: breaks take no room
            // The width so far is also the pen position, so tabs measure here as they do in
            // Draw_Line.
            line.width += Advance(cp, line.width, format, flush_sprite);
        }
        line.end = length;
        lines.push_back(line);
    }

    int Draw_Line(Gfx_Sprite *sprite, const char *text, const Text_Line &line, const Gfx_Rect &rect, int top,
                  uint32_t format, uint32_t color)
    {
        // The left edge comes from the width Split_Lines measured; GFX_DT_RIGHT wins over
        // GFX_DT_CENTER.
        int left = rect.left;
        if (format & GFX_DT_RIGHT)
            left = rect.right - line.width;
        else if (format & GFX_DT_CENTER)
            left = rect.left + ((rect.right - rect.left) - line.width) / 2;
        // Counted from the start of the line and not from the rectangle, so the tab stops match
        // the measured width.
        int pen = 0;
        for (size_t at = line.start; at < line.end;) {
            const uint32_t cp = Next_Code_Point(text, line.end, &at);
            if (cp == '\r' || cp == '\n')
                continue;
            if (cp == '\t' && (format & GFX_DT_EXPANDTABS)) {
                pen += Advance(cp, pen, format, sprite);
                continue;
            }
            const Font_Glyph *g = Get_Glyph(cp, sprite);
            if (!g)
                continue;
            if (g->page >= 0 && !Draw_Glyph(sprite, *g, left + pen, top, rect, format, color))
                return 0;
            pen += g->advance;
        }
        return 1;
    }

    // Draws one glyph, cut to the rectangle unless GFX_DT_NOCLIP is set. A glyph wholly outside
    // counts as success, so the line goes on.
    int Draw_Glyph(Gfx_Sprite *sprite, const Font_Glyph &g, int pen_x, int top, const Gfx_Rect &rect,
                   uint32_t format, uint32_t color)
    {
        Gfx_Rect source = g.source;
        int x = pen_x + g.left, y = top + g.top;
        if (!(format & GFX_DT_NOCLIP)) {
            // Texels cut from each side, at one texel to a pixel. With rect.left 10 and x 7, three
            // columns go from the left of the source and x moves to 10.
            const int cut_left = std::max(0, rect.left - x), cut_top = std::max(0, rect.top - y);
            const int cut_right = std::max(0, x + (source.right - source.left) - rect.right);
            const int cut_bottom = std::max(0, y + (source.bottom - source.top) - rect.bottom);
            source.left += cut_left, source.top += cut_top;
            source.right -= cut_right, source.bottom -= cut_bottom;
            if (source.left >= source.right || source.top >= source.bottom)
                return 1;
            x += cut_left, y += cut_top;
        }
        const Gfx_Vector3 position = {static_cast<float>(x), static_cast<float>(y), 0.0f};
        return Gfx_Succeeded(sprite->Draw(pages[g.page].texture, &source, nullptr, &position, color));
    }

    // The cached glyph of a character, rendered into a page on first use;
    // null when it cannot be rendered. flush_sprite draws what it queued
    // before a page is emptied for reuse.
    const Font_Glyph *Get_Glyph(uint32_t cp, Gfx_Sprite *flush_sprite)
    {
        // The pointer stays good while other characters are added, because std::unordered_map does
        // not move its elements on a rehash.
        Font_Glyph *g = cp < ASCII_COUNT ? &ascii[cp] : &others[cp];
        if (!g->ready && !Render_Glyph(cp, g, flush_sprite))
            return nullptr;
        return g;
    }

    int Render_Glyph(uint32_t cp, Font_Glyph *g, Gfx_Sprite *flush_sprite)
    {
        const uint32_t index = Get_Font_Face_Glyph(face, cp);   // 0: the face has none
        Gfx_Glyph_Image image = {};
        if (!Render_Font_Face_Glyph(face, index, &image))
            return 0;
        // Marked ready but without a page before Find_Place runs. Find_Place may empty a page,
        // which erases the entries belonging to it, and page -1 keeps this entry, which g still
        // points at, out of that.
        g->ready = 1;
        g->page = -1;
        g->left = image.left;
        // Turns a height above the baseline into an offset down from the cell top: ascent 16 and
        // image top 12 give 4.
        g->top = metrics.ascent - image.top;
        g->advance = image.advance;
        g->source = {0, 0, image.width, image.height};
        if (image.width == 0 || image.height == 0)
            return 1;
        int page = 0;
        Gfx_Rect place = {};
        if (!Find_Place(image.width, image.height, flush_sprite, &page, &place))
            return 1;   // larger than a page: it keeps its advance and draws nothing
        Gfx_Locked_Rect locked = {};
        if (Gfx_Failed(pages[page].texture->LockRect(0, &locked, &place, 0)))
            return 1;
        // Each texel is white with the coverage as its alpha, so coverage 0x80 is stored as
        // 0x80FFFFFF. Rows step by the two pitches, which may be wider than the image.
        for (int row = 0; row < image.height; row++) {
            auto *out = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + row * locked.Pitch);
            const uint8_t *in = image.coverage + row * image.pitch;
            for (int col = 0; col < image.width; col++)
                out[col] = (static_cast<uint32_t>(in[col]) << 24) | 0x00FFFFFFu;
        }
        pages[page].texture->UnlockRect(0);
        // Set after the texels are written, so a failed lock leaves a glyph that advances the pen
        // and draws nothing.
        g->page = page;
        g->source = place;
        return 1;
    }

    // A free rectangle of w x h texels: on the newest page, on a new page,
    // or on the oldest page emptied.
    int Find_Place(int w, int h, Gfx_Sprite *flush_sprite, int *page, Gfx_Rect *place)
    {
        // Refused up front, since emptying pages could not make room for a glyph larger than a
        // whole page.
        if (w + 2 * GLYPH_GAP > page_side || h + 2 * GLYPH_GAP > page_side)
            return 0;
        if (!pages.empty() && Take_Place(pages[current], w, h, place)) {
            *page = current;
            return 1;
        }
        if (static_cast<int>(pages.size()) < FONT_PAGE_MAX) {
            // The first shelf starts one gap in from the left and top edges.
            Font_Page p = {nullptr, GLYPH_GAP, GLYPH_GAP, 0};
            if (Gfx_Failed(device->CreateTexture(page_side, page_side, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED,
                                                 &p.texture)))
                return 0;
            pages.push_back(p);
            current = static_cast<int>(pages.size()) - 1;
            Clear_Page(pages[current]);
        } else {
            // Pages were filled in order 0, 1, 2 and so on, so the next index round the ring is
            // the one filled longest ago.
            current = (current + 1) % FONT_PAGE_MAX;
            Empty_Page(current, flush_sprite);
        }
        *page = current;
        return Take_Place(pages[current], w, h, place);
    }

    // Reserves a place on the current shelf, or starts a new shelf below when the row is full. Two
    // glyphs 10 wide on a fresh page get x 1 to 11 and 12 to 22, with one empty texel between.
    int Take_Place(Font_Page &p, int w, int h, Gfx_Rect *place)
    {
        if (p.shelf_x + w + GLYPH_GAP > page_side) {
            p.shelf_y += p.shelf_h + GLYPH_GAP;
            p.shelf_x = GLYPH_GAP;
            p.shelf_h = 0;
        }
        if (p.shelf_y + h + GLYPH_GAP > page_side)
            return 0;
        *place = {p.shelf_x, p.shelf_y, p.shelf_x + w, p.shelf_y + h};
        p.shelf_x += w + GLYPH_GAP;
        p.shelf_h = std::max(p.shelf_h, h);
        return 1;
    }

    // Zeroes the texels, gaps included, so filtering at a glyph's edge meets transparent ones, and
    // then starts the shelves again from the top.
    void Clear_Page(Font_Page &p)
    {
        Gfx_Locked_Rect locked = {};
        if (Gfx_Failed(p.texture->LockRect(0, &locked, nullptr, 0)))
            return;
        for (int row = 0; row < page_side; row++)
            std::memset(static_cast<uint8_t *>(locked.pBits) + row * locked.Pitch, 0, page_side * 4u);
        p.texture->UnlockRect(0);
        p.shelf_x = p.shelf_y = GLYPH_GAP;
        p.shelf_h = 0;
    }

    // Forgets the glyphs of a page and clears it, once the sprite has drawn
    // the pictures it queued from it.
    void Empty_Page(int page, Gfx_Sprite *flush_sprite)
    {
        // Must come before the clearing: queued pictures refer to the texels of this page, which
        // are about to be replaced.
        if (flush_sprite)
            flush_sprite->Flush();
        // Forgotten glyphs are rendered again when next needed. Blank ones have page -1 and stay
        // cached.
        for (Font_Glyph &g : ascii) {
            if (g.ready && g.page == page)
                g = {};
        }
        for (auto it = others.begin(); it != others.end();) {
            if (it->second.ready && it->second.page == page)
                it = others.erase(it);
            else
                ++it;
        }
        Clear_Page(pages[page]);
    }

    Gfx_Device *device;
    Gfx_Font_Desc desc;
    Gfx_Font_Face *face;
    Gfx_Face_Metrics metrics = {};
    int page_side = PAGE_SIDE_MIN;
    std::vector<Font_Page> pages;
    int current = 0;                                  // the page new glyphs go to
    Font_Glyph ascii[ASCII_COUNT];
    std::unordered_map<uint32_t, Font_Glyph> others;   // by code point
    std::vector<Text_Line> lines;                     // of the text being drawn, kept to save allocations
    Gfx_Sprite *own_sprite = nullptr;                 // for DrawText without a sprite
};

}  // namespace

// Sets *font to null before the other checks, so the caller gets either a font or null. Height
// must be at least 1.
Gfx_Result Create_Font_Indirect(Gfx_Device *device, const Gfx_Font_Desc *desc, Gfx_Font **font)
{
    if (!font)
        return GFX_ERR_INVALID_CALL;
    *font = nullptr;
    if (!device || !desc || desc->Height < 1)
        return GFX_ERR_INVALID_CALL;
    Gfx_Font_Face *face = Open_Font_Face(*desc);
    if (!face)
        return GFX_ERR_NOT_AVAILABLE;
    // The font owns the face from here on and closes it when destroyed; if the allocation fails,
    // the face has to be closed here.
    auto *f = new (std::nothrow) Core_Font(device, *desc, face);
    if (!f) {
        Close_Font_Face(face);
        return GFX_ERR_OUT_OF_MEMORY;
    }
    *font = f;
    return GFX_OK;
}
