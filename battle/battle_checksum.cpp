// battle_checksum.cpp -- one checksum over every record a battle writes and both machines share, for tests,
// replays and network play
#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "battle/battle_checksum_fields.h"
#include "battle/battle_local.h"

#include "core/core.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The sum reads the records' bytes as this machine stores them; replays are
// only compared between little-endian machines.
static_assert(std::endian::native == std::endian::little, "the state checksum reads little-endian bytes");

namespace {

constexpr uint64_t HASH_START = 0xcbf29ce484222325ull;
constexpr uint64_t HASH_PRIME = 0x100000001b3ull;

// The stripe lanes' first keys.
constexpr uint64_t KEY_START[8] = {
    0x9e3779b185ebca87ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x85ebca77c2b2ae63ull,
    0x27d4eb2f165667c5ull, 0x94d049bb133111ebull, 0xbf58476d1ce4e5b9ull, 0xd6e8feb86659fd93ull,
};
constexpr size_t STRIPE_WORDS = CHECKSUM_STRIPE / sizeof(uint64_t);

// A record that is one plain value, or an array of them.
template <typename T>
inline constexpr Checksum_Field VALUE_FIELD[] = {{"value", 0, sizeof(T), alignof(T)}};

template <typename Record, const auto &Fields>
constexpr Checksum_Record Make_Record(const char *name, void *base, size_t bytes)
{
    using Masks = Checksum_Masks<Record, Fields>;
    return {name, base, sizeof(Record), bytes / sizeof(Record), Fields, std::size(Fields), Masks::MASKS.data(),
            Masks::COUNT};
}

#define RECORDS_OF(g, Record, fields) Make_Record<Record, fields>(#g, &g, sizeof(g))
#define VALUES_OF(g, T) Make_Record<T, VALUE_FIELD<T>>(#g, &g, sizeof(g))

// Every record a battle writes that the next battle frame may read, the
// same on both machines of a network battle. New battle state goes here.
constinit const Checksum_Record CHECKSUM_RECORDS[] = {
    RECORDS_OF(g_Char_Work, Char_Work, CHAR_WORK_FIELDS),
    RECORDS_OF(g_Shot, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Effect_Trail, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Effect_Obj, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Landing_Dust, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Particle, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Mode_Aura, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Aura_Particle, Obj_Work, OBJ_WORK_FIELDS),
    VALUES_OF(g_Round_Phase, int),
    VALUES_OF(g_Ko_Timer, int),
    VALUES_OF(g_Round_Banner_Alpha, float),
    VALUES_OF(g_Round_Banner_Zoom, float),
    VALUES_OF(g_Ko_Banner_Frames, int),
    VALUES_OF(g_Ko_Banner_Grow, float),
    VALUES_OF(g_Balance_Meter, float),
    VALUES_OF(g_Hit_Stop, int),
    VALUES_OF(g_Stage_Type, int),
    VALUES_OF(g_Anim_Phase, float),
    VALUES_OF(g_Published_State, int),
    VALUES_OF(g_Cpu_Guard_Mod, int),
    VALUES_OF(g_Cpu_Guard_Threshold, int),
    VALUES_OF(g_Hit_Pos, float),
    VALUES_OF(g_Hit_Angle, float),
    VALUES_OF(g_Frame_Cycle3, int),
    VALUES_OF(g_Refill_Delay, int),
    VALUES_OF(g_Attack_Frames, int),
    VALUES_OF(g_Run_Started, int),
    VALUES_OF(g_Footstep_Step, int),
    VALUES_OF(g_Rehit_Cycle, int),
    VALUES_OF(g_Hit2_Latch, int),
    VALUES_OF(g_Hit3_Latch, int),
    VALUES_OF(g_Rush_Frames, int),
    VALUES_OF(g_Button1_Latch, int),
    VALUES_OF(g_Button2_Latch, int),
    VALUES_OF(g_Button3_Latch, int),
    VALUES_OF(g_Button4_Latch, int),
    VALUES_OF(g_Button5_Latch, int),
    VALUES_OF(g_Button1_Hold, int),
    VALUES_OF(g_Button2_Hold, int),
    VALUES_OF(g_Button3_Hold, int),
    VALUES_OF(g_Button5_Hold, int),
    VALUES_OF(g_Cpu_Think_Count, int),
    VALUES_OF(g_Cpu_Move_Active, int),
    VALUES_OF(g_Cpu_Move_Timer, int),
    VALUES_OF(g_Cpu_Walk_Dir, int),
    VALUES_OF(g_Camera_Target, float),
    VALUES_OF(g_Camera_Smooth, float),
    VALUES_OF(g_Camera_Prev, float),
    VALUES_OF(g_Camera_Span, float),
    VALUES_OF(g_Camera_Shake, int),
    VALUES_OF(g_Table_Random_Cursor, int),
    VALUES_OF(g_Char_Special_Statics, Char_Special_Statics),
    // The pose the battle reads: the joints of this frame and of the last
    // (hit boxes, beams, shots, throws) and the point on the body's bone.
    VALUES_OF(g_Char_Bone_Matrix, Gfx_Matrix),
    VALUES_OF(g_Char_Bone_Matrix_Prev, Gfx_Matrix),
    VALUES_OF(g_Bone1_Offset_Matrix, Gfx_Matrix),
};

// What this machine's graphics settings decide: the stage mobs are set up
// only with stage objects on and run their clocks only in frames that draw
// them (Do_Mobs_Run), so two machines in step may hold different mobs.
// Nothing the fight reads comes from them (no hit, no random draw, no
// script reads them), so the sum leaves them out; the parts list them,
// marked local.
constinit const Checksum_Record LOCAL_RECORDS[] = {
    RECORDS_OF(g_Stage_Mob, Stage_Mob, STAGE_MOB_FIELDS),
};

#undef RECORDS_OF
#undef VALUES_OF

// The tables of tables are read as one run of records.
static_assert(sizeof(g_Shot) == sizeof(Obj_Work) * SHOT_BANK_COUNT * SHOT_SLOT_COUNT);
static_assert(sizeof(g_Char_Work) == sizeof(Char_Work) * CHAR_WORK_ROWS);
// The matrices and the script values are hashed as whole records: they must hold no padding.
static_assert(sizeof(Gfx_Matrix) == sizeof(float) * 16);
static_assert(sizeof(Char_Special_Statics) == sizeof(int) * SCRIPT_INT_VARS + sizeof(float) * SCRIPT_FLOAT_VARS);

// The sums stay in registers only when every step is inlined into the one
// loop over the records.
#define CHECKSUM_INLINE [[gnu::always_inline]] inline

/*
Plain_Sums

Eight 64-bit lanes over stripes of eight little-endian words w: lane i
adds lo32(w_i ^ key_i) x hi32(w_i ^ key_i) to its sum, then w_i to its
key. A change to one word therefore always changes a key, and everything
after it in the lane is multiplied under another key: the same bytes in
another order, records trading places say, give other sums.
*/
struct Plain_Sums {
    uint64_t sum[STRIPE_WORDS] = {};
    uint64_t key[STRIPE_WORDS] = {};

