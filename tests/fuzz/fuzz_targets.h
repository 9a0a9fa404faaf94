// fuzz_targets.h -- the readers of outside input, each behind one entry that takes a whole file's bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Every entry hands its bytes to the game's own reader exactly as the game
// meets them on disk (stored, scrambled files included) and frees whatever
// the reader made, so that one process can run millions of inputs. The
// fuzzers (tests/fuzz/fuzz_main.cpp) and the replay of kept inputs
// (replay_test.cpp) call the same entries.
struct Fuzz_Target {
    const char *name;                                   // also the folder of its kept inputs
    void (*run)(const uint8_t *data, size_t size);
};

// A model input holds the stored model, its palette and its point
// representatives, in that order, parted by this line (later parts may be
// missing).
inline constexpr const char FUZZ_PART_MARK[] = "\n@@part@@\n";

std::span<const Fuzz_Target> Get_Fuzz_Targets();
const Fuzz_Target *Find_Fuzz_Target(const char *name);   // nullptr for none

// Once per process, before the first entry: a working folder of its own, a
// recording device, the null audio output and headless message boxes.
void Start_Fuzz_Targets();
// Releases the device and the audio engine again (the replay in the test run).
void Stop_Fuzz_Targets();
