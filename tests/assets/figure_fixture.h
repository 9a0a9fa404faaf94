// figure_fixture.h -- motion packs and model files written by the tests, and a fixture that frees the slots
#pragma once

#include "tests/assets/assets_fixture.h"

#include "battle/battle_records.h"

#include <cstdio>
#include <string>
#include <vector>

namespace figure_test {

// A motion block of `bones` bones (parent b - 1) with `keys` keys of
// translation (b, k, 0), rotation (0, 10 k, 0) and scale 1.
inline std::string Block(int bones, int keys, const std::string &model = "Obj\\Char")
{
    std::string s = std::to_string(bones) + " " + std::to_string(keys) + "\n";
    for (int b = 0; b < bones; b++) {
        s += "B" + std::to_string(b) + " " + std::to_string(b - 1) + "\n";
        for (int k = 0; k < keys; k++)
            s += std::to_string(b) + " " + std::to_string(k) + " 0 0 " + std::to_string(10 * k) + " 0 1 1 1\n";
    }
    return s + model + "\n";
}

// The stored bytes of a pack: the text scrambled with the pack keys.
inline std::string Scrambled_Pack(const std::string &text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    uint8_t keys[SCRAMBLE_PASSES];
    Make_Family_Keys(MOTION_KEY_FIRST, MOTION_KEYS, keys);
    Run_Scramble_Passes(bytes.data(), static_cast<int>(bytes.size()), keys);
    return std::string(bytes.begin(), bytes.end());
}

// One material of a model file: its colour values, then the texture flag
// and what follows it, then the attribute range.
struct Model_Material {
    std::string flag_and_image = "0\n";
    std::string range;
};

// A model file of `vertices` vertices on bone 0 (a fan of triangles), the
// given materials (each covering all of it unless its range says otherwise)
// and `binds` bind vectors (bone b at (b, 2b, 3b)).
inline std::string Model_Text(int check, int vertices, const std::vector<Model_Material> &materials, int binds,
                              const std::string &vertex_line = "", const std::string &index_text = "")
{
    std::string s = std::to_string(check) + "\n" + std::to_string(vertices) + "\n";
    for (int v = 0; v < vertices; v++)
        s += vertex_line.empty() ? std::to_string(v) + " " + std::to_string(v % 3) + " 0 1 0 0 0 0 -1 0.5 0.5\n"
                                 : vertex_line;
    const int faces = vertices >= 3 ? vertices - 2 : 0;
    s += std::to_string(faces) + "\n";
    if (!index_text.empty())
        s += index_text;
    else
        for (int f = 0; f < faces; f++)
            s += "0 " + std::to_string(f + 1) + " " + std::to_string(f + 2) + "\n";
    s += std::to_string(materials.size()) + "\n";
    for (const Model_Material &m : materials) {
        s += "0.8 0.6 0.4 0.5  0.1 0.1 0.1 0.25  0.2 0.2 0.2 0.75  0.3 0.3 0.3 1  12\n";
        s += m.flag_and_image;
        s += m.range.empty() ? "0 " + std::to_string(vertices) + " 0 " + std::to_string(faces) + "\n" : m.range;
    }
    for (int b = 0; b < binds; b++)
        s += std::to_string(b) + " " + std::to_string(b) + " " + std::to_string(2 * b) + " " + std::to_string(3 * b) +
             "\n";
    return s;
}

// "1", the image size, one separator, the bytes and one more byte.
inline std::string Embedded(const std::vector<uint8_t> &image)
{
    return "1\n" + std::to_string(image.size()) + "\n" + std::string(image.begin(), image.end()) + "\n";
}

// A small picture file with an opaque green texel (the colour key) at 0, 0.
inline std::vector<uint8_t> Picture(uint32_t argb = 0xFF336699u)
{
    std::vector<uint32_t> px(16, argb);
    px[0] = PICTURE_COLOR_KEY;
    std::vector<uint8_t> file;
    Encode_Image_File(GFX_IFF_PNG, px.data(), 4, 4, file);
    return file;
}

// A stage's or mob's motion and model, deleted and cleared.
inline void Free_Figure(Motion *&motion, Model_Work *&model)
{
    Delete_Motion(motion);
    Delete_Model(model);
}

// A model slot's model and motion set, deleted, and the slot marked empty.
inline void Free_Model_Slot(int slot)
{
    Delete_Model(g_Model_Work[slot]);
    delete g_Motion_Set[slot];
    g_Motion_Set[slot] = nullptr;
    g_Model_Work_Loaded[slot] = g_Motion_Set_Loaded[slot] = 0;
}

// Loader tests: a device, a clean trace and message boxes, rows 0-3 with
// neutral fighters, and every slot the readers fill freed afterwards.
class Figure_Test : public Assets_Device_Test {
protected:
    void SetUp() override
    {
        Assets_Device_Test::SetUp();
        g_Motion_Key = MOTION_KEY_FIRST;
        g_Quit_Request = 0;
        for (Char_Work &cw : g_Char_Work) {
            cw.char_id = 0;
            cw.costume = 0;
            cw.costume_state = -1;
        }
        dir.write("Gra/.keep", "");
    }

    void TearDown() override
    {
        for (int slot = 0; slot < MODEL_SLOT_MAX; slot++)
            Free_Model_Slot(slot);
        for (int i = 0; i < MOB_MAX; i++) {
            Free_Figure(g_Mob_Motion[i], g_Mob_Model[i]);
            if (i < STAGE_MAX)
                Free_Figure(g_Stage_Motion[i], g_Stage_Model[i]);
        }
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        g_Quit_Request = 0;
        Assets_Device_Test::TearDown();
    }

    void Write_Pack(const std::string &path, const std::string &text) { dir.write(Map_Path(path), Scrambled_Pack(text)); }

    void Write_Model(const std::string &stored_name, const std::string &text)
    {
        Write_Scrambled(stored_name, std::vector<uint8_t>(text.begin(), text.end()), MODEL_KEYS);
    }

    Motion &Set_Motion(int slot, int k) { return g_Motion_Set[slot]->motions[k]; }

    // True when the temporary file holds the filler and nothing else.
    bool Holds_Filler(const char *name) { return dir.read(Map_Path(name)) == TEMP_FILE_FILLER; }
};

}  // namespace figure_test
