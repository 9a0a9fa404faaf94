// assets_model.cpp -- model records and the reader of the ".mbd" model files with their embedded pictures
#include "assets/assets_local.h"

#include "platform/file.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh.h"
#include "platform/msgbox.h"
#include "assets/assets_device.h"
#include "core/core.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Reads scrambled ".mbd" model files into Model_Work records and frees those records again.
// Load_Model_Mbd runs Try_Read_Model up to MODEL_READ_TRIES times; a try unscrambles the whole
// file in memory and moves one Text_Scan through check value, vertices, faces, materials and bind
// vectors, in that order, because later blocks are checked against counts set by earlier ones. The
// block readers answer with a Try_Result, and Clear_Model empties the record after a failed try.
// Load_Palette then lays a ".pcf" over the working materials, and Apply_Palette_Kinds later writes
// its material kinds to g_Material_Kind.
enum Try_Result : int {
    TRY_LOADED = 0,
    TRY_AGAIN = 1,   // the next try reads the file again
    TRY_STOP = 2,    // the model is refused at once
};

// Five floats, one word with four packed bone indices, and five more floats: 5 + 1 + 5 = 11.
constexpr int VERTEX_VALUES = 11;
// Four colours of four floats and the power: 4 * 4 + 1 = 17.
constexpr int MATERIAL_VALUES = 17;
// The least text a vertex line and a face can take (each number at least
// one digit after white space): counts the rest of the file cannot hold
// are refused before anything is made.
constexpr int64_t VERTEX_LINE_MIN_BYTES = 2 * VERTEX_VALUES;
// Three indices of at least two bytes each, so a count of 1000 faces needs 6000 more bytes of
// text.
constexpr int64_t FACE_MIN_BYTES = 2 * 3;
// The highest index that fits is 65535. A model may have more vertices than that, but no face can
// name them.
constexpr int INDEX_LIMIT = 65536;   // 16-bit indices
// Check values from this one on fit every model.
constexpr int CHECK_ANY_MODEL = 100;
// Material 11 of the second body of character 4 keeps four alpha levels.
constexpr int ALPHA_MATERIAL_MODEL = 100;
constexpr int ALPHA_MATERIAL = 11;

// The pointer comes in by reference and ends up null, so Clear_Model can run on a record that is
// half filled or already empty.
template <class T>
void Delete_Array(T *&array)
{
    delete[] array;
    array = nullptr;
}

// format must hold exactly one int conversion; output beyond 63 characters is cut off.
void Trace_Value(const char *format, int value)
{
    char line[64];
    std::snprintf(line, sizeof line, format, value);
    Write_Debug_Log(line);
}

// Everything a model holds or a read made, loaded or not; the record is
// empty after.
void Clear_Model(Model_Work *model)
{
    // Textures are released first, while the array and material_count still exist to find them by.
    if (model->textures) {
        for (int k = 0; k < model->material_count; k++)
            Release_Object(model->textures[k]);
    }
    Delete_Array(model->textures);
    Delete_Array(model->attribute_ranges);
    Delete_Array(model->materials);
    Delete_Array(model->file_materials);
    Delete_Array(model->bind_vectors);
    Delete_Array(model->point_reps);
    Release_Object(model->shadow_index_buffer);
    Release_Object(model->shadow_mesh);
    Release_Object(model->vertex_buffer);
    Release_Object(model->index_buffer);
    // The counts drop to 0 along with the arrays they measure, so no later loop walks an array
    // that is gone.
    model->material_count = 0;
    model->materials_allocated = 0;
    model->bind_count = 0;
    model->binds_allocated = 0;
    model->point_reps_loaded = 0;
    model->faces = 0;
    model->vertices = 0;
    model->loaded = 0;
    model->palette_kind_count = 0;
}

// Material colours in the order the files keep them: diffuse, emissive,
// ambient, specular (r g b a each), power.
void Put_Material(Gfx_Material &m, const float *v)
{
    // Emissive stands before ambient here. Load_Palette and Save_Char_Pcf use the same order, so a
    // change has to be made in all three.
    m.Diffuse = {v[0], v[1], v[2], v[3]};
    m.Emissive = {v[4], v[5], v[6], v[7]};
    m.Ambient = {v[8], v[9], v[10], v[11]};
    m.Specular = {v[12], v[13], v[14], v[15]};
    m.Power = v[16];
}

