// battle_checksum_test.cpp -- the battle state checksum: every covered field counts, nothing else does
#include "anim/anim.h"
#include "battle/battle_checksum_fields.h"
#include "battle/battle_fixture.h"
#include "battle/battle_local.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace battle_test;

namespace {

class BattleStateChecksum : public Battle_Test {};

// Every byte of every counted field of the first and the last record of
// each covered table changes the sum (the last record of a table is read
// apart, so that nothing past the table is touched); the bytes between
// fields and after the last one (alignment), and fields left out, do not.
TEST_F(BattleStateChecksum, EveryFieldCountsAndPaddingDoesNot)
{
    const uint64_t base = Battle_State_Checksum();
    for (const Checksum_Record &r : Get_Checksum_Records()) {
        for (size_t index : {size_t{0}, r.count - 1}) {
            unsigned char *rec = static_cast<unsigned char *>(r.base) + index * r.stride;
            std::vector<bool> in_field(r.stride, false);
            for (size_t f = 0; f < r.field_count; f++) {
                const Checksum_Field &field = r.fields[f];
                if (!field.counts)
                    continue;
                for (size_t b = 0; b < field.size; b++) {
                    in_field[field.offset + b] = true;
                    unsigned char &byte = rec[field.offset + b];
                    byte ^= 0x01;
                    EXPECT_NE(Battle_State_Checksum(), base)
                        << r.name << "[" << index << "]." << field.name << " byte " << b;
                    byte ^= 0x01;
                }
            }
            for (size_t b = 0; b < r.stride; b++) {
                if (in_field[b])
                    continue;
                unsigned char saved = rec[b];
                rec[b] = 0xA5;
                EXPECT_EQ(Battle_State_Checksum(), base) << r.name << " uncounted byte " << b;
                rec[b] = saved;
            }
        }
    }
    EXPECT_EQ(Battle_State_Checksum(), base);
}

// The masks a field table gives, on a small record: alignment before a
// wide field, a stripe whose only uncounted bytes are a field left out, a
// whole stripe read straight through, and the record's tail inside a
// stripe that runs past its end.
struct Mask_Probe {
    int32_t a;      // 0..4
    int8_t b;       // 4..5
    char d[56];     // 5..61, then 3 bytes of alignment
    double c;       // 64..72, left out
    char f[56];     // 72..128
    char g[64];     // 128..192
    int32_t e;      // 192..196, then the tail to 200
};
struct Dense_Probe {
    int32_t x[20];  // 80 bytes: the second stripe runs past the end, but no byte is left out
};

#define PROBE_FIELD(T, f) Checksum_Field{#f, offsetof(T, f), sizeof(T::f), alignof(decltype(T::f))}
inline constexpr Checksum_Field MASK_PROBE_FIELDS[] = {
    PROBE_FIELD(Mask_Probe, a), PROBE_FIELD(Mask_Probe, b), PROBE_FIELD(Mask_Probe, d),
    Left_Out(PROBE_FIELD(Mask_Probe, c)), PROBE_FIELD(Mask_Probe, f), PROBE_FIELD(Mask_Probe, g),
    PROBE_FIELD(Mask_Probe, e),
};
inline constexpr Checksum_Field DENSE_PROBE_FIELDS[] = {PROBE_FIELD(Dense_Probe, x)};
#undef PROBE_FIELD
static_assert(Covers_Record(MASK_PROBE_FIELDS, sizeof(Mask_Probe), alignof(Mask_Probe)));

TEST(ChecksumMasks, KeepExactlyTheCountedFieldBytes)
{
    using Masks = Checksum_Masks<Mask_Probe, MASK_PROBE_FIELDS>;
    ASSERT_EQ(sizeof(Mask_Probe), 200u);
    ASSERT_EQ(Masks::COUNT, 3u);
    const size_t stripes[] = {0, 1, 3};
    for (size_t m = 0; m < Masks::COUNT; m++) {
        EXPECT_EQ(Masks::MASKS[m].stripe, stripes[m]);
        for (size_t b = 0; b < CHECKSUM_STRIPE; b++) {
            const size_t at = Masks::MASKS[m].stripe * CHECKSUM_STRIPE + b;
            const bool counted = at < 61 || (at >= 72 && at < 196);
            EXPECT_EQ(Masks::MASKS[m].keep[b], counted ? 0xFF : 0) << "byte " << at;
        }
    }
    EXPECT_EQ((Checksum_Masks<Dense_Probe, DENSE_PROBE_FIELDS>::COUNT), 0u);
}

// The sum's vector form and its plain form agree on records full of bytes,
// padding included: whole stripes, masked ones and a table's last record
// cut short.
TEST_F(BattleStateChecksum, VectorAndPlainFormsAgree)
{
    std::vector<std::vector<unsigned char>> saved;
    uint32_t x = 12345;
    for (const Checksum_Record &r : Get_Checksum_Records()) {
        unsigned char *p = static_cast<unsigned char *>(r.base);
        saved.emplace_back(p, p + r.stride * r.count);
        for (size_t b = 0; b < r.stride * r.count; b++) {
            x = x * 1103515245u + 12345u;
            p[b] = static_cast<unsigned char>(x >> 16);
        }
    }
    const uint64_t sum = Battle_State_Checksum();
    EXPECT_EQ(Battle_State_Checksum_Plain(), sum);
    size_t i = 0;
    for (const Checksum_Record &r : Get_Checksum_Records())
        std::memcpy(r.base, saved[i++].data(), r.stride * r.count);
    EXPECT_NE(Battle_State_Checksum(), sum);
    EXPECT_EQ(Battle_State_Checksum_Plain(), Battle_State_Checksum());
}

// Two records that trade places change the sum, though every byte is
// still there.
TEST_F(BattleStateChecksum, RecordsTradingPlacesChangeTheSum)
{
    g_Particle[0][0].scale = 1.0f;
    g_Particle[0][1].scale = 2.0f;
    const uint64_t before = Battle_State_Checksum();
    std::swap(g_Particle[0][0], g_Particle[0][1]);
    EXPECT_NE(Battle_State_Checksum(), before);
}

// One write to each record a battle keeps, made directly, so that a record
// dropped from the checksum's list shows here.
struct Write_Case {
    const char *name;
    void (*write)();
    bool counts;
};

const Write_Case WRITE_CASES[] = {
    {"FighterRow0Life", [] { g_Char_Work[0].life -= 1.0f; }, true},
    {"FighterRow7LastField", [] { g_Char_Work[7].pause_button_prev = 1; }, true},
    {"FighterGauge", [] { g_Char_Work[1].gauge = 50.0f; }, true},
    {"NegativeZero", [] { g_Char_Work[1].tilt = -0.0f; }, true},
    {"LastShot", [] { g_Shot[3][19].scale_end = 1.0f; }, true},
    {"ShotDurability", [] { g_Shot[0][0].durability = 0.5; }, true},
    {"Trail", [] { g_Effect_Trail[1][9].angle = 1.0f; }, true},
    {"EffectObject", [] { g_Effect_Obj[0][1].active = 1; }, true},
    {"LandingDust", [] { g_Landing_Dust[1].scale = 1.0f; }, true},
    {"Particle", [] { g_Particle[1][49].dir = -1; }, true},
    {"StanceAura", [] { g_Mode_Aura[1][1].scale = 2.0f; }, true},
    {"AuraParticle", [] { g_Aura_Particle[1][29].untouchable = 1; }, true},
    {"RoundPhase", [] { g_Round_Phase += 1; }, true},
    {"KoTimer", [] { g_Ko_Timer += 1; }, true},
    {"RoundBanner", [] { g_Round_Banner_Zoom -= 0.15f; }, true},
    {"KoBanner", [] { g_Ko_Banner_Frames += 1; }, true},
    {"BalanceMeter", [] { g_Balance_Meter -= 1.0f; }, true},
    {"HitStop", [] { g_Hit_Stop += 3; }, true},
    {"StageType", [] { g_Stage_Type += 1; }, true},
    {"ButtonLatch", [] { g_Button5_Latch[1] ^= 1; }, true},
    {"ButtonHold", [] { g_Button2_Hold[0] += 1; }, true},
    {"CpuMoveTimer", [] { g_Cpu_Move_Timer[1] += 1; }, true},
    {"AnimPhase", [] { g_Anim_Phase += 0.1f; }, true},
    {"PublishedState", [] { g_Published_State[1] = DAM; }, true},
    {"CpuGuardOdds", [] { g_Cpu_Guard_Threshold += 1; }, true},
    {"HitPoint", [] { g_Hit_Pos[1] += 1.0f; }, true},
    {"HitAngle", [] { g_Hit_Angle += 0.5f; }, true},
    {"CameraTarget", [] { g_Camera_Target[2] += 1.0f; }, true},
    {"CameraSpan", [] { g_Camera_Span += 1.0f; }, true},
    {"CameraShake", [] { g_Camera_Shake = 1; }, true},
    {"RandomDraw", [] { Random(10); }, true},
    {"TableRandomDraw", [] { Table_Random(10); }, true},
    {"ScriptValue", [] { g_Char_Special_Statics[29][1].x[1] += 1.0f; }, true},
    {"PoseJoint", [] { g_Char_Bone_Matrix[1][15]._42 += 1.0f; }, true},
    {"PoseRoot", [] { g_Char_Bone_Matrix[0][0]._41 += 1.0f; }, true},
    {"PreviousPoseJoint", [] { g_Char_Bone_Matrix_Prev[0][BONE_MAX - 1]._44 = 2.0f; }, true},
    {"BodyOffset", [] { g_Bone1_Offset_Matrix[1]._43 = -3.0f; }, true},
    // Not battle state: settings, the computer flags, and the stage mobs,
    // which run as this machine's graphics settings allow (every byte of
    // the table, padding included).
    {"Setting", [] { g_Custom.stage_objects ^= 1; }, false},
    {"CpuControl", [] { g_Cpu_Control[1] ^= 1; }, false},
    {"StageMobs", [] { std::memset(static_cast<void *>(g_Stage_Mob.data()), 0x5A, sizeof(g_Stage_Mob)); }, false},
    {"RandomDrawOfNothing", [] { Random(0); }, false},
};

class BattleStateChecksumWrites : public Battle_Test, public testing::WithParamInterface<Write_Case> {
protected:
    void SetUp() override
    {
        Battle_Test::SetUp();
        saved_shake = g_Camera_Shake;
        saved_span = g_Camera_Span;
        saved_cpu = g_Cpu_Control[1];
        saved_phase = g_Round_Phase;
        saved_latch = g_Button5_Latch[1];
        saved_hold = g_Button2_Hold[0];
        saved_move_timer = g_Cpu_Move_Timer[1];
        std::memcpy(saved_cursor, g_Table_Random_Cursor, sizeof(saved_cursor));
        saved_statics = g_Char_Special_Statics;
    }

