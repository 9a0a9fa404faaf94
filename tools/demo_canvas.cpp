// demo_canvas.cpp -- the painter of the demo pictures
#include "tools/demo_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Paints into one in-memory array of ARGB pixels, row by row from the top left, which the
// constructor fills with a start colour. Shapes work out a colour or an alpha for each pixel and
// hand it to Put or Blend, which do the bounds check, so shapes may hang over the edges. Noise is
// the exception and rewrites the array directly. Text is built from small filled rectangles looked
// up in a glyph table. Calls take effect in order, each one drawing over the result of those
// before it.
constexpr int GLYPH_W = 5;
constexpr int GLYPH_H = 7;

// Each row string needs at least GLYPH_W characters, because the text methods index it by column
// without checking its length; '#' is ink and anything else is left unpainted.
struct Glyph {
    char c;
    const char *rows[GLYPH_H];
};

constexpr Glyph GLYPHS[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

// Linear search by exact character, so lower-case letters are not found. The text methods treat
// nullptr as a blank cell that still takes up its width.
const Glyph *Find_Glyph(char c)
{
    for (const Glyph &g : GLYPHS) {
        if (g.c == c)
            return &g;
    }
    return nullptr;
}

inline uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

}  // namespace

uint32_t Demo_Mix(uint32_t a, uint32_t b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float v = static_cast<float>(Channel(a, shift)) * (1.0f - t) + static_cast<float>(Channel(b, shift)) * t;
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

// Scales the alpha already present instead of setting it: 0x80 at 0.5 becomes 0x40. Soft shapes
// rely on this to fade a colour that is itself translucent.
uint32_t Demo_With_Alpha(uint32_t argb, float alpha)
{
    const float a = static_cast<float>(argb >> 24) * std::clamp(alpha, 0.0f, 1.0f);
    return (static_cast<uint32_t>(std::lround(a)) << 24) | (argb & 0x00FFFFFFu);
}

Demo_Canvas::Demo_Canvas(int width, int height, uint32_t fill)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height, fill)
{
}

void Demo_Canvas::Put(int x, int y, uint32_t argb)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return;
    px_[static_cast<size_t>(y) * w_ + x] = argb;
}

// Source-over blending with colours that are not premultiplied by alpha. White at alpha 0x80 over
// opaque black gives 0xFF808080.
void Demo_Canvas::Blend(int x, int y, uint32_t argb)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return;
    uint32_t &dst = px_[static_cast<size_t>(y) * w_ + x];
    const float sa = static_cast<float>(argb >> 24) / 255.0f;
    const float da = static_cast<float>(dst >> 24) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // Both pixels are fully transparent, and going on would divide by zero below.
    if (oa <= 0.0f) {
        dst = 0;
        return;
    }
    uint32_t out = static_cast<uint32_t>(std::lround(oa * 255.0f)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const float s = static_cast<float>(Channel(argb, shift));
        const float d = static_cast<float>(Channel(dst, shift));
        // Dividing by the resulting alpha keeps the colour at full strength: over a transparent
        // pixel, da is 0 and v comes out as exactly s.
        const float v = (s * sa + d * da * (1.0f - sa)) / oa;
        out |= static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << shift;
    }
    dst = out;
}

// x1 and y1 are exclusive, so an empty or reversed rectangle paints nothing. A nonzero replace
// overwrites the pixels, alpha included, which is how an area can be made transparent again.
void Demo_Canvas::Fill_Rect(int x0, int y0, int x1, int y1, uint32_t argb, int replace)
{
    for (int y = std::max(0, y0); y < std::min(h_, y1); y++) {
        for (int x = std::max(0, x0); x < std::min(w_, x1); x++) {
            if (replace)
                Put(x, y, argb);
            else
                Blend(x, y, argb);
        }
    }
}

void Demo_Canvas::Frame_Rect(int x0, int y0, int x1, int y1, int thickness, uint32_t argb)
{
    Fill_Rect(x0, y0, x1, y0 + thickness, argb);
    Fill_Rect(x0, y1 - thickness, x1, y1, argb);
    // The side strips start below the top strip and stop above the bottom one, so a translucent
    // colour is not blended twice at the corners.
    Fill_Rect(x0, y0 + thickness, x0 + thickness, y1 - thickness, argb);
    Fill_Rect(x1 - thickness, y0 + thickness, x1, y1 - thickness, argb);
}

