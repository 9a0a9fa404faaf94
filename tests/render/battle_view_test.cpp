// battle_view_test.cpp -- the battle's view and projection made from the battle camera's eye, with and without a
// device, at a 4:3 and a wide screen
#include "render_fixture.h"

#include "battle/battle_view.h"

namespace {

// Each case is a camera and a screen size. SetBattleView puts them in the globals and works out
// the expected matrices, then its tests check what Set_Battle_View makes of them with and without
// a device.
struct View_Case {
    const char *name;
    std::array<float, 3> eye, look_at;
    float width, height;
};

// In each row the eye is 3 above and 42 behind the point it looks at.
const View_Case VIEW_CASES[] = {
    {"Rest", {0, 813, 2042}, {0, 810, 2000}, 640, 480},
    {"PulledBackWide", {0, 851, 2267}, {0, 848, 2225}, 1280, 720},
    {"AtTheEdge", {3107.1428f, 813, 2042}, {3107.1428f, 810, 2000}, 640, 480},
};

void PrintTo(const View_Case &c, std::ostream *os)
{
    *os << c.name;
}

void Expect_Same_Matrix(const Gfx_Matrix &a, const Gfx_Matrix &b)
{
    // Exact equality works because the expected matrices come from fixed functions with the same
    // inputs; a different order of operations could differ in the last bit.
    for (int r = 0; r < 4; r++)
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(a.m[r][k], b.m[r][k]) << "[" << r << "][" << k << "]";
}

class SetBattleView : public Render_Test, public testing::WithParamInterface<View_Case> {
protected:
    void SetUp() override
    {
        Render_Test::SetUp();
        saved_view = g_Camera_View;
        const View_Case &c = GetParam();
        g_Camera_View = {c.eye, c.look_at};
        g_Screen_Width = c.width;
        g_Screen_Height = c.height;
        const Gfx_Vector3 eye = {c.eye[0], c.eye[1], c.eye[2]};
        const Gfx_Vector3 at = {c.look_at[0], c.look_at[1], c.look_at[2]};
        const Gfx_Vector3 up = {0, 1, 0};
        Matrix_Look_At_RH(&expected_view, &eye, &at, &up);
        // The opening angle of 0.69813174 is 40 degrees in radians, and the near plane lies at 1.
        Matrix_Perspective_Fov_RH(&expected_proj, 0.69813174f, c.width / c.height, 1.0f, g_Far_Clip);
    }

    void TearDown() override
    {
        // Put back before the base class ends, as the camera is a global that outlives the test.
        g_Camera_View = saved_view;
        Render_Test::TearDown();
    }

    Camera_View saved_view = {};
    Gfx_Matrix expected_view = {};
    Gfx_Matrix expected_proj = {};
};

TEST_P(SetBattleView, GivesTheCamerasViewToTheDevice)
{
    ASSERT_EQ(Init_Dx_G(), 1);
    const Camera_View before = g_Camera_View;
    ASSERT_EQ(Set_Battle_View(), 1);
    Expect_Same_Matrix(g_View_Matrix, expected_view);
    Expect_Same_Matrix(g_Proj_Matrix, expected_proj);
    Gfx_Matrix on_device;
    g_Device->GetTransform(GFX_TS_VIEW, &on_device);
    Expect_Same_Matrix(on_device, expected_view);
    g_Device->GetTransform(GFX_TS_PROJECTION, &on_device);
    Expect_Same_Matrix(on_device, expected_proj);
    // The drawing only reads the camera.
    EXPECT_EQ(g_Camera_View.eye, before.eye);
    EXPECT_EQ(g_Camera_View.look_at, before.look_at);
}

TEST_P(SetBattleView, MakesTheMatricesWithoutADevice)
{
    ASSERT_EQ(g_Device, nullptr);
    // 0 reports that no device took the matrices, yet the globals are still filled for code that
    // runs without one.
    EXPECT_EQ(Set_Battle_View(), 0);
    Expect_Same_Matrix(g_View_Matrix, expected_view);
    Expect_Same_Matrix(g_Proj_Matrix, expected_proj);
}

INSTANTIATE_TEST_SUITE_P(Views, SetBattleView, testing::ValuesIn(VIEW_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
