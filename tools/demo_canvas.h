// demo_canvas.h -- a small painter for the demo pictures: fills, gradients, glows, rings, noise and block text
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Colours are ARGB words. Shapes blend over what is there by their alpha.
class Demo_Canvas {
public:
    Demo_Canvas(int width, int height, uint32_t fill);

    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<uint32_t> &pixels() const { return px_; }

    void Blend(int x, int y, uint32_t argb);                   // one pixel, alpha-blended
    void Put(int x, int y, uint32_t argb);                     // one pixel, replaced
    void Fill_Rect(int x0, int y0, int x1, int y1, uint32_t argb, int replace = 0);
    void Frame_Rect(int x0, int y0, int x1, int y1, int thickness, uint32_t argb);
    void Gradient(int x0, int y0, int x1, int y1, uint32_t top, uint32_t bottom);
    void Glow(float cx, float cy, float radius, uint32_t argb, float hardness);   // radial, soft edge
    void Ring(float cx, float cy, float inner, float outer, uint32_t argb);
    void Star(float cx, float cy, float radius, int points, uint32_t argb);
    void Noise(uint32_t seed, int amount);                     // brightens / darkens each pixel a little
    void Checker(int cell, uint32_t a, uint32_t b);
    void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t argb);
    // Upper-case letters, digits and ". ! - : /" in a 5 x 7 block font, each
    // cell scale pixels, centred in the rectangle.
    void Text(int x0, int y0, int x1, int y1, std::string_view text, uint32_t argb);
    // The same font at a given cell scale with its top-left corner at (x, y),
    // shaded from top to bottom down each line.
    void Text_At(int x, int y, int scale, std::string_view text, uint32_t top, uint32_t bottom);

private:
    int w_;
    int h_;
    std::vector<uint32_t> px_;
};

// The size in pixels of a line of the block font at a cell scale.
int Demo_Text_Width(std::string_view text, int scale);
int Demo_Text_Height(int scale);

uint32_t Demo_Mix(uint32_t a, uint32_t b, float t);   // a to b, all four channels
uint32_t Demo_With_Alpha(uint32_t argb, float alpha);  // the colour with its alpha scaled
