// device_test.cpp -- Init_Dx_G: capability log, option checks, creation chain, companions; Set_Present_Params
#include "render_fixture.h"

#include "platform/file.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Capability log and the depth format it leads to

struct Caps_Log_Case {
    const char *name;
    uint32_t vertex_shader;
    uint32_t pixel_shader;
    // What the simulated adapter offers. The test writes these lists into the recording adapter
    // before start-up.
    std::vector<Gfx_Format> depth_formats;
    std::vector<Gfx_Format> display_formats;
    // Pairs of display and depth format that exist but cannot be used together. The log does not
    // take them into account, while the choice of the depth format does.
    std::vector<Record_Format_Pair> depth_mismatches;
    const char *log;
    // D24X8 is taken when it exists and matches, otherwise D24S8, and with that the device gets a
    // stencil.
    Gfx_Format depth;     // chosen for the device
    int stencil;
};

// A version line is written when the adapter has at least that version, so pixel shader 1.1 earns
// the 1.0 line and not the 2.0 one. The depth lines run through the depth formats for X8R8G8B8
// first and then for R5G6B5.
const Caps_Log_Case CAPS_LOG_CASES[] = {
    {"AllShaders", GFX_VS_VERSION(3, 0), GFX_PS_VERSION(3, 0), {GFX_FMT_D24S8, GFX_FMT_D24X8, GFX_FMT_D16},
     {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5}, {},
     "Test Start\nVertexShaderVersion 1.1 OK\nVertexShaderVersion 2.0 OK\nPixelShaderVersion 1.0 OK\n"
     "PixelShaderVersion 2.0 OK\n\nD3DUSAGE_DEPTHSTENCIL\n"
     "D3DFMT_X8R8G8B8 D3DFMT_D24S8 OK\nD3DFMT_X8R8G8B8 D3DFMT_D24X8 OK\nD3DFMT_X8R8G8B8 D3DFMT_D16 OK\n"
     "D3DFMT_R5G6B5 D3DFMT_D24S8 OK\nD3DFMT_R5G6B5 D3DFMT_D24X8 OK\nD3DFMT_R5G6B5 D3DFMT_D16 OK\n",
     GFX_FMT_D24X8, 0},
    {"Vs20Ps11", GFX_VS_VERSION(2, 0), GFX_PS_VERSION(1, 1), {GFX_FMT_D24X8, GFX_FMT_D16},
     {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5}, {},
     "Test Start\nVertexShaderVersion 1.1 OK\nVertexShaderVersion 2.0 OK\nPixelShaderVersion 1.0 OK\n"
     "\nD3DUSAGE_DEPTHSTENCIL\n"
     "D3DFMT_X8R8G8B8 D3DFMT_D24X8 OK\nD3DFMT_X8R8G8B8 D3DFMT_D16 OK\n"
     "D3DFMT_R5G6B5 D3DFMT_D24X8 OK\nD3DFMT_R5G6B5 D3DFMT_D16 OK\n",
     GFX_FMT_D24X8, 0},
    // Version 1.0 earns no line; every depth format of the log is usable.
    {"Vs10NoPixelShader", GFX_VS_VERSION(1, 0), 0, {GFX_FMT_D24S8, GFX_FMT_D24X8, GFX_FMT_D15S1, GFX_FMT_D16},
     {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5}, {},
     "Test Start\n\nD3DUSAGE_DEPTHSTENCIL\n"
     "D3DFMT_X8R8G8B8 D3DFMT_D24S8 OK\nD3DFMT_X8R8G8B8 D3DFMT_D24X8 OK\nD3DFMT_X8R8G8B8 D3DFMT_D15S1 OK\n"
     "D3DFMT_X8R8G8B8 D3DFMT_D16 OK\n"
     "D3DFMT_R5G6B5 D3DFMT_D24S8 OK\nD3DFMT_R5G6B5 D3DFMT_D24X8 OK\nD3DFMT_R5G6B5 D3DFMT_D15S1 OK\n"
     "D3DFMT_R5G6B5 D3DFMT_D16 OK\n",
     GFX_FMT_D24X8, 0},
    // No 16-bit display: the R5G6B5 lines are missing. Only D24S8 exists, so the device gets stencil.
    {"StencilOnlyAdapter", GFX_VS_VERSION(1, 1), GFX_PS_VERSION(1, 0), {GFX_FMT_D24S8}, {GFX_FMT_X8R8G8B8}, {},
     "Test Start\nVertexShaderVersion 1.1 OK\nPixelShaderVersion 1.0 OK\n\nD3DUSAGE_DEPTHSTENCIL\n"
     "D3DFMT_X8R8G8B8 D3DFMT_D24S8 OK\n",
     GFX_FMT_D24S8, 1},
    // D24X8 exists but does not match the back buffer: the log still lists it.
    {"D24X8Mismatch", GFX_VS_VERSION(3, 0), GFX_PS_VERSION(3, 0), {GFX_FMT_D24S8, GFX_FMT_D24X8},
     {GFX_FMT_X8R8G8B8}, {{GFX_FMT_X8R8G8B8, GFX_FMT_D24X8}},
     "Test Start\nVertexShaderVersion 1.1 OK\nVertexShaderVersion 2.0 OK\nPixelShaderVersion 1.0 OK\n"
     "PixelShaderVersion 2.0 OK\n\nD3DUSAGE_DEPTHSTENCIL\n"
     "D3DFMT_X8R8G8B8 D3DFMT_D24S8 OK\nD3DFMT_X8R8G8B8 D3DFMT_D24X8 OK\n",
     GFX_FMT_D24S8, 1},
};