    void TearDown() override
    {
        g_Camera_Shake = saved_shake;
        g_Camera_Span = saved_span;
        g_Cpu_Control[1] = saved_cpu;
        g_Round_Phase = saved_phase;
        g_Button5_Latch[1] = saved_latch;
        g_Button2_Hold[0] = saved_hold;
        g_Cpu_Move_Timer[1] = saved_move_timer;
        std::memcpy(g_Table_Random_Cursor, saved_cursor, sizeof(saved_cursor));
        g_Char_Special_Statics = saved_statics;
        Battle_Test::TearDown();
    }

    int saved_shake = 0;
    float saved_span = 0.0f;
    int saved_cpu = 0;
    int saved_phase = 0;
    int saved_latch = 0;
    int saved_hold = 0;
    int saved_move_timer = 0;
    int saved_cursor[4] = {};
    std::array<std::array<Char_Special_Statics, FIGHTER_ROWS>, CHAR_ID_COUNT> saved_statics = {};
};

TEST_P(BattleStateChecksumWrites, ChangesOnlyWithBattleState)
{
    const uint64_t before = Battle_State_Checksum();
    EXPECT_EQ(Battle_State_Checksum(), before);
    GetParam().write();
    EXPECT_EQ(Battle_State_Checksum() != before, GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(Records, BattleStateChecksumWrites, testing::ValuesIn(WRITE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Two runs of the same frames from the same start end with the same sum;
// another seed does not.
TEST_F(BattleStateChecksum, SameFramesSameSum)
{
    auto run = [](uint32_t seed) {
        Reset_Battle_State();
        Set_Random_Seed(seed);
        Obj_Work &sphere = g_Shot[0][1];
        sphere.kind = 13;
        sphere.state = SHOT_VANISH;
        sphere.timer = 1;
        sphere.size = 40.0f;
        g_Char_Work[0].freeze = 25;
        for (int i = 0; i < 30; i++) {
            Update_Shots();
            Present_Battle_Frame(nullptr);
        }
        return Battle_State_Checksum();
    };
    const uint64_t first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

// The checksum's parts say where two states differ: a write to one field
// of one row changes that field's part and that row's part and no other, a
// plain value its own part, and padding none. The stage mobs' parts are
// there too, marked local, and the battle's sum leaves them out: it changes
// exactly when a shared part does.
struct Part_Case {
    const char *name;
    void (*write)();
    std::vector<std::string> parts;   // the parts whose sums change, in list order
    bool local;                       // those parts are the local ones
};

std::string Particle_Row(int bank, int slot)
{
    return "g_Particle[" + std::to_string(&g_Particle[bank][slot] - &g_Particle[0][0]) + "]";
}

const Part_Case PART_CASES[] = {
    {"FighterField", [] { g_Char_Work[1].clock += 1.0f; }, {"g_Char_Work.clock", "g_Char_Work[1]"}, false},
    {"ObjectField", [] { g_Particle[1][3].dir = -1; }, {"g_Particle.dir", Particle_Row(1, 3)}, false},
    {"PlainValue", [] { g_Hit_Stop += 3; }, {"g_Hit_Stop"}, false},
    {"ValueRow", [] { g_Bone1_Offset_Matrix[1]._43 = -3.0f; }, {"g_Bone1_Offset_Matrix", "g_Bone1_Offset_Matrix[1]"},
     false},
    {"RandomDraw", [] { Random(10); }, {"random"}, false},
    {"MobClock", [] { g_Stage_Mob[29].clock += 0.5f; }, {"g_Stage_Mob.clock", "g_Stage_Mob[29]"}, true},
    // A local record's parts skip its padding as the shared ones do.
    {"MobPaddingByte",
     [] { reinterpret_cast<unsigned char *>(&g_Stage_Mob[3])[offsetof(Stage_Mob, active) + 1] = 0x77; }, {}, true},
};

class ChecksumParts : public Battle_Test, public testing::WithParamInterface<Part_Case> {};

TEST_P(ChecksumParts, NameWhereAWriteLanded)
{
    const std::vector<Checksum_Part> before = Get_Checksum_Parts();
    const uint64_t sum_before = Battle_State_Checksum();
    GetParam().write();
    const std::vector<Checksum_Part> after = Get_Checksum_Parts();
    const bool shared_change = !GetParam().parts.empty() && !GetParam().local;
    EXPECT_EQ(Battle_State_Checksum() != sum_before, shared_change);
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> changed;
    for (size_t i = 0; i < before.size(); i++) {
        ASSERT_EQ(after[i].name, before[i].name);
        if (after[i].sum == before[i].sum)
            continue;
        changed.push_back(after[i].name);
        EXPECT_EQ(after[i].local, GetParam().local) << after[i].name;
    }
    EXPECT_EQ(changed, GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Writes, ChecksumParts, testing::ValuesIn(PART_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
