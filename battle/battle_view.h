// battle_view.h -- what the drawing reads of the battle: the camera and the presentation
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_records.h"

struct Motion;

// ===========================================================================
// Battle camera (battle_camera.cpp)
//
// Looks at the fighters from the front, follows their midpoint, rises when
// one jumps high and pulls back and lifts as they separate, widening the
// distance the movement code allows between them (g_Camera_Span). The
// camera steps once per battle frame, before the frame is drawn
// (Advance_Battle_Presentation), with or without a device; the drawing
// makes its view from g_Camera_View. The menu scenes aim their own views
// at g_Camera_Target too.
// ===========================================================================

inline constexpr float CAMERA_SPAN_REST = 2500.0f;
inline constexpr float CAMERA_SPAN_MAX = 3300.0f;
inline constexpr float CAMERA_Z_OFFSET = -550.0f;

extern std::array<float, 3> g_Camera_Target;   // x followed point, y height above rest, z camera distance
extern std::array<float, 3> g_Camera_Smooth;   // the camera actually used: x and y eased, z the target's
extern std::array<float, 3> g_Camera_Prev;     // g_Camera_Smooth of the previous battle frame
extern float g_Camera_Span;        // largest x distance between the fighters (2500 at rest, up to 3300)
extern int g_Camera_Shake;         // 1 requested by a script, 2 being served, 0 none
inline constexpr int CAMERA_JOLT = 1;   // what a script puts in g_Camera_Shake

// Where the battle is seen from, in world units: made from the smoothed
// camera, the shake's lift and the pull-back's rise by every camera step.
struct Camera_View {
    std::array<float, 3> eye;
    std::array<float, 3> look_at;
};
extern Camera_View g_Camera_View;

// Program load: the smoothed, then the previous vector, from the target.
void Init_Camera_Smooth();
void Init_Camera_Prev();

// The camera step of one battle frame, from rows 0 and 1 of g_Char_Work:
// the target, the span, the jolt of a shake request, the easing and
// g_Camera_View. Returns 1.
int Update_Battle_Camera();

// ===========================================================================
// The battle frame's presentation (battle_presentation.cpp, battle_hud_tick.cpp)
//
// Every battle frame that goes on in the battle scene (also during hit-stop
// and super freezes, not while paused) is presented in three steps, with or
// without a device:
//   Advance_Battle_Presentation   what the frame takes before it is drawn:
//                                 the camera, the stage mobs' clocks, the
//                                 trail of a flying weapon, the round intro
//                                 and knock-out banners, the fighters' poses;
//   the drawing                   which reads the battle and ages nothing
//                                 (some pictures take a random turn from
//                                 the game's one generator);
//   Age_Battle_Presentation       every effect record drawn this frame ages
//                                 (the knock-out backdrop, spheres, shots,
//                                 smoke, dust, marks, freezes, trails, each
//                                 fighter's effects, the HUD's counters), in
//                                 the order the frame draws them.
// An effect is drawn with its values as they stand and still drawn in the
// frame that ends it. Where a record takes its step before it is drawn,
// the drawing shows it through the Get_Shown_* values below, which take
// that step on a copy; the ageing takes the same step on the record.
// ===========================================================================

void Advance_Battle_Presentation();
void Age_Battle_Presentation();
// Poses both fighters as the frame shows them, held rows in their holder's
// motion; the joints are those the next battle frame reads.
void Pose_Battle_Fighters();
// The row's model slot while the slot holds a motion set, else -1: the
// slot the frame poses and draws.
int Get_Drawn_Slot(int row);
// Motion index of the set in slot; nullptr outside the slots and the set.
Motion *Get_Set_Motion(int slot, int index);
// The three steps in their order; draw may be null for a frame that is not drawn.
void Present_Battle_Frame(int (*draw)());

// Whether the flag field (super_backdrop, hit_react) is 1 on either fighter.
bool Any_Fighter(int Char_Work::*field);

