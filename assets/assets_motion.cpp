// assets_motion.cpp -- motion records, the slot tables and the readers of the motion packs
#include "assets/assets_local.h"

#include "platform/file.h"
#include "platform/gfx/mesh.h"
#include "platform/msgbox.h"
#include "core/core.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

// Owns the tables of motions and models for fighter slots, stages and mobs, and fills them from
// scrambled motion packs. The three Load functions make empty records, enter them in the tables
// and call Read_Motion_Pack, which unscrambles the pack and hands each filled slot to
// Read_Motion_Block. That parses bones and keys, then loads the model named in the block through
// Load_Model_Mbd if the caller gave a model id. A broken block sets s.bad and ends the pack, while
// a model that fails to load sets g_Quit_Request.
constinit Motion_Set *g_Motion_Set[MODEL_SLOT_MAX] = {};
constinit Model_Work *g_Model_Work[MODEL_SLOT_MAX] = {};
// A flag of 1 means the pointer of the same slot is owned and must be deleted; Release_Model_Slot
// goes by the flags, not by the pointers.
constinit int g_Motion_Set_Loaded[MODEL_SLOT_MAX] = {};
constinit int g_Model_Work_Loaded[MODEL_SLOT_MAX] = {};
constinit Motion *g_Stage_Motion[STAGE_MAX] = {};
constinit Model_Work *g_Stage_Model[STAGE_MAX] = {};
constinit Motion *g_Mob_Motion[MOB_MAX] = {};
constinit Model_Work *g_Mob_Model[MOB_MAX] = {};
constinit int g_Motion_Key = MOTION_KEY_FIRST;
// The key for the pack being read, copied from g_Motion_Key when Read_Motion_Pack starts.
constinit int g_Motion_Key_Pass = MOTION_KEY_FIRST;

// slot is used as an index unchecked, so it must be 0 to MODEL_SLOT_MAX - 1. A second call does
// nothing, since the flags are 0 by then.
void Release_Model_Slot(int slot)
{
    if (g_Model_Work_Loaded[slot] == 1) {
        Delete_Model(g_Model_Work[slot]);
        g_Model_Work_Loaded[slot] = 0;
    }
    if (g_Motion_Set_Loaded[slot] == 1) {
        // The destructor of Motion_Set releases the keys of its motions.
        delete g_Motion_Set[slot];
        g_Motion_Set[slot] = nullptr;
        g_Motion_Set_Loaded[slot] = 0;
    }
}