    Plain_Sums() { std::copy(std::begin(KEY_START), std::end(KEY_START), key); }

    CHECKSUM_INLINE void Add(const unsigned char *p)
    {
#pragma GCC unroll 8
        for (size_t i = 0; i < STRIPE_WORDS; i++) {
            uint64_t w;
            std::memcpy(&w, p + i * sizeof(w), sizeof(w));
            const uint64_t x = w ^ key[i];
            sum[i] += (x & 0xffffffffu) * (x >> 32);
            key[i] += w;
        }
    }

    CHECKSUM_INLINE void Add_Masked(const unsigned char *p, const unsigned char *keep)
    {
        unsigned char stripe[CHECKSUM_STRIPE];
        for (size_t b = 0; b < CHECKSUM_STRIPE; b++)
            stripe[b] = p[b] & keep[b];
        Add(stripe);
    }

    void Store(uint64_t (&sums)[STRIPE_WORDS], uint64_t (&keys)[STRIPE_WORDS]) const
    {
        std::copy(std::begin(sum), std::end(sum), sums);
        std::copy(std::begin(key), std::end(key), keys);
    }
};

#if defined(__SSE2__)
// The same sums two words at a time: one multiply of two 32-bit halves per
// pair of words, where the plain form spends a 64-bit multiply on each.
struct Sse2_Sums {
    __m128i sum[STRIPE_WORDS / 2];
    __m128i key[STRIPE_WORDS / 2];

