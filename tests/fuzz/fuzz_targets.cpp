// fuzz_targets.cpp -- one entry per reader of outside input: settings files, packs, models, pictures,
// meshes, effects, sounds, music and network messages
#include "fuzz/fuzz_targets.h"

#include "assets/assets.h"
#include "battle/battle_records.h"
#include "net/net.h"
#include "platform/audio.h"
#include "platform/env.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/gfx_local.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh.h"
#include "platform/net_local.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Feeds raw input bytes to the game's own readers, each entry taking one whole input and making
// nothing of whether the reader accepts it. Readers that open files get the bytes through fixed
// names in the working folder; the picture, mesh and effect entries unscramble a copy in memory,
// and the network ones parse the bytes directly. Callers run Start_Fuzz_Targets first, since the
// graphics and sound entries lean on the shared g_Device and g_Sound, then pick an entry by name
// from the table. An entry cleans up after itself because many inputs pass through one process.
constexpr int FUZZ_SLOT = 1;            // model slot the pack and model entries fill
constexpr int FUZZ_SE_SLOT = 5;
constexpr int FUZZ_MIX_FRAMES = 512;    // mixed after a sound loads, so its samples are read
constexpr int FUZZ_BONES = 60;          // bones of the motion a model is read with

// Held from the moment Start_Fuzz_Targets builds a device until Stop_Fuzz_Targets releases it;
// null in between.
constinit Gfx_Direct3D *s_d3d = nullptr;