class CapsLog : public Render_Test, public testing::WithParamInterface<Caps_Log_Case> {};

TEST_P(CapsLog, ListsTheAdapterAndChoosesTheDepthFormat)
{
    const Caps_Log_Case &c = GetParam();
    Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    // The adapter has to be set up before Init_Dx_G, which reads the capabilities, writes the log
    // and picks the format in one go.
    a.caps[0].VertexShaderVersion = c.vertex_shader;
    a.caps[0].PixelShaderVersion = c.pixel_shader;
    a.depth_formats = c.depth_formats;
    a.display_formats = c.display_formats;
    a.depth_mismatches = c.depth_mismatches;

    ASSERT_EQ(Init_Dx_G(), 1);
    EXPECT_EQ(dir.read("Log.txt"), c.log);
    EXPECT_EQ(g_Present_Params.AutoDepthStencilFormat, c.depth);
    // The flag is compared with the case and so is the device itself, since a flag that disagreed
    // with the real depth buffer would lead to stencil work on a buffer without stencil.
    EXPECT_EQ(g_Stencil_Available, c.stencil);
    EXPECT_EQ(Gfx_Depth_Has_Stencil(g_Device), c.stencil);
}

INSTANTIATE_TEST_SUITE_P(Adapters, CapsLog, testing::ValuesIn(CAPS_LOG_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Presentation parameters

struct Present_Case {
    const char *name;
    // Runs after the fixture's set-up and before Set_Present_Params, so it can change both the
    // adapter and the game's settings for one case.
    std::function<void(Record_Gfx_Adapter &)> setup;   // adapter and settings
    Gfx_Format back_buffer;
    // 0 x 0 in the windowed cases, which leaves the size to the window; the fullscreen cases name
    // 640 x 480.
    uint32_t width, height;
    int windowed;
    int depth_buffer;
    Gfx_Format depth;
    int stencil;
    Gfx_Multisample_Type multisample;
    uint32_t interval;
    // 0 leaves the rate to the driver. Only the fullscreen case with refresh_60 set asks for 60.
    uint32_t refresh;
    // g_Custom.depth16 after the call: 1 in the case where the requested 16-bit depth buffer is
    // refused, 0 in the others.
    int depth16_after;
    // Shadow volumes need stencil, so without it the call itself changes g_Custom.shadow_mode to
    // SHADOW_BLOB.
    int shadow_after;
};

constexpr uint32_t IMMEDIATE = GFX_PRESENT_INTERVAL_IMMEDIATE;
constexpr uint32_t ONE = GFX_PRESENT_INTERVAL_ONE;
constexpr Gfx_Multisample_Type NO_MS = GFX_MULTISAMPLE_NONE;

const Present_Case PRESENT_CASES[] = {
    {"WindowedDefault", [](Record_Gfx_Adapter &) {}, GFX_FMT_X8R8G8B8, 0, 0, 1, 1, GFX_FMT_D24X8, 0, NO_MS,
     IMMEDIATE, 0, 0, SHADOW_BLOB},
    {"WindowedTakesTheDesktopFormat", [](Record_Gfx_Adapter &a) { a.desktop.Format = GFX_FMT_R5G6B5; },
     GFX_FMT_R5G6B5, 0, 0, 1, 1, GFX_FMT_D24X8, 0, NO_MS, IMMEDIATE, 0, 0, SHADOW_BLOB},
    {"FullscreenVsyncAt60",
     [](Record_Gfx_Adapter &) {
         g_Display_Mode = DISPLAY_FULLSCREEN;
         g_Custom.vsync = 1;
         g_Custom.refresh_60 = 1;
     },
     GFX_FMT_X8R8G8B8, 640, 480, 0, 1, GFX_FMT_D24X8, 0, NO_MS, ONE, 60, 0, SHADOW_BLOB},
    {"FullscreenWithout32BitDisplay",
     [](Record_Gfx_Adapter &a) {
         g_Display_Mode = DISPLAY_FULLSCREEN;
         // With X8R8G8B8 gone from the display formats, the back buffer falls back to R5G6B5; the
         // depth format is still D24X8.
         a.display_formats = {GFX_FMT_R5G6B5};
     },
     GFX_FMT_R5G6B5, 640, 480, 0, 1, GFX_FMT_D24X8, 0, NO_MS, IMMEDIATE, 0, 0, SHADOW_BLOB},
    {"StencilWhenD24X8DoesNotMatch",
     [](Record_Gfx_Adapter &a) { a.depth_mismatches = {{GFX_FMT_X8R8G8B8, GFX_FMT_D24X8}}; }, GFX_FMT_X8R8G8B8, 0,
     0, 1, 1, GFX_FMT_D24S8, 1, NO_MS, IMMEDIATE, 0, 0, SHADOW_BLOB},
    {"NoStencilEntryAsksForStencil", [](Record_Gfx_Adapter &) { g_Custom.depth_no_stencil = 1; }, GFX_FMT_X8R8G8B8,
     0, 0, 1, 1, GFX_FMT_D24S8, 1, NO_MS, IMMEDIATE, 0, 0, SHADOW_BLOB},
    {"ShadowVolumesTakeStencil", [](Record_Gfx_Adapter &) { g_Custom.shadow_mode = SHADOW_VOLUME; },
     GFX_FMT_X8R8G8B8, 0, 0, 1, 1, GFX_FMT_D24S8, 1, NO_MS, IMMEDIATE, 0, 0, SHADOW_VOLUME},
    {"Depth16Granted", [](Record_Gfx_Adapter &) { g_Depth16_Request = 1; }, GFX_FMT_X8R8G8B8, 0, 0, 1, 1,
     GFX_FMT_D16, 0, NO_MS, IMMEDIATE, 0, 0, SHADOW_BLOB},
    // The request wins over the stencil the shadows wanted; they fall back to blob shadows.
    {"Depth16GrantedOverShadowVolumes",
     [](Record_Gfx_Adapter &) {
         g_Depth16_Request = 1;
         g_Custom.shadow_mode = SHADOW_VOLUME;
     },
     GFX_FMT_X8R8G8B8, 0, 0, 1, 1, GFX_FMT_D16, 0, NO_MS, IMMEDIATE, 0, 0, SHADOW_BLOB},
    {"Depth16RefusedLeavesNoDepthBuffer",
     [](Record_Gfx_Adapter &a) {
         g_Depth16_Request = 1;
         g_Custom.shadow_mode = SHADOW_VOLUME;
         // D16 is missing from the list, so the request cannot be met. The expected result is no
         // depth buffer at all, with the format unknown, and not one of the 24-bit formats that
         // are there.
         a.depth_formats = {GFX_FMT_D24S8, GFX_FMT_D24X8};
     },
     GFX_FMT_X8R8G8B8, 0, 0, 1, 0, GFX_FMT_UNKNOWN, 0, NO_MS, IMMEDIATE, 0, 1, SHADOW_BLOB},
    {"AntialiasGranted", [](Record_Gfx_Adapter &) { g_Custom.antialias = 1; }, GFX_FMT_X8R8G8B8, 0, 0, 1, 1,
     GFX_FMT_D24X8, 0, GFX_MULTISAMPLE_4_SAMPLES, IMMEDIATE, 0, 0, SHADOW_BLOB},
    {"AntialiasRefusedSilently",
     [](Record_Gfx_Adapter &a) {
         g_Custom.antialias = 1;
         // Antialiasing asks for 4 samples. An adapter with 2 gets none rather than the smaller
         // number.
         a.multisample_types = {GFX_MULTISAMPLE_2_SAMPLES};
     },
     GFX_FMT_X8R8G8B8, 0, 0, 1, 1, GFX_FMT_D24X8, 0, NO_MS, IMMEDIATE, 0, 0, SHADOW_BLOB},
};

class SetPresentParams : public Render_Test, public testing::WithParamInterface<Present_Case> {
protected:
    void SetUp() override
    {
        Render_Test::SetUp();
        // Init_Dx_G makes this object during start-up; here Set_Present_Params is called alone,
        // and it returns false without one.
        g_D3d = Create_Direct3D(GFX_SDK_VERSION);
        ASSERT_NE(g_D3d, nullptr);
    }
};

TEST_P(SetPresentParams, BuildsTheRecord)
{
    const Present_Case &c = GetParam();
    c.setup(Get_Record_Gfx_Adapter());
    ASSERT_TRUE(Set_Present_Params());

    // The call fills g_Present_Params_New and leaves it to the caller to copy the record into
    // g_Present_Params, as is done below before the device is created.
    const Gfx_Present_Params &p = g_Present_Params_New;
    EXPECT_EQ(p.BackBufferFormat, c.back_buffer);
    EXPECT_EQ(p.BackBufferWidth, c.width);
    EXPECT_EQ(p.BackBufferHeight, c.height);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.SwapEffect, GFX_SWAPEFFECT_DISCARD);
    EXPECT_EQ(p.Windowed, c.windowed);
    EXPECT_EQ(p.EnableAutoDepthStencil, c.depth_buffer);
    EXPECT_EQ(p.AutoDepthStencilFormat, c.depth);
    EXPECT_EQ(p.MultiSampleType, c.multisample);
    EXPECT_EQ(p.PresentationInterval, c.interval);
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, c.refresh);
    EXPECT_EQ(g_Stencil_Available, c.stencil);
    EXPECT_EQ(g_Custom.depth16, c.depth16_after);
    EXPECT_EQ(g_Custom.shadow_mode, c.shadow_after);

    // The device made with the record has what the flag says, and the frame
    // clear asks only for what exists.
    g_Present_Params = p;
    ASSERT_EQ(g_D3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr,
                                  GFX_CREATE_HARDWARE_VERTEXPROCESSING | GFX_CREATE_MULTITHREADED, &g_Present_Params,
                                  &g_Device),
              GFX_OK);
    EXPECT_EQ(Gfx_Depth_Has_Stencil(g_Device), g_Stencil_Available);
    // Direct3D refuses a clear that names a depth or stencil buffer the device lacks, so the flags
    // must follow the buffer really made. In Depth16RefusedLeavesNoDepthBuffer neither flag may be
    // set.
    const uint32_t flags = Get_Frame_Clear_Flags();
    EXPECT_EQ((flags & GFX_CLEAR_ZBUFFER) != 0, c.depth_buffer == 1);
    EXPECT_EQ((flags & GFX_CLEAR_STENCIL) != 0, c.stencil == 1);
    EXPECT_EQ(g_Device->Clear(0, nullptr, flags, 0xFF000000u, 1.0f, 0), GFX_OK);
}

