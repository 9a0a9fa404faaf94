// battle_local.h -- helpers shared by the battle folder's files only, and the calls into battle steps not written yet
#pragma once

#include <cstddef>
#include <span>

#include "battle/battle.h"

// Every caller passes it; the sound ignores it.
inline constexpr int SE_VOLUME_ARG = 128;

// 1 while player row holds down: its stick's down flag, or bit 7 of its
// down key's byte.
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