// The knock-out picture's zoom in the frame being drawn: row 0's fade one
// step on, whichever fighter won.
float Get_Shown_Ko_Zoom();
// A knock-out backdrop that still runs once this frame's step has grown it:
// what the passes after the backdrop's own (the sphere, the second sky) see.
bool Is_Ko_Backdrop_Held();
// The sphere of kind 13 (slot 1) grows before it is drawn.
float Get_Shown_Sphere_Size(const Obj_Work &s);
float Get_Shown_Dust_Scale(const Obj_Work &dust);
// The super-start flash shows the freeze left after this frame's step.
int Get_Shown_Freeze(const Char_Work &cw);
float Get_Shown_Dash_Ring_Size(const Char_Work &cw);
// Hit particles and particle bursts move before they are drawn.
std::array<float, 2> Get_Shown_Hit_Particle_Pos(const Char_Work &cw, int i);
Obj_Work Get_Shown_Particle(const Obj_Work &p);
// A shot as the second shot layer meets it: the first layer has faded it.
Obj_Work Get_Second_Layer_Shot(int slot, const Obj_Work &s);
// The combo counter is drawn, and fades, while it holds two hits or more.
bool Is_Combo_Counter_Shown(const Char_Work &cw);

// The readouts over each fighter, drawn while their timers run.
enum Hud_Readout : int {
    READOUT_COUNTER_HIT = 0,      // counter_hit_timer: "Positive Counter"
    READOUT_TRADE_HIT = 1,        // trade_hit_timer: "Negative Counter"
    READOUT_ESCAPE_PENALTY = 2,   // escape_penalty_timer: "Escape Penalty"
    READOUT_THROW = 3,            // throw_show_timer: the throw factor
    HUD_READOUT_COUNT = 4,
};
inline constexpr int Char_Work::*HUD_READOUT_TIMERS[HUD_READOUT_COUNT] = {
    &Char_Work::counter_hit_timer,
    &Char_Work::trade_hit_timer,
    &Char_Work::escape_penalty_timer,
    &Char_Work::throw_show_timer,
};

// The round banners. The battle starts both sequences: at a round start
// g_Round_Phase := ROUND_INTRO, g_Round_Banner_Zoom := ROUND_BANNER_ZOOM_START,
// g_Round_Banner_Alpha := 0 and g_Ko_Timer := Ms_To_Frames(2000); at a
// knock-out g_Round_Phase := ROUND_KO, the zoom and alpha as at a round
// start, g_Ko_Banner_Frames := 0, g_Ko_Banner_Grow := 0 and g_Ko_Timer :=
// Ms_To_Frames(2000). The banners step in frames that are shown
// (g_Draw_Frame 1), before they are drawn (battle_hud_tick.cpp).
inline constexpr float ROUND_BANNER_ZOOM_START = 4.0f;
inline constexpr float BANNER_ALPHA_MAX = 255.0f;   // g_Round_Banner_Alpha once the banner is fully in
extern float g_Round_Banner_Alpha;   // 0-255: the banner is drawn in (a, a, a, a), a truncated
extern float g_Round_Banner_Zoom;    // step timer of the intro, down from ROUND_BANNER_ZOOM_START
extern int g_Ko_Banner_Frames;       // drawn frames since the knock-out
extern float g_Ko_Banner_Grow;       // extra scale of the knock-out banner while it fades out

// One 64-bit checksum over every record a battle writes that two machines
// in step share (fighter rows, object tables, round state, camera, pose,
// random state). Equal states give equal sums on every run; padding and
// pointers do not count, nor do the stage mobs, which follow this machine's
// graphics settings.
uint64_t Battle_State_Checksum();

// One part of the state, summed on its own: a field of a record table over
// all its rows ("g_Char_Work.clock"), a row over all its fields
// ("g_Char_Work[1]"), a plain value ("g_Hit_Stop"), or the random state
// ("random"). Two machines whose sums differ differ in the shared parts
// whose sums differ; the list is the same on every run. The local parts
// come last: the state that follows this machine's own settings (the stage
// mobs), which the checksum leaves out and two machines need not share.
struct Checksum_Part {
    std::string name;
    uint64_t sum;
    bool local;   // not in Battle_State_Checksum: not compared between machines
};
std::vector<Checksum_Part> Get_Checksum_Parts();

// ===========================================================================
// What else the drawing asks of the battle frame
// ===========================================================================

// 1 while the row's state and clock lie in the fixed cancel window the
// drawing asks about.
int Is_In_Cancel_Window(int row);
// A shot's hit puts out one of the device's lights: the battle frame sets
// g_Hit_Light_Off (cleared when the next battle frame starts) and the
// drawing switches HIT_LIGHT off while it is set.
constexpr int HIT_LIGHT = 4;
extern int g_Hit_Light_Off;
inline constexpr int INPUT_LOG_LEN = 15;

extern std::array<int, INPUT_LOG_LEN> g_Input_Log;            // training: player 1's directions, newest first; never cleared
