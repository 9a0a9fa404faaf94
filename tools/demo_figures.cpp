// demo_figures.cpp -- writes the motion packs, models, point representatives and palettes of the fighters,
// the stages and the stage mobs
#include "tools/demo_data.h"
#include "tools/demo_figures.h"

#include "assets/assets.h"
#include "battle/battle_records.h"
#include "movedata/movedata.h"

#include <cstdio>

namespace {

// The mob types the stages place (stage types 0, 3 and 4).
constexpr int DEMO_MOB_COUNT = 4;
// Keys of each mob's motion: the stage animation runs types 0 and 1 over
// clock 0-2, type 2 over 0-1 and type 3 over 0-6.
constexpr int MOB_KEYS[DEMO_MOB_COUNT] = {3, 3, 2, 7};
constexpr float MOB_SWAY_DEGREES[DEMO_MOB_COUNT] = {8, 10, 4, 3};

// The costume the characters whose costumes enlarge the body get a folder of.
constexpr int COSTUME_FOLDER = 1;

/*
Write_Pack

Packs are read in text mode: a stored 0x1A would end the data there and a
stored CR LF would lose a byte. The keys keep ASCII text clear of both;
the check makes sure no pack ever depends on it silently. A pack must also
stay below the size the readers warn about.
*/
int Write_Pack(const std::string &dir, const std::string &path, const std::string &text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    uint8_t keys[SCRAMBLE_PASSES];
    Make_Family_Keys(MOTION_KEY_FIRST, MOTION_KEYS, keys);
    Run_Scramble_Passes(bytes.data(), static_cast<int>(bytes.size()), keys);
    for (size_t i = 0; i < bytes.size(); i++) {
        if (bytes[i] == 0x1A || (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
            std::fprintf(stderr, "make_demo_data: %s cannot be read in text mode\n", path.c_str());
            return 0;
        }
    }
    if (bytes.size() >= static_cast<size_t>(LOAD_WARN_SIZE)) {
        std::fprintf(stderr, "make_demo_data: %s is too large\n", path.c_str());
        return 0;
    }
    return Write_Demo_File(dir, path, bytes);
}

// The model, point representatives and palette under "<base>.mbd" and so on.
int Write_Model(const std::string &dir, const std::string &base, const Demo_Model &model, int check_value)
{
    const std::string palette = Format_Palette(model);
    return Write_Scrambled_Demo_File(dir, base + ".mbd", Format_Model_File(model, check_value), MODEL_KEYS) &&
           Write_Scrambled_Demo_File(dir, base + ".msd", Format_Point_Reps(model), POINT_REP_KEYS) &&
           Write_Demo_File(dir, base + ".pcf", std::vector<uint8_t>(palette.begin(), palette.end()));
}

// A fighter's folder: its motion pack and its model, in costume 0 the
// character's folder, in costume c its "_A"... folder with the model under
// the key char_id + 30 x c.
int Write_Fighter(const std::string &dir, int id, int costume)
{
    const std::string folder = "Obj_Data_Qv\\Obj_" + std::to_string(id) + COSTUME_SUFFIX[costume];
    const std::string model_name = folder + "\\Char";
    const std::vector<Demo_Motion> motions = Make_Fighter_Motions(id);
    std::string pack;
    for (int action = 0; action < ACTION_MAX; action++) {
        pack += g_Motion_Name[static_cast<size_t>(action)];
        pack += '\n';
        Append_Fighter_Motion_Block(pack, motions[static_cast<size_t>(action)], model_name);
    }
    // Model ids from 100 on carry a check value that fits every model.
    const int check_value = id < 100 ? id % 30 : id;
    return Write_Pack(dir, folder + "\\Motion.mot", pack) &&
           Write_Model(dir, model_name, Make_Fighter_Model(id, costume), check_value);
}

// The face pictures the battle set-up loads for a character: eyes closed and the alternate face.
int Write_Faces(const std::string &dir, int id)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Demo_Image_Keys(keys);
    const std::string folder = "Obj_Data_Qv\\Obj_" + std::to_string(id) + "\\";
    return Write_Scrambled_Demo_File(dir, folder + "Face_0.dat", Make_Face_Picture(id, DEMO_FACE_CLOSED), keys) &&
           Write_Scrambled_Demo_File(dir, folder + "Face_1.dat", Make_Face_Picture(id, DEMO_FACE_ALT), keys);
}

// Whether the game enlarges this character's body in its costumes.
bool Has_Scaled_Costume(int char_id)
{
    Char_Work &row = g_Char_Work[0];
    const Char_Work kept = row;
    row.char_id = char_id;
    row.costume = COSTUME_FOLDER;
    const bool scaled = Check_Costume_Scale(0);
    row = kept;
    return scaled;
}

std::array<float, 9> Key(float rx, float ry, float rz, float ty = 0)
{
    return {0, ty, 0, rx, ry, rz, 1, 1, 1};
}

int Write_Stage(const std::string &dir, int stage)
{
    const std::string folder = "Obj_Data_Qv\\Stg_" + std::to_string(stage);
    std::string pack = "STAGE\n";
    Append_Motion_Block(pack, {{"Root", -1}}, {{Key(0, 0, 0), Key(0, 0, 0)}}, folder + "\\Stage");
    return Write_Pack(dir, folder + "\\Motion.mot", pack) &&
           Write_Model(dir, folder + "\\Stage", Make_Stage_Model(stage), stage);
}

// The body sways to and fro and the top swings the other way; the last
// type also bobs up and down.
int Write_Mob(const std::string &dir, int mob)
{
    const std::string folder = "Obj_Data_Qv\\Mob_" + std::to_string(mob);
    std::vector<std::vector<std::array<float, 9>>> keys(3);
    const float a = MOB_SWAY_DEGREES[mob];
    for (int k = 0; k < MOB_KEYS[mob]; k++) {
        const float s = k % 2 ? 1.0f : -1.0f;
        keys[0].push_back(Key(0, 0, 0));
        keys[1].push_back(Key(0, 0, s * a, mob == 3 ? 120.0f * s : 0.0f));
        keys[2].push_back(Key(0, 0, -s * a * 1.5f));
    }
    std::string pack = "MOB\n";
    Append_Motion_Block(pack, {{"Root", -1}, {"Body", 0}, {"Top", 1}}, keys, folder + "\\Mob");
    return Write_Pack(dir, folder + "\\Motion.mot", pack) && Write_Model(dir, folder + "\\Mob", Make_Mob_Model(mob), mob);
}

}  // namespace

int Write_Demo_Figures(const std::string &dir)
{
    // The key counts follow the timing table; the palettes give the
    // start-up material kinds.
    Init_Move_Data();
    Init_Char_Tables();
    for (int id : Demo_Fighter_Ids()) {
        if (!Write_Fighter(dir, id, 0))
            return 0;
        if (id < CHAR_ID_COUNT && (!Write_Faces(dir, id) ||
                                   (Has_Scaled_Costume(id) && !Write_Fighter(dir, id, COSTUME_FOLDER))))
            return 0;
    }
    for (int stage = 0; stage < STAGE_MAX; stage++)
        if (!Write_Stage(dir, stage))
            return 0;
    for (int mob = 0; mob < DEMO_MOB_COUNT; mob++)
        if (!Write_Mob(dir, mob))
            return 0;
    return 1;
}
