// assets_model_extra.cpp -- point representatives, the palette writer and the material copies between two bodies
#include "assets/assets_local.h"

#include "platform/file.h"
#include "platform/msgbox.h"
#include "assets/assets_device.h"
#include "core/core.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Adds three services to loaded models: reading the point representatives of the shadow data,
// saving the working materials as a ".pcf" palette, and carrying materials from one body to
// another through g_Material_Buffer. Load_Point_Reps needs model->vertices, so the model must be
// loaded first. Save_Char_Pcf writes its numbers in the order Load_Palette reads them. The copies
// use one shared buffer, so a new copy replaces the last one.
constinit Material_Buffer g_Material_Buffer = {};

namespace {

// Palette files by row 0's costume; other costumes have none.
constexpr const char *PCF_PATH[4] = {
    "Obj_Data_Qv\\Obj_%d\\Char.pcf",
    "Obj_Data_Qv\\Obj_%d_A\\Char.pcf",
    "Obj_Data_Qv\\Obj_%d_A2\\Char.pcf",
    "Obj_Data_Qv\\Obj_%d_A3\\Char.pcf",
};

// "%f" of the C library, without its dependence on the locale.
void Append_Float(std::string &out, float v)
{
    // 64 characters are enough for any finite float: the largest has 39 digits before the point,
    // and a sign, the point and six decimals make 47. 0.5 becomes "0.500000".
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    out.append(buf, r.ptr);
}

void Append_Color(std::string &out, const Gfx_Color_Value &c)
{
    for (float v : {c.r, c.g, c.b, c.a}) {
        Append_Float(out, v);
        out += ' ';
    }
}

bool Can_Copy_Materials(const Model_Work *model)
{
    // The upper limit matters because material_count sets how many bytes the memcpy calls below
    // move.
    return model && model->materials && model->material_count >= 0 && model->material_count <= MODEL_MATERIAL_MAX;
}

}  // namespace

bool Load_Point_Reps(const char *path, int, int, Model_Work *model)
{
    if (!model || !path)
        return false;
    // The old table goes first, so any failure further down leaves point_reps null and
    // point_reps_loaded 0.
    delete[] model->point_reps;
    model->point_reps = nullptr;
    model->point_reps_loaded = 0;
    FILE *f = Open_File(path, "rb");
    if (!f) {
        Message_Box(g_Main_Window, "Ｓ止まりました", "", MB_OK);
        return false;
    }
    const int n = Read_Into_Load_Buffer(f);
    if (n < 0 || n >= LOAD_WARN_SIZE)
        Warn_Load_Size(LOAD_WARN_TEXT);
    if (Close_File(f) != 0)
        Message_Box(g_Main_Window, "C:止まりました", "", MB_OK);
    if (n < 0)
        return false;
    std::vector<uint8_t> work(g_Load_Buffer, g_Load_Buffer + n);
    Run_Scramble_Passes(work.data(), n, POINT_REP_KEYS);
    FILE *temp = Open_Temp_Work_File(MODEL_TEMP_FILE);
    if (!temp) {
        Message_Box(g_Main_Window, "止まりました", "", MB_OK);
        return false;
    }

    // Each entry names a vertex of the model.
    Text_Scan s = Make_Text_Scan(work);
    const size_t count = model->vertices > 0 ? static_cast<size_t>(model->vertices) : 0;
    // One spare entry keeps the array from being empty for a model without vertices.
    int32_t *reps = new (std::nothrow) int32_t[count + 1]();
    bool ok = reps != nullptr;
    // Stops at the first bad entry. In a model of 500 vertices, values 0 to 499 are accepted.
    for (size_t i = 0; ok && i < count; i++)
        ok = Scan_Int(s, &reps[i]) == SCAN_OK && reps[i] >= 0 && reps[i] < model->vertices;
    if (ok) {
        model->point_reps = reps;
        model->point_reps_loaded = 1;
    } else {
        delete[] reps;
        Write_Debug_Log("Msd_Err\n");
    }
    // A failure here is only reported: the table was parsed from memory and the result stands.
    if (!Close_Temp_Work_File(temp, MODEL_TEMP_FILE)) {
        Write_Debug_Log("FD_SJ\n");
        Message_Box(g_Main_Window, "Err_fcloase_Tmp_SJ", "", MB_OK);
    }
    return ok;
}

/*
Save_Char_Pcf

The text goes to a temporary name and replaces the old palette only once
written whole, so a failed save never leaves a palette that the reader
would refuse.
*/
void Save_Char_Pcf(Model_Work *model, int char_id, int costume)
{
    const Model_Work *slot_model = g_Model_Work[MODEL_SLOT_P1];
    // costume picks one of the four paths and must be 0 to 3.
    if (!model || !slot_model || !Can_Copy_Materials(model) || costume < 0 || costume >= 4)
        return;
    char path[96];
    std::snprintf(path, sizeof path, PCF_PATH[costume], char_id);
    std::string text = std::to_string(PCF_VERSION) + "\n" + std::to_string(slot_model->material_count) + "\n";
    // Each material takes two lines: 16 colour values and the power, then its kind.
    for (int k = 0; k < model->material_count; k++) {
        const Gfx_Material &m = model->materials[k];
        Append_Color(text, m.Diffuse);
        Append_Color(text, m.Emissive);
        Append_Color(text, m.Ambient);
        Append_Color(text, m.Specular);
        Append_Float(text, m.Power);
        text += '\n';
        const int index = Get_Material_Kind_Index(costume, char_id, k);
        // A material without a kind entry still writes a 0, because Load_Palette expects one
        // number after every colour line.
        text += std::to_string(index >= 0 ? g_Material_Kind[static_cast<size_t>(index)] : 0);
        text += '\n';
    }
    Write_File_Replace(path, text.data(), text.size());
}

void Copy_Materials_To_Buffer(Model_Work *model)
{
    if (!Can_Copy_Materials(model))
        return;
    g_Material_Buffer.count = model->material_count;
    // Copies whole materials, alphas included; textures and material kinds are not part of the
    // copy.
    std::memcpy(g_Material_Buffer.materials, model->materials,
                static_cast<size_t>(model->material_count) * sizeof(Gfx_Material));
}

void Paste_Materials_From_Buffer(Model_Work *model)
{
    if (!Can_Copy_Materials(model))
        return;
    g_Material_Buffer.count = model->material_count;
    std::memcpy(model->materials, g_Material_Buffer.materials,
                static_cast<size_t>(model->material_count) * sizeof(Gfx_Material));
}
