// model_file_test.cpp -- the model reader: check values, embedded pictures, palettes, hidden ranges, the three
// tries and the refused files; point representatives, the palette writer and the material copies
#include "tests/assets/figure_fixture.h"

#include "platform/gfx/mesh.h"

#include <cstring>
#include <string>
#include <vector>

using namespace figure_test;

namespace {

constexpr const char *MODEL = "Obj\\Char.mbd";

class ModelFile : public Figure_Test {
protected:
    void SetUp() override
    {
        Figure_Test::SetUp();
        Init_Motion(&motion);
        model = new Model_Work{};
        Init_Model_Work(model);
        // The bind section follows the bones of the motion that reads the model.
        motion.bone_count = 3;
    }

    void TearDown() override
    {
        Release_Model_Work(model);
        delete model;
        motion.bone_count = 0;
        g_Material_Kind.fill(0);
        g_Costume_Part.fill(0);
        Figure_Test::TearDown();
    }

    // The look of the fighter of model slot `slot`, or none (stage and mob slots).
    bool Load(int model_id = 0, int slot = 0)
    {
        Fighter_Look look;
        return Load_Model_Mbd(&motion, MODEL, model_id, Get_Fighter_Look(slot, &look) ? &look : nullptr, model, true);
    }

    int Count(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    }

    // Nothing of a refused model is left on the device or in the record.
    void Expect_Nothing_Kept()
    {
        EXPECT_EQ(model->loaded, 0);
        EXPECT_EQ(model->vertex_buffer, nullptr);
        EXPECT_EQ(model->index_buffer, nullptr);
        EXPECT_EQ(model->textures, nullptr);
        EXPECT_EQ(model->materials, nullptr);
        EXPECT_EQ(model->bind_vectors, nullptr);
        EXPECT_EQ(Live(GFX_CORE_VERTEX_BUFFER), 0);
        EXPECT_EQ(Live(GFX_CORE_INDEX_BUFFER), 0);
        EXPECT_EQ(Live(GFX_CORE_TEXTURE), 0);
        EXPECT_TRUE(Holds_Filler(MODEL_TEMP_FILE));
    }

    Gfx_Format Texture_Format(int material)
    {
        Gfx_Surface_Desc desc = {};
        EXPECT_EQ(model->textures[material]->GetLevelDesc(0, &desc), GFX_OK);
        return desc.Format;
    }

