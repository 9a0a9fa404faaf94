// gfx_image_scale_test.cpp -- the filtered picture scaler against the float scaler it replaced (every
// channel of every texel within one level, over growing, shrinking and mixed sizes), and the mip
// builder against the copying one it replaced; the two-neighbour scaler against its plain integer
// form, word for word
#include <gtest/gtest.h>

#include "platform/gfx/gfx_local.h"
#include "platform/gfx/image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The reference: the scaler as it was, a float picture of the new width and
// the old height between the two passes.

struct Ref_Tap {
    // Index of this tap's first weight in Ref_Filter::weights.
    int first;
    int count;
    // First source texel read. The others follow it directly, so source + count must not pass the
    // end of the axis.
    int source;
};

struct Ref_Filter {
    // One tap for each destination texel, in order.
    std::vector<Ref_Tap> taps;
    // The weights of all taps laid end to end; each tap finds its own through first and count. The
    // weights of one tap add up to one, apart from float rounding.
    std::vector<float> weights;
};

Ref_Filter Ref_Axis_Filter(int source_size, int dest_size)
{
    Ref_Filter f;
    f.taps.resize(static_cast<size_t>(dest_size));
    // Source texels per destination texel. Up to 1.0 the axis grows or stays and two neighbours
    // are mixed; above that each destination texel averages the stretch of source it covers.
    const double scale = static_cast<double>(source_size) / dest_size;
    for (int x = 0; x < dest_size; x++) {
        Ref_Tap &tap = f.taps[static_cast<size_t>(x)];
        tap.first = static_cast<int>(f.weights.size());
        if (scale <= 1.0) {
            // Maps texel centre to texel centre. Growing 2 to 4, x = 1 gives 1.5 * 0.5 - 0.5 =
            // 0.25, so texel 0 weighs 0.75 and texel 1 weighs 0.25.
            const double c = (x + 0.5) * scale - 0.5;
            // The centre can be negative near the left edge, where a plain cast would round
            // towards zero. For x = 0 in the same example c is -0.25, and floor gives -1 with t =
            // 0.75.
            int i0 = static_cast<int>(std::floor(c));
            const float t = static_cast<float>(c - i0);
            int i1 = i0 + 1;
            // Clamped only after t is taken, since t depends on the unclamped position.
            i0 = std::clamp(i0, 0, source_size - 1);
            i1 = std::clamp(i1, 0, source_size - 1);
            tap.source = i0;
            // Both neighbours have been clamped to the same edge texel, so it is read once at full
            // weight. Two taps on the last texel would read one past the end, because taps step
            // forward from source.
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
        // The span of source covered by this texel. Shrinking 3 to 2, x = 0 covers 0 to 1.5: all
        // of texel 0 and half of texel 1, giving weights 2/3 and 1/3.
        const double lo = x * scale;
        const double hi = (x + 1) * scale;
        const int i0 = static_cast<int>(std::floor(lo));
        // Taking ceil minus one leaves out a texel that starts exactly at hi and would have no
        // cover. The min keeps rounding in hi from reaching past the last texel.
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

void Ref_Unpack(uint32_t c, float out[4])
{
    // Alpha goes first, then red, green and blue. Ref_Pack relies on the same order.
    out[0] = static_cast<float>(c >> 24);
    out[1] = static_cast<float>((c >> 16) & 0xFF);
    out[2] = static_cast<float>((c >> 8) & 0xFF);
    out[3] = static_cast<float>(c & 0xFF);
}

uint32_t Ref_Pack(const float in[4])
{
    uint32_t c[4];
    for (int i = 0; i < 4; i++)
        c[i] = static_cast<uint32_t>(std::clamp(in[i] + 0.5f, 0.0f, 255.0f));
    return (c[0] << 24) | (c[1] << 16) | (c[2] << 8) | c[3];
}

void Ref_Scale_Filtered(const Gfx_Argb_Image &src, Gfx_Argb_Image &dst)
{
    // The target size is read from dst, so the caller must set its width and height and size its
    // pixels beforehand.
    const Ref_Filter fx = Ref_Axis_Filter(src.width, dst.width);
    const Ref_Filter fy = Ref_Axis_Filter(src.height, dst.height);
    // Four floats per texel, new width by old height. Nothing is rounded between the passes; the
    // only rounding to whole levels is in Ref_Pack.
    std::vector<float> rows(static_cast<size_t>(dst.width) * src.height * 4);
    for (int y = 0; y < src.height; y++) {
        const uint32_t *in = &src.pixels[static_cast<size_t>(y) * src.width];
        float *out = &rows[static_cast<size_t>(y) * dst.width * 4];
        for (int x = 0; x < dst.width; x++) {
            const Ref_Tap &tap = fx.taps[static_cast<size_t>(x)];
            float sum[4] = {};
            for (int k = 0; k < tap.count; k++) {
                float c[4];
                Ref_Unpack(in[tap.source + k], c);
                const float w = fx.weights[static_cast<size_t>(tap.first + k)];
                for (int i = 0; i < 4; i++)
                    sum[i] += c[i] * w;
            }
            std::copy(sum, sum + 4, out + x * 4);
        }
    }
    for (int y = 0; y < dst.height; y++) {
        const Ref_Tap &tap = fy.taps[static_cast<size_t>(y)];
        for (int x = 0; x < dst.width; x++) {
            float sum[4] = {};
            for (int k = 0; k < tap.count; k++) {
                // Steps down a column of the intermediate picture: k moves by a whole row of
                // dst.width texels.
                const float *c = &rows[(static_cast<size_t>(tap.source + k) * dst.width + x) * 4];
                const float w = fy.weights[static_cast<size_t>(tap.first + k)];
                for (int i = 0; i < 4; i++)
                    sum[i] += c[i] * w;
            }
            dst.pixels[static_cast<size_t>(y) * dst.width + x] = Ref_Pack(sum);
        }
    }
}

// The integer scaler as it was for sides that grow or shrink by under two:
// each texel mixes two neighbours along each axis with 14-bit weights, rows
// across into 8.8 fixed point, then down. The fast scaler must give these
// words exactly.
struct Ref_Tent_Axis {
    // The two source texels mixed for each destination texel. They are the same at the last source
    // texel, where there is no further neighbour.
    std::vector<int> near, far;
    // The share of near in units of 1/16384; far gets the remainder, so the two always add up to
    // exactly 16384.
    std::vector<uint32_t> weight;
};

Ref_Tent_Axis Ref_Make_Tent_Axis(int source_size, int dest_size)
{
    const Ref_Filter f = Ref_Axis_Filter(source_size, dest_size);
    Ref_Tent_Axis a;
    for (const Ref_Tap &tap : f.taps) {
        // A shrink by under two does not guarantee this. From 5 to 3, the middle texel covers 1.67
        // to 3.33 and touches texels 1, 2 and 3. The sizes in the test table must avoid such
        // ratios, since only the first weight is kept below.
        EXPECT_LE(tap.count, 2) << "not a two-texel mix: " << source_size << " to " << dest_size;
        a.near.push_back(tap.source);
        a.far.push_back(std::min(tap.source + 1, source_size - 1));
        // A single tap gives near the whole weight, so whatever far points at counts for nothing.
        const float w = tap.count == 1 ? 1.0f : f.weights[static_cast<size_t>(tap.first)];
        // A weight of 0.75 becomes 12288, leaving 4096 for far.
        a.weight.push_back(static_cast<uint32_t>(std::lround(w * 16384.0f)));
    }
    return a;
}

void Ref_Scale_Tent(const Gfx_Argb_Image &src, Gfx_Argb_Image &dst)
{
    const Ref_Tent_Axis ax = Ref_Make_Tent_Axis(src.width, dst.width);
    const Ref_Tent_Axis ay = Ref_Make_Tent_Axis(src.height, dst.height);
    std::vector<uint32_t> rows(static_cast<size_t>(dst.width) * src.height * 4);
    for (int y = 0; y < src.height; y++) {
        for (int x = 0; x < dst.width; x++) {
            const uint32_t a = src.pixels[static_cast<size_t>(y) * src.width + ax.near[static_cast<size_t>(x)]];
            const uint32_t b = src.pixels[static_cast<size_t>(y) * src.width + ax.far[static_cast<size_t>(x)]];
            const uint32_t wa = ax.weight[static_cast<size_t>(x)];
            for (int i = 0; i < 4; i++) {
                const uint32_t v = ((a >> (8 * i)) & 0xFF) * wa + ((b >> (8 * i)) & 0xFF) * (16384 - wa);
                // Drops 6 of the 14 weight bits and keeps 8 as fraction, with 32 as the half for
                // rounding. Full white gives 255 * 16384 >> 6 = 65280, which is 255 in 8.8.
                rows[(static_cast<size_t>(y) * dst.width + x) * 4 + i] = (v + 32) >> 6;
            }
        }
    }
    for (int y = 0; y < dst.height; y++) {
        const uint32_t wa = ay.weight[static_cast<size_t>(y)];
        for (int x = 0; x < dst.width; x++) {
            uint32_t word = 0;
            for (int i = 0; i < 4; i++) {
                // The largest sum is 65280 * 16384 = 1069547520, so it fits in 32 bits with the
                // rounding half added.
                const uint32_t v =
                    rows[(static_cast<size_t>(ay.near[static_cast<size_t>(y)]) * dst.width + x) * 4 + i] * wa +
                    rows[(static_cast<size_t>(ay.far[static_cast<size_t>(y)]) * dst.width + x) * 4 + i] * (16384 - wa);
                // 22 bits go: 8 of fraction from the first pass and 14 of weight from this one.
                // Each channel returns to the byte it came from, so the channel order does not
                // matter.
                word |= ((v + (1u << 21)) >> 22) << (8 * i);
            }
            dst.pixels[static_cast<size_t>(y) * dst.width + x] = word;
        }
    }
}

// The mip builder as it was: a new picture of half the size, channel by channel.
void Ref_Halve(const Gfx_Argb_Image &src, uint32_t filter, Gfx_Argb_Image &dst)
{
    // A side stops at one while the other goes on halving, so 1 by 9 becomes 1 by 4, then 1 by 2,
    // then 1 by 1.
    dst.width = std::max(1, src.width / 2);
    dst.height = std::max(1, src.height / 2);
    dst.pixels.assign(static_cast<size_t>(dst.width) * dst.height, 0);
    const uint32_t kind = filter & GFX_FILTER_KIND_MASK;
    // With no filter or point filtering the upper left texel of each group of four is taken as it
    // is.
    const int pick_one = kind == GFX_FILTER_NONE || kind == GFX_FILTER_POINT;
    for (int y = 0; y < dst.height; y++) {
        const int y0 = std::min(src.height - 1, y * 2);
        // The clamp matters when the source has a single row: both rows are then the same one and
        // its texels count twice. With an odd height above one the last row is not read at all: 11
        // rows give 5, made from rows 0 to 9.
        const int y1 = std::min(src.height - 1, y * 2 + 1);
        for (int x = 0; x < dst.width; x++) {
            const int x0 = std::min(src.width - 1, x * 2);
            const int x1 = std::min(src.width - 1, x * 2 + 1);
            const uint32_t c00 = src.pixels[static_cast<size_t>(y0) * src.width + x0];
            if (pick_one) {
                dst.pixels[static_cast<size_t>(y) * dst.width + x] = c00;
                continue;
            }
            const uint32_t cs[4] = {c00, src.pixels[static_cast<size_t>(y0) * src.width + x1],
                                    src.pixels[static_cast<size_t>(y1) * src.width + x0],
                                    src.pixels[static_cast<size_t>(y1) * src.width + x1]};
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Starts at 2 so that the division by 4 rounds to the nearest, halves up. Channels
                // 1, 1, 1 and 0 give 5 / 4 = 1, where a plain sum would give 0.
                uint32_t sum = 2;
                for (uint32_t c : cs)
                    sum += (c >> shift) & 0xFF;
                out |= ((sum / 4) & 0xFF) << shift;
            }
            dst.pixels[static_cast<size_t>(y) * dst.width + x] = out;
        }
    }
}

// ---------------------------------------------------------------------------

// Noise, so that every weight and every rounding is exercised, over a few
// flat runs, so that flat areas must stay exactly flat.
Gfx_Argb_Image Make_Picture(int w, int h, uint32_t seed)
{
    Gfx_Argb_Image p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<size_t>(w) * h);
    // The picture depends only on its size and seed, so a failure repeats from run to run.
    uint32_t s = seed;
    for (size_t i = 0; i < p.pixels.size(); i++) {
        s = s * 1664525u + 1013904223u;
        // Seven texels in every 35 are flat grey, counted through the whole buffer, so a run can
        // cross the end of a row. The shift mixes higher bits into the low ones, which repeat
        // quickly in a generator of this kind.
        p.pixels[i] = (i / 7) % 5 == 0 ? 0xFF808080u : s ^ (s >> 13);
    }
    return p;
}

int Channel_Difference(uint32_t a, uint32_t b)
{
    int most = 0;
    // The channels are compared as signed numbers; an unsigned difference would wrap when b is the
    // larger.
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

struct Scale_Case {
    const char *name;
    int src_w, src_h, dst_w, dst_h;
    // Goes only to the scaler under test. The reference takes no filter, so each filter named in
    // the tables has to give the same picture for the same sizes.
    uint32_t filter;
};

const Scale_Case SCALE_CASES[] = {
    {"GrowToPowerOfTwo", 33, 17, 64, 32, GFX_FILTER_LINEAR},
    {"GrowJustOverAPowerOfTwo", 257, 129, 512, 256, GFX_FILTER_TRIANGLE | GFX_FILTER_DITHER},
    {"ShrinkByFour", 128, 128, 32, 32, GFX_FILTER_BOX},
    {"ShrinkByAnOddRatio", 100, 37, 16, 8, GFX_FILTER_LINEAR},
    {"GrowAcrossShrinkDown", 7, 300, 64, 16, GFX_FILTER_LINEAR},
    {"ShrinkAcrossGrowDown", 300, 7, 16, 64, GFX_FILTER_TRIANGLE},
    {"OneTexelToMany", 1, 1, 4, 4, GFX_FILTER_LINEAR},
    {"RowToOneTexel", 1000, 1, 1, 1, GFX_FILTER_BOX},
    {"TallStrip", 3, 2049, 4, 4096, GFX_FILTER_LINEAR},
    {"WideShrinkToSmallTexture", 2049, 5, 128, 2, GFX_FILTER_LINEAR},
    {"OneSideOnly", 64, 50, 64, 64, GFX_FILTER_LINEAR},
};

class ScaleArgb : public testing::TestWithParam<Scale_Case> {};

TEST_P(ScaleArgb, StaysWithinOneLevelOfTheFloatScaler)
{
    const Scale_Case &c = GetParam();
    const Gfx_Argb_Image src = Make_Picture(c.src_w, c.src_h, static_cast<uint32_t>(c.src_w * 131 + c.dst_h));
    Gfx_Argb_Image want;
    // Ref_Scale_Filtered does not size its target, so that is done here. The picture passed to
    // Gfx_Scale_Argb is left empty, and its size is part of what is tested.
    want.width = c.dst_w;
    want.height = c.dst_h;
    want.pixels.resize(static_cast<size_t>(c.dst_w) * c.dst_h);
    Ref_Scale_Filtered(src, want);

    Gfx_Argb_Image got;
    Gfx_Scale_Argb(src, c.dst_w, c.dst_h, c.filter, got);
    ASSERT_EQ(got.width, c.dst_w);
    ASSERT_EQ(got.height, c.dst_h);
    // Has to hold before the loop, which indexes both pictures by the same i.
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    int worst = 0;
    size_t worst_at = 0;
    for (size_t i = 0; i < got.pixels.size(); i++) {
        const int d = Channel_Difference(got.pixels[i], want.pixels[i]);
        // Strictly greater, so the report names the first texel with the worst difference.
        if (d > worst) {
            worst = d;
            worst_at = i;
        }
    }
    EXPECT_LE(worst, 1) << "texel " << worst_at % c.dst_w << ", " << worst_at / c.dst_w << ": " << std::hex
                        << got.pixels[worst_at] << " against " << want.pixels[worst_at];
}

// Flat colour stays exactly that colour: no channel drifts at the extremes.
TEST_P(ScaleArgb, KeepsAFlatPictureExactlyFlat)
{
    const Scale_Case &c = GetParam();
    Gfx_Argb_Image src;
    src.width = c.src_w;
    src.height = c.src_h;
    // The four channels are 0x7F, 0x00, 0xFF and 0x01: both ends of the range, one level above the
    // bottom, and the middle. Weights that add up to slightly more or less than one would show
    // here, even within the one level the other test allows.
    src.pixels.assign(static_cast<size_t>(c.src_w) * c.src_h, 0x7F00FF01u);
    Gfx_Argb_Image got;
    Gfx_Scale_Argb(src, c.dst_w, c.dst_h, c.filter, got);
    EXPECT_EQ(std::count(got.pixels.begin(), got.pixels.end(), 0x7F00FF01u),
              static_cast<std::ptrdiff_t>(got.pixels.size()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaleArgb, testing::ValuesIn(SCALE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Two-neighbour sizes, each side grown, kept or shrunk by under two, so that
// both passes of the wide code and their leftover texels (widths 1 to 7 past
// a multiple of four) are crossed.
const Scale_Case TENT_CASES[] = {
    {"GrowJustOverAPowerOfTwo", 257, 129, 512, 256, GFX_FILTER_LINEAR},
    {"GrowOddToOdd", 37, 11, 71, 29, GFX_FILTER_TRIANGLE},
    {"OneTexelToMany", 1, 1, 7, 5, GFX_FILTER_LINEAR},
    {"OneWide", 1, 9, 1, 16, GFX_FILTER_LINEAR},
    {"ToOneWide", 2, 9, 1, 16, GFX_FILTER_BOX},
    {"GrowAcrossOnly", 50, 64, 99, 64, GFX_FILTER_LINEAR},
    {"GrowDownOnly", 64, 33, 64, 66, GFX_FILTER_LINEAR},
    {"ShrinkAcrossGrowDown", 100, 40, 75, 64, GFX_FILTER_LINEAR},
    {"ShrinkDownGrowAcross", 13, 96, 30, 64, GFX_FILTER_BOX},
    {"TallStrip", 3, 2049, 6, 4096, GFX_FILTER_LINEAR},
    {"WideStrip", 2049, 3, 4096, 5, GFX_FILTER_LINEAR},
};

// Uses the same case type as ScaleArgb but a suite of its own, because the exact match is only
// defined where each axis mixes at most two texels.
class ScaleTent : public testing::TestWithParam<Scale_Case> {};

TEST_P(ScaleTent, GivesTheIntegerScalersWordsExactly)
{
    const Scale_Case &c = GetParam();
    // Noise, then black and white texels side by side: every channel at both ends of its range.
    for (int extremes = 0; extremes < 2; extremes++) {
        Gfx_Argb_Image src = Make_Picture(c.src_w, c.src_h, static_cast<uint32_t>(c.dst_w * 17 + c.src_h));
        if (extremes) {
            for (size_t i = 0; i < src.pixels.size(); i++)
                src.pixels[i] = ((i * 7) / 3) % 2 ? 0xFFFFFFFFu : (src.pixels[i] & 0xFF00FF00u);
        }
        Gfx_Argb_Image want;
        want.width = c.dst_w;
        want.height = c.dst_h;
        want.pixels.resize(static_cast<size_t>(c.dst_w) * c.dst_h);
        Ref_Scale_Tent(src, want);
        Gfx_Argb_Image got;
        Gfx_Scale_Argb(src, c.dst_w, c.dst_h, c.filter, got);
        ASSERT_EQ(got.width, c.dst_w);
        ASSERT_EQ(got.height, c.dst_h);
        ASSERT_EQ(got.pixels.size(), want.pixels.size());
        // This form of mismatch does not check the length of the second range, so it depends on
        // the size check above.
        const auto first = std::mismatch(got.pixels.begin(), got.pixels.end(), want.pixels.begin());
        if (first.first != got.pixels.end()) {
            const size_t at = static_cast<size_t>(first.first - got.pixels.begin());
            // Does not end the test, so a mismatch in the noise round still lets the extremes
            // round run.
            ADD_FAILURE() << (extremes ? "extremes" : "noise") << ", texel " << at % c.dst_w << ", " << at / c.dst_w
                          << ": " << std::hex << *first.first << " against " << *first.second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaleTent, testing::ValuesIn(TENT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The mip levels, now made in place, are exactly what the copying builder made,
// down to one texel, odd sides included.
struct Halve_Case {
    const char *name;
    int w, h;
    uint32_t filter;
};

// OddSides goes 37 by 11, 18 by 5, 9 by 2, 4 by 1, 2 by 1, 1 by 1, so it meets odd sides, even
// sides and a side already at one in a single chain.
const Halve_Case HALVE_CASES[] = {
    {"Square", 64, 64, GFX_FILTER_BOX},
    {"OddSides", 37, 11, GFX_FILTER_LINEAR},
    {"OneColumn", 1, 9, GFX_FILTER_TRIANGLE},
    {"OneRow", 300, 1, GFX_FILTER_BOX},
    {"WideOddRows", 203, 7, GFX_FILTER_LINEAR},
    {"PointPicksOne", 33, 18, GFX_FILTER_POINT},
};

class HalveArgb : public testing::TestWithParam<Halve_Case> {};

TEST_P(HalveArgb, MatchesTheCopyingBuilderAtEveryLevel)
{
    const Halve_Case &c = GetParam();
    Gfx_Argb_Image want = Make_Picture(c.w, c.h, static_cast<uint32_t>(c.w * 7 + c.h));
    // Both chains start from the same picture and then run separately, each level built from its
    // own previous one.
    Gfx_Argb_Image got = want;
    // The reference size drives the loop, so it ends even if the builder under test fails to
    // shrink its picture.
    for (int level = 1; want.width > 1 || want.height > 1; level++) {
        Gfx_Argb_Image next;
        // Needs a separate target: Ref_Halve sets the new size and clears the pixels of dst before
        // it reads src.
        Ref_Halve(want, c.filter, next);
        want = std::move(next);
        Gfx_Halve_Argb(got, c.filter);
        ASSERT_EQ(got.width, want.width) << "level " << level;
        ASSERT_EQ(got.height, want.height) << "level " << level;
        // Comparing whole vectors also checks their length, so the builder must cut the pixel
        // array down to the new size, not just rewrite its front.
        ASSERT_EQ(got.pixels, want.pixels) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HalveArgb, testing::ValuesIn(HALVE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
