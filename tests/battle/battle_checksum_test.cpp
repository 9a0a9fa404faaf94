// battle_checksum_test.cpp -- the battle state checksum: every covered field counts, nothing else does
#include "battle/battle_fixture.h"
#include "battle/battle_local.h"

#include <cstring>
#include <string>
#include <vector>

using namespace battle_test;

namespace {

class BattleStateChecksum : public Battle_Test {};

// Every field of the first and the last record of each covered table, at
// its first and its last byte, changes the sum; the bytes between fields
// (alignment) do not.
TEST_F(BattleStateChecksum, EveryFieldCountsAndPaddingDoesNot)
{
    const uint64_t base = Battle_State_Checksum();
    for (const Checksum_Record &r : Get_Checksum_Records()) {
        for (size_t index : {size_t{0}, r.count - 1}) {
            unsigned char *rec = static_cast<unsigned char *>(r.base) + index * r.stride;
            std::vector<bool> in_field(r.stride, false);
            for (size_t f = 0; f < r.field_count; f++) {
                const Checksum_Field &field = r.fields[f];
                for (size_t b = 0; b < field.size; b++)
                    in_field[field.offset + b] = true;
                for (size_t b : {size_t{0}, field.size - 1}) {
                    unsigned char &byte = rec[field.offset + b];
                    byte ^= 0x01;
                    EXPECT_NE(Battle_State_Checksum(), base) << r.name << "[" << index << "]." << field.name;
                    byte ^= 0x01;
                }
            }
            for (size_t b = 0; b < r.stride; b++) {
                if (in_field[b])
                    continue;
                unsigned char saved = rec[b];
                rec[b] = 0xA5;
                EXPECT_EQ(Battle_State_Checksum(), base) << r.name << " padding byte " << b;
                rec[b] = saved;
            }
        }
    }
    EXPECT_EQ(Battle_State_Checksum(), base);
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
    {"StageMob", [] { g_Stage_Mob[29].no_outline = 1; }, true},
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
    // Not battle state: settings, the computer flags and the bytes that
    // only align a record's fields.
    {"Setting", [] { g_Custom.stage_objects ^= 1; }, false},
    {"CpuControl", [] { g_Cpu_Control[1] ^= 1; }, false},
    {"MobPaddingByte",
     [] {
         unsigned char *p = reinterpret_cast<unsigned char *>(&g_Stage_Mob[3]);
         p[offsetof(Stage_Mob, active) + 1] = 0x77;
     },
     false},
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

}  // namespace