// Fills a new vertex buffer from a count and that many lines. On failure the record keeps what was
// made so far, and Load_Model_Mbd clears it.
int Read_Vertices(Model_Work *model, Text_Scan &s)
{
    int32_t n = -1;
    // The product is taken in 64 bits so that a huge count cannot wrap around and pass. With 22
    // bytes per line, 100 vertices need at least 2200 bytes still unread.
    if (Scan_Int(s, &n) != SCAN_OK || n < 0 || int64_t{n} * VERTEX_LINE_MIN_BYTES > static_cast<int64_t>(Scan_Left(s))) {
        Trace_Value("Vert_Err:%d\n", n);
        return TRY_AGAIN;
    }
    // Read_Faces, Is_Range_Inside and Load_Point_Reps all check against this count, so it has to
    // be set before any of them runs.
    model->vertices = n;
    const uint32_t bytes = static_cast<uint32_t>(n) * sizeof(Model_Vertex);
    if (!g_Device ||
        Gfx_Failed(g_Device->CreateVertexBuffer(bytes, 0, MODEL_VERTEX_FVF, GFX_POOL_MANAGED, &model->vertex_buffer))) {
        // Null again, so that Clear_Model does not try to release a buffer that was never made.
        model->vertex_buffer = nullptr;
        Trace_Value("Vert_Err:%d\n", n);
        return TRY_AGAIN;
    }
    void *data = nullptr;
    if (Gfx_Failed(model->vertex_buffer->Lock(0, 0, &data, 0))) {
        Trace_Value("Vert_Err:%d\n", n);
        return TRY_AGAIN;
    }
    auto *out = static_cast<Model_Vertex *>(data);
    for (int i = 0; i < n; i++) {
        float f[5];
        float g[5];
        uint32_t bones = 0;
        // got counts the values read in order and each part is read only if the one before was
        // complete: 5, then 6, then 11 for a whole line.
        int got = Scan_Floats(s, f, 5);
        if (got == 5) {
            got += Scan_Uint32(s, &bones) == SCAN_OK;
            if (got == 6)
                got += Scan_Floats(s, g, 5);
        }
        // Every bone index must name one of the bone matrices.
        bool bones_ok = true;
        // The word holds one bone index per byte, lowest byte first: 0x03020100 names bones 0, 1,
        // 2 and 3. A single index of BONE_MAX or more refuses the whole vertex.
        for (int b = 0; b < 4; b++)
            bones_ok = bones_ok && ((bones >> (8 * b)) & 0xFF) < static_cast<uint32_t>(BONE_MAX);
        if (got != VERTEX_VALUES || !bones_ok) {
            // The buffer is still locked here, so this early return has to unlock it before
            // Clear_Model releases it.
            model->vertex_buffer->Unlock();
            Trace_Value("VERT_LOAD_ERR:%d\n", got);
            return TRY_AGAIN;
        }
        out[i] = {f[0], f[1], f[2], f[3], f[4], bones, g[0], g[1], g[2], g[3], g[4]};
    }
    model->vertex_buffer->Unlock();
    return TRY_LOADED;
}

