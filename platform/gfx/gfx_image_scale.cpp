// gfx_image_scale.cpp -- scaling pictures, building mip levels and writing texels of a format
#include "platform/gfx/gfx_local.h"
#include "platform/gfx/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One destination texel along an axis: the source texels it mixes.
struct Axis_Tap {
    int first;       // index into weights
    int count;
    int source;      // first source index
};

struct Axis_Filter {
    std::vector<Axis_Tap> taps;
    std::vector<float> weights;
};

// Weights along one axis: a tent between the two nearest texels when
// growing, the covered share of each texel when shrinking.
Axis_Filter Make_Axis_Filter(int source_size, int dest_size)
{
    Axis_Filter f;
    f.taps.resize(static_cast<size_t>(dest_size));
    const double scale = static_cast<double>(source_size) / dest_size;
    for (int x = 0; x < dest_size; x++) {
        Axis_Tap &tap = f.taps[static_cast<size_t>(x)];
        tap.first = static_cast<int>(f.weights.size());
        if (scale <= 1.0) {
            const double c = (x + 0.5) * scale - 0.5;
            int i0 = static_cast<int>(std::floor(c));
            const float t = static_cast<float>(c - i0);
            int i1 = i0 + 1;
            i0 = std::clamp(i0, 0, source_size - 1);
            i1 = std::clamp(i1, 0, source_size - 1);
            tap.source = i0;
            if (i1 == i0) {
                tap.count = 1;
                f.weights.push_back(1.0f);
            } else {
                tap.count = 2;
                f.weights.push_back(1.0f - t);
                f.weights.push_back(t);
            }
            continue;
        }
        const double lo = x * scale;
        const double hi = (x + 1) * scale;
        const int i0 = static_cast<int>(std::floor(lo));
        const int i1 = std::min(source_size - 1, static_cast<int>(std::ceil(hi)) - 1);
        tap.source = i0;
        tap.count = i1 - i0 + 1;
        for (int i = i0; i <= i1; i++) {
            const double cover = std::min(hi, i + 1.0) - std::max(lo, static_cast<double>(i));
            f.weights.push_back(static_cast<float>(cover / scale));
        }
    }
    return f;
}

// Where a scaler writes: rows of words stride words apart, a picture's own
// or a locked texture level's.
struct Argb_Rows {
    uint32_t *base;
    size_t stride;
    int width, height;
    uint32_t *Row(int y) const { return base + static_cast<size_t>(y) * stride; }
};

inline uint32_t Pack(const float in[4])
{
    uint32_t c[4];
    for (int i = 0; i < 4; i++)
        c[i] = static_cast<uint32_t>(std::clamp(in[i] + 0.5f, 0.0f, 255.0f));
    return (c[0] << 24) | (c[1] << 16) | (c[2] << 8) | c[3];
}

void Scale_Point(const Gfx_Argb_Image &src, const Argb_Rows &dst)
{
    for (int y = 0; y < dst.height; y++) {
        const int sy = std::min(src.height - 1, static_cast<int>((y + 0.5) * src.height / dst.height));
        for (int x = 0; x < dst.width; x++) {
            const int sx = std::min(src.width - 1, static_cast<int>((x + 0.5) * src.width / dst.width));
            dst.Row(y)[x] = src.pixels[static_cast<size_t>(sy) * src.width + sx];
        }
    }
}

/*
Row_Cache

Source rows scaled across, kept for as long as the rows below still mix
them. The rows a destination row needs are consecutive and move down with
it, so a ring of as many rows as the longest tap holds all of them, and
each source row is scaled across once.
*/
template <typename T, typename Across>
class Row_Cache {
public:
    Row_Cache(size_t row_size, int rows, Across across)
        : row_size_(row_size), rows_(rows), data_(row_size * static_cast<size_t>(rows)),
          held_(static_cast<size_t>(rows), -1), across_(across)
    {
    }