void Write_File(const char *name, const uint8_t *data, size_t size)
{
    // "wb" empties the file first, so nothing of a longer earlier input is left behind the new
    // bytes. A failed open or a short write aborts, since the reader would otherwise be run on
    // something other than the input.
    FILE *f = std::fopen(name, "wb");
    if (!f)
        std::abort();
    // An empty input may come with a null pointer, which must not reach fwrite; the file is then
    // simply left empty.
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

void Write_File(const char *name, std::string_view bytes)
{
    Write_File(name, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

// The stored bytes turned back into what the platform's readers take.
std::vector<uint8_t> Unscrambled(const uint8_t *data, size_t size, const uint8_t (&keys)[SCRAMBLE_PASSES])
{
    // The passes work in place, and the input belongs to the caller and is const, so they run on a
    // copy.
    std::vector<uint8_t> plain(data, data + size);
    // The same call serves both ways: replay_test.cpp scrambles its PNG with these passes and the
    // same keys before handing it to the picture entry, which gets the PNG back here.
    Run_Scramble_Passes(plain.data(), static_cast<int>(plain.size()), keys);
    return plain;
}

// ---------------------------------------------------------------------------
// Settings files

template <int (*LOAD)()>
void Run_Settings(const char *file, const uint8_t *data, size_t size)
{
    // LOAD takes no path, so the name each wrapper passes has to be the one its loader opens in
    // the working folder. LOAD is a template argument so that every wrapper keeps the plain
    // signature Fuzz_Target::run needs.
    Write_File(file, data, size);
    LOAD();
}

void Fuzz_Custom(const uint8_t *d, size_t n) { Run_Settings<Load_Custom>("Custom.dat", d, n); }
void Fuzz_Option(const uint8_t *d, size_t n) { Run_Settings<Load_Option>("Option.dat", d, n); }
void Fuzz_Pass(const uint8_t *d, size_t n) { Run_Settings<Load_Pass>("Pass.dat", d, n); }
void Fuzz_Pad_Config(const uint8_t *d, size_t n) { Run_Settings<Load_Pad_Config>("Pad Config.dat", d, n); }
void Fuzz_Keyboard_Config(const uint8_t *d, size_t n) { Run_Settings<Load_Keyboard_Config>("Keyboard Config.dat", d, n); }
void Fuzz_Net_Custom(const uint8_t *d, size_t n) { Run_Settings<Load_Net_Custom>("Net_Custom.dat", d, n); }

// ---------------------------------------------------------------------------
// Motion packs and models

// The readers' temporary files go to "Gra".
void Make_Temp_Folder()
{
    // The result is ignored because the folder already exists from the second input on.
    mkdir("Gra", 0755);
}

// Runs after every pack load, whether it succeeded or not, so the next input finds the slot marked
// as not loaded and no motion set left in it.
void Free_Slot(int slot)
{
    Delete_Model(g_Model_Work[slot]);
    delete g_Motion_Set[slot];
    g_Motion_Set[slot] = nullptr;
    g_Model_Work_Loaded[slot] = g_Motion_Set_Loaded[slot] = 0;
}

// A stored "Motion.mot"; the models it names are not there, so the model
// entry below reads those.
void Fuzz_Motion_Pack(const uint8_t *data, size_t size)
{
    Make_Temp_Folder();
    Write_File("Motion.mot", data, size);
    // Key and quit request are set anew for each input; otherwise the outcome could depend on what
    // ran before, and a failing input would not fail again when replayed alone.
    g_Motion_Key = MOTION_KEY_FIRST;
    g_Quit_Request = 0;
    Load_Char_Motion_Mot(0, "Motion.mot", FUZZ_SLOT, false);
    Free_Slot(FUZZ_SLOT);
}

// A stored ".mbd" with its ".pcf" palette and ".msd" point representatives.
void Fuzz_Model(const uint8_t *data, size_t size)
{
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const char *files[] = {"Char.mbd", "Char.pcf", "Char.msd"};
    for (const char *file : files) {
        const size_t mark = rest.find(FUZZ_PART_MARK);
        // Null data means the parts have run out, while an empty part still points into the input.
        // "A\n@@part@@\nB" writes "A" to Char.mbd and "B" to Char.pcf, then removes Char.msd; had
        // it ended right after the mark, Char.pcf would be written empty instead. The removal
        // keeps an earlier input's file from being read with this model.
        if (rest.data() == nullptr) {
            std::remove(file);
            continue;
        }
        // Without a mark, substr takes all that is left. Bytes after a third mark are never
        // written.
        Write_File(file, rest.substr(0, mark));
        if (mark == std::string_view::npos)
            rest = {};
        else
            rest.remove_prefix(mark + sizeof FUZZ_PART_MARK - 1);
    }
    Make_Temp_Folder();
    Motion motion;
    Init_Motion(&motion);
    // The motion is not loaded from anything here; the model reader only gets a bone count to work
    // with, taken back once the load is over.
    motion.bone_count = FUZZ_BONES;
    auto *model = new Model_Work{};
    Init_Model_Work(model);
    g_Quit_Request = 0;
    Fighter_Look look;
    Get_Fighter_Look(0, &look);
    if (Load_Model_Mbd(&motion, "Char.mbd", 0, &look, model, false))
        Load_Point_Reps("Char.msd", 0, 0, model);
    motion.bone_count = 0;
    Delete_Model(model);
}

// ---------------------------------------------------------------------------
// Pictures, meshes, effects (stored as the game's data folder holds them)

// The texture loaders' way in and the cube map's (a picture loaded into a
// surface) share one decode, as each of them decodes once.
void Fuzz_Picture(const uint8_t *data, size_t size)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Image_Keys(keys);
    const std::vector<uint8_t> file = Unscrambled(data, size, keys);
    const uint32_t n = static_cast<uint32_t>(file.size());
    Gfx_Image_Info info = {};
    Get_Image_Info_From_File_In_Memory(file.data(), n, &info);
    Gfx_Argb_Image picture;
    if (!Gfx_Decode_Argb(file.data(), n, picture, &info, Gfx_Picture_Side_Limit(g_Device)))
        return;
    // Copied before the texture is made, so the surface path starts from the decoded pixels even
    // if the texture path changes its picture.
    Gfx_Argb_Image face_picture = picture;
    Gfx_Texture *texture = nullptr;
    if (Gfx_Succeeded(Gfx_Texture_From_Picture(g_Device, picture, info, GFX_DEFAULT, GFX_DEFAULT, 0, 0,
                                               GFX_FMT_UNKNOWN, GFX_POOL_MANAGED, GFX_DEFAULT, GFX_DEFAULT,
                                               PICTURE_COLOR_KEY, &texture)))
        texture->Release();
    Gfx_Texture *face = nullptr;
    // A small one-level texture stands in for a cube face: its level 0 surface is the target the
    // picture is loaded into. Surface and texture are separate references, and each is released.
    if (Gfx_Succeeded(g_Device->CreateTexture(16, 16, 1, 0, GFX_FMT_X8R8G8B8, GFX_POOL_MANAGED, &face))) {
        Gfx_Surface *surface = nullptr;
        if (Gfx_Succeeded(face->GetSurfaceLevel(0, &surface))) {
            Gfx_Surface_From_Picture(surface, nullptr, face_picture, nullptr, GFX_FILTER_POINT, 0);
            surface->Release();
        }
        face->Release();
    }
}

void Fuzz_X_Mesh(const uint8_t *data, size_t size)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Image_Keys(keys);
    const std::vector<uint8_t> file = Unscrambled(data, size, keys);
    Gfx_Buffer *adjacency = nullptr;
    Gfx_Buffer *materials = nullptr;
    uint32_t count = 0;
    Gfx_Mesh *mesh = nullptr;
    if (Gfx_Failed(Load_Mesh_From_X_In_Memory(file.data(), static_cast<uint32_t>(file.size()), GFX_MESH_MANAGED,
                                              g_Device, &adjacency, &materials, nullptr, &count, &mesh)))
        return;
    // What the game does next with every mesh: sort by material.
    std::vector<uint32_t> out(static_cast<size_t>(mesh->GetNumFaces()) * 3);
    Gfx_Mesh *sorted = nullptr;
    // The sort needs the adjacency and is skipped without it. It writes three neighbours per face
    // into out, so a mesh of 10 faces needs 30 entries. The sorted mesh is a new object, and the
    // loaded one is still released below.
    if (adjacency &&
        Gfx_Succeeded(mesh->Optimize(GFX_MESHOPT_ATTRSORT, static_cast<const uint32_t *>(adjacency->GetBufferPointer()),
                                     out.data(), nullptr, nullptr, &sorted)))
        sorted->Release();
    if (adjacency)
        adjacency->Release();
    if (materials)
        materials->Release();
    mesh->Release();
}

void Fuzz_Effect(const uint8_t *data, size_t size)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Effect_Keys(keys);
    const std::vector<uint8_t> file = Unscrambled(data, size, keys);
    Gfx_Effect *effect = nullptr;
    std::string errors;
    if (Gfx_Succeeded(Create_Effect(g_Device, file.data(), static_cast<uint32_t>(file.size()), 0, &effect, &errors)))
        effect->Release();
}