// Works like Read_Vertices, with three indices per face. It must run after it, since an index is
// checked against model->vertices.
int Read_Faces(Model_Work *model, Text_Scan &s)
{
    int32_t n = -1;
    if (Scan_Int(s, &n) != SCAN_OK || n < 0 || int64_t{n} * FACE_MIN_BYTES > static_cast<int64_t>(Scan_Left(s))) {
        Trace_Value("Ind_Err:%d\n", n);
        return TRY_AGAIN;
    }
    // Is_Range_Inside and Build_Shadow_Index_Buffer take their limits and sizes from this count.
    model->faces = n;
    const uint32_t bytes = static_cast<uint32_t>(n) * 3 * sizeof(uint16_t);
    if (!g_Device ||
        Gfx_Failed(g_Device->CreateIndexBuffer(bytes, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED, &model->index_buffer))) {
        model->index_buffer = nullptr;
        Trace_Value("Ind_Err:%d\n", n);
        return TRY_AGAIN;
    }
    void *data = nullptr;
    if (Gfx_Failed(model->index_buffer->Lock(0, 0, &data, 0))) {
        Trace_Value("Ind_Err:%d\n", n);
        return TRY_AGAIN;
    }
    auto *out = static_cast<uint16_t *>(data);
    for (int i = 0; i < n * 3; i++) {
        int32_t v = -1;
        const int r = Scan_Int(s, &v);
        // Both limits are needed: the first keeps the index inside this model's vertices, the
        // second keeps the cast to uint16_t from cutting it. In a model of 70000 vertices, index
        // 65536 passes the first test and would become 0 without the second.
        if (r != SCAN_OK || v < 0 || v >= model->vertices || v >= INDEX_LIMIT) {
            model->index_buffer->Unlock();
            // Logs the index that was refused, or -1 when no number could be read.
            Trace_Value("Ind_Err_2:%d\n", r == SCAN_OK ? v : -1);
            return TRY_AGAIN;
        }
        out[i] = static_cast<uint16_t>(v);
    }
    model->index_buffer->Unlock();
    return TRY_LOADED;
}

// A picture embedded in material k: a size, one separator byte, the bytes
// of the image file and one more byte.
int Read_Embedded_Image(Model_Work *model, Text_Scan &s, int k, int model_id)
{
    int32_t n = 0;
    if (Scan_Int(s, &n) != SCAN_OK || n < 0) {
        Trace_Value("Mat_Err:%d\n", k);
        return TRY_AGAIN;
    }
    // An oversized picture stops the load at once, since reading the same file again would give
    // the same size.
    if (n >= EMBEDDED_IMAGE_MAX) {
        Message_Box(g_Main_Window, "B_Over", "", MB_OK);
        return TRY_STOP;
    }
    const uint8_t *image = nullptr;
    // The separator must be skipped raw, because Scan_Raw does not skip white space and the
    // picture would otherwise start one byte early. The returned pointer looks into the scanned
    // bytes and is not freed here.
    if (!Scan_Raw(s, 1) || !(image = Scan_Raw(s, static_cast<size_t>(n)))) {
        Trace_Value("Mat_Err:%d\n", k);
        return TRY_AGAIN;
    }
    Scan_Raw(s, 1);
    // A size of 0 still consumes the separator and the closing byte, so the scanner stands at the
    // range numbers either way.
    if (n == 0)
        return TRY_LOADED;
    // Only one material of one model gets four bits of alpha; other pictures use a format with a
    // single alpha bit.
    const Gfx_Format format =
        model_id == ALPHA_MATERIAL_MODEL && k == ALPHA_MATERIAL ? GFX_FMT_A4R4G4B4 : GFX_FMT_A1R5G5B5;
    // A picture that cannot be decoded leaves the material untextured.
    if (Gfx_Failed(Create_Texture_From_File_In_Memory_Ex(g_Device, image, static_cast<uint32_t>(n), GFX_DEFAULT,
                                                         GFX_DEFAULT, 0, 0, format, GFX_POOL_MANAGED,
                                                         GFX_FILTER_LINEAR, GFX_FILTER_LINEAR, PICTURE_COLOR_KEY,
                                                         nullptr, &model->textures[k])))
        model->textures[k] = nullptr;
    // A decoding failure still counts as loaded, because the scanner has already passed the
    // picture and can go on.
    return TRY_LOADED;
}

bool Is_Range_Inside(const Model_Work *model, const int32_t *r)
{
    // The sums are made in 64 bits: a start and a count of 2000000000 each would overflow 32 bits
    // and could look like a small range.
    const int64_t vertex_start = r[0], vertex_count = r[1], face_start = r[2], face_count = r[3];
    return vertex_start >= 0 && vertex_count >= 0 && face_start >= 0 && face_count >= 0 &&
           vertex_start + vertex_count <= model->vertices && face_start + face_count <= model->faces;
}