    Motion motion = {};
    Model_Work *model = nullptr;
};

TEST_F(ModelFile, ReadsVerticesFacesMaterialsAndBinds)
{
    Write_Model(MODEL, Model_Text(0, 4, {{}, {"0\n", "1 2 1 1\n"}}, 3));
    ASSERT_TRUE(Load());
    EXPECT_EQ(model->loaded, 1);
    EXPECT_EQ(model->vertices, 4);
    EXPECT_EQ(model->faces, 2);
    EXPECT_EQ(model->material_count, 2);
    EXPECT_EQ(model->materials_allocated, 1);
    EXPECT_EQ(model->binds_allocated, 1);
    EXPECT_EQ(model->bind_count, 3);
    EXPECT_EQ(model->bind_vectors[2 * 3 + 1], 4.0f);

    void *data = nullptr;
    ASSERT_EQ(model->vertex_buffer->Lock(0, 0, &data, GFX_LOCK_READONLY), GFX_OK);
    const Model_Vertex v3 = static_cast<Model_Vertex *>(data)[3];
    model->vertex_buffer->Unlock();
    EXPECT_EQ(v3.x, 3.0f);
    EXPECT_EQ(v3.weight0, 1.0f);
    EXPECT_EQ(v3.nz, -1.0f);
    ASSERT_EQ(model->index_buffer->Lock(0, 0, &data, GFX_LOCK_READONLY), GFX_OK);
    EXPECT_EQ(static_cast<uint16_t *>(data)[5], 3);
    model->index_buffer->Unlock();

    // Colours in the file's order: diffuse, emissive, ambient, specular, power.
    const Gfx_Material &m = model->materials[0];
    EXPECT_EQ(m.Diffuse.r, 0.8f);
    EXPECT_EQ(m.Emissive.a, 0.25f);
    EXPECT_EQ(m.Ambient.a, 0.75f);
    EXPECT_EQ(m.Specular.r, 0.3f);
    EXPECT_EQ(m.Power, 12.0f);
    EXPECT_EQ(std::memcmp(model->file_materials, model->materials, 2 * sizeof(Gfx_Material)), 0);
    const Gfx_Attribute_Range &r = model->attribute_ranges[1];
    EXPECT_EQ(r.VertexStart, 1u);
    EXPECT_EQ(r.VertexCount, 2u);
    EXPECT_EQ(r.FaceStart, 1u);
    EXPECT_EQ(r.FaceCount, 1u);
    EXPECT_EQ(Trace(), "E_5\nCh:0\nE_5_1\n");
    EXPECT_TRUE(Holds_Filler(MODEL_TEMP_FILE));
}

struct Check_Case {
    const char *name;
    int model_id;
    int check;
    bool accepted;
};

class ModelFileCheck : public ModelFile, public testing::WithParamInterface<Check_Case> {};

TEST_P(ModelFileCheck, AcceptsTheModelsOwnNumberOrAHundredAndUp)
{
    const Check_Case &c = GetParam();
    Write_Model(MODEL, Model_Text(c.check, 3, {{}}, 3));
    Set_Message_Box_Script("ok");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(c.model_id), c.accepted);
    const std::string boxes = testing::internal::GetCapturedStderr();
    if (!c.accepted) {
        EXPECT_EQ(boxes, "MSGBOX: データが壊れている可能性があります\n");
        // Refused at once: no second try.
        EXPECT_EQ(Trace(), "E_5\nFile_Err\n");
        Expect_Nothing_Kept();
        EXPECT_EQ(g_Quit_Request, 0);
    } else {
        EXPECT_EQ(boxes, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelFileCheck,
                         testing::Values(Check_Case{"SameModulo30", 35, 5, true}, Check_Case{"Other", 35, 7, false},
                                         Check_Case{"Hundred", 35, 100, true}, Check_Case{"Above", 7, 250, true},
                                         Check_Case{"Negative", 0, -1, false}),
                         [](const auto &i) { return std::string(i.param.name); });

struct Texture_Case {
    const char *name;
    std::string flag_and_image;
    bool textured;
};

class ModelFileTexture : public ModelFile, public testing::WithParamInterface<Texture_Case> {};

TEST_P(ModelFileTexture, MakesATextureOnlyFromAnEmbeddedPicture)
{
    const Texture_Case &c = GetParam();
    // The range after the picture is read at once, so it must come out right.
    Write_Model(MODEL, Model_Text(0, 3, {{c.flag_and_image, "0 3 0 1\n"}, {}}, 3));
    ASSERT_TRUE(Load());
    EXPECT_EQ(model->textures[0] != nullptr, c.textured);
    EXPECT_EQ(model->textures[1], nullptr);
    EXPECT_EQ(model->attribute_ranges[0].VertexCount, 3u);
}

INSTANTIATE_TEST_SUITE_P(Flags, ModelFileTexture,
                         testing::Values(Texture_Case{"FlagZero", "0\n", false}, Texture_Case{"FlagTwo", "2\n", false},
                                         Texture_Case{"Picture", Embedded(Picture()), true},
                                         Texture_Case{"SizeZero", "1\n0\n\n\n", false},
                                         Texture_Case{"NotAPicture", Embedded({'n', 'o', 't', ' ', 'p', 'n', 'g'}),
                                                      false}),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ModelFile, GreenTexelsOfAPictureBecomeTransparent)
{
    Write_Model(MODEL, Model_Text(0, 3, {{Embedded(Picture()), ""}}, 3));
    ASSERT_TRUE(Load());
    ASSERT_NE(model->textures[0], nullptr);
    EXPECT_EQ(Texture_Format(0), GFX_FMT_A1R5G5B5);
    Gfx_Locked_Rect locked = {};
    ASSERT_EQ(model->textures[0]->LockRect(0, &locked, nullptr, GFX_LOCK_READONLY), GFX_OK);
    const auto *texels = static_cast<const uint16_t *>(locked.pBits);
    EXPECT_EQ(texels[0], 0);
    EXPECT_NE(texels[2] & 0x8000, 0);
    model->textures[0]->UnlockRect(0);
}

struct Format_Case {
    const char *name;
    int model_id;
    int material;
    Gfx_Format format;
};

class ModelFileFormat : public ModelFile, public testing::WithParamInterface<Format_Case> {};

TEST_P(ModelFileFormat, MaterialElevenOfTheSecondBodyKeepsAlphaLevels)
{
    const Format_Case &c = GetParam();
    std::vector<Model_Material> materials(12);
    materials[static_cast<size_t>(c.material)].flag_and_image = Embedded(Picture());
    Write_Model(MODEL, Model_Text(100, 3, materials, 3));
    ASSERT_TRUE(Load(c.model_id));
    EXPECT_EQ(Texture_Format(c.material), c.format);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelFileFormat,
                         testing::Values(Format_Case{"Model100Material11", 100, 11, GFX_FMT_A4R4G4B4},
                                         Format_Case{"Model100Material10", 100, 10, GFX_FMT_A1R5G5B5},
                                         Format_Case{"Model11Material11", 11, 11, GFX_FMT_A1R5G5B5}),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ModelFile, PictureOfTheLimitSizeRefusesTheModelAtOnce)
{
    Write_Model(MODEL, Model_Text(0, 3, {{"1\n1000000\n", ""}}, 3));
    Set_Message_Box_Script("ok");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Load());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "MSGBOX: B_Over\n");
    EXPECT_EQ(Count(Trace(), "E_5\n"), 1);
    Expect_Nothing_Kept();
}