    const T *Row(int y)
    {
        const size_t slot = static_cast<size_t>(y % rows_);
        T *out = &data_[slot * row_size_];
        if (held_[slot] != y) {
            across_(y, out);
            held_[slot] = y;
        }
        return out;
    }

private:
    size_t row_size_;
    int rows_;
    std::vector<T> data_;
    std::vector<int> held_;   // the source row in each slot, -1 for none
    Across across_;
};

// Rows across first, then down, in floats: the filter for any mix of
// growing and shrinking.
void Scale_Filtered_Float(const Gfx_Argb_Image &src, const Axis_Filter &fx, const Axis_Filter &fy,
                          const Argb_Rows &dst)
{
    int longest = 1;
    for (const Axis_Tap &tap : fy.taps)
        longest = std::max(longest, tap.count);
    std::vector<float> unpacked(static_cast<size_t>(src.width) * 4);   // one source row, 4 floats a texel
    auto across = [&](int y, float *out) {
        const uint32_t *in = &src.pixels[static_cast<size_t>(y) * src.width];
        for (int x = 0; x < src.width; x++) {
            float *c = &unpacked[static_cast<size_t>(x) * 4];
            c[0] = static_cast<float>(in[x] >> 24);
            c[1] = static_cast<float>((in[x] >> 16) & 0xFF);
            c[2] = static_cast<float>((in[x] >> 8) & 0xFF);
            c[3] = static_cast<float>(in[x] & 0xFF);
        }
        for (int x = 0; x < dst.width; x++) {
            const Axis_Tap &tap = fx.taps[static_cast<size_t>(x)];
            float sum[4] = {};
            for (int k = 0; k < tap.count; k++) {
                const float *c = &unpacked[static_cast<size_t>(tap.source + k) * 4];
                const float w = fx.weights[static_cast<size_t>(tap.first + k)];
                for (int i = 0; i < 4; i++)
                    sum[i] += c[i] * w;
            }
            std::memcpy(out + x * 4, sum, sizeof(sum));
        }
    };
    const size_t channels = static_cast<size_t>(dst.width) * 4;
    Row_Cache<float, decltype(across)> rows(channels, longest, across);
    std::vector<float> sum(channels);
    for (int y = 0; y < dst.height; y++) {
        const Axis_Tap &tap = fy.taps[static_cast<size_t>(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int k = 0; k < tap.count; k++) {
            const float *row = rows.Row(tap.source + k);
            const float w = fy.weights[static_cast<size_t>(tap.first + k)];
            for (size_t i = 0; i < channels; i++)
                sum[i] += row[i] * w;
        }
        uint32_t *out = dst.Row(y);
        for (int x = 0; x < dst.width; x++)
            out[x] = Pack(&sum[static_cast<size_t>(x) * 4]);
    }
}

// Growing (or keeping) a side mixes two neighbours at most, and 8-bit
// channels with 14-bit weights stay within a hundredth of a level of the
// float sums; flat colour stays exact, as the weights add up to one exactly.
constexpr int WEIGHT_BITS = 14;
constexpr uint32_t WEIGHT_ONE = 1u << WEIGHT_BITS;
constexpr int ACROSS_SHIFT = WEIGHT_BITS - 8;   // rows across keep 8 bits of fraction
constexpr int DOWN_SHIFT = WEIGHT_BITS + 8;

struct Tent_Axis {
    std::vector<int> near;        // the nearer-left texel
    std::vector<int> far;         // the one after it (the same at an edge)
    std::vector<uint32_t> weight; // of near, in WEIGHT_ONE; far takes the rest
};

int Is_Tent(const Axis_Filter &f)
{
    return std::all_of(f.taps.begin(), f.taps.end(), [](const Axis_Tap &t) { return t.count <= 2; });
}

Tent_Axis Make_Tent_Axis(const Axis_Filter &f, int source_size)
{
    Tent_Axis a;
    for (const Axis_Tap &tap : f.taps) {
        a.near.push_back(tap.source);
        a.far.push_back(std::min(tap.source + 1, source_size - 1));
        const float w = tap.count == 1 ? 1.0f : f.weights[static_cast<size_t>(tap.first)];
        a.weight.push_back(static_cast<uint32_t>(std::lround(w * static_cast<float>(WEIGHT_ONE))));
    }
    return a;
}

// Channel i of a texel is bits 8i..8i+7 of its word. Raw pointers in the
// loops: they run once a texel of a picture that may be 4096 on a side.
// The SSE2 forms below give the same integers as the plain tails after them.
void Tent_Across(const uint32_t *in, const int *near_x, const int *far_x, const uint32_t *weight_x, int count,
                 uint16_t *out)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(1 << (ACROSS_SHIFT - 1));
    // The sums reach 65280, past the signed 16-bit pack: packed less 32768 and flipped back.
    const __m128i half = _mm_set1_epi32(0x8000);
    const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    auto texel = [&](int i) {
        const __m128i a = _mm_cvtsi32_si128(static_cast<int>(in[near_x[i]]));
        const __m128i b = _mm_cvtsi32_si128(static_cast<int>(in[far_x[i]]));
        // a0 b0 a1 b1 ... in 16 bits, each pair multiplied by (wa, wb) and added.
        const __m128i ab = _mm_unpacklo_epi8(_mm_unpacklo_epi8(a, b), zero);
        const uint32_t wa = weight_x[i];
        const __m128i w = _mm_set1_epi32(static_cast<int>(wa | ((WEIGHT_ONE - wa) << 16)));
        return _mm_sub_epi32(_mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(ab, w), round), ACROSS_SHIFT), half);
    };
    for (; x + 2 <= count; x += 2) {
        const __m128i packed = _mm_packs_epi32(texel(x), texel(x + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + static_cast<size_t>(x) * 4), _mm_xor_si128(packed, flip));
    }