// Reads per material 17 floats, a picture flag, the picture if the flag is 1, and the four numbers
// of its range. Vertices and faces must be read before, because the ranges are checked against
// them.
int Read_Materials(Model_Work *model, Text_Scan &s, int model_id)
{
    int32_t n = -1;
    if (Scan_Int(s, &n) != SCAN_OK || n < 0 || n > MODEL_MATERIAL_MAX) {
        Trace_Value("Mat_Err:%d\n", n);
        return TRY_AGAIN;
    }
    const size_t count = static_cast<size_t>(n);
    // The trailing () zeroes each array, so a texture entry is null until a picture is made for
    // it. A count of 0 still gives non-null pointers, so an empty list does not look like a failed
    // allocation.
    model->attribute_ranges = new (std::nothrow) Gfx_Attribute_Range[count]();
    model->textures = new (std::nothrow) Gfx_Texture *[count]();
    model->materials = new (std::nothrow) Gfx_Material[count]();
    model->file_materials = new (std::nothrow) Gfx_Material[count]();
    // Set before any picture is read, so that after a failure at material 5 Clear_Model still
    // finds the textures of materials 0 to 4.
    model->material_count = n;
    if (!model->attribute_ranges || !model->textures || !model->materials || !model->file_materials)
        return TRY_AGAIN;
    model->materials_allocated = 1;
    for (int k = 0; k < n; k++) {
        float v[MATERIAL_VALUES];
        int32_t flag = 0;
        if (Scan_Floats(s, v, MATERIAL_VALUES) != MATERIAL_VALUES || Scan_Int(s, &flag) != SCAN_OK) {
            Trace_Value("Mat_Err:%d\n", k);
            return TRY_AGAIN;
        }
        Put_Material(model->materials[k], v);
        if (flag == 1) {
            const int r = Read_Embedded_Image(model, s, k, model_id);
            // The result is passed on unchanged, so a TRY_STOP from an oversized picture is not
            // turned into another try.
            if (r != TRY_LOADED)
                return r;
        }
        int32_t range[4];
        for (int32_t &x : range) {
            if (Scan_Int(s, &x) != SCAN_OK) {
                Trace_Value("Mat_Err:%d\n", k);
                return TRY_AGAIN;
            }
        }
        // Make_Range_Degenerate writes through these ranges without checking them again, so a
        // range that leaves the model must not get past this point.
        if (!Is_Range_Inside(model, range)) {
            Trace_Value("Mat_Err:%d\n", k);
            return TRY_AGAIN;
        }
        Gfx_Attribute_Range &a = model->attribute_ranges[k];
        a.VertexStart = static_cast<uint32_t>(range[0]);
        a.VertexCount = static_cast<uint32_t>(range[1]);
        a.FaceStart = static_cast<uint32_t>(range[2]);
        a.FaceCount = static_cast<uint32_t>(range[3]);
    }
    // Copied before Load_Palette runs, so file_materials keeps the colours of the model file while
    // materials takes those of the palette.
    std::memcpy(model->file_materials, model->materials, count * sizeof(Gfx_Material));
    return TRY_LOADED;
}

// One ignored number and one bind vector per bone of the reading motion.
int Read_Binds(Model_Work *model, Text_Scan &s, const Motion *motion)
{
    // The file gives no count of its own: the number comes from the motion, whose bones
    // Read_Motion_Block has parsed before it loads the model. Without a motion nothing is read.
    const int n = motion ? motion->bone_count : 0;
    // The three spare floats keep the array from being empty when there are no bones.
    model->bind_vectors = new (std::nothrow) float[static_cast<size_t>(n) * 3 + 3]();
    if (!model->bind_vectors)
        return TRY_AGAIN;
    model->bind_count = n;
    model->binds_allocated = 1;
    for (int b = 0; b < n; b++) {
        int32_t ignored = 0;
        if (Scan_Int(s, &ignored) != SCAN_OK || Scan_Floats(s, &model->bind_vectors[b * 3], 3) != 3) {
            Trace_Value("Bind_Err:%d\n", b);
            return TRY_AGAIN;
        }
    }
    return TRY_LOADED;
}

