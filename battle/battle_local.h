// battle_local.h -- helpers shared by the battle folder's files only, and the calls into battle steps not written yet
#pragma once

#include <cstddef>
#include <span>

#include "battle/battle.h"

// Every caller passes it; the sound ignores it.
inline constexpr int SE_VOLUME_ARG = 128;

// 1 while player row holds down: its stick's down flag or its down key
// (the message slot in network play).
int Is_Down_Held(int row);

// ---------------------------------------------------------------------------
// Steps of the action state machine that the flight code calls. Until the
// state machine is written they are stand-ins (battle_action_standin.cpp)
// that make the fighter's own state change and leave the rest out.

// The row's footstep sound (variant 0 or 1) from its sound set.
void Play_Footstep_Se(int variant, int row);
// Lands the row into BLEND sub-state 9, from SIT toward STAND.
void Start_Landing_Blend(int row, float blend_speed);
// A launched row hits the floor: BOUND, rising again as air_kind 9.
void Start_Floor_Bounce(int row);

// ---------------------------------------------------------------------------
// State checksum: which bytes of which records it reads

struct Checksum_Field {
    const char *name;
    size_t offset;     // within the record
    size_t size;
    size_t align;
};

// count records of stride bytes from base, each read field by field.
struct Checksum_Record {
    const char *name;
    void *base;
    size_t stride;
    size_t count;
    const Checksum_Field *fields;
    size_t field_count;
};

// The covered records in the order they are hashed; values kept behind
// accessors (the random generator's state) follow them in the sum.
std::span<const Checksum_Record> Get_Checksum_Records();

// ---------------------------------------------------------------------------
// A player's directions and buttons as the battle reads them (battle_input.cpp):
// the devices in local play, the slots of the last network message in
// network play. Player p plays row p. Every test answers 0 for a player
// other than 0 or 1.

// Stick flag (g_Stick_Dir, filled by Read_Stick_Dir) or key; dir is a
// Stick_Dir_Index.
int Is_Dir_Held(int player, int dir);

// Any stick flag or direction key at all: the opposite of neutral. In network
// play a key slot counts when its value is not 0, pressed bit or not.
int Is_Any_Dir_Input(int player);

// Forward and back relative to the facing of row `player`.
int Is_Forward_Held(int player);
int Is_Back_Held(int player);

// Buttons 1 light, 2 medium, 3 strong, 4 special, 5 H attack: the pad button
// assigned in g_Pad_Button or the assigned key.
inline constexpr int BATTLE_BUTTONS = 5;
int Is_Button_Pressed(int player, int button);

// ---------------------------------------------------------------------------
// Hit detection: the attack box and the struck fighter's body (battle_hit.cpp)

// An attack box: x measured in the attacker's facing direction, both axes
// relative to its pos_x and pos_y.
struct Attack_Box {
    int x_lo, y_lo, x_hi, y_hi;
};

// The box of fighter row's attack_action at its clock: hit 1's box, or that
// of an open second or third window, anchored at a joint where the move
// says so. With hit_angle, the joint direction of hit 1's anchor or of the
// open window goes there too (left alone when no such joint applies).
// 0, and no box, for a row other than 0 or 1, an action outside the attacks
// (S_ATT_1 .. O_D_5), or an anchor joint outside the joint table.
int Build_Attack_Box(int row, Attack_Box &box, float *hit_angle);
// The box's x range in world units: mirrored for facing -1; 0 for any other facing.
int Get_Attack_Box_X(const Char_Work &cw, const Attack_Box &box, float &lo, float &hi);
// Joint x, y of fighter row from g_Char_Bone_Matrix; 0 outside the tables.
int Get_Joint_Point(int row, int joint, float &x, float &y);
// How many joints of fighter row count as its body: g_Hit_Bone_Count of its
// char_id, 0 for an id outside the table.
int Get_Body_Point_Count(int row);
// Fighter row was struck at (x, y): hit_lock and hit_react := 0, g_Hit_Pos := (x, y).
void Mark_Body_Hit(int row, float x, float y);
// The owner of bank gains gauge for the shot's hit, in ROUND_FIGHT and unless the shot gives none.
void Pay_Shot_Gauge(int bank, const Obj_Work &shot);