INSTANTIATE_TEST_SUITE_P(Settings, SetPresentParams, testing::ValuesIn(PRESENT_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SetPresentParams, FailsWhenTheDesktopModeCannotBeRead)
{
    // A windowed back buffer takes the desktop's format, so an unreadable desktop mode ends the
    // call. GetParam must not be used in this test, as it runs from the fixture without a
    // parameter.
    Get_Record_Gfx_Adapter().display_mode_fails = 1;
    EXPECT_FALSE(Set_Present_Params());
    g_Display_Mode = DISPLAY_FULLSCREEN;   // fullscreen does not need it
    EXPECT_TRUE(Set_Present_Params());
}

TEST(SetPresentParamsWithoutDirect3D, Fails)
{
    // Checks that no earlier test left its object behind; with one the call below would have
    // something to work with.
    ASSERT_EQ(g_D3d, nullptr);
    EXPECT_FALSE(Set_Present_Params());
}

// ---------------------------------------------------------------------------
// Options that need a pixel-shader version

struct Option_Case {
    const char *name;
    // Changes g_Custom only; the shader version comes from the next field, so option and adapter
    // can be combined freely.
    std::function<void()> set;
    uint32_t pixel_shader;
    const char *message;   // null: start-up goes on
};

// The rows fix the limits: shadow volumes are refused at 1.0 and pass at 1.1, glare is refused at
// 1.4 and passes at 2.0. Version 1.4 is the last one before 2.0, so that limit is tested from
// directly below.
const Option_Case OPTION_CASES[] = {
    {"ShadowVolumeWithoutPs11", [] { g_Custom.shadow_mode = SHADOW_VOLUME; }, GFX_PS_VERSION(1, 0),
     "影の設定を変えてください"},
    {"ShadowVolumeWithPs11", [] { g_Custom.shadow_mode = SHADOW_VOLUME; }, GFX_PS_VERSION(1, 1), nullptr},
    {"ShadowMapWithoutPs20", [] { g_Custom.shadow_mode = SHADOW_MAP; }, GFX_PS_VERSION(1, 4),
     "影の設定を変えてください"},
    {"GlareWithoutPs20", [] { g_Custom.glare = 1; }, GFX_PS_VERSION(1, 4), "グレアのチェックを外してください"},
    {"GlareWithPs20", [] { g_Custom.glare = 1; }, GFX_PS_VERSION(2, 0), nullptr},
    {"EdgePostWithoutPs11", [] { g_Custom.edge_type = EDGE_POST; }, GFX_PS_VERSION(1, 0),
     "エッジ２のチェックを外してください"},
    {"HaloWithoutPs20", [] { g_Custom.halo_shader = 1; }, GFX_PS_VERSION(1, 1),
     "後光シェーダのチェックを外してください"},
    {"FirstCheckWins",
     [] {
         // Both options fail with no pixel shader, and one message about the shadows is expected:
         // the shadow check comes first and ends the start-up.
         g_Custom.glare = 1;
         g_Custom.shadow_mode = SHADOW_VOLUME;
     },
     0, "影の設定を変えてください"},
    {"NoShaderOptionsNeedNothing", [] {}, 0, nullptr},
};

class OptionCheck : public Render_Test, public testing::WithParamInterface<Option_Case> {};

TEST_P(OptionCheck, RefusesOptionsTheAdapterCannotServe)
{
    const Option_Case &c = GetParam();
    Get_Record_Gfx_Adapter().caps[0].PixelShaderVersion = c.pixel_shader;
    c.set();
    // Starts at -1, which neither branch below accepts, so the 0 or 1 checked there can only come
    // from the call.
    int result = -1;
    const std::string boxes = Capture_Boxes([&] { result = Init_Dx_G(); });
    if (c.message) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(boxes, std::string("MSGBOX: ") + c.message + "\n");
        EXPECT_TRUE(Get_Record_Create_Attempts().empty());   // no device was tried
        EXPECT_EQ(g_Device, nullptr);
    } else {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(boxes, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Options, OptionCheck, testing::ValuesIn(OPTION_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Device creation chain

struct Chain_Case {
    const char *name;
    int software_vp;
    int no_shader;
    uint32_t vertex_shader;
    // One entry can refuse several ways of vertex processing through a mask: {HAL, HW | SW} covers
    // both HAL attempts.
    std::vector<Record_Device_Choice> refused;
    // The exact sequence, the successful attempt last; nothing may be tried after a device has
    // been made.
    std::vector<Record_Device_Choice> attempts;
    const char *message;   // null: a device was made by the last attempt
};

constexpr uint32_t HW = GFX_CREATE_HARDWARE_VERTEXPROCESSING;
constexpr uint32_t SW = GFX_CREATE_SOFTWARE_VERTEXPROCESSING;
constexpr Gfx_Device_Type HAL = GFX_DEVTYPE_HAL;
constexpr Gfx_Device_Type REF = GFX_DEVTYPE_REF;
const std::vector<Record_Device_Choice> REFUSE_ALL = {{HAL, HW | SW}, {REF, HW | SW}};

// Hardware vertex processing on HAL is tried first if the adapter has vertex shaders or no_shader
// is set; without either the chain starts at HAL software. software_vp allows a single attempt.
// The number in the message tells the chains apart: 0 for one attempt, 1 for three and 2 for four.
const Chain_Case CHAIN_CASES[] = {
    {"SoftwareOnlyTriesHalSoftware", 1, 0, GFX_VS_VERSION(3, 0), {{HAL, SW}}, {{HAL, SW}}, "D3Dデバイスエラー:0"},
    {"SoftwareOnlySucceeds", 1, 0, GFX_VS_VERSION(3, 0), {}, {{HAL, SW}}, nullptr},
    {"VertexShadersTryFour", 0, 0, GFX_VS_VERSION(1, 0), REFUSE_ALL,
     {{HAL, HW}, {HAL, SW}, {REF, HW}, {REF, SW}}, "D3Dデバイスエラー:2"},
    {"NoShaderSettingTriesFour", 0, 1, 0, REFUSE_ALL, {{HAL, HW}, {HAL, SW}, {REF, HW}, {REF, SW}},
     "D3Dデバイスエラー:2"},
    {"NoVertexShadersTryThree", 0, 0, 0, REFUSE_ALL, {{HAL, SW}, {REF, HW}, {REF, SW}}, "D3Dデバイスエラー:1"},
    {"FallsBackToHalSoftware", 0, 0, GFX_VS_VERSION(2, 0), {{HAL, HW}}, {{HAL, HW}, {HAL, SW}}, nullptr},
    {"FallsBackToReference", 0, 0, 0, {{HAL, SW}}, {{HAL, SW}, {REF, HW}}, nullptr},
};

class CreationChain : public Render_Test, public testing::WithParamInterface<Chain_Case> {};

TEST_P(CreationChain, TriesTheCombinationsInOrder)
{
    const Chain_Case &c = GetParam();
    Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    a.caps[0].VertexShaderVersion = c.vertex_shader;
    a.refused_devices = c.refused;
    g_Custom.software_vp = c.software_vp;
    g_Custom.no_shader = c.no_shader;

    int result = -1;
    const std::string boxes = Capture_Boxes([&] { result = Init_Dx_G(); });

    const std::vector<Record_Create_Attempt> &attempts = Get_Record_Create_Attempts();
    ASSERT_EQ(attempts.size(), c.attempts.size());
    for (size_t i = 0; i < attempts.size(); i++) {
        EXPECT_EQ(attempts[i].type, c.attempts[i].type) << "attempt " << i;
        // The table leaves out the multithreaded flag; every attempt has to carry it besides its
        // kind of vertex processing.
        EXPECT_EQ(attempts[i].behavior_flags, c.attempts[i].vertex_processing | GFX_CREATE_MULTITHREADED)
            << "attempt " << i;
    }
    if (c.message) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(g_Device, nullptr);
        EXPECT_EQ(boxes, std::string("MSGBOX: ") + c.message + "\n");
    } else {
        EXPECT_EQ(result, 1);
        ASSERT_NE(g_Device, nullptr);
        Gfx_Device_Creation_Params made = {};
        g_Device->GetCreationParameters(&made);
        EXPECT_EQ(made.DeviceType, c.attempts.back().type);
        EXPECT_EQ(boxes, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, CreationChain, testing::ValuesIn(CHAIN_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The whole start-up

class InitDxG : public Render_Test {
protected:
    // The trace of one Init_Dx_G run.
    std::string Traced_Init(int *result)
    {
        g_Debug_Log_On = 1;
        g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
        *result = Init_Dx_G();
        // The file is closed before it is read, so that buffered lines have reached it, and the
        // pointer is cleared so that nothing later writes to a closed file.
        Close_File(g_Debug_Log_File);
        g_Debug_Log_File = nullptr;
        return dir.read("Game_Debug.txt");
    }
};

bool Same_Color(const Gfx_Color_Value &c, float r, float g, float b, float a)
{
    // Exact comparison suits colours that are stored as given constants and not computed.
    return c.r == r && c.g == g && c.b == b && c.a == a;
}

TEST_F(InitDxG, BringsUpTheDeviceAndItsCompanions)
{
    Get_Record_Gfx_Adapter().video_memory = {64u << 20, 10u << 20};
    // Screen size and client area are changed together, so the viewport checked below has one size
    // to agree with.
    g_Screen_Width = 800.0f;
    g_Screen_Height = 600.0f;
    Get_Record_Gfx_Adapter().client_width = 800;
    Get_Record_Gfx_Adapter().client_height = 600;
    int result = 0;
    const std::string trace = Traced_Init(&result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(trace, "Init_Dx_G_Init\nInit_Dx_G_0\nInit_Dx_G_1\nInit_Dx_G_2\nInit_Dx_Draw_Create\n"
                     "Init_Dx_Draw_Create_2\n");

    ASSERT_NE(g_D3d, nullptr);
    ASSERT_NE(g_Device, nullptr);
    EXPECT_NE(g_Sprite, nullptr);
    ASSERT_NE(g_Ddraw, nullptr);
    EXPECT_EQ(g_Device_Caps.DeviceType, GFX_DEVTYPE_HAL);
    EXPECT_EQ(g_Ddraw_Caps.size, DDRAW_CAPS_SIZE);
    EXPECT_EQ(g_Ddraw_Caps.vid_mem_total, 64u << 20);
    EXPECT_EQ(g_Ddraw_Caps.vid_mem_free, 10u << 20);
    // A second read must return the new amount, which shows that Read_Ddraw_Caps asks again and
    // does not hand back what start-up stored.
    Get_Record_Gfx_Adapter().video_memory.free = 5u << 20;   // the title screen reads again
    EXPECT_EQ(Read_Ddraw_Caps(), 1);
    EXPECT_EQ(g_Ddraw_Caps.vid_mem_free, 5u << 20);

    Gfx_Viewport viewport = {};
    g_Device->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Width, 800u);
    EXPECT_EQ(viewport.Height, 600u);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
}

TEST_F(InitDxG, FillsTheMaterialsAndTheLight)
{
    // Row 6 gets a value first, so the black expected below shows that start-up writes such rows
    // as well; without this a row that was skipped could pass by being zero from the beginning.
    g_Effect_Material[6].Diffuse = {9.0f, 9.0f, 9.0f, 9.0f};   // rows without values end black
    ASSERT_EQ(Init_Dx_G(), 1);

    EXPECT_TRUE(Same_Color(g_Fixed_Material.Diffuse, 0.8f, 0.8f, 0.8f, 0.0f));
    EXPECT_TRUE(Same_Color(g_Fixed_Material.Ambient, 0.3f, 0.3f, 0.3f, 0.0f));
    EXPECT_TRUE(Same_Color(g_Fixed_Material.Emissive, 0.2f, 0.2f, 0.2f, 0.0f));
    EXPECT_TRUE(Same_Color(g_Select_Material.Diffuse, 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(Same_Color(g_Select_Material.Emissive, 1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Same_Color(g_Effect_Material[0].Diffuse, 2.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Same_Color(g_Effect_Material[7].Ambient, 0.1f, 0.1f, 1.0f, 0.0f));
    EXPECT_TRUE(Same_Color(g_Effect_Material[15].Emissive, 0.1f, 0.1f, 0.1f, 0.0f));
    for (int row : {5, 6, 8, 14}) {
        EXPECT_TRUE(Same_Color(g_Effect_Material[row].Diffuse, 0, 0, 0, 0)) << row;
        EXPECT_TRUE(Same_Color(g_Effect_Material[row].Emissive, 0, 0, 0, 0)) << row;
    }
    for (const Gfx_Material &m : g_Effect_Material)
        EXPECT_EQ(m.Power, 0.0f);

    EXPECT_EQ(g_Light0.Type, GFX_LIGHT_DIRECTIONAL);
    EXPECT_TRUE(Same_Color(g_Light0.Diffuse, 1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Same_Color(g_Light0.Ambient, 0.6f, 0.6f, 0.6f, 0.0f));
    EXPECT_TRUE(Same_Color(g_Light0.Specular, 0, 0, 0, 0));
    // The direction is (-2, -2, -1) brought to unit length: the root of 4 + 4 + 1 is 3. Thirds are
    // not exact in a float, hence the tolerance.
    EXPECT_NEAR(g_Light0.Direction.x, -2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(g_Light0.Direction.y, -2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(g_Light0.Direction.z, -1.0f / 3.0f, 1e-6f);
}

TEST_F(InitDxG, FillsTheFadeQuad)
{
    ASSERT_EQ(Init_Dx_G(), 1);
    ASSERT_NE(g_Fade_Quad_Vb, nullptr);
    Gfx_Vertex_Buffer_Desc desc = {};
    g_Fade_Quad_Vb->GetDesc(&desc);
    // Four vertices of 20 bytes: four floats and a 32-bit colour.
    EXPECT_EQ(desc.Size, 80u);
    EXPECT_EQ(desc.FVF, uint32_t(GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE));
    EXPECT_EQ(desc.Pool, GFX_POOL_MANAGED);
    EXPECT_EQ(desc.Usage, uint32_t(GFX_USAGE_WRITEONLY));

    struct Vertex {
        float x, y, z, rhw;
        uint32_t color;
    };
    // Positions are already in screen space, as XYZRHW vertices skip the transforms, with rhw 1.
    // The order, bottom left, top left, bottom right, top right, is one that a triangle strip can
    // draw as a quad.
    const Vertex expected[4] = {{0, 480, 0, 1, 0x6FFFFF80}, {0, 0, 0, 1, 0x6FFFFF80},
                                {640, 480, 0, 1, 0x6FFFFF80}, {640, 0, 0, 1, 0x6FFFFF80}};
    void *data = nullptr;
    ASSERT_EQ(g_Fade_Quad_Vb->Lock(0, 0, &data, GFX_LOCK_READONLY), GFX_OK);
    Vertex got[4];
    // Copied out while the buffer is locked, because the pointer must not be used after Unlock.
    std::memcpy(got, data, sizeof got);
    g_Fade_Quad_Vb->Unlock();
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(got[i].x, expected[i].x) << i;
        EXPECT_EQ(got[i].y, expected[i].y) << i;
        EXPECT_EQ(got[i].z, expected[i].z) << i;
        EXPECT_EQ(got[i].rhw, expected[i].rhw) << i;
        EXPECT_EQ(got[i].color, expected[i].color) << i;
    }
}

Gfx_Direct3D *No_Direct3D()
{
    return nullptr;
}

TEST_F(InitDxG, ReportsAMissingDirect3DObject)
{
    // Swaps the factory of the recording backend for one that returns null, which stands for a
    // system without Direct3D.
    Register_Gfx_Backend(GFX_BACKEND_RECORD, No_Direct3D);
    int result = -1;
    const std::string boxes = Capture_Boxes([&] { result = Init_Dx_G(); });
    // Undone right after the run, since later tests would otherwise get no Direct3D object either.
    Register_Gfx_Backend(GFX_BACKEND_RECORD, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes, "MSGBOX: D3DCreateエラー\n");
    // The log lists what the object reports, so without one it is not even started.
    EXPECT_FALSE(dir.exists("Log.txt"));
}

TEST_F(InitDxG, GoesOnWhenTheCapabilityLogCannotBeWritten)
{
    std::filesystem::create_directory(dir.path() + "/Log.txt");   // a folder in the file's place
    int result = -1;
    // Opening a path for writing fails when a folder has that name. Start-up does not depend on
    // the log, so it shows the box and goes on to make the device.
    const std::string boxes = Capture_Boxes([&] { result = Init_Dx_G(); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(boxes, "MSGBOX: stream_Log Err\n");
    EXPECT_NE(g_Device, nullptr);
}

TEST_F(InitDxG, EndsSilentlyWhenThePresentationParametersFail)
{
    Get_Record_Gfx_Adapter().display_mode_fails = 1;
    int result = -1;
    std::string trace;
    const std::string boxes = Capture_Boxes([&] { trace = Traced_Init(&result); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes, "");
    // The trace stops after its second step, which places the failure before device creation;
    // Log.txt exists because the capabilities were logged earlier.
    EXPECT_EQ(trace, "Init_Dx_G_Init\nInit_Dx_G_0\n");
    EXPECT_TRUE(Get_Record_Create_Attempts().empty());
    EXPECT_TRUE(dir.exists("Log.txt"));
}

// A granted 16-bit depth buffer has no stencil: nothing may clear or draw
// with stencil on it.
TEST_F(InitDxG, SixteenBitDepthNeverLeadsToStencilWork)
{
    // The two settings pull in opposite directions: shadow volumes want a stencil and D16 has
    // none. The depth request wins, and the shadow mode has to follow it.
    g_Depth16_Request = 1;
    g_Custom.shadow_mode = SHADOW_VOLUME;
    ASSERT_EQ(Init_Dx_G(), 1);
    EXPECT_EQ(g_Present_Params.AutoDepthStencilFormat, GFX_FMT_D16);
    EXPECT_EQ(g_Stencil_Available, 0);
    EXPECT_EQ(Gfx_Depth_Has_Stencil(g_Device), 0);
    EXPECT_EQ(g_Custom.shadow_mode, SHADOW_BLOB);
    EXPECT_EQ(Get_Frame_Clear_Flags(), uint32_t(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER));
    EXPECT_EQ(g_Device->Clear(0, nullptr, Get_Frame_Clear_Flags(), 0xFF000000u, 1.0f, 0), GFX_OK);
}

}  // namespace
