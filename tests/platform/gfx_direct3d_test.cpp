// gfx_direct3d_test.cpp -- the recording adapter: caps, format checks, device creation and the backend choice
#include "gfx_test_device.h"

#include "platform/env.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"

#include <string>

namespace {

// Holds one interface and at most one device for a test. The tests shape the results by editing
// the shared record from Get_Record_Gfx_Adapter, and an edit takes effect on the interface already
// made in SetUp.
class RecordAdapter : public testing::Test {
protected:
    void SetUp() override
    {
        // Edits to the adapter record would otherwise outlive the test that made them, so the
        // defaults are restored before the interface is created.
        Reset_Record_Gfx_Adapter();
        d3d = Create_Direct3D(GFX_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
    }
    void TearDown() override
    {
        // The device goes before the interface that made it. It is null when a test made none or
        // when its last creation was refused.
        if (device)
            device->Release();
        d3d->Release();
    }

    // Replaces the current device, always on adapter 0 and without a window. The parameters are in
    // and out: a successful creation can fill in size and format, which the caller then reads from
    // p.
    Gfx_Result Create(Gfx_Device_Type type, uint32_t flags, Gfx_Present_Params *p)
    {
        if (device)
            device->Release();
        // Clearing the pointer after the release keeps TearDown from releasing the same device
        // twice if the next creation is refused.
        device = nullptr;
        return d3d->CreateDevice(0, type, nullptr, flags, p, &device);
    }

    Gfx_Direct3D *d3d = nullptr;
    Gfx_Device *device = nullptr;
};

TEST_F(RecordAdapter, ReportsTheConfiguredCaps)
{
    Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    // Entry 0 is the one the HAL query below reads back, while index 1 of device_available
    // switches the REF type off.
    a.caps[0].VertexShaderVersion = GFX_VS_VERSION(2, 0);
    a.caps[0].PixelShaderVersion = GFX_PS_VERSION(1, 1);
    a.caps[0].StencilCaps &= ~GFX_STENCILCAPS_TWOSIDED;
    Gfx_Caps caps = {};
    ASSERT_EQ(d3d->GetDeviceCaps(0, GFX_DEVTYPE_HAL, &caps), GFX_OK);
    EXPECT_EQ(caps.DeviceType, GFX_DEVTYPE_HAL);
    // Shader versions are compared as plain numbers, so a configured 2.0 has to pass both the 1.1
    // and the 2.0 threshold. The pixel version 1.1 has to land between 1.0 and 2.0.
    EXPECT_GE(caps.VertexShaderVersion, GFX_VS_VERSION(1, 1));
    EXPECT_GE(caps.VertexShaderVersion, GFX_VS_VERSION(2, 0));
    EXPECT_GE(caps.PixelShaderVersion, GFX_PS_VERSION(1, 0));
    EXPECT_LT(caps.PixelShaderVersion, GFX_PS_VERSION(2, 0));
    EXPECT_EQ(caps.StencilCaps & GFX_STENCILCAPS_TWOSIDED, 0u);
    a.device_available[1] = 0;
    EXPECT_EQ(d3d->GetDeviceCaps(0, GFX_DEVTYPE_REF, &caps), GFX_ERR_NOT_AVAILABLE);
    // An adapter number that does not exist is an invalid call, which callers can tell apart from
    // a device type that is merely unavailable.
    EXPECT_EQ(d3d->GetDeviceCaps(1, GFX_DEVTYPE_HAL, &caps), GFX_ERR_INVALID_CALL);

    Gfx_Video_Memory memory = {};
    a.video_memory = {64u << 20, 10u << 20};
    ASSERT_EQ(d3d->GetVideoMemory(&memory), GFX_OK);
    EXPECT_EQ(memory.total, 64u << 20);
    EXPECT_EQ(memory.free, 10u << 20);
}

// The depth formats the capability log lists, for both adapter formats.
TEST_F(RecordAdapter, DepthFormatChecksFollowTheAdapter)
{
    Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    a.depth_formats = {GFX_FMT_D24X8, GFX_FMT_D16};
    std::string accepted;
    // Eight probes are made, two adapter formats times four depth formats. D24S8 and D15S1 are not
    // in the list, so two names per adapter format remain, in the order of these loops.
    for (Gfx_Format adapter_format : {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5}) {
        for (Gfx_Format depth : {GFX_FMT_D24S8, GFX_FMT_D24X8, GFX_FMT_D15S1, GFX_FMT_D16}) {
            if (Gfx_Succeeded(d3d->CheckDeviceFormat(0, GFX_DEVTYPE_HAL, adapter_format, GFX_USAGE_DEPTHSTENCIL,
                                                     GFX_RTYPE_SURFACE, depth)))
                accepted += std::string(Gfx_Format_Name(adapter_format)) + " " + Gfx_Format_Name(depth) + ";";
        }
    }
    EXPECT_EQ(accepted, "X8R8G8B8 D24X8;X8R8G8B8 D16;R5G6B5 D24X8;R5G6B5 D16;");

    // A mismatch is tied to the pair: D24X8 is refused with X8R8G8B8 but still matches R5G6B5 in
    // the second check.
    a.depth_mismatches = {{GFX_FMT_X8R8G8B8, GFX_FMT_D24X8}};
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, GFX_FMT_X8R8G8B8, GFX_FMT_D24X8),
              GFX_ERR_NOT_AVAILABLE);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, GFX_DEVTYPE_HAL, GFX_FMT_R5G6B5, GFX_FMT_R5G6B5, GFX_FMT_D24X8), GFX_OK);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, GFX_FMT_X8R8G8B8, GFX_FMT_D24S8),
              GFX_ERR_NOT_AVAILABLE);   // not a depth format of this adapter
}