// Each broken file fails all three tries: the program is asked to close.
struct Refusal_Case {
    const char *name;
    std::string text;
    const char *trace;   // the line each try writes
};

std::vector<Refusal_Case> Refusal_Cases()
{
    const std::string good_vertex = "0 0 0 1 0 0 0 0 1 0 0\n";
    return {
        {"VertexCountBeyondTheData", "0\n100000\n" + good_vertex, "Vert_Err:100000\n"},
        {"NegativeVertexCount", "0\n-3\n", "Vert_Err:-3\n"},
        {"ShortVertexLine", Model_Text(0, 3, {{}}, 3, "0 0 0 1 0 0 0 0 1 0 x\n"), "VERT_LOAD_ERR:10\n"},
        {"VertexLineAtTheEnd", "0\n1\n", "Vert_Err:1\n"},
        {"BoneIndexPastTheMatrices", Model_Text(0, 3, {{}}, 3, "0 0 0 1 0 100 0 0 1 0 0\n"), "VERT_LOAD_ERR:11\n"},
        {"NegativeIndex", Model_Text(0, 3, {{}}, 3, "", "0 -1 2\n"), "Ind_Err_2:-1\n"},
        {"IndexPastTheVertices", Model_Text(0, 3, {{}}, 3, "", "0 1 3\n"), "Ind_Err_2:3\n"},
        {"FaceCountBeyondTheData", "0\n3\n" + good_vertex + good_vertex + good_vertex + "900\n0 1 2\n",
         "Ind_Err:900\n"},
        {"MaterialCountAboveFifty", Model_Text(0, 3, std::vector<Model_Material>(51), 3), "Mat_Err:51\n"},
        {"RangePastTheFaces", Model_Text(0, 3, {{"0\n", "0 3 0 2\n"}}, 3), "Mat_Err:0\n"},
        {"RangePastTheVertices", Model_Text(0, 3, {{}, {"0\n", "2 2 0 1\n"}}, 3), "Mat_Err:1\n"},
        {"NegativePictureSize", Model_Text(0, 3, {{"1\n-4\n", ""}}, 3), "Mat_Err:0\n"},
        {"PicturePastTheEnd", Model_Text(0, 3, {{"1\n5000\n\nPNG", ""}}, 3), "Mat_Err:0\n"},
        {"BindsCutShort", Model_Text(0, 3, {{}}, 2), "Bind_Err:2\n"},
    };
}

