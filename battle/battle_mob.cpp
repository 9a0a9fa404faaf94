// battle_mob.cpp -- the animation cycles of the stage's background figures
#include "battle/battle_local.h"
#include "battle/battle_records.h"

#include "sound/sound.h"

namespace {

constexpr int STAGE_TWO_PHASE = 0;    // run to 1, hold, run to 2, back to 0, hold
constexpr int STAGE_LOOP = 3;         // run to 1 and start again
constexpr int MOB_BELL = 3;           // four phases, a bell at two of their ends

void Run_Clock(Stage_Mob &m)
{
    m.clock += m.clock_rate;
}

// A phase holds while its wait counts down and switches when it runs out;
// without a wait the clock runs to the phase's end.
void Step_Two_Phase(Stage_Mob &m)
{
    if (m.phase != 0 && m.phase != 1)
        return;
    if (m.wait > 0) {
        m.wait -= 1;
        if (m.wait <= 0)
            m.phase = 1 - m.phase;
        return;
    }
    Run_Clock(m);
    if (m.phase == 0 && m.clock > 1.0f) {
        m.clock = 1.0f;
        m.wait = m.wait_reload;
    } else if (m.phase == 1 && m.clock > 2.0f) {
        m.clock = 0.0f;
        m.wait = m.wait_reload;
    }
}

// Nothing here counts a wait down: a wait left above 0 stops the loop.
void Step_Loop(Stage_Mob &m)
{
    if (m.phase != 0 || m.wait > 0)
        return;
    Run_Clock(m);
    if (m.clock > 1.0f) {
        m.clock = 0.0f;
        m.wait = m.wait_reload;
    }
}

struct Bell_Phase {
    float end;          // the phase ends once the clock is past this
    float clock_after;
    int next;
    int bell;
};
constexpr Bell_Phase BELL_PHASE[] = {
    {2.0f, 2.0f, 1, 1},
    {3.0f, 3.0f, 2, 0},
    {5.0f, 5.0f, 3, 1},
    {6.0f, 0.0f, 0, 0},
};
constexpr int BELL_PHASE_COUNT = static_cast<int>(sizeof(BELL_PHASE) / sizeof(BELL_PHASE[0]));

// As in the loop, a wait above 0 stops the cycle; a phase outside the
// cycle does nothing.
void Step_Bell(Stage_Mob &m)
{
    if (m.wait > 0 || m.phase < 0 || m.phase >= BELL_PHASE_COUNT)
        return;
    const Bell_Phase &p = BELL_PHASE[m.phase];
    Run_Clock(m);
    if (m.clock <= p.end)
        return;
    if (p.bell)
        Play_Se(SE_BELL07, SE_VOLUME_ARG);
    m.clock = p.clock_after;
    m.phase = p.next;
    m.wait = m.wait_reload;
}

}  // namespace

void Update_Stage_Object(int index)
{
    if (index < 0 || index >= STAGE_MOB_MAX)
        return;
    Stage_Mob &m = g_Stage_Mob[index];
    if (g_Stage_Type == STAGE_TWO_PHASE)
        Step_Two_Phase(m);
    else if (g_Stage_Type == STAGE_LOOP)
        Step_Loop(m);
    if (m.mob_type == MOB_BELL)
        Step_Bell(m);
}