TEST_F(RecordAdapter, TextureTargetAndMultisampleChecks)
{
    Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    // Only usage and format vary between the calls; the adapter format stays X8R8G8B8 and the
    // resource type stays texture.
    const auto check = [&](uint32_t usage, Gfx_Format f) {
        return d3d->CheckDeviceFormat(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, usage, GFX_RTYPE_TEXTURE, f);
    };
    // These four results come from the defaults after a reset: DXT formats are not offered until a
    // test adds them, while R32F is accepted as a render target.
    EXPECT_EQ(check(0, GFX_FMT_A4R4G4B4), GFX_OK);
    EXPECT_EQ(check(GFX_USAGE_RENDERTARGET, GFX_FMT_R32F), GFX_OK);
    EXPECT_EQ(check(0, GFX_FMT_DXT1), GFX_ERR_NOT_AVAILABLE);
    EXPECT_EQ(check(0, GFX_FMT_DXT5), GFX_ERR_NOT_AVAILABLE);
    a.render_target_formats = {GFX_FMT_A8R8G8B8};
    EXPECT_EQ(check(GFX_USAGE_RENDERTARGET, GFX_FMT_R32F), GFX_ERR_NOT_AVAILABLE);

    // Starts at a value neither call should return, so the 1 below must have been written by the
    // check. The refused call must then overwrite that 1 with 0.
    uint32_t quality = 9;
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, 1, GFX_MULTISAMPLE_4_SAMPLES,
                                              &quality),
              GFX_OK);
    EXPECT_EQ(quality, 1u);
    a.multisample_types.clear();
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, 1, GFX_MULTISAMPLE_4_SAMPLES,
                                              &quality),
              GFX_ERR_NOT_AVAILABLE);
    EXPECT_EQ(quality, 0u);

    EXPECT_EQ(d3d->CheckDeviceType(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, GFX_FMT_X8R8G8B8, 0), GFX_OK);
    a.display_formats = {GFX_FMT_R5G6B5};
    EXPECT_EQ(d3d->CheckDeviceType(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, GFX_FMT_X8R8G8B8, 0), GFX_ERR_NOT_AVAILABLE);
    EXPECT_EQ(d3d->CheckDeviceType(0, GFX_DEVTYPE_HAL, GFX_FMT_R5G6B5, GFX_FMT_R5G6B5, 0), GFX_OK);
}