class ModelFileRefusal : public ModelFile, public testing::WithParamInterface<Refusal_Case> {};

TEST_P(ModelFileRefusal, EveryTryFailsAndNothingIsKept)
{
    const Refusal_Case &c = GetParam();
    Write_Model(MODEL, c.text);
    EXPECT_FALSE(Load());
    const std::string trace = Trace();
    EXPECT_EQ(Count(trace, c.trace), MODEL_READ_TRIES) << trace;
    EXPECT_NE(trace.find("ReLoad_3:\n"), std::string::npos);
    EXPECT_EQ(g_Quit_Request, 1);
    Expect_Nothing_Kept();
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ModelFileRefusal, testing::ValuesIn(Refusal_Cases()),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ModelFile, MissingFileIsTriedTwiceInEachOfThreeTries)
{
    EXPECT_FALSE(Load());
    const std::string per_try = "Fname:Obj\\Char.mbd\nMB_1_0\nもういっちょ\n";
    EXPECT_EQ(Trace(), per_try + per_try + per_try + "ReLoad_3:\n");
    EXPECT_EQ(g_Quit_Request, 1);
}

TEST_F(ModelFile, DeviceThatFailsOnceIsGivenASecondTry)
{
    Write_Model(MODEL, Model_Text(0, 3, {{Embedded(Picture()), ""}}, 3));
    Get_Record_Gfx_Adapter().failing_creates = 1;
    ASSERT_TRUE(Load());
    EXPECT_EQ(Trace(), "E_5\nCh:0\nE_5_1\nVert_Err:3\nE_5\nCh:0\nE_5_1\n");
    EXPECT_EQ(Live(GFX_CORE_VERTEX_BUFFER), 1);
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 1);
    EXPECT_EQ(g_Quit_Request, 0);
}

TEST_F(ModelFile, ReleaseFreesEverythingAndIsSafeTwice)
{
    Write_Model(MODEL, Model_Text(0, 3, {{Embedded(Picture()), ""}}, 3));
    ASSERT_TRUE(Load());
    Release_Model_Work(model);
    EXPECT_EQ(model->loaded, 0);
    EXPECT_EQ(model->textures, nullptr);
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 0);
    EXPECT_EQ(Live(GFX_CORE_VERTEX_BUFFER), 0);
    Release_Model_Work(model);
    Release_Model_Work(nullptr);
    // A loaded record loaded again gives up what it held first.
    ASSERT_TRUE(Load());
    ASSERT_TRUE(Load());
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 1);
}

// ---------------------------------------------------------------------------
// Palettes

constexpr const char *PALETTE_PATH = "Obj/Char.pcf";

std::string Palette(int version, int count, const char *extra = "")
{
    std::string s = std::to_string(version) + "\n" + std::to_string(count) + "\n";
    for (int k = 0; k < count; k++)
        s += "0.1 0.2 0.3 0.9 0.4 0.5 0.6 0.9 0.7 0.8 0.9 0.9 1 1 1 0.9 " + std::to_string(20 + k) + "\n" +
             std::to_string(2 + k) + "\n";
    return s + extra;
}