#endif
    for (; x < count; x++) {
        const uint32_t a = in[near_x[x]];
        const uint32_t b = in[far_x[x]];
        const uint32_t wa = weight_x[x];
        const uint32_t wb = WEIGHT_ONE - wa;
        for (int i = 0; i < 4; i++) {
            const uint32_t v = ((a >> (8 * i)) & 0xFF) * wa + ((b >> (8 * i)) & 0xFF) * wb;
            out[x * 4 + i] = static_cast<uint16_t>((v + (1u << (ACROSS_SHIFT - 1))) >> ACROSS_SHIFT);
        }
    }
}

void Tent_Down(const uint16_t *r0, const uint16_t *r1, uint32_t wa, int count, uint32_t *out)
{
    const uint32_t wb = WEIGHT_ONE - wa;
    int x = 0;
#if defined(__SSE2__)
    // Channels less 32768 fit the signed multiply; the weights add up to
    // WEIGHT_ONE, so the sum comes back by adding 32768 x WEIGHT_ONE.
    const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    const __m128i w = _mm_set1_epi32(static_cast<int>(wa | (wb << 16)));
    const __m128i round = _mm_set1_epi32(static_cast<int>((0x8000u << WEIGHT_BITS) + (1u << (DOWN_SHIFT - 1))));
    auto two = [&](int i, __m128i *lo, __m128i *hi) {
        const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(r0 + i * 4)), flip);
        const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(r1 + i * 4)), flip);
        *lo = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), w), round), DOWN_SHIFT);
        *hi = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), w), round), DOWN_SHIFT);
    };
    for (; x + 4 <= count; x += 4) {
        __m128i t0, t1, t2, t3;
        two(x, &t0, &t1);
        two(x + 2, &t2, &t3);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(t0, t1), _mm_packs_epi32(t2, t3));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), bytes);
    }
#endif
    for (; x < count; x++) {
        uint32_t word = 0;
        for (int i = 0; i < 4; i++) {
            const uint32_t v = r0[x * 4 + i] * wa + r1[x * 4 + i] * wb;
            word |= ((v + (1u << (DOWN_SHIFT - 1))) >> DOWN_SHIFT) << (8 * i);
        }
        out[x] = word;
    }
}