// Sets the three indices of every face in the range to 0. Such a face has no area, while the index
// count and the position of all other faces stay as they were.
void Make_Range_Degenerate(const Model_Work *model, uint16_t *indices, int range)
{
    // Takes -1 from Fixed_Hidden_Range as "hide nothing", and ignores ranges this model does not
    // have.
    if (range < 0 || range >= model->material_count)
        return;
    const Gfx_Attribute_Range &a = model->attribute_ranges[range];
    std::memset(indices + static_cast<size_t>(a.FaceStart) * 3, 0, static_cast<size_t>(a.FaceCount) * 3 * sizeof(uint16_t));
}

// The range hidden by a model's fixed costume rule, or -1.
int Fixed_Hidden_Range(int model_id, const Fighter_Look *look)
{
    if (!look)
        return -1;
    // Holds for model 12 and for those a multiple of 30 above it, such as 42. Costumes 0 and 1
    // hide range 18, costume 2 hides 15 and the others hide 14.
    if (model_id % 30 == 12)
        return look->costume == 0 || look->costume == 1 ? 18 : look->costume == 2 ? 15 : 14;
    if (model_id == 100)
        return look->body_costume == 0 || look->body_costume == 2 ? 13 : 11;
    return -1;
}

// The copy of the indices the shadow volume is built from, with the faces
// of hidden costume parts made degenerate.
int Build_Shadow_Index_Buffer(Model_Work *model, int model_id, const Fighter_Look *look)
{
    // Read_Faces has already refused a null g_Device, and it made the index buffer copied below,
    // so this must run after it.
    const uint32_t bytes = static_cast<uint32_t>(model->faces) * 3 * sizeof(uint16_t);
    if (Gfx_Failed(g_Device->CreateIndexBuffer(bytes, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED, &model->shadow_index_buffer))) {
        model->shadow_index_buffer = nullptr;
        return 0;
    }
    void *from = nullptr;
    void *to = nullptr;
    if (Gfx_Failed(model->index_buffer->Lock(0, 0, &from, GFX_LOCK_READONLY)))
        return 0;
    if (Gfx_Failed(model->shadow_index_buffer->Lock(0, 0, &to, 0))) {
        // The source was locked first, so it has to be unlocked when the second lock fails.
        model->index_buffer->Unlock();
        return 0;
    }
    auto *indices = static_cast<uint16_t *>(to);
    // The faces are hidden in the copy only; index_buffer is locked for reading and keeps them for
    // drawing.
    std::memcpy(indices, from, bytes);
    model->index_buffer->Unlock();

    Make_Range_Degenerate(model, indices, Fixed_Hidden_Range(model_id, look));
    // A costume_state of -1 hides no parts. Otherwise the parts of the two other states are
    // hidden: with state 1, those of states 0 and 2.
    if (look && look->costume_state != -1) {
        for (int state = 0; state < 3; state++) {
            if (state == look->costume_state)
                continue;
            for (int k = 0; k < 3; k++) {
                const int index = Get_Costume_Part_Index(look->costume, look->char_id, state, k);
                if (index >= 0)
                    Make_Range_Degenerate(model, indices, g_Costume_Part[static_cast<size_t>(index)]);
            }
        }
    }
    model->shadow_index_buffer->Unlock();
    return 1;
}