// The kinds wait in the model: the table every fighter's drawing reads
// changes only when they are applied.
TEST_F(ModelFile, PaletteReplacesColoursPowerAndKindsButNotAlphas)
{
    g_Char_Work[1].char_id = 4;
    g_Char_Work[1].costume = 1;
    Write_Model(MODEL, Model_Text(4, 3, {{}, {}}, 3));
    dir.write(PALETTE_PATH, Palette(PCF_VERSION, 2));
    ASSERT_TRUE(Load(34, 1));
    EXPECT_NE(Trace().find("pcf_Load\n"), std::string::npos);
    const Gfx_Material &m = model->materials[1];
    EXPECT_EQ(m.Diffuse.r, 0.1f);
    EXPECT_EQ(m.Diffuse.a, 0.5f);   // from the model file
    EXPECT_EQ(m.Emissive.b, 0.6f);
    EXPECT_EQ(m.Emissive.a, 0.25f);
    EXPECT_EQ(m.Ambient.g, 0.8f);
    EXPECT_EQ(m.Specular.r, 1.0f);
    EXPECT_EQ(m.Power, 21.0f);
    EXPECT_EQ(model->file_materials[1].Diffuse.r, 0.8f);
    const size_t kind_0 = static_cast<size_t>(Get_Material_Kind_Index(1, 4, 0));
    const size_t kind_1 = static_cast<size_t>(Get_Material_Kind_Index(1, 4, 1));
    EXPECT_EQ(g_Material_Kind[kind_0], 0);
    EXPECT_EQ(g_Material_Kind[kind_1], 0);
    Apply_Palette_Kinds(model);
    EXPECT_EQ(g_Material_Kind[kind_0], 2);
    EXPECT_EQ(g_Material_Kind[kind_1], 3);
}

struct Palette_Case {
    const char *name;
    std::string text;
};

class ModelFilePalette : public ModelFile, public testing::WithParamInterface<Palette_Case> {};

