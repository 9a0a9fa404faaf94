// battle_local.h -- helpers shared by the battle folder's files only
#pragma once

#include <cstddef>
#include <span>

// Every caller passes it; the sound ignores it.
inline constexpr int SE_VOLUME_ARG = 128;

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