// The game tries HAL/HW, HAL/SW, REF/HW, REF/SW until one is accepted.
TEST_F(RecordAdapter, RefusedCombinationsDriveTheFallbackChain)
{
    Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    // The entries name only the vertex processing kind. The loop below adds
    // GFX_CREATE_MULTITHREADED to each request, so a refusal has to match even when other flags
    // are set.
    a.refused_devices = {{GFX_DEVTYPE_HAL, GFX_CREATE_HARDWARE_VERTEXPROCESSING},
                         {GFX_DEVTYPE_HAL, GFX_CREATE_SOFTWARE_VERTEXPROCESSING},
                         {GFX_DEVTYPE_REF, GFX_CREATE_HARDWARE_VERTEXPROCESSING}};
    const Record_Device_Choice chain[] = {{GFX_DEVTYPE_HAL, GFX_CREATE_HARDWARE_VERTEXPROCESSING},
                                          {GFX_DEVTYPE_HAL, GFX_CREATE_SOFTWARE_VERTEXPROCESSING},
                                          {GFX_DEVTYPE_REF, GFX_CREATE_HARDWARE_VERTEXPROCESSING},
                                          {GFX_DEVTYPE_REF, GFX_CREATE_SOFTWARE_VERTEXPROCESSING}};
    // Starts as a failure so that the assertion after the loop can pass only through a creation
    // that succeeded.
    Gfx_Result last = GFX_ERR_FAIL;
    for (const Record_Device_Choice &c : chain) {
        // Built anew for each attempt because device creation may write into the parameters.
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
        last = Create(c.type, c.vertex_processing | GFX_CREATE_MULTITHREADED, &p);
        if (Gfx_Succeeded(last))
            break;
    }
    ASSERT_EQ(last, GFX_OK);
    const std::vector<Record_Create_Attempt> &attempts = Get_Record_Create_Attempts();
    // Refused creations are logged as well as the accepted one: three refusals and the final REF
    // with software processing make four.
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_EQ(attempts[0].result, GFX_ERR_NOT_AVAILABLE);
    EXPECT_EQ(attempts[2].type, GFX_DEVTYPE_REF);
    EXPECT_EQ(attempts[3].result, GFX_OK);
    Gfx_Device_Creation_Params made = {};
    device->GetCreationParameters(&made);
    EXPECT_EQ(made.DeviceType, GFX_DEVTYPE_REF);
    // The device reports the flags as they were requested, with the multithreaded bit still beside
    // the processing kind.
    EXPECT_EQ(made.BehaviorFlags, GFX_CREATE_SOFTWARE_VERTEXPROCESSING | GFX_CREATE_MULTITHREADED);
}