/*
Try_Read_Model

One try of the model reader. The file is read whole and parsed in memory;
the temporary file is made before the parse and left holding the filler
on every way out.
*/
int Try_Read_Model(Motion *motion, const char *path, int model_id, const Fighter_Look *look, Model_Work *model)
{
    FILE *f = Open_File(path, "rb");
    if (!f) {
        char line[MOTION_NAME_MAX + 16];
        std::snprintf(line, sizeof line, "Fname:%s\n", path);
        Write_Debug_Log(line);
        Write_Debug_Log("MB_1_0\n");
        // The file is opened a second time at once; if that fails too, the whole try is repeated
        // by Load_Model_Mbd.
        f = Open_File(path, "rb");
        if (!f) {
            Write_Debug_Log("もういっちょ\n");
            return TRY_AGAIN;
        }
    }
    const int n = Read_Into_Load_Buffer(f);
    if (n < 0 || n >= LOAD_BUFFER_MAX)
        Warn_Load_Size("LOAD_BUFFER_MAXオーバー");
    // The file is closed before the size is judged, so a refused file does not stay open.
    if (Close_File(f) != 0) {
        Write_Debug_Log("MB_1_2\n");
        Message_Box(g_Main_Window, "C:止まりました", "", MB_OK);
        return TRY_STOP;
    }
    // A file larger than the buffer is refused rather than read in part.
    if (n < 0)
        return TRY_STOP;
    // The bytes are copied out because g_Load_Buffer is shared: Load_Palette and the other readers
    // fill it again.
    std::vector<uint8_t> work(g_Load_Buffer, g_Load_Buffer + n);
    Run_Scramble_Passes(work.data(), n, MODEL_KEYS);
    FILE *temp = Open_Temp_Work_File(MODEL_TEMP_FILE);
    if (!temp) {
        Message_Box(g_Main_Window, "止まりました", "", MB_OK);
        return TRY_STOP;
    }
    Write_Debug_Log("E_5\n");

    Text_Scan s = Make_Text_Scan(work);
    int result = TRY_LOADED;
    int32_t check = -1;
    // Model 42 accepts a check value of 42 % 30 = 12, or any value from 100 up. Anything else
    // stops without another try.
    if (Scan_Int(s, &check) != SCAN_OK || (check != model_id % 30 && check < CHECK_ANY_MODEL)) {
        Write_Debug_Log("File_Err\n");
        Message_Box(g_Main_Window, "データが壊れている可能性があります", "", MB_OK | MB_TOPMOST);
        result = TRY_STOP;
    } else {
        Trace_Value("Ch:%d\n", check);
        Write_Debug_Log("E_5_1\n");
        result = Read_Vertices(model, s);
        if (result == TRY_LOADED)
            result = Read_Faces(model, s);
        if (result == TRY_LOADED)
            result = Read_Materials(model, s, model_id);
        if (result == TRY_LOADED)
            result = Read_Binds(model, s, motion);
        // Comes last because it needs both the index buffer and the material ranges.
        if (result == TRY_LOADED && g_Custom.shadow_mode == SHADOW_VOLUME && !Build_Shadow_Index_Buffer(model, model_id, look))
            result = TRY_AGAIN;
    }
    // Reached on success and on every parse failure alike, which is why the steps above set result
    // instead of returning.
    Close_Temp_Work_File(temp, MODEL_TEMP_FILE);
    return result;
}

// The kind of a material in g_Material_Kind for the fighter, or -1.
int Material_Kind_Index(const Fighter_Look *look, int material)
{
    return look ? Get_Material_Kind_Index(look->costume, look->char_id, material) : -1;
}

/*
Load_Palette

The ".pcf" beside the model replaces the colours (not the alphas) and the
power of every working material, and gives the fighter's material kinds,
which wait in the model for Apply_Palette_Kinds. A file of another version
or material count changes nothing; so does one that ends early or holds
something that is not a number, since half a palette would leave a model
in colours nobody chose.
*/
void Load_Palette(const char *path, const Fighter_Look *look, Model_Work *model)
{
    const std::string pcf = Make_Stored_Name(path, ".pcf");
    std::vector<uint8_t> bytes;
    // Reset before the first return, so a missing or refused palette leaves no kinds from an
    // earlier load.
    model->palette_kind_count = 0;
    FILE *f = Open_File(pcf.c_str(), "rb");
    if (!f)
        return;
    Write_Debug_Log("pcf_Load\n");
    const int n = Read_Into_Load_Buffer(f);
    Close_File(f);
    if (n < 0)
        return;
    bytes.assign(g_Load_Buffer, g_Load_Buffer + n);
    Text_Scan s = Make_Text_Scan(bytes);
    int32_t version = 0;
    int32_t count = 0;
    // Equal counts also bound the loops below, which index model->materials by the count in the
    // file.
    if (Scan_Int(s, &version) != SCAN_OK || version != PCF_VERSION || Scan_Int(s, &count) != SCAN_OK ||
        count != model->material_count)
        return;
    // Everything is read into these arrays first and the model is touched only after the last
    // number was good.
    std::vector<float> values(static_cast<size_t>(count) * MATERIAL_VALUES);
    std::vector<int32_t> kinds(static_cast<size_t>(count));
    for (int k = 0; k < count; k++) {
        if (Scan_Floats(s, &values[static_cast<size_t>(k) * MATERIAL_VALUES], MATERIAL_VALUES) != MATERIAL_VALUES ||
            Scan_Int(s, &kinds[static_cast<size_t>(k)]) != SCAN_OK)
            return;
    }
    for (int k = 0; k < count; k++) {
        const float *v = &values[static_cast<size_t>(k) * MATERIAL_VALUES];
        Gfx_Material &m = model->materials[k];
        // The file's own alpha values v[3], v[7], v[11] and v[15] are read but not used; the
        // model's alphas stay.
        m.Diffuse = {v[0], v[1], v[2], m.Diffuse.a};
        m.Emissive = {v[4], v[5], v[6], m.Emissive.a};
        m.Ambient = {v[8], v[9], v[10], m.Ambient.a};
        m.Specular = {v[12], v[13], v[14], m.Specular.a};
        m.Power = v[16];
        const int index = Material_Kind_Index(look, k);
        // Only materials with a known kind take an entry, so entries are packed and their position
        // is not the material number.
        if (index >= 0)
            model->palette_kinds[model->palette_kind_count++] = {index, kinds[static_cast<size_t>(k)]};
    }
}

}  // namespace