namespace {

constexpr int KEY_VALUES = 9;                 // translation, rotation, scale of one key
// A key line is nine numbers, each at least one digit after white space:
// a key count that the rest of the pack cannot hold is refused before
// anything is allocated.
constexpr int64_t KEY_LINE_MIN_BYTES = 2 * KEY_VALUES;
// The bones that character 43's model leaves at rest.
constexpr int STILL_BONE_FIRST = 11;
constexpr int STILL_BONE_LAST = 16;
constexpr int STILL_CHAR_ID = 43;

// Characters whose costumes keep bone 1 at its size.
constexpr bool KEEPS_BODY_SIZE[30] = {
    true, true, true, true, true, true, true, false, true, true,     // 7 grows
    true, true, true, true, false, false, false, true, true, true,   // 14, 15, 16 grow
    true, true, false, true, false, true, true, true, true, true,    // 22, 24 grow
};

// Frees whatever a motion holds, loaded or not, and leaves it empty.
void Empty_Motion(Motion *motion)
{
    // Also works on a half-built motion: bones and key arrays start out zeroed, and deleting a
    // null array does nothing.
    if (motion->bones) {
        for (int b = 0; b < motion->bone_count; b++) {
            delete[] motion->bones[b].translation_keys;
            delete[] motion->bones[b].rotation_keys;
            delete[] motion->bones[b].scale_keys;
        }
        delete[] motion->bones;
    }
    motion->bones = nullptr;
    motion->bones_allocated = 0;
    motion->loaded = 0;
    motion->bone_count = 0;
    motion->key_count = 0;
    for (int32_t &e : motion->bone_enable)
        e = 0;
}

void Set_Key(float *keys, int k, float x, float y, float z)
{
    // Keys lie in groups of three floats, so key 2 uses elements 6, 7 and 8.
    keys[k * 3] = x;
    keys[k * 3 + 1] = y;
    keys[k * 3 + 2] = z;
}

// Follows the parents upward from every bone. A chain without a loop ends at -1 within bone_count
// steps, so more steps prove a loop: with two bones that name each other, steps reaches 3 > 2.
// Without this check, code that climbs to the root would never end.
bool Has_Parent_Cycle(const Motion *motion)
{
    for (int i = 0; i < motion->bone_count; i++) {
        int x = i;
        for (int steps = 0; x >= 0; steps++) {
            if (steps > motion->bone_count)
                return true;
            x = motion->bones[x].parent_index;
        }
    }
    return false;
}

// The bones and keys of one block, with the load-time corrections; false
// when the block breaks the format (the motion may hold part of it).
bool Parse_Motion_Bones(Motion *motion, Text_Scan &s, const Fighter_Look *look, bool costume_scale)
{
    int32_t bone_count = 0;
    int32_t key_count = 0;
    if (Scan_Int(s, &bone_count) != SCAN_OK || bone_count < 0 || bone_count > BONE_MAX)
        return false;
    if (Scan_Int(s, &key_count) != SCAN_OK || key_count < 0)
        return false;
    // 20 bones with 100 keys need at least 20 * 100 * 18 = 36000 bytes of text. The product is
    // made in 64 bits so it does not wrap.
    if (int64_t{key_count} * bone_count * KEY_LINE_MIN_BYTES > static_cast<int64_t>(Scan_Left(s)))
        return false;

    motion->bones = new (std::nothrow) Motion_Bone[static_cast<size_t>(bone_count)]();
    if (!motion->bones)
        return false;
    // Set as soon as the array exists, because Empty_Motion uses bone_count to find the key arrays
    // to free.
    motion->bone_count = bone_count;
    motion->bones_allocated = 1;
    motion->key_count = key_count;
    const size_t key_floats = static_cast<size_t>(key_count) * 3;
    // All bones get their arrays before any is parsed; a bone may then name a parent that comes
    // later in the file.
    for (int i = 0; i < bone_count; i++) {
        Motion_Bone &bone = motion->bones[i];
        bone.translation_keys = new (std::nothrow) float[key_floats]();
        bone.rotation_keys = new (std::nothrow) float[key_floats]();
        bone.scale_keys = new (std::nothrow) float[key_floats]();
        if (!bone.translation_keys || !bone.rotation_keys || !bone.scale_keys)
            return false;
        motion->bone_enable[i] = 1;
    }

    const bool still_legs = look && look->char_id == STILL_CHAR_ID;
    char name[MOTION_NAME_MAX];
    for (int i = 0; i < bone_count; i++) {
        Motion_Bone &bone = motion->bones[i];
        int32_t p = 0;
        if (Scan_Word(s, name, sizeof name) != SCAN_OK || Scan_Int(s, &p) != SCAN_OK)
            return false;
        // -1 marks a root. A bone that names itself is refused here, longer loops by
        // Has_Parent_Cycle at the end.
        if (p < -1 || p >= bone_count || p == i)
            return false;
        // Points into the same bones array, so the array must not be moved or replaced while the
        // motion is in use.
        bone.parent = p == -1 ? nullptr : &motion->bones[p];
        bone.parent_index = p;
        for (int k = 0; k < key_count; k++) {
            float v[KEY_VALUES];
            if (Scan_Floats(s, v, KEY_VALUES) != KEY_VALUES)
                return false;
            Set_Key(bone.translation_keys, k, v[0], v[1], v[2]);
            Set_Key(bone.rotation_keys, k, v[3], v[4], v[5]);
            Set_Key(bone.scale_keys, k, v[6], v[7], v[8]);
            // The file's values are read first and then replaced, which keeps the scanner in step
            // with the text. Bones 11 to 16 end up with no offset, no rotation and a scale of 1.
            if (still_legs && i >= STILL_BONE_FIRST && i <= STILL_BONE_LAST) {
                Set_Key(bone.translation_keys, k, 0.0f, 0.0f, 0.0f);
                Set_Key(bone.rotation_keys, k, 0.0f, 0.0f, 0.0f);
                Set_Key(bone.scale_keys, k, 1.0f, 1.0f, 1.0f);
            }
            // Replaces the scale from the file in every key instead of multiplying it.
            if (i == 1 && costume_scale)
                Set_Key(bone.scale_keys, k, COSTUME_SCALE, COSTUME_SCALE, COSTUME_SCALE);
        }
    }
    // Checked last because parents of later bones are not known earlier.
    return !Has_Parent_Cycle(motion);
}

// The model of the block and, with stencil shadows, its shadow data. False
// when the model could not be read.
bool Load_Block_Model(Motion *motion, const std::string &model_name, int model_id, int slot, Model_Work *model,
                      const Fighter_Look *look)
{
    // A pack names its model from inside the data folder only.
    if (!Is_Data_Folder_Name(model_name))
        return false;
    // motion must already hold its bones, since the model reader takes the number of bind vectors
    // from it.
    if (!model || !Load_Model_Mbd(motion, (model_name + ".mbd").c_str(), model_id, look, model, true) ||
        model->loaded != 1)
        return false;
    if (g_Custom.shadow_mode == SHADOW_VOLUME) {
        // Comes after the model because each entry is checked against its vertices. If it fails,
        // the block still counts as loaded and there is just no shadow mesh.
        Load_Point_Reps((model_name + ".msd").c_str(), model_id, slot, model);
        if (model->shadow_mesh)
            model->shadow_mesh->Release();
        model->shadow_mesh = nullptr;
        if (model->point_reps_loaded == 1)
            Generate_Shadow_Mesh(model_id, &model->shadow_mesh, slot, model);
    }
    return true;
}

// Load_Stage_Motion reports failure for PACK_NO_TEMP only; a missing pack is not an error there.
enum Pack_Result : int {
    PACK_NO_TEMP = -1,    // the temporary file could not be made
    PACK_NOT_READ = 0,    // missing (or oversized) pack
    PACK_READ = 1,
};

// The whole pack, unscrambled. 1 read; 0 missing or refused.
int Read_Pack_File(const char *path, std::vector<uint8_t> &work)
{
    FILE *f = Open_File(path, "r");
    if (!f)
        return 0;
    const int n = Read_Into_Load_Buffer(f);
    if (n < 0 || n >= LOAD_WARN_SIZE)
        Warn_Load_Size(LOAD_WARN_TEXT);
    // A failed close is reported, but the bytes already read are still used; the model reader
    // stops in the same case.
    if (Close_File(f) != 0) {
        Write_Debug_Log("ME_500\n");
        Message_Box(g_Main_Window, "C:止", "", MB_OK);
    }
    if (n < 0)
        return 0;
    work.assign(g_Load_Buffer, g_Load_Buffer + n);
    uint8_t keys[SCRAMBLE_PASSES];
    // The keys depend on the low byte of g_Motion_Key_Pass, so that has to be set before this
    // call.
    Make_Family_Keys(static_cast<uint8_t>(g_Motion_Key_Pass & 0xFF), MOTION_KEYS, keys);
    Run_Scramble_Passes(work.data(), n, keys);
    return 1;
}

/*
Read_Motion_Pack

The slots of a pack in order: motion k of the table reads the block of
slot k, and only the first reads its model. The end of the data ends the
pack; so does a block that breaks the format, since nothing after it can
be trusted.
*/
int Read_Motion_Pack(const char *path, Motion *const *motions, int count, int first_model_id, int slot,
                     Model_Work *model, bool costume_scale, const Fighter_Look *look)
{
    // Taken once per pack, before Read_Pack_File derives its keys from it.
    g_Motion_Key_Pass = g_Motion_Key;
    std::vector<uint8_t> work;
    if (!Read_Pack_File(path, work))
        return PACK_NOT_READ;
    FILE *temp = Open_Temp_Work_File(MOTION_TEMP_FILE);
    if (!temp) {
        Message_Box(g_Main_Window, "止まりました", "", MB_OK);
        return PACK_NO_TEMP;
    }
    Text_Scan s = Make_Text_Scan(work);
    char token[MOTION_TOKEN_MAX];
    for (int k = 0; k < count; k++) {
        // Each slot opens with a token, which tells whether a block follows.
        const int t = Scan_Word(s, token, sizeof token);
        if (t == SCAN_END)
            break;
        if (t == SCAN_BAD) {
            Write_Debug_Log("Mot_Err\n");
            break;
        }
        // A token that starts with '0' marks an empty slot: its motion stays as it was and no
        // block is skipped over. If slot 0 is empty, no model is read from this pack.
        if (token[0] == '0')
            continue;
        Read_Motion_Block(motions[k], k == 0 ? first_model_id : MODEL_ID_NONE, s, slot, model, costume_scale, look);
        // Only a format error sets s.bad. After a model that failed to load the scanner is still
        // in step, so the loop goes on to the next slot.
        if (s.bad)
            break;
    }
    if (!Close_Temp_Work_File(temp, MOTION_TEMP_FILE))
        Message_Box(g_Main_Window, "Err_fcloase_Tmp_M4", "", MB_OK);
    // Also returned when the pack ended early, so callers learn from motion->loaded which slots
    // were filled.
    return PACK_READ;
}

Motion *New_Motion()
{
    Motion *motion = new Motion{};
    Init_Motion(motion);
    return motion;
}

Model_Work *New_Model_Work()
{
    Model_Work *model = new Model_Work{};
    Init_Model_Work(model);
    return model;
}

void Delete_Entry(Motion *&motion, Model_Work *&model)
{
    Delete_Motion(motion);
    Delete_Model(model);
}

}  // namespace