TEST_F(RecordAdapter, BehaviourFlagsNeedExactlyOneVertexProcessingKind)
{
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    // No processing kind at all is refused, and so are two at once in the next call.
    EXPECT_EQ(Create(GFX_DEVTYPE_HAL, GFX_CREATE_MULTITHREADED, &p), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(Create(GFX_DEVTYPE_HAL,
                     GFX_CREATE_HARDWARE_VERTEXPROCESSING | GFX_CREATE_SOFTWARE_VERTEXPROCESSING, &p),
              GFX_ERR_INVALID_CALL);
    // One kind is present here, so the extra bit alone causes the refusal; the same call without
    // it succeeds next.
    EXPECT_EQ(Create(GFX_DEVTYPE_HAL, GFX_CREATE_MIXED_VERTEXPROCESSING | 0x1000000, &p), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(Create(GFX_DEVTYPE_HAL, GFX_CREATE_MIXED_VERTEXPROCESSING, &p), GFX_OK);
    // An unknown device type yields the unavailable code, not the invalid call code used for bad
    // flags.
    EXPECT_EQ(Create(static_cast<Gfx_Device_Type>(3), GFX_CREATE_MIXED_VERTEXPROCESSING, &p), GFX_ERR_NOT_AVAILABLE);
}

TEST_F(RecordAdapter, WindowedParametersTakeTheClientAreaAndDesktopFormat)
{
    Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    // Create passes no window, so the client size has to come from the adapter record: 800 by 600
    // goes in here and comes back through p.
    a.client_width = 800;
    a.client_height = 600;
    a.desktop.Format = GFX_FMT_R5G6B5;
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D16);
    ASSERT_EQ(Create(GFX_DEVTYPE_HAL, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p), GFX_OK);
    EXPECT_EQ(p.BackBufferWidth, 800u);
    EXPECT_EQ(p.BackBufferHeight, 600u);
    EXPECT_EQ(p.BackBufferFormat, GFX_FMT_R5G6B5);

    // A windowed swap chain takes its format from the desktop mode, so creation fails with the
    // same code as the mode query itself.
    a.display_mode_fails = 1;
    // The first creation filled in size and format, so the request is rebuilt to make the adapter
    // look them up again.
    p = Windowed_Params(GFX_FMT_D16);
    EXPECT_EQ(Create(GFX_DEVTYPE_HAL, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p), GFX_ERR_NOT_AVAILABLE);
    Gfx_Display_Mode mode = {};
    EXPECT_EQ(d3d->GetAdapterDisplayMode(0, &mode), GFX_ERR_NOT_AVAILABLE);
}

TEST_F(RecordAdapter, ParametersTheAdapterCannotMeetAreRefused)
{
    // Each case spoils an otherwise acceptable request in one respect. The lambdas capture
    // nothing, which lets them convert to the plain function pointer; the name is printed when a
    // case fails.
    struct Case {
        const char *name;
        void (*edit)(Gfx_Present_Params &);
    };
    const Case cases[] = {
        {"DepthFormatNotOffered", [](Gfx_Present_Params &p) { p.AutoDepthStencilFormat = GFX_FMT_D15S1; }},
        {"DepthNotADepthFormat", [](Gfx_Present_Params &p) { p.AutoDepthStencilFormat = GFX_FMT_A8R8G8B8; }},
        {"EightSamples", [](Gfx_Present_Params &p) { p.MultiSampleType = GFX_MULTISAMPLE_8_SAMPLES; }},
        {"SamplesWithFlip",
         [](Gfx_Present_Params &p) {
             // Four samples are accepted on their own at the end of this test, so it is the
             // pairing with FLIP that is refused here.
             p.MultiSampleType = GFX_MULTISAMPLE_4_SAMPLES;
             p.SwapEffect = GFX_SWAPEFFECT_FLIP;
         }},
        {"FullscreenWithoutSize", [](Gfx_Present_Params &p) { p.Windowed = 0; }},
        {"FullscreenOddFormat",
         [](Gfx_Present_Params &p) {
             p.Windowed = 0;
             // A size is supplied so that the format is the only thing left to refuse, unlike the
             // case before it.
             p.BackBufferWidth = 640;
             p.BackBufferHeight = 480;
             p.BackBufferFormat = GFX_FMT_A4R4G4B4;
         }},
        {"FourBackBuffers", [](Gfx_Present_Params &p) { p.BackBufferCount = 4; }},
        {"NoSwapEffect", [](Gfx_Present_Params &p) { p.SwapEffect = static_cast<Gfx_Swap_Effect>(0); }},
    };
    for (const Case &c : cases) {
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
        c.edit(p);
        EXPECT_EQ(Create(GFX_DEVTYPE_HAL, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p), GFX_ERR_INVALID_CALL) << c.name;
        // A refused creation must not hand out a device; Create cleared the pointer beforehand, so
        // any value here would come from the failed call.
        EXPECT_EQ(device, nullptr) << c.name;
    }
    // Four samples are offered: the same swap chain with DISCARD is made.
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    p.MultiSampleType = GFX_MULTISAMPLE_4_SAMPLES;
    EXPECT_EQ(Create(GFX_DEVTYPE_HAL, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p), GFX_OK);
}

TEST_F(RecordAdapter, ResourceCreationFailsWhereTheAdapterSays)
{
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    ASSERT_EQ(Create(GFX_DEVTYPE_HAL, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p), GFX_OK);
    Record_Gfx_Adapter &a = Get_Record_Gfx_Adapter();
    // A screen-size target the card cannot make, while small ones still work.
    a.max_render_target_size = 512;
    Gfx_Texture *t = nullptr;
    EXPECT_EQ(device->CreateTexture(640, 480, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A4R4G4B4, GFX_POOL_DEFAULT, &t),
              GFX_ERR_OUT_OF_VIDEO_MEMORY);
    EXPECT_EQ(t, nullptr);
    ASSERT_EQ(device->CreateTexture(256, 256, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A1R5G5B5, GFX_POOL_DEFAULT, &t),
              GFX_OK);
    t->Release();
    // This is a count of creations to fail, not a switch: with 1, the first vertex buffer fails
    // and the identical second call succeeds.
    a.failing_creates = 1;
    Gfx_Vertex_Buffer *vb = nullptr;
    EXPECT_EQ(device->CreateVertexBuffer(80, 0, 0x44, GFX_POOL_MANAGED, &vb), GFX_ERR_OUT_OF_VIDEO_MEMORY);
    EXPECT_EQ(device->CreateVertexBuffer(80, 0, 0x44, GFX_POOL_MANAGED, &vb), GFX_OK);
    vb->Release();
    a.texture_formats = {GFX_FMT_A8R8G8B8};
    // A format missing from the list is an invalid call, whereas the size limit and the forced
    // failure report exhausted video memory.
    EXPECT_EQ(device->CreateTexture(16, 16, 1, 0, GFX_FMT_A4R4G4B4, GFX_POOL_MANAGED, &t), GFX_ERR_INVALID_CALL);
    a.available_texture_mem = 12345;
    EXPECT_EQ(device->GetAvailableTextureMem(), 12345u);
}

// The window switch of the game: windowed at the window's size, fullscreen,
// then windowed again.
TEST_F(RecordAdapter, SwapChainFollowsTheWindowAndTakesTheScreenWhenFullscreen)
{
    // Window classes and windows are platform-wide state, so it is reset before and after the test
    // to keep them from reaching others.
    Test_Reset_Platform();
    const Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Def_Window_Proc, nullptr, IDC_ARROW, "Gfx Window"};
    ASSERT_NE(Register_Class_Ex(&wc), 0u);
    Window_Handle window =
        Create_Window_Ex(0, "Gfx Window", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    // Called directly because Create passes no window. The result still goes into the fixture's
    // member, so TearDown releases it if an assertion ends the test early.
    ASSERT_EQ(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, window, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &device), GFX_OK);
    EXPECT_EQ(p.BackBufferWidth, 800u);
    EXPECT_EQ(p.BackBufferHeight, 600u);

    Gfx_Present_Params full = Windowed_Params(GFX_FMT_D24S8);
    full.Windowed = 0;
    full.BackBufferWidth = 1024;
    full.BackBufferHeight = 768;
    full.BackBufferFormat = GFX_FMT_X8R8G8B8;
    // Going fullscreen resizes the window itself, so its client area must read 1024 by 768
    // afterwards.
    ASSERT_EQ(device->Reset(&full), GFX_OK);
    Window_Rect client = {};
    Get_Client_Rect(window, &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);

    // The fresh request has to come back as 800 wide although the window was just 1024, which
    // shows that the size from before fullscreen was restored.
    p = Windowed_Params(GFX_FMT_D24S8);
    ASSERT_EQ(device->Reset(&p), GFX_OK);
    EXPECT_EQ(p.BackBufferWidth, 800u);
    Gfx_Surface *back = nullptr;
    device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
    Gfx_Surface_Desc desc = {};
    back->GetDesc(&desc);
    // Checks the surface itself and not just the reported parameters. GetBackBuffer hands out a
    // reference, which is released before the device.
    EXPECT_EQ(desc.Height, 600u);
    back->Release();
    device->Release();
    // Already released above, while its window still existed; null keeps TearDown from releasing
    // it again.
    device = nullptr;
    Destroy_Window(window);
    Test_Reset_Platform();
}

