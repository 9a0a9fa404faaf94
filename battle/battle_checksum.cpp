// battle_checksum.cpp -- one checksum over every record a battle writes, for tests and replays
#include "battle/battle.h"
#include "battle/battle_checksum_fields.h"
#include "battle/battle_local.h"

#include "render/render.h"
#include "shell/shell.h"

#include <bit>
#include <cstring>
#include <iterator>

// The sum reads the records' bytes as this machine stores them; replays are
// only compared between little-endian machines.
static_assert(std::endian::native == std::endian::little, "the state checksum reads little-endian bytes");

namespace {

constexpr uint64_t HASH_START = 0xcbf29ce484222325ull;
constexpr uint64_t HASH_PRIME = 0x100000001b3ull;

// A record that is one plain value, or an array of them.
template <typename T>
inline constexpr Checksum_Field VALUE_FIELD[] = {{"value", 0, sizeof(T), alignof(T)}};

template <typename Record, size_t N>
constexpr Checksum_Record Make_Record(const char *name, void *base, size_t bytes, const Checksum_Field (&fields)[N])
{
    return {name, base, sizeof(Record), bytes / sizeof(Record), fields, N};
}

#define RECORDS_OF(g, Record, fields) Make_Record<Record>(#g, &g, sizeof(g), fields)
#define VALUES_OF(g, T) Make_Record<T>(#g, &g, sizeof(g), VALUE_FIELD<T>)

// Every record a battle writes. New battle state goes here.
constinit const Checksum_Record CHECKSUM_RECORDS[] = {
    RECORDS_OF(g_Char_Work, Char_Work, CHAR_WORK_FIELDS),
    RECORDS_OF(g_Shot, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Effect_Trail, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Effect_Obj, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Landing_Dust, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Particle, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Mode_Aura, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Aura_Particle, Obj_Work, OBJ_WORK_FIELDS),
    RECORDS_OF(g_Stage_Mob, Stage_Mob, STAGE_MOB_FIELDS),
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
};

#undef RECORDS_OF
#undef VALUES_OF

// The tables of tables are read as one run of records.
static_assert(sizeof(g_Shot) == sizeof(Obj_Work) * SHOT_BANK_COUNT * SHOT_SLOT_COUNT);
static_assert(sizeof(g_Char_Work) == sizeof(Char_Work) * CHAR_WORK_ROWS);
// The script values are hashed as whole records: they must hold no padding.
static_assert(sizeof(Char_Special_Statics) == sizeof(int) * SCRIPT_INT_VARS + sizeof(float) * SCRIPT_FLOAT_VARS);

/*
Hash_Bytes

Eight bytes at a time (a shorter end zero-filled), each word folded in as
h := (h ^ w) x prime. For a fixed rest of the input that step is one-to-one
in h and in w, so two states that differ in a single field always give
different sums.
*/
uint64_t Hash_Bytes(uint64_t h, const unsigned char *p, size_t n)
{
    for (; n >= sizeof(uint64_t); p += sizeof(uint64_t), n -= sizeof(uint64_t)) {
        uint64_t w;
        std::memcpy(&w, p, sizeof(w));
        h = (h ^ w) * HASH_PRIME;
    }
    if (n == 0)
        return h;
    unsigned char tail[sizeof(uint64_t)] = {};
    for (size_t i = 0; i < n; i++)
        tail[i] = p[i];
    uint64_t w;
    std::memcpy(&w, tail, sizeof(w));
    return (h ^ w) * HASH_PRIME;
}

uint64_t Hash_Record(uint64_t h, const Checksum_Record &r)
{
    const unsigned char *base = static_cast<const unsigned char *>(r.base);
    for (size_t i = 0; i < r.count; i++) {
        const unsigned char *rec = base + i * r.stride;
        for (size_t f = 0; f < r.field_count; f++)
            h = Hash_Bytes(h, rec + r.fields[f].offset, r.fields[f].size);
    }
    return h;
}

}  // namespace

std::span<const Checksum_Record> Get_Checksum_Records()
{
    return CHECKSUM_RECORDS;
}

uint64_t Battle_State_Checksum()
{
    uint64_t h = HASH_START;
    for (const Checksum_Record &r : CHECKSUM_RECORDS)
        h = Hash_Record(h, r);
    uint32_t random_state = Get_Random_State();
    return Hash_Bytes(h, reinterpret_cast<const unsigned char *>(&random_state), sizeof(random_state));
}