void Demo_Canvas::Gradient(int x0, int y0, int x1, int y1, uint32_t top, uint32_t bottom)
{
    // One less than the row count, so that the last row gets exactly the bottom colour: five rows
    // use t = 0, 0.25, 0.5, 0.75 and 1. The minimum of 1 avoids dividing by zero for a single row.
    const int span = std::max(1, y1 - y0 - 1);
    for (int y = std::max(0, y0); y < std::min(h_, y1); y++) {
        // Measured from the unclipped y0, so a gradient that starts above the canvas keeps its
        // slope.
        const uint32_t c = Demo_Mix(top, bottom, static_cast<float>(y - y0) / span);
        for (int x = std::max(0, x0); x < std::min(w_, x1); x++)
            Put(x, y, c);
    }
}

void Demo_Canvas::Glow(float cx, float cy, float radius, uint32_t argb, float hardness)
{
    for (int y = 0; y < h_; y++) {
        for (int x = 0; x < w_; x++) {
            // Distance is taken from the pixel's centre, hence the 0.5, and scaled so that 1 is
            // the rim.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d >= 1.0f)
                continue;
            // A larger hardness holds the alpha up further out: halfway to the rim it is 0.25 at
            // hardness 0.5, 0.5 at 1 and about 0.71 at 2. The floor of 0.1 caps the exponent at 10
            // and keeps a zero from dividing.
            const float a = std::pow(1.0f - d, 1.0f / std::max(0.1f, hardness));
            Blend(x, y, Demo_With_Alpha(argb, a));
        }
    }
}

// Needs outer greater than inner. Alpha peaks on the circle midway between them and falls to zero
// at both edges: with radii 10 and 20, a pixel 17.5 from the centre has d = 0.5 and alpha 0.75.
void Demo_Canvas::Ring(float cx, float cy, float inner, float outer, uint32_t argb)
{
    const float mid = (inner + outer) * 0.5f;
    const float half = (outer - inner) * 0.5f;
    for (int y = 0; y < h_; y++) {
        for (int x = 0; x < w_; x++) {
            const float d = std::abs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - mid) / half;
            if (d < 1.0f)
                Blend(x, y, Demo_With_Alpha(argb, 1.0f - d * d));
        }
    }
}

void Demo_Canvas::Star(float cx, float cy, float radius, int points, uint32_t argb)
{
    for (int y = 0; y < h_; y++) {
        for (int x = 0; x < w_; x++) {
            const float dx = x + 0.5f - cx;
            const float dy = y + 0.5f - cy;
            const float angle = std::atan2(dy, dx);
            // The reach in this direction, from 0.35 of the radius between spikes to the full
            // radius at a tip. The cosine of half the multiplied angle, taken without sign, peaks
            // once per point, starting along +x; the eighth power makes the spikes narrow. With 4
            // points the tips lie at 0, 90, 180 and 270 degrees.
            const float spike = 0.35f + 0.65f * std::pow(std::abs(std::cos(angle * points * 0.5f)), 8.0f);
            const float d = std::hypot(dx, dy) / (radius * spike);
            if (d < 1.0f)
                Blend(x, y, Demo_With_Alpha(argb, 1.0f - d));
        }
    }
}

// The same seed, amount and canvas size give the same pattern. amount must not be negative.
void Demo_Canvas::Noise(uint32_t seed, int amount)
{
    uint32_t state = seed * 2654435761u + 12345u;
    for (uint32_t &c : px_) {
        state = state * 1664525u + 1013904223u;
        // Uses the generator's high byte, as its low bits repeat with short periods. An amount of
        // 3 takes the remainder by 7, giving -3 to 3. One delta serves all three colour channels,
        // so brightness shifts more than hue, and alpha is kept.
        const int delta = static_cast<int>((state >> 24) % static_cast<uint32_t>(2 * amount + 1)) - amount;
        uint32_t out = c & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const int v = std::clamp(static_cast<int>(Channel(c, shift)) + delta, 0, 255);
            out |= static_cast<uint32_t>(v) << shift;
        }
        c = out;
    }
}