TEST_P(ModelFilePalette, RefusedPaletteChangesNothing)
{
    Write_Model(MODEL, Model_Text(0, 3, {{}, {}}, 3));
    dir.write(PALETTE_PATH, GetParam().text);
    ASSERT_TRUE(Load());
    EXPECT_EQ(model->materials[0].Diffuse.r, 0.8f);
    EXPECT_EQ(model->materials[1].Power, 12.0f);
    Apply_Palette_Kinds(model);
    EXPECT_EQ(g_Material_Kind[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ModelFilePalette,
                         testing::Values(Palette_Case{"OtherVersion", Palette(101, 2)},
                                         Palette_Case{"OtherCount", Palette(PCF_VERSION, 3)},
                                         Palette_Case{"CutShort", Palette(PCF_VERSION, 2).substr(0, 60)},
                                         Palette_Case{"WordForANumber", "100\n2\nred\n"}),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ModelFile, StageModelKeepsEveryFightersKinds)
{
    Write_Model(MODEL, Model_Text(3, 3, {{}}, 3));
    dir.write(PALETTE_PATH, Palette(PCF_VERSION, 1));
    ASSERT_TRUE(Load(3, STAGE_READ_SLOT + 3));
    EXPECT_EQ(model->materials[0].Diffuse.r, 0.1f);
    Apply_Palette_Kinds(model);
    for (int kind : g_Material_Kind)
        ASSERT_EQ(kind, 0);
}

TEST_F(ModelFile, SavedPaletteReadsBackTheSame)
{
    g_Char_Work[0].char_id = 5;
    g_Char_Work[0].costume = 2;
    Write_Model("Obj_Data_Qv\\Obj_5_A2\\Char.mbd", Model_Text(5, 3, {{}, {}}, 3));
    Fighter_Look look;
    ASSERT_TRUE(Get_Fighter_Look(0, &look));
    ASSERT_TRUE(Load_Model_Mbd(&motion, "Obj_Data_Qv\\Obj_5_A2\\Char.mbd", 65, &look, model, true));
    model->materials[1].Diffuse = {0.25f, 0.5f, 0.75f, 0.5f};
    model->materials[1].Power = 33.5f;
    g_Material_Kind[static_cast<size_t>(Get_Material_Kind_Index(2, 5, 1))] = 3;
    g_Model_Work[0] = model;
    Save_Char_Pcf(model, g_Char_Work[0].char_id, g_Char_Work[0].costume);
    g_Model_Work[0] = nullptr;
    const std::string saved = dir.read("Obj_Data_Qv/Obj_5_A2/Char.pcf");
    EXPECT_EQ(saved.substr(0, 6), "100\n2\n");
    EXPECT_NE(saved.find("0.250000 0.500000 0.750000 0.500000 "), std::string::npos);

    model->materials[1].Diffuse = {};
    g_Material_Kind.fill(0);
    ASSERT_TRUE(Load_Model_Mbd(&motion, "Obj_Data_Qv\\Obj_5_A2\\Char.mbd", 65, &look, model, true));
    EXPECT_EQ(model->materials[1].Diffuse.g, 0.5f);
    EXPECT_EQ(model->materials[1].Power, 33.5f);
    Apply_Palette_Kinds(model);
    EXPECT_EQ(g_Material_Kind[static_cast<size_t>(Get_Material_Kind_Index(2, 5, 1))], 3);
}

TEST_F(ModelFile, NoPaletteIsSavedForCostumesFromFourOn)
{
    g_Char_Work[0].costume = 4;
    Write_Model(MODEL, Model_Text(0, 3, {{}}, 3));
    ASSERT_TRUE(Load());
    g_Model_Work[0] = model;
    Save_Char_Pcf(model, g_Char_Work[0].char_id, g_Char_Work[0].costume);
    g_Model_Work[0] = nullptr;
    EXPECT_FALSE(dir.exists("Obj_Data_Qv"));
}

// ---------------------------------------------------------------------------
// Hidden costume parts in the shadow-volume indices

struct Hidden_Case {
    const char *name;
    int model_id;
    int costume;
    int costume_state;
    std::vector<int> hidden;   // materials whose faces are made degenerate
};

class ModelFileHidden : public ModelFile, public testing::WithParamInterface<Hidden_Case> {};

TEST_P(ModelFileHidden, ShadowIndicesHideTheCostumesParts)
{
    const Hidden_Case &c = GetParam();
    g_Custom.shadow_mode = SHADOW_VOLUME;
    g_Char_Work[1].char_id = c.model_id % 30;
    g_Char_Work[1].costume = c.costume;
    g_Char_Work[1].costume_state = c.costume_state;
    g_Costume_Part.fill(-1);
    // Character 12, costume 0: state 0 is material 2, state 1 materials 3 and 25 (past the model).
    g_Costume_Part[12 * 9 + 0] = 2;
    g_Costume_Part[12 * 9 + 3] = 3;
    g_Costume_Part[12 * 9 + 4] = 25;
    // Twenty faces, one material each (material k = face k).
    std::vector<Model_Material> materials(20);
    for (int k = 0; k < 20; k++)
        materials[static_cast<size_t>(k)].range = std::to_string(k) + " 3 " + std::to_string(k) + " 1\n";
    Write_Model(MODEL, Model_Text(100, 22, materials, 3));
    ASSERT_TRUE(Load(c.model_id, 1));
    ASSERT_NE(model->shadow_index_buffer, nullptr);
    void *data = nullptr;
    ASSERT_EQ(model->shadow_index_buffer->Lock(0, 0, &data, GFX_LOCK_READONLY), GFX_OK);
    const auto *idx = static_cast<const uint16_t *>(data);
    std::vector<int> hidden;
    for (int f = 0; f < 20; f++)
        if (idx[f * 3] == 0 && idx[f * 3 + 1] == 0 && idx[f * 3 + 2] == 0)
            hidden.push_back(f);
    model->shadow_index_buffer->Unlock();
    EXPECT_EQ(hidden, c.hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Costumes, ModelFileHidden,
    testing::Values(Hidden_Case{"Model12Costume0NoState", 12, 0, -1, {18}},
                    Hidden_Case{"Model42Costume2", 42, 2, -1, {15}}, Hidden_Case{"Model12Costume4", 12, 4, -1, {14}},
                    Hidden_Case{"Model12StateZeroHidesStateOne", 12, 0, 0, {3, 18}},
                    Hidden_Case{"Model12StateOneHidesStateZero", 12, 0, 1, {2, 18}},
                    Hidden_Case{"Model100Costume0", 100, 0, -1, {13}}, Hidden_Case{"Model7None", 7, 0, -1, {}}),
    [](const auto &i) { return std::string(i.param.name); });

TEST_F(ModelFile, NoShadowIndicesWithoutStencilShadows)
{
    Write_Model(MODEL, Model_Text(0, 3, {{}}, 3));
    ASSERT_TRUE(Load());
    EXPECT_EQ(model->shadow_index_buffer, nullptr);
}

// ---------------------------------------------------------------------------
// Point representatives

class PointReps : public ModelFile {
protected:
    void Write_Reps(const std::string &text)
    {
        Write_Scrambled("Obj\\Char.msd", std::vector<uint8_t>(text.begin(), text.end()), POINT_REP_KEYS);
    }
};

TEST_F(PointReps, OneRepresentativePerVertex)
{
    Write_Model(MODEL, Model_Text(0, 4, {{}}, 3));
    ASSERT_TRUE(Load());
    Write_Reps("0 1 0 3\n");
    ASSERT_TRUE(Load_Point_Reps("Obj\\Char.msd", 0, 0, model));
    EXPECT_EQ(model->point_reps_loaded, 1);
    EXPECT_EQ(model->point_reps[2], 0);
    EXPECT_EQ(model->point_reps[3], 3);
    EXPECT_TRUE(Holds_Filler(MODEL_TEMP_FILE));
}

TEST_F(PointReps, MissingOrBrokenFileLoadsNone)
{
    Write_Model(MODEL, Model_Text(0, 4, {{}}, 3));
    ASSERT_TRUE(Load());
    Set_Message_Box_Script("ok");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Load_Point_Reps("Obj\\Char.msd", 0, 0, model));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "MSGBOX: Ｓ止まりました\n");
    for (const char *text : {"0 1 0\n", "0 1 0 4\n", "0 -1 0 0\n"}) {
        Write_Reps(text);
        EXPECT_FALSE(Load_Point_Reps("Obj\\Char.msd", 0, 0, model)) << text;
        EXPECT_EQ(model->point_reps_loaded, 0);
        EXPECT_EQ(model->point_reps, nullptr);
        EXPECT_TRUE(Holds_Filler(MODEL_TEMP_FILE));
    }
}

// ---------------------------------------------------------------------------
// Material copies between a fighter's bodies

TEST_F(ModelFile, PasteOntoALargerModelTakesOlderBufferEntries)
{
    Write_Model(MODEL, Model_Text(0, 3, std::vector<Model_Material>(3), 3));
    ASSERT_TRUE(Load());
    g_Material_Buffer = {};
    g_Material_Buffer.materials[2].Power = 77.0f;
    Model_Work small = {};
    Gfx_Material two[2] = {};
    two[0].Power = 5.0f;
    two[1].Power = 6.0f;
    small.materials = two;
    small.material_count = 2;
    Copy_Materials_To_Buffer(&small);
    EXPECT_EQ(g_Material_Buffer.count, 2);
    Paste_Materials_From_Buffer(model);
    EXPECT_EQ(g_Material_Buffer.count, 3);
    EXPECT_EQ(model->materials[0].Power, 5.0f);
    EXPECT_EQ(model->materials[1].Power, 6.0f);
    EXPECT_EQ(model->materials[2].Power, 77.0f);

    // More materials than the buffer holds: nothing is copied.
    small.material_count = MODEL_MATERIAL_MAX + 1;
    Copy_Materials_To_Buffer(&small);
    EXPECT_EQ(g_Material_Buffer.count, 3);
}

}  // namespace