// ---------------------------------------------------------------------------
// Backend choice

Gfx_Direct3D *Fake_Gl_Factory()
{
    // The new interface holds one reference and AddRef makes it two, so a first Release returns 1
    // where a plain recording interface returns 0.
    Gfx_Direct3D *d3d = Create_Record_Direct3D();
    d3d->AddRef();   // marks it as made by this factory
    return d3d;
}

// The backend registration and the platform environment are shared by the whole process, so both
// are put back after each test.
class GfxBackendChoice : public testing::Test {
protected:
    void TearDown() override
    {
        // Registering a null factory removes the backend, and the reload then discards the
        // headless value the test wrote.
        Register_Gfx_Backend(GFX_BACKEND_GL, nullptr);
        Reload_Platform_Env();
    }
};

TEST_F(GfxBackendChoice, HeadlessAlwaysRecordsAndADesktopBackendWinsOtherwise)
{
    Platform_Env &env = Get_Platform_Env();
    // The reference gives access to the live environment, so the change affects the very next
    // backend choice.
    env.headless = false;
    EXPECT_EQ(Choose_Gfx_Backend(), GFX_BACKEND_RECORD);   // no desktop backend registered
    Register_Gfx_Backend(GFX_BACKEND_GL, Fake_Gl_Factory);
    EXPECT_EQ(Choose_Gfx_Backend(), GFX_BACKEND_GL);
    Gfx_Direct3D *gl = Create_Direct3D(GFX_SDK_VERSION);
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->Release(), 1u);   // the fake's extra reference
    gl->Release();
    // The GL factory is still registered at this point, so this shows that headless outranks a
    // desktop backend.
    env.headless = true;
    EXPECT_EQ(Choose_Gfx_Backend(), GFX_BACKEND_RECORD);
    Gfx_Direct3D *record = Create_Direct3D(GFX_SDK_VERSION);
    ASSERT_NE(record, nullptr);
    // A count of 0 after one release proves that the interface did not come from the fake factory.
    EXPECT_EQ(record->Release(), 0u);
    // A version other than the expected one yields no interface at all.
    EXPECT_EQ(Create_Direct3D(GFX_SDK_VERSION - 1), nullptr);
}

}  // namespace