void Demo_Canvas::Checker(int cell, uint32_t a, uint32_t b)
{
    for (int y = 0; y < h_; y++) {
        for (int x = 0; x < w_; x++)
            Put(x, y, ((x / cell + y / cell) & 1) ? b : a);
    }
}

void Demo_Canvas::Triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t argb)
{
    auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Twice the signed area; its sign depends on the corner order. Dividing the edge values by it
    // makes them positive inside for either order, so callers need not care about winding. Zero
    // means the corners lie on one line.
    const float area = edge(x0, y0, x1, y1, x2, y2);
    if (area == 0.0f)
        return;
    for (int y = 0; y < h_; y++) {
        for (int x = 0; x < w_; x++) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            const float a = edge(x1, y1, x2, y2, px, py) / area;
            const float b = edge(x2, y2, x0, y0, px, py) / area;
            const float c = edge(x0, y0, x1, y1, px, py) / area;
            // Pixel centres exactly on an edge count as inside, so two translucent triangles
            // sharing that edge both blend there.
            if (a >= 0.0f && b >= 0.0f && c >= 0.0f)
                Blend(x, y, argb);
        }
    }
}

int Demo_Text_Width(std::string_view text, int scale)
{
    // Each character advances six cells, less the gap after the last one: three characters at
    // scale 2 are (18 - 1) * 2 = 34 pixels wide. The empty case avoids a negative width.
    return text.empty() ? 0 : (static_cast<int>(text.size()) * (GLYPH_W + 1) - 1) * scale;
}

int Demo_Text_Height(int scale)
{
    return GLYPH_H * scale;
}

void Demo_Canvas::Text_At(int x, int y, int scale, std::string_view text, uint32_t top, uint32_t bottom)
{
    const int height = GLYPH_H * scale;
    for (size_t i = 0; i < text.size(); i++) {
        const Glyph *g = Find_Glyph(text[i]);
        if (!g)
            continue;
        const int gx = x + static_cast<int>(i) * (GLYPH_W + 1) * scale;
        for (int r = 0; r < GLYPH_H; r++) {
            for (int c = 0; c < GLYPH_W; c++) {
                if (g->rows[r][c] != '#')
                    continue;
                for (int py = y + r * scale; py < y + (r + 1) * scale; py++) {
                    // The shade is picked per pixel row, not per glyph cell, so it stays smooth at
                    // large scales. The half samples the row's middle.
                    const uint32_t colour = Demo_Mix(top, bottom, (static_cast<float>(py - y) + 0.5f) / height);
                    Fill_Rect(gx + c * scale, py, gx + (c + 1) * scale, py + 1, colour);
                }
            }
        }
    }
}

void Demo_Canvas::Text(int x0, int y0, int x1, int y1, std::string_view text, uint32_t argb)
{
    if (text.empty())
        return;
    const int cells_w = static_cast<int>(text.size()) * (GLYPH_W + 1) - 1;
    // The largest whole scale that fits both ways. "GO" in 100 x 40 is 11 cells wide, so min(9, 5)
    // gives 5, and the 55 x 35 text starts 22 across and 2 down. A rectangle too small still gets
    // scale 1, and the text then spills over its edges.
    const int scale = std::max(1, std::min((x1 - x0) / cells_w, (y1 - y0) / GLYPH_H));
    const int left = x0 + ((x1 - x0) - cells_w * scale) / 2;
    const int top = y0 + ((y1 - y0) - GLYPH_H * scale) / 2;
    for (size_t i = 0; i < text.size(); i++) {
        const Glyph *g = Find_Glyph(text[i]);
        if (!g)
            continue;
        const int gx = left + static_cast<int>(i) * (GLYPH_W + 1) * scale;
        for (int r = 0; r < GLYPH_H; r++) {
            for (int c = 0; c < GLYPH_W; c++) {
                if (g->rows[r][c] == '#')
                    Fill_Rect(gx + c * scale, top + r * scale, gx + (c + 1) * scale, top + (r + 1) * scale, argb);
            }
        }
    }
}