    Sse2_Sums()
    {
        for (size_t c = 0; c < STRIPE_WORDS / 2; c++) {
            sum[c] = _mm_setzero_si128();
            key[c] = _mm_set_epi64x(static_cast<long long>(KEY_START[2 * c + 1]),
                                    static_cast<long long>(KEY_START[2 * c]));
        }
    }

    CHECKSUM_INLINE void Add_Pair(size_t c, __m128i w)
    {
        const __m128i x = _mm_xor_si128(w, key[c]);
        // Each word's high half beside its low half: lo32 x hi32 per word.
        const __m128i high = _mm_shuffle_epi32(x, _MM_SHUFFLE(3, 3, 1, 1));
        sum[c] = _mm_add_epi64(sum[c], _mm_mul_epu32(x, high));
        key[c] = _mm_add_epi64(key[c], w);
    }

    CHECKSUM_INLINE static __m128i Load(const unsigned char *p, size_t c)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p) + c);
    }

    CHECKSUM_INLINE void Add(const unsigned char *p)
    {
#pragma GCC unroll 4
        for (size_t c = 0; c < STRIPE_WORDS / 2; c++)
            Add_Pair(c, Load(p, c));
    }

    CHECKSUM_INLINE void Add_Masked(const unsigned char *p, const unsigned char *keep)
    {
#pragma GCC unroll 4
        for (size_t c = 0; c < STRIPE_WORDS / 2; c++)
            Add_Pair(c, _mm_and_si128(Load(p, c), Load(keep, c)));
    }

    void Store(uint64_t (&sums)[STRIPE_WORDS], uint64_t (&keys)[STRIPE_WORDS]) const
    {
        for (size_t c = 0; c < STRIPE_WORDS / 2; c++) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(sums + 2 * c), sum[c]);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(keys + 2 * c), key[c]);
        }
    }
};
using Native_Sums = Sse2_Sums;
#else
using Native_Sums = Plain_Sums;
#endif

// n bytes from p, the last stripe filled up with zeros.
template <typename Sums>
CHECKSUM_INLINE void Add_Run(Sums &sums, const unsigned char *p, size_t n)
{
    for (; n >= CHECKSUM_STRIPE; p += CHECKSUM_STRIPE, n -= CHECKSUM_STRIPE)
        sums.Add(p);
    if (n == 0)
        return;
    unsigned char tail[CHECKSUM_STRIPE] = {};
    std::memcpy(tail, p, n);
    sums.Add(tail);
}

// One record of r: its whole stripes straight from memory, the others
// through their masks. end is the end of r's table, past which nothing is read.
template <typename Sums>
CHECKSUM_INLINE void Add_Masked_Record(Sums &sums, const unsigned char *rec, const unsigned char *end,
                                       const Checksum_Record &r)
{
    size_t from = 0;
    for (size_t m = 0; m < r.mask_count; m++) {
        const Checksum_Stripe_Mask &mask = r.masks[m];
        const size_t at = mask.stripe * CHECKSUM_STRIPE;
        Add_Run(sums, rec + from, at - from);
        if (end - (rec + at) >= static_cast<ptrdiff_t>(CHECKSUM_STRIPE)) {
            sums.Add_Masked(rec + at, mask.keep);
        } else {
            unsigned char stripe[CHECKSUM_STRIPE] = {};
            std::memcpy(stripe, rec + at, static_cast<size_t>(end - (rec + at)));
            sums.Add_Masked(stripe, mask.keep);
        }
        from = at + CHECKSUM_STRIPE;
    }
    if (from < r.stride)
        Add_Run(sums, rec + from, r.stride - from);
}