// For new records only: it drops the pointers without freeing them. Use Release_Motion for a
// motion in use.
void Init_Motion(Motion *motion)
{
    if (!motion)
        return;
    Matrix_Identity(&motion->base_matrix);
    motion->key_count = 0;
    motion->bone_count = 0;
    motion->loaded = 0;
    motion->bones = nullptr;
    motion->bones_allocated = 0;
    for (int32_t &e : motion->bone_enable)
        e = 0;
}

// Does nothing unless loaded is 1. Read_Motion_Block empties the motion itself when it fails, so
// no half-built one is left for this function.
void Release_Motion(Motion *motion)
{
    if (!motion || !motion->bones || motion->loaded != 1)
        return;
    Empty_Motion(motion);
}

void Delete_Motion(Motion *&motion)
{
    Release_Motion(motion);
    delete motion;
    motion = nullptr;
}

// All motions of the set are made valid and empty, so slots that the pack leaves out can still be
// released.
Motion_Set::Motion_Set()
{
    for (Motion &m : motions)
        Init_Motion(&m);
}

Motion_Set::~Motion_Set()
{
    for (Motion &m : motions)
        Release_Motion(&m);
}

// An unknown costume gives an empty string, not null, so the result can be joined to a name
// directly.
const char *Costume_Suffix(int costume)
{
    return costume >= 0 && costume < COSTUME_COUNT ? COSTUME_SUFFIX[costume] : "";
}