// ---------------------------------------------------------------------------
// Sound effects, music, network messages

void Mix_Some()
{
    // Two floats per frame, 1024 in all; the mixed result is thrown away.
    static float out[FUZZ_MIX_FRAMES * 2];
    Mix_Null_Audio_Output(g_Sound.engine, out, FUZZ_MIX_FRAMES);
}

void Fuzz_Wav(const uint8_t *data, size_t size)
{
    Write_File("Fuzz.wav", data, size);
    g_Sound.Load_Se_Wav(FUZZ_SE_SLOT, "Fuzz.wav");
    if (g_Sound.Play_Se(FUZZ_SE_SLOT, SE_VOLUME_ARG))
        Mix_Some();
}

void Fuzz_Ogg(const uint8_t *data, size_t size)
{
    Write_File("Fuzz.ogg", data, size);
    // Play_Bgm takes the name without its extension, here for the Fuzz.ogg just written.
    if (g_Sound.Play_Bgm("Fuzz"))
        Mix_Some();
    // Called even if playing failed, so no music runs on into the next input.
    g_Sound.Stop_Bgm(0);
}

void Fuzz_Net_Message(const uint8_t *data, size_t size)
{
    Net_Message msg = {};
    if (!Parse_Net_Message(data, size, &msg))
        return;
    // Slots are parsed only from a message that was accepted as a whole, and their values are
    // dropped.
    for (int slot = 0; slot < NET_INPUT_SLOTS; slot++) {
        int value = 0;
        Parse_Net_Slot(msg.slot[slot], &value);
    }
}