template <typename Sums>
uint64_t Sum_Battle_State()
{
    Sums sums;
    for (const Checksum_Record &r : CHECKSUM_RECORDS) {
        const unsigned char *base = static_cast<const unsigned char *>(r.base);
        if (r.mask_count == 0) {
            Add_Run(sums, base, r.stride * r.count);
            continue;
        }
        const unsigned char *end = base + r.stride * r.count;
        for (size_t i = 0; i < r.count; i++)
            Add_Masked_Record(sums, base + i * r.stride, end, r);
    }
    uint64_t sum[STRIPE_WORDS], key[STRIPE_WORDS];
    sums.Store(sum, key);
    uint64_t h = HASH_START;
    for (size_t i = 0; i < STRIPE_WORDS; i++)
        h = (((h ^ sum[i]) * HASH_PRIME) ^ key[i]) * HASH_PRIME;
    return (h ^ Get_Random_State()) * HASH_PRIME;
}

}  // namespace

std::span<const Checksum_Record> Get_Checksum_Records()
{
    return CHECKSUM_RECORDS;
}

uint64_t Battle_State_Checksum()
{
    return Sum_Battle_State<Native_Sums>();
}

uint64_t Battle_State_Checksum_Plain()
{
    return Sum_Battle_State<Plain_Sums>();
}

namespace {

uint64_t Hash_Bytes(uint64_t h, const unsigned char *p, size_t n)
{
    for (size_t i = 0; i < n; i++)
        h = (h ^ p[i]) * HASH_PRIME;
    return h;
}

// A table of plain values names no fields of its own.
bool Is_Value_Table(const Checksum_Record &r)
{
    return r.field_count == 1 && r.fields[0].offset == 0 && r.fields[0].size == r.stride;
}

// A table's parts: each counted field over all rows (or the whole table of
// plain values), then each row over its counted fields.
void Add_Record_Parts(std::vector<Checksum_Part> &parts, const Checksum_Record &r, bool local)
{
    const unsigned char *base = static_cast<const unsigned char *>(r.base);
    if (Is_Value_Table(r)) {
        parts.push_back({r.name, Hash_Bytes(HASH_START, base, r.stride * r.count), local});
    } else {
        for (size_t f = 0; f < r.field_count; f++) {
            const Checksum_Field &field = r.fields[f];
            if (!field.counts)
                continue;
            uint64_t h = HASH_START;
            for (size_t i = 0; i < r.count; i++)
                h = Hash_Bytes(h, base + i * r.stride + field.offset, field.size);
            parts.push_back({std::string(r.name) + "." + field.name, h, local});
        }
    }
    if (r.count < 2)
        return;
    for (size_t i = 0; i < r.count; i++) {
        uint64_t h = HASH_START;
        for (size_t f = 0; f < r.field_count; f++)
            if (r.fields[f].counts)
                h = Hash_Bytes(h, base + i * r.stride + r.fields[f].offset, r.fields[f].size);
        parts.push_back({std::string(r.name) + "[" + std::to_string(i) + "]", h, local});
    }
}

}  // namespace

std::vector<Checksum_Part> Get_Checksum_Parts()
{
    std::vector<Checksum_Part> parts;
    parts.push_back({"random", Get_Random_State(), false});
    for (const Checksum_Record &r : CHECKSUM_RECORDS)
        Add_Record_Parts(parts, r, false);
    for (const Checksum_Record &r : LOCAL_RECORDS)
        Add_Record_Parts(parts, r, true);
    return parts;
}