void Scale_Filtered_Tent(const Gfx_Argb_Image &src, const Tent_Axis &ax, const Tent_Axis &ay, const Argb_Rows &dst)
{
    auto across = [&](int y, uint16_t *out) {
        Tent_Across(src.pixels.data() + static_cast<size_t>(y) * src.width, ax.near.data(), ax.far.data(),
                    ax.weight.data(), dst.width, out);
    };
    Row_Cache<uint16_t, decltype(across)> rows(static_cast<size_t>(dst.width) * 4, 2, across);
    for (int y = 0; y < dst.height; y++) {
        const uint16_t *r0 = rows.Row(ay.near[static_cast<size_t>(y)]);
        const uint16_t *r1 = rows.Row(ay.far[static_cast<size_t>(y)]);
        Tent_Down(r0, r1, ay.weight[static_cast<size_t>(y)], dst.width, dst.Row(y));
    }
}

// Only the few source rows that the current destination row mixes are
// held, scaled across, never the whole picture.
void Scale_Filtered(const Gfx_Argb_Image &src, const Argb_Rows &dst)
{
    const Axis_Filter fx = Make_Axis_Filter(src.width, dst.width);
    const Axis_Filter fy = Make_Axis_Filter(src.height, dst.height);
    if (Is_Tent(fx) && Is_Tent(fy))
        Scale_Filtered_Tent(src, Make_Tent_Axis(fx, src.width), Make_Tent_Axis(fy, src.height), dst);
    else
        Scale_Filtered_Float(src, fx, fy, dst);
}

// Ordered-dither thresholds (4 x 4) in 32nds of one step: (2k + 1) for k = 0-15.
constexpr uint32_t BAYER_4X4[4][4] = {
    {1, 17, 5, 21},
    {25, 9, 29, 13},
    {7, 23, 3, 19},
    {31, 15, 27, 11},
};
constexpr uint32_t ROUND_THRESHOLD = 16;   // half a step: plain rounding

// A channel of 0..255 reduced to bits: floor(value x max / 255 + threshold / 32),
// in integers so that every machine rounds alike.
inline uint32_t Reduce(uint32_t value, int bits, uint32_t threshold)
{
    const uint32_t max = (1u << bits) - 1;
    const uint32_t q = (value * max * 32 + threshold * 255) / (255 * 32);
    return q > max ? max : q;
}

struct Bit_Layout {
    int a, r, g, b;   // bits per channel
};

// The 16-bit formats; the alpha of A1 is set from alpha 128 upwards.
int Get_16_Bit_Layout(Gfx_Format format, Bit_Layout *layout)
{
    switch (format) {
    case GFX_FMT_A1R5G5B5:
        *layout = {1, 5, 5, 5};
        return 1;
    case GFX_FMT_X1R5G5B5:
        *layout = {0, 5, 5, 5};
        return 1;
    case GFX_FMT_A4R4G4B4:
        *layout = {4, 4, 4, 4};
        return 1;
    case GFX_FMT_R5G6B5:
        *layout = {0, 5, 6, 5};
        return 1;
    default:
        return 0;
    }
}

uint16_t Pack_16(uint32_t c, const Bit_Layout &l, uint32_t t, Gfx_Format format)
{
    const uint32_t a8 = c >> 24;
    uint32_t a = 0;
    if (l.a == 1)
        a = a8 >= 128 ? 1 : 0;
    else if (l.a > 0)
        a = Reduce(a8, l.a, ROUND_THRESHOLD);   // alpha is rounded, never dithered: no speckled edges
    else if (format == GFX_FMT_X1R5G5B5)
        a = 1;
    const uint32_t r = Reduce((c >> 16) & 0xFF, l.r, t);
    const uint32_t g = Reduce((c >> 8) & 0xFF, l.g, t);
    const uint32_t b = Reduce(c & 0xFF, l.b, t);
    const int rb = l.g + l.b;
    const int ab = l.r + rb;
    return static_cast<uint16_t>((a << ab) | (r << rb) | (g << l.b) | b);
}

