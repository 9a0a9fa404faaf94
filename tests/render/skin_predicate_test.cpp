// skin_predicate_test.cpp -- which materials of a fighter are drawn, which are hidden costume parts, and
// when the face material shows a face picture
#include "skin_fixture.h"

namespace {

// Table rows print as their names in failure messages.
template <class Row>
    requires requires(const Row &r) { r.name; }
// Googletest finds this overload by argument-dependent lookup because the row structs live in the
// same unnamed namespace. Without it a failing row would be printed as raw bytes. The constraint
// keeps it away from types that have no name member.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

using skin_test::Skin_Test;

// The material is passed as an argument, and the other inputs are copied into the fighter's row;
// drawn is the 0 or 1 the call must return.
struct Drawn_Case {
    const char *name;
    int char_id;
    int material;
    int special_lock;
    int state;
    float clock;
    int invisible;
    int drawn;
};

// Each hiding rule stands beside near misses that change one condition. Character 9 in SP_1 loses
// material 6 at clock 2.0, but at 0.5 it is still drawn, and so is material 8 at 2.0. Character 5
// with the same state and clock keeps material 6.
const Drawn_Case DRAWN_CASES[] = {
    {"Plain", 5, 6, 0, STAND, 0.0f, 0, 1},
    {"InvisibleRow", 5, 6, 0, STAND, 0.0f, 1, 0},
    {"Char4WeaponOut", 4, 10, 1, STAND, 0.0f, 0, 0},
    {"Char4WeaponAway", 4, 10, 0, STAND, 0.0f, 0, 1},
    {"Char4OtherMaterialWithWeapon", 4, 9, 1, STAND, 0.0f, 0, 1},
    {"Char9HandsInWindow", 9, 6, 0, SP_1, 2.0f, 0, 0},
    {"Char9Material7InWindow", 9, 7, 0, O_D_1, 5.0f, 0, 0},
    {"Char9HandsOutsideWindow", 9, 6, 0, SP_1, 0.5f, 0, 1},
    {"Char9OtherMaterialInWindow", 9, 8, 0, SP_1, 2.0f, 0, 1},
    {"OtherCharInWindow", 5, 6, 0, SP_1, 2.0f, 0, 1},
};

class CheckMaterialDrawn : public testing::TestWithParam<Drawn_Case> {};

TEST_P(CheckMaterialDrawn, FollowsWeaponWindowAndInvisibility)
{
    const Drawn_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[1];
    // Clearing the whole row first means that only the fields set below can influence the answer.
    cw = {};
    cw.char_id = c.char_id;
    cw.special_lock = c.special_lock;
    cw.state = c.state;
    cw.clock = c.clock;
    cw.invisible = c.invisible;
    EXPECT_EQ(Check_Material_Drawn(1, c.material), c.drawn);
    // There is no fixture teardown here, so the row is cleared by hand. EXPECT_EQ does not leave
    // the function, so this also runs after a mismatch.
    cw = {};
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckMaterialDrawn, testing::ValuesIn(DRAWN_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Costume parts from the start-up tables: character 19 wears material 14
// in part state 0, materials 13 and 15 in part state 1.
struct Hidden_Case {
    const char *name;
    // obj_id is given apart from char_id because the two can differ, as in the rows with 4 and
    // 100. A part_state of -1 matches neither part state of the tables.
    int char_id, obj_id, costume, part_state, material;
    bool hidden;
};

// Two kinds of rule are mixed here. Rows with part state 0 or 1 depend on the tables: in state 0,
// material 13 belongs only to state 1 and is hidden. The rows for characters 12 and 4 use -1, so
// their materials are hidden by character, form and costume alone.
const Hidden_Case HIDDEN_CASES[] = {
    {"NoPartStateHidesNothing", 19, 19, 0, -1, 13, false},
    {"OwnStateShown", 19, 19, 0, 0, 14, false},
    {"OtherStateHidden", 19, 19, 0, 0, 13, true},
    {"SecondEntryOfOtherState", 19, 19, 0, 0, 15, true},
    {"State1HidesState0", 19, 19, 0, 1, 14, true},
    {"State1ShowsItsOwn", 19, 19, 0, 1, 15, false},
    {"NoPartMaterial", 19, 19, 0, 0, 5, false},
    {"Char12Material18Costume0", 12, 12, 0, -1, 18, true},
    {"Char12Material18Costume1", 12, 12, 1, -1, 18, true},
    {"Char12Material18Costume2Shown", 12, 12, 2, -1, 18, false},
    {"Char12Material15Costume2", 12, 12, 2, -1, 15, true},
    {"Char12Material15Costume0Shown", 12, 12, 0, -1, 15, false},
    {"AltForm4Material13", 4, 100, 2, -1, 13, true},
    {"AltForm4Costume3Shown", 4, 100, 3, -1, 13, false},
    {"Char4OwnFormShown", 4, 4, 0, -1, 13, false},
};

// One test below overwrites entries of the shared part table, so the tables are rebuilt both
// before and after each test.
class CheckMaterialHidden : public testing::TestWithParam<Hidden_Case> {
protected:
    void SetUp() override { Init_Char_Tables(); }
    void TearDown() override
    {
        g_Char_Work[0] = {};
        Init_Char_Tables();
    }
};

// Row 0 of g_Char_Work carries the case; the tables themselves stay as SetUp filled them.
TEST_P(CheckMaterialHidden, HidesPartsNotWornAndFixedParts)
{
    const Hidden_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[0];
    cw = {};
    cw.char_id = c.char_id;
    cw.obj_id = c.obj_id;
    cw.costume = c.costume;
    cw.costume_state = c.part_state;
    EXPECT_EQ(Check_Material_Hidden(0, c.material), c.hidden);
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckMaterialHidden, testing::ValuesIn(HIDDEN_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// A material listed in the row's own part state and in another one is
// shown: the own state is asked first. A select-screen id (40) has parts
// of its own, apart from every other character's.
TEST_F(CheckMaterialHidden, OwnStateWinsOverAnotherAndHighIdsHaveTheirOwnParts)
{
    // The third index argument is the part state, the fourth the entry within it. Material 7 is
    // thus listed in states 0 and 1, material 8 only in state 1. With costume_state 0, 7 is shown
    // and 8 is hidden.
    g_Costume_Part[static_cast<size_t>(Get_Costume_Part_Index(0, 40, 0, 0))] = 7;
    g_Costume_Part[static_cast<size_t>(Get_Costume_Part_Index(0, 40, 1, 0))] = 7;
    g_Costume_Part[static_cast<size_t>(Get_Costume_Part_Index(0, 40, 1, 1))] = 8;
    Char_Work &cw = g_Char_Work[0];
    cw = {};
    cw.char_id = 40;
    cw.costume_state = 0;
    EXPECT_FALSE(Check_Material_Hidden(0, 7));
    EXPECT_TRUE(Check_Material_Hidden(0, 8));
    // costume_state is still 0, so if character 10 shared the entries written for 40, material 8
    // would count as a part of state 1 and be hidden.
    cw.char_id = 10;   // 40 = 10 + 30 must not reach character 10's entries, nor the reverse
    EXPECT_FALSE(Check_Material_Hidden(0, 8));
}

// ---------------------------------------------------------------------------

enum Face_Bound : int {
    FACE_NOTHING = 0,   // the stage keeps what it held
    FACE_CLOSED = 1,    // face picture 0
    FACE_ALT = 2,       // face picture 1
    FACE_EMPTY = 3,     // an empty face picture 1: null bound
};

// result is the return value and bound the texture expected afterwards. They are separate because
// a call can return true and still bind null.
struct Face_Case {
    const char *name;
    int material, char_id, alt_texture, blink, state;
    bool face0, face1;   // the pictures exist
    bool result;
    Face_Bound bound;
};

// Material 2 is the face. A closed picture needs a blink or a state from DAM to DOWN, and DOWN + 1
// already falls outside. The alternative face counts only for character 19 and wins over a blink.
// A missing picture 0 leaves the stage alone and returns false, whereas a missing picture 1 is
// bound as null and returns true.
const Face_Case FACE_CASES[] = {
    {"EyesOpen", 2, 5, 0, 0, STAND, true, true, false, FACE_NOTHING},
    {"Blink", 2, 5, 0, 1, STAND, true, true, true, FACE_CLOSED},
    {"BlinkOnAnotherMaterial", 3, 5, 0, 1, STAND, true, true, false, FACE_NOTHING},
    {"BlinkWithoutPicture", 2, 5, 0, 1, STAND, false, true, false, FACE_NOTHING},
    {"Damage", 2, 5, 0, 0, DAM, true, true, true, FACE_CLOSED},
    {"Down", 2, 5, 0, 0, DOWN, true, true, true, FACE_CLOSED},
    {"AfterDamageStates", 2, 5, 0, 0, DOWN + 1, true, true, false, FACE_NOTHING},
    {"Char19AltFace", 2, 19, 1, 0, STAND, true, true, true, FACE_ALT},
    {"Char19AltWinsOverBlink", 2, 19, 1, 1, STAND, true, true, true, FACE_ALT},
    {"Char19AltFaceMissing", 2, 19, 1, 0, STAND, true, false, true, FACE_EMPTY},
    {"AltOfAnotherCharBlinks", 2, 5, 1, 1, STAND, true, true, true, FACE_CLOSED},
    {"AltOfAnotherCharIgnored", 2, 5, 1, 0, STAND, true, true, false, FACE_NOTHING},
};

// Skin_Test already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would add a second Test base.
class SetSceneTexture : public Skin_Test, public testing::WithParamInterface<Face_Case> {
protected:
    // The pictures are looked up at the time of the call, so this must run after the test has
    // released the ones its row lacks. FACE_NOTHING takes the default branch and expects the
    // texture bound beforehand.
    Gfx_Base_Texture *Expected(const Face_Case &c, Gfx_Base_Texture *before)
    {
        switch (c.bound) {
        case FACE_CLOSED: return g_Face_Texture[0][0];
        case FACE_ALT: return g_Face_Texture[0][1];
        case FACE_EMPTY: return nullptr;
        default: return before;
        }
    }
};

TEST_P(SetSceneTexture, BindsTheFacePictureTheRowShows)
{
    const Face_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[0];
    cw.char_id = c.char_id;
    cw.alt_texture = c.alt_texture;
    cw.blink_closed = c.blink;
    cw.state = c.state;
    if (!c.face0)
        Release_Object(g_Face_Texture[0][0]);
    if (!c.face1)
        Release_Object(g_Face_Texture[0][1]);
    // A real texture serves as the starting value, so that an untouched stage can be told apart
    // from one where null was bound.
    Gfx_Texture *before = model.textures[0];

    // To texture stage 0 of the device ...
    g_Device->SetTexture(0, before);
    EXPECT_EQ(Set_Scene_Texture(c.material, 0, false, 0), c.result);
    Gfx_Base_Texture *stage0 = nullptr;
    g_Device->GetTexture(0, &stage0);
    // GetTexture hands out a reference of its own, which has to be given back. Afterwards the
    // pointer is only compared, not dereferenced.
    if (stage0)
        stage0->Release();
    EXPECT_EQ(stage0, Expected(c, before));

    // ... or to "g_txScene" of the slot's effect.
    Gfx_Effect *effect = g_Effect[FX_SHADOW_VOLUME];
    // The effect parameter gets the same starting texture, so both targets are held to the same
    // expectation.
    effect->SetTexture("g_txScene", before);
    EXPECT_EQ(Set_Scene_Texture(c.material, 0, true, FX_SHADOW_VOLUME), c.result);
    Gfx_Base_Texture *scene = nullptr;
    effect->GetTexture("g_txScene", &scene);
    if (scene)
        scene->Release();
    EXPECT_EQ(scene, Expected(c, before));
}

INSTANTIATE_TEST_SUITE_P(Rows, SetSceneTexture, testing::ValuesIn(FACE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Rows beyond the two fighters have no face pictures.
TEST_F(SetSceneTexture, RowsWithoutFacePicturesBindNone)
{
    // Closed eyes on material 2 would bind picture 0 for a fighter, so the false below comes from
    // the row number, not from open eyes.
    g_Char_Work[3].blink_closed = 1;
    EXPECT_FALSE(Set_Scene_Texture(2, 3, false, 0));
    EXPECT_FALSE(Set_Scene_Texture(2, -1, false, 0));
    // A row number equal to the row count is answered with 0, not drawn.
    EXPECT_EQ(Check_Material_Drawn(CHAR_WORK_ROWS, 0), 0);
}

}  // namespace