// Costume 0 is never scaled. From costume 1 on, characters 0 to 29 follow the table, so character
// 7 is scaled and character 0 is not; ids outside the table are scaled.
bool Is_Costume_Scaled(int char_id, int costume)
{
    if (costume < 1)
        return false;
    if (char_id < 0 || char_id >= 30)
        return true;
    return !KEEPS_BODY_SIZE[char_id];
}

int Read_Motion_Block(Motion *motion, int model_id, Text_Scan &s, int slot, Model_Work *model, bool costume_scale,
                      const Fighter_Look *look)
{
    Empty_Motion(motion);
    char model_name[MOTION_NAME_MAX];
    // The model name ends every block and is read even when no model is wanted; otherwise the next
    // slot would take it for its token.
    if (!Parse_Motion_Bones(motion, s, look, costume_scale) ||
        Scan_Word(s, model_name, sizeof model_name) != SCAN_OK) {
        Empty_Motion(motion);
        Write_Debug_Log("Mot_Err\n");
        s.bad = 1;
        return 1;
    }
    if (model_id != MODEL_ID_NONE && !Load_Block_Model(motion, model_name, model_id, slot, model, look)) {
        Write_Debug_Log("MBD_Err\n");
        // A missing model ends the program through the quit flag, because the return value is 1 in
        // this case too.
        g_Quit_Request = 1;
        Empty_Motion(motion);
        return 1;
    }
    motion->loaded = 1;
    return 1;
}