// For a new record only: pointers are overwritten without being released, so a loaded model would
// lose its buffers.
void Init_Model_Work(Model_Work *model)
{
    if (!model)
        return;
    Matrix_Identity(&model->base_matrix);
    model->bind_vectors = nullptr;
    model->bind_count = 0;
    model->vertex_buffer = nullptr;
    model->index_buffer = nullptr;
    model->shadow_index_buffer = nullptr;
    model->attribute_ranges = nullptr;
    model->textures = nullptr;
    model->materials = nullptr;
    model->file_materials = nullptr;
    model->point_reps = nullptr;
    model->shadow_mesh = nullptr;
    model->faces = 0;
    model->vertices = 0;
    model->material_count = 0;
    model->point_reps_loaded = 0;
    model->loaded = 0;
    model->materials_allocated = 0;
    model->binds_allocated = 0;
    model->palette_kind_count = 0;
}

// Acts only on a fully loaded model. Records left by a failed try are emptied by Clear_Model
// inside Load_Model_Mbd instead.
void Release_Model_Work(Model_Work *model)
{
    if (!model || model->loaded != 1)
        return;
    Clear_Model(model);
}

// Accepts null, and sets the caller's pointer to null so that a second call does nothing.
void Delete_Model(Model_Work *&model)
{
    Release_Model_Work(model);
    delete model;
    model = nullptr;
}

// Writes into the table shared by all fighters, so when two models name the same entry, the one
// applied last wins.
void Apply_Palette_Kinds(const Model_Work *model)
{
    if (!model)
        return;
    for (int k = 0; k < model->palette_kind_count; k++) {
        const Palette_Kind &p = model->palette_kinds[k];
        g_Material_Kind[static_cast<size_t>(p.entry)] = p.kind;
    }
}

// Returns true only with loaded set to 1. On false the record is empty, unless model or path was
// null, in which case nothing was touched.
bool Load_Model_Mbd(Motion *motion, const char *path, int model_id, const Fighter_Look *look, Model_Work *model,
                    bool no_cpu_copy)
{
    if (!model || !path)
        return false;
    Release_Model_Work(model);
    model->loaded = 0;
    for (int attempt = 0; attempt < MODEL_READ_TRIES; attempt++) {
        const int r = Try_Read_Model(motion, path, model_id, look, model);
        if (r == TRY_LOADED) {
            // Its outcome is not checked, since a model is complete without a palette.
            Load_Palette(path, look, model);
            model->loaded = 1;
            return true;
        }
        // Each try starts from an empty record; otherwise the next one would overwrite the
        // pointers to buffers already made.
        Clear_Model(model);
        if (r == TRY_STOP)
            return false;
    }
    Write_Debug_Log_Always("ReLoad_3:\n");
    // Only running out of tries asks the program to quit here; a TRY_STOP leaves that decision to
    // the caller, as Read_Motion_Block does.
    g_Quit_Request = 1;
    return false;
}
