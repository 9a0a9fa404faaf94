// demo_data.h -- the writers of the demo data set, one per family of files
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/data_format.h"

// The graphics settings "Custom.dat" ships with: the desktop default (blob
// shadows, hull outlines), or stencil shadow volumes with black outlines.
enum Demo_Settings_Set : int {
    DEMO_SETTINGS_DESKTOP = 0,
    DEMO_SETTINGS_STENCIL = 1,
};

// Each writer puts its files below dir (which exists) and returns 1 on success.
// Running a writer again over an existing folder rewrites its files.
int Write_Demo_Settings(const std::string &dir, Demo_Settings_Set set);
int Write_Demo_Sound(const std::string &dir);      // Sozai\Se\*.wav and Sozai\Sound\**.ogg
int Write_Demo_Pictures(const std::string &dir);   // Gra\*.dat, X_Data\*.dat: every picture the start-up loader names
int Write_Demo_Meshes(const std::string &dir);     // X_Data\*.hxf: every mesh row of the start-up loader
int Write_Demo_Effects(const std::string &dir);    // Utility\*.dat: the effect files of effects/
// Obj_Data_Qv\: every fighter's motion pack and model (with its point
// representatives and palette), the ten stages and the stage mobs.
int Write_Demo_Figures(const std::string &dir);

// A file of the data set under its game path ("Gra\\Hit.dat"), folders made as needed.
int Write_Demo_File(const std::string &dir, const std::string &game_path, const std::vector<uint8_t> &bytes);
// The same, scrambled with a family's five keys first.
int Write_Scrambled_Demo_File(const std::string &dir, const std::string &game_path, std::vector<uint8_t> bytes,
                              const uint8_t (&keys)[SCRAMBLE_PASSES]);
// The image family's keys as the data set uses them (first key IMAGE_KEY_FIRST).
void Get_Demo_Image_Keys(uint8_t (&keys)[SCRAMBLE_PASSES]);

// The pictures the battle draws with a blend that reads their colour rather
// than their alpha. The source colour / source alpha pair (hit sparks and
// marks, particles, auras, flashes, dust, the shots' glows, the whirlwind,
// the second sky layer and the second rain layer) adds the picture's colour
// squared and keeps the scene times the picture's alpha, so a transparent
// texel blacks the scene out behind it; the added pictures (smoke, the
// knock-out picture, flashes, rings, flames and the shots' cores) add their
// colour whatever their alpha, so a transparent texel that keeps a colour
// lights up a box. These are painted on opaque black, which leaves the scene
// as it is wherever nothing is painted.
inline constexpr const char *DEMO_OPAQUE_BLACK_PICTURES[] = {
    "Gra\\Hit.png",            // sparks 1, 4, 5 and 6
    "Gra\\Hit_2.png",          // hit particles
    "Gra\\Hit_Z.png",          // slash sparks and particles
    "Gra\\Gd.png",             // guard sparks
    "Gra\\SelBack_Grad.png",   // big sparks (also the select screen's backdrop)
    "Gra\\Fire.png",           // hit marks of kind 1
    "Gra\\Eff_8.png",          // hit marks of kind 2, mode aura, particles
    "Gra\\Eff5.png",           // air-dash side board, mode aura
    "Gra\\Eff_11.png",         // air-dash ring
    "Gra\\Eff_13.png",         // flames, the glowing shots and their orbit
    "Gra\\O_D.png",            // super flash
    "Gra\\maru_4.jpg",         // hit flash
    "Gra\\maru3_y.jpg",        // character 12's aura
    "Gra\\Eff_5_1.png",        // dust
    "Gra\\Char_Eff_0.png",     // shots of kinds 10 and 102
    "Gra\\Eff_14.png",         // the whirlwind's mesh
    "Gra\\Sora_Kumo.png",      // the second sky layer's mesh
    "Gra\\Ame_2.png",          // the second rain layer
    "Gra\\Kemuri.png",         // added: the smoke puffs' mesh
    "Gra\\KoFin.PNG",          // added: the knock-out picture
    "Gra\\Eff_12.png",         // added: character 4's flashes, the slash shots
    "Gra\\Eff_21.png",         // added: the shots' rings
    "Gra\\Eff_15.png",         // added: the ring round shot 0
    "Gra\\fire_3.PNG",         // added: the flame shot
    "Gra\\fire_4.PNG",         // added: the flame shot
    "Gra\\Eff_6.png",          // darkened, then added: shot 0
    "Gra\\Eff_29_0.PNG",       // darkened, then added: shot 29
};

// Pictures that only meshes name (their materials' texture files), which
// the mesh loader reads as A8R8G8B8: the smoke puffs' and the second sky
// layer's, kept apart from the table's pictures that other draws blend
// another way.
inline constexpr const char *DEMO_MESH_PICTURES[] = {"Gra\\Kemuri.png", "Gra\\Sora_Kumo.png"};

// The effect files of effects/, built into the generator (demo_effect_sources.cpp, generated).
struct Demo_Effect_Source {
    const char *name;            // file name, "Toon_SkinnedMesh.fx"
    const unsigned char *bytes;
    size_t size;
};
extern const Demo_Effect_Source DEMO_EFFECT_SOURCES[];
extern const int DEMO_EFFECT_SOURCE_COUNT;