// Overwrites the pointers of the slot, so the old contents must be released first with
// Release_Model_Slot.
void Load_Slot_Motion_Mot(int model_id, const char *path, int slot, bool costume_scale, const Fighter_Look *look)
{
    if (slot < 0 || slot >= MODEL_SLOT_MAX || !path)
        return;
    Motion_Set *set = new Motion_Set;
    Model_Work *model = New_Model_Work();
    // The new records are in the tables with their flags set before the read, so
    // Release_Model_Slot frees them even if the pack gives nothing.
    g_Motion_Set[slot] = set;
    g_Model_Work[slot] = model;
    g_Model_Work_Loaded[slot] = 1;
    g_Motion_Set_Loaded[slot] = 1;
    Motion *motions[MOTION_SET_SIZE];
    for (int k = 0; k < MOTION_SET_SIZE; k++)
        motions[k] = &set->motions[k];
    Read_Motion_Pack(path, motions, MOTION_SET_SIZE, model_id, slot, model, costume_scale, look);
}

void Load_Mob_Motion(int mob)
{
    if (mob < 0 || mob >= MOB_MAX)
        return;
    // Unlike the fighter slots, a mob entry frees its old records itself and can be loaded again
    // at any time.
    Delete_Entry(g_Mob_Motion[mob], g_Mob_Model[mob]);
    g_Mob_Motion[mob] = New_Motion();
    g_Mob_Model[mob] = New_Model_Work();
    char path[64];
    std::snprintf(path, sizeof path, MOB_PACK_PATH, mob);
    // Only the first slot of the pack is read, and the mob number also serves as the model id.
    Read_Motion_Pack(path, &g_Mob_Motion[mob], 1, mob, MOB_READ_SLOT + mob, g_Mob_Model[mob], false, nullptr);
}

// Returns 0 only when the temporary file could not be made. A stage number out of range or a
// missing pack gives 1, the latter with an empty motion and model in the tables.
int Load_Stage_Motion(int stage)
{
    if (stage < 0 || stage >= STAGE_MAX)
        return 1;
    Delete_Entry(g_Stage_Motion[stage], g_Stage_Model[stage]);
    g_Stage_Motion[stage] = New_Motion();
    g_Stage_Model[stage] = New_Model_Work();
    char path[64];
    std::snprintf(path, sizeof path, STAGE_PACK_PATH, stage);
    return Read_Motion_Pack(path, &g_Stage_Motion[stage], 1, stage, STAGE_READ_SLOT + stage,
                            g_Stage_Model[stage], false, nullptr) != PACK_NO_TEMP;
}