// The rounded mean of each 2 x 2 block of two rows, as many texels as the
// wide form takes; the caller does the rest. out may be row0 itself: each
// block is read before the texels it writes, which lie at or before it.
int Halve_Row_Wide(const uint32_t *row0, const uint32_t *row1, int count, uint32_t *out)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    auto means = [&](const uint32_t *a_at, const uint32_t *b_at) {   // 2 x 4 texels to 2
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a_at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b_at));
        const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
        return _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i first = means(row0 + 2 * x, row1 + 2 * x);
        const __m128i second = means(row0 + 2 * x + 4, row1 + 2 * x + 4);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(first, second));
    }
#else
    (void)row0;
    (void)row1;
    (void)count;
    (void)out;
#endif
    return x;
}

// The point or filtered scaler, by a filter kind other than the unfiltered copy.
void Scale_Rows(const Gfx_Argb_Image &src, uint32_t kind, const Argb_Rows &dst)
{
    if (kind == GFX_FILTER_POINT)
        Scale_Point(src, dst);
    else
        Scale_Filtered(src, dst);
}

}  // namespace

void Gfx_Scale_Argb(const Gfx_Argb_Image &src, int width, int height, uint32_t filter, Gfx_Argb_Image &dst)
{
    dst.width = width;
    dst.height = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (src.width <= 0 || src.height <= 0 || width <= 0 || height <= 0) {
        dst.pixels.assign(count, 0);
        return;
    }
    const uint32_t kind = filter & GFX_FILTER_KIND_MASK;
    if (width == src.width && height == src.height) {
        dst.pixels = src.pixels;
        return;
    }
    if (kind == GFX_FILTER_NONE) {
        dst.pixels.assign(count, 0);   // what lies past the source stays black
        const int w = std::min(width, src.width);
        for (int y = 0; y < std::min(height, src.height); y++)
            std::memcpy(&dst.pixels[static_cast<size_t>(y) * width], &src.pixels[static_cast<size_t>(y) * src.width],
                        static_cast<size_t>(w) * 4);
        return;
    }
    dst.pixels.resize(count);   // the scalers write every texel
    Scale_Rows(src, kind, {dst.pixels.data(), static_cast<size_t>(width), width, height});
}

int Gfx_Scale_Argb_Into(const Gfx_Argb_Image &src, int width, int height, uint32_t filter, void *bits, int32_t pitch)
{
    const uint32_t kind = filter & GFX_FILTER_KIND_MASK;
    if (src.width <= 0 || src.height <= 0 || width <= 0 || height <= 0 || kind == GFX_FILTER_NONE || pitch <= 0 ||
        pitch % 4 != 0 || pitch / 4 < width)
        return 0;
    Scale_Rows(src, kind, {static_cast<uint32_t *>(bits), static_cast<size_t>(pitch / 4), width, height});
    return 1;
}

void Gfx_Fit_Argb(Gfx_Argb_Image &image, int width, int height, uint32_t filter)
{
    if (image.width == width && image.height == height)
        return;
    Gfx_Argb_Image scaled;
    Gfx_Scale_Argb(image, width, height, filter, scaled);
    image = std::move(scaled);
}