// A datagram as the transport reads it before ENet takes it (the size
// check of every message it carries).
void Fuzz_Net_Datagram(const uint8_t *data, size_t size)
{
    size_t peer_id = 0;
    size_t longest = 0;
    // The callback captures nothing, so its running maximum travels through the context pointer:
    // messages of 12, 40 and 7 bytes leave 40 in longest.
    Walk_Net_Datagram(
        data, size, &peer_id,
        [](void *context, const Net_Datagram_Command &command) {
            size_t &most = *static_cast<size_t *>(context);
            most = std::max(most, command.message_length);
        },
        &longest);
}

// One row per line of tests/fuzz/targets.txt.
#define FUZZ_ENTRY(name, entry) {#name, entry},
// The included header supplies only rows, expanded inside these braces: FUZZ_ENTRY(picture,
// Fuzz_Picture) would become {"picture", Fuzz_Picture}. The array lives as long as the process, so
// the span and pointers handed out below stay valid.
constexpr Fuzz_Target TARGETS[] = {
#include "fuzz_target_table.h"
};
#undef FUZZ_ENTRY

}  // namespace

std::span<const Fuzz_Target> Get_Fuzz_Targets()
{
    return TARGETS;
}

const Fuzz_Target *Find_Fuzz_Target(const char *name)
{
    for (const Fuzz_Target &t : TARGETS) {
        if (std::strcmp(t.name, name) == 0)
            return &t;
    }
    return nullptr;
}

void Start_Fuzz_Targets()
{
    // The variables replace any the caller has set, and they are reloaded before the device and
    // the sound engine are made, so that both start under them.
    setenv("QUILLANE_HEADLESS", "1", 1);
    setenv("QUILLANE_MSGBOX", "", 1);
    Reload_Platform_Env();
    // An existing device is kept. A caller with a device of its own must set g_Device to null
    // first and restore it afterwards, as the replay fixture does, because Stop_Fuzz_Targets
    // releases whatever g_Device holds.
    if (!g_Device) {
        Reset_Record_Gfx_Adapter();
        s_d3d = Create_Record_Direct3D();
        Gfx_Present_Params p = {};
        p.Windowed = 1;
        p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
        p.BackBufferCount = 1;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = GFX_FMT_D24S8;
        p.PresentationInterval = GFX_PRESENT_INTERVAL_IMMEDIATE;
        if (!s_d3d || Gfx_Failed(s_d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr,
                                                     GFX_CREATE_HARDWARE_VERTEXPROCESSING | GFX_CREATE_MULTITHREADED,
                                                     &p, &g_Device)))
            std::abort();
    }
    g_Image_Key = IMAGE_KEY_FIRST;
    if (!g_Sound.engine && !g_Sound.Init_Dx_Audio())
        std::abort();
    g_Sound.Set_Play_Volume(1.0f);
}

void Stop_Fuzz_Targets()
{
    g_Sound.Release_Dx_Audio();
    if (g_Device)
        g_Device->Release();
    // Both pointers are cleared so that a later Start_Fuzz_Targets builds a new device; it would
    // take a stale g_Device for a live one.
    g_Device = nullptr;
    if (s_d3d)
        s_d3d->Release();
    s_d3d = nullptr;
}
