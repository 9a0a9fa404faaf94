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
