// battle_hit_effect.cpp -- sparks, hit particles and flashes on a struck fighter, and the guard particle burst
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "core/core.h"

namespace {

// Spark kinds below this take a random turn; from it on the spark follows g_Hit_Angle.
constexpr int DIRECTED_SPARK = 10;
constexpr int DIRECTED_SPARK_PARTICLES = 11;   // with the variant particles
constexpr int DIRECTED_SPARK_FLASH = 12;       // with a flash

constexpr int PLAIN_PARTICLES = 1;
constexpr int SPARK_PARTICLES_FLASH = 6;
constexpr int PARTICLE_KIND_PLAIN = 1;
constexpr int PARTICLE_KIND_VARIANT = 2;

constexpr int FULL_TURN_DEG = 360;
constexpr float PARTICLE_SCALE = 1.6f;
constexpr float SPREAD_STEP = 0.06666667f;     // speeds 1.0 .. 1.93
constexpr int SPREAD_STEPS = 15;

// The guard burst: speeds 30-79, angles 0-179 degrees, scale 0-2 tenths dropped.
constexpr int BURST_SPEED_BASE = 30;
constexpr int BURST_SPEED_RANGE = 50;
constexpr int BURST_ANGLE_RANGE = 180;
constexpr int BURST_SCALE_RANGE = 30;
constexpr int BURST_SCALE_DIVISOR = 10;

// Rows and banks alike: the effect lands on the fighter the row or bank strikes.
constexpr int STRIKER_ROWS = SHOT_BANK_COUNT;

float Spread_Speed()
{
    return 1.0f + static_cast<float>(Random(SPREAD_STEPS)) * SPREAD_STEP;
}

// The first free spark slot takes the spark; with none free there is no spark.
void Place_Spark(Char_Work &cw, int kind, bool directed)
{
    for (int i = 0; i < SPARK_SLOT_COUNT; i++) {
        if (cw.spark_kind[i] != 0)
            continue;
        cw.spark_pos[i][0] = g_Hit_Pos[0];
        cw.spark_pos[i][1] = g_Hit_Pos[1];
        cw.spark_kind[i] = kind;
        cw.spark_scale[i] = 1.0f;
        cw.spark_angle[i] = directed ? g_Hit_Angle / g_Deg_To_Rad : static_cast<float>(Random(FULL_TURN_DEG));
        return;
    }
}

// All 50 particles start again; none is looked for free.
void Scatter_Particles(Char_Work &cw, int particle_kind)
{
    for (int i = 0; i < HIT_PARTICLE_SLOT_COUNT; i++) {
        cw.hit_particle_kind[i] = particle_kind;
        cw.hit_particle_pos[i][0] = g_Hit_Pos[0];
        cw.hit_particle_pos[i][1] = g_Hit_Pos[1];
        cw.hit_particle_scale[i] = PARTICLE_SCALE;
        cw.hit_particle_speed[i] = Spread_Speed();
        cw.hit_particle_angle[i] = static_cast<float>(Random(FULL_TURN_DEG));
    }
}

void Light_Flash(Char_Work &cw)
{
    cw.flash_kind[0] = 1;
    cw.flash_pos[0][0] = g_Hit_Pos[0];
    cw.flash_pos[0][1] = g_Hit_Pos[1];
    cw.flash_scale[0] = 1.0f;
    cw.flash_speed[0] = Spread_Speed();
    cw.flash_angle[0] = static_cast<float>(Random(FULL_TURN_DEG));
}

}  // namespace

int Spawn_Hit_Effect(int row, int kind)
{
    if (row < 0 || row >= STRIKER_ROWS)
        return 0;
    Char_Work &cw = g_Char_Work[1 - row % 2];
    if (kind < DIRECTED_SPARK)
        Place_Spark(cw, kind, false);
    if (kind == DIRECTED_SPARK) {
        Place_Spark(cw, kind, true);
        return 1;
    }
    if (kind == DIRECTED_SPARK_PARTICLES || kind == DIRECTED_SPARK_FLASH)
        Place_Spark(cw, kind, true);
    if (kind == PLAIN_PARTICLES || kind == SPARK_PARTICLES_FLASH)
        Scatter_Particles(cw, PARTICLE_KIND_PLAIN);
    if (kind == DIRECTED_SPARK_PARTICLES) {
        Scatter_Particles(cw, PARTICLE_KIND_VARIANT);
        return 1;
    }
    if (kind == SPARK_PARTICLES_FLASH || kind == DIRECTED_SPARK_FLASH)
        Light_Flash(cw);
    return 1;
}

void Spawn_Particle_Burst(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return;
    const int facing = g_Char_Work[row].facing;
    for (Obj_Work &p : g_Particle[row]) {
        p.active = 1;
        p.pos_x = g_Hit_Pos[0];
        p.pos_y = g_Hit_Pos[1];
        p.dir = facing;
        p.speed = static_cast<float>(Random(BURST_SPEED_RANGE) + BURST_SPEED_BASE);
        p.angle = static_cast<float>(Random(BURST_ANGLE_RANGE));
        p.scale = static_cast<float>(Random(BURST_SCALE_RANGE) / BURST_SCALE_DIVISOR);
    }
}