namespace {

// The next level of src_w x src_h words, stride words a row, into px,
// out_stride words a row. px may be in itself (out_stride the new width):
// each texel of the smaller level reads the block at or after its own
// place, and reads it whole before it is written, so no texel is
// overwritten before its last reader.
void Halve_Rows(const uint32_t *in, size_t stride, int src_w, int src_h, uint32_t filter, uint32_t *px,
                size_t out_stride)
{
    const int w = std::max(1, src_w / 2);
    const int h = std::max(1, src_h / 2);
    const uint32_t kind = filter & GFX_FILTER_KIND_MASK;
    const int pick_one = kind == GFX_FILTER_NONE || kind == GFX_FILTER_POINT;
    for (int y = 0; y < h; y++) {
        const uint32_t *row0 = in + static_cast<size_t>(std::min(src_h - 1, y * 2)) * stride;
        const uint32_t *row1 = in + static_cast<size_t>(std::min(src_h - 1, y * 2 + 1)) * stride;
        uint32_t *out = px + static_cast<size_t>(y) * out_stride;
        int x = 0;
        if (!pick_one && src_w >= 2)   // no column is clamped: whole blocks all along the row
            x = Halve_Row_Wide(row0, row1, w, out);
        for (; x < w; x++) {
            const int x0 = std::min(src_w - 1, x * 2);
            const int x1 = std::min(src_w - 1, x * 2 + 1);
            const uint32_t c00 = row0[x0];
            if (pick_one) {
                out[x] = c00;
                continue;
            }
            // Two channels at a time, each in 16 bits: (sum + 2) / 4 per channel.
            const uint32_t c01 = row0[x1];
            const uint32_t c10 = row1[x0];
            const uint32_t c11 = row1[x1];
            constexpr uint32_t LOW = 0x00FF00FFu;
            constexpr uint32_t ROUND = 0x00020002u;
            const uint32_t even = (c00 & LOW) + (c01 & LOW) + (c10 & LOW) + (c11 & LOW) + ROUND;
            const uint32_t odd = ((c00 >> 8) & LOW) + ((c01 >> 8) & LOW) + ((c10 >> 8) & LOW) + ((c11 >> 8) & LOW) + ROUND;
            out[x] = ((even >> 2) & LOW) | (((odd >> 2) & LOW) << 8);
        }
    }
}

}  // namespace

void Gfx_Halve_Argb(Gfx_Argb_Image &image, uint32_t filter)
{
    const int w = std::max(1, image.width / 2);
    const int h = std::max(1, image.height / 2);
    Halve_Rows(image.pixels.data(), static_cast<size_t>(image.width), image.width, image.height, filter,
               image.pixels.data(), static_cast<size_t>(w));
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h);
}

void Gfx_Halve_Argb_Into(const void *bits, int32_t pitch, int width, int height, uint32_t filter, void *out,
                         int32_t out_pitch)
{
    Halve_Rows(static_cast<const uint32_t *>(bits), static_cast<size_t>(pitch / 4), width, height, filter,
               static_cast<uint32_t *>(out), static_cast<size_t>(out_pitch / 4));
}

int Gfx_Write_Texels(const Gfx_Argb_Image &image, Gfx_Format format, int dither, void *bits, int32_t pitch)
{
    auto *base = static_cast<uint8_t *>(bits);
    Bit_Layout layout;
    if (Get_16_Bit_Layout(format, &layout)) {
        for (int y = 0; y < image.height; y++) {
            auto *row = reinterpret_cast<uint16_t *>(base + static_cast<ptrdiff_t>(y) * pitch);
            const uint32_t *in = &image.pixels[static_cast<size_t>(y) * image.width];
            for (int x = 0; x < image.width; x++) {
                const uint32_t t = dither ? BAYER_4X4[y & 3][x & 3] : ROUND_THRESHOLD;
                const uint16_t v = Pack_16(in[x], layout, t, format);
                std::memcpy(&row[x], &v, 2);
            }
        }
        return 1;
    }
    // The texels are the words as they are; every other format (X8R8G8B8
    // too) packs texel by texel below.
    if (format == GFX_FMT_A8R8G8B8) {
        for (int y = 0; y < image.height; y++) {
            auto *row = base + static_cast<ptrdiff_t>(y) * pitch;
            const uint32_t *in = &image.pixels[static_cast<size_t>(y) * image.width];
            std::memcpy(row, in, static_cast<size_t>(image.width) * 4);
        }
        return 1;
    }
    const int bytes = Gfx_Format_Bytes(format);
    if (bytes <= 0 || Gfx_Format_Is_Depth(format))
        return 0;
    for (int y = 0; y < image.height; y++) {
        auto *row = base + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < image.width; x++) {
            if (!Gfx_Pack_Argb(format, image.pixels[static_cast<size_t>(y) * image.width + x], row + x * bytes))
                return 0;
        }
    }
    return 1;
}
