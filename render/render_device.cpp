// render_device.cpp -- device start-up: capability log, option checks, creation chain, sprite, materials
#include "render/render_local.h"

#include "platform/file.h"
#include "platform/msgbox.h"
#include "core/core.h"

#include <cstring>
#include <string>

namespace {

constexpr const char *CAPS_LOG_FILE = "Log.txt";

constexpr const char *MSG_D3D_CREATE = "D3DCreateエラー";
constexpr const char *MSG_CAPS_LOG = "stream_Log Err";
constexpr const char *MSG_SPRITE_CREATE = "D3DXCreateSpriteエラー";

// ---------------------------------------------------------------------------
// Capability log

struct Named_Format {
    Gfx_Format format;
    const char *name;
};

constexpr Named_Format LOG_ADAPTER_FORMATS[] = {
    {GFX_FMT_X8R8G8B8, "D3DFMT_X8R8G8B8"},
    {GFX_FMT_R5G6B5, "D3DFMT_R5G6B5"},
};

constexpr Named_Format LOG_DEPTH_FORMATS[] = {
    {GFX_FMT_D24S8, "D3DFMT_D24S8"},
    {GFX_FMT_D24X8, "D3DFMT_D24X8"},
    {GFX_FMT_D15S1, "D3DFMT_D15S1"},
    {GFX_FMT_D16, "D3DFMT_D16"},
};

// One row per line of the log. The member pointer names the capability field to test, so vertex
// and pixel versions share one loop.
struct Shader_Line {
    uint32_t Gfx_Caps::*caps_field;   // the vertex- or pixel-shader version
    uint32_t version;                 // written when the adapter has at least this
    const char *text;
};

constexpr Shader_Line LOG_SHADER_LINES[] = {
    {&Gfx_Caps::VertexShaderVersion, GFX_VS_VERSION(1, 1), "VertexShaderVersion 1.1 OK\n"},
    {&Gfx_Caps::VertexShaderVersion, GFX_VS_VERSION(2, 0), "VertexShaderVersion 2.0 OK\n"},
    {&Gfx_Caps::PixelShaderVersion, GFX_PS_VERSION(1, 0), "PixelShaderVersion 1.0 OK\n"},
    {&Gfx_Caps::PixelShaderVersion, GFX_PS_VERSION(2, 0), "PixelShaderVersion 2.0 OK\n"},
};

// Every line goes to the file at once, so a crash in a later check still
// leaves the lines before it.
void Write_Log_Line(FILE *f, const char *text)
{
    std::fputs(text, f);
    std::fflush(f);
}

// Reads g_Device_Caps and calls g_D3d, so both must be set up before. A log that cannot be opened
// costs a message box and the log itself; start-up goes on.
void Write_Caps_Log()
{
    FILE *f = Open_File(CAPS_LOG_FILE, "w");
    if (!f) {
        Message_Box(g_Main_Window, MSG_CAPS_LOG, "", MB_OK | MB_TOPMOST);
        return;
    }
    Write_Log_Line(f, "Test Start\n");
    for (const Shader_Line &line : LOG_SHADER_LINES) {
        // Each row is tested on its own, so versions add up: an adapter with vertex shader 2.0
        // passes both the 1.1 and the 2.0 row and gets both lines.
        if (g_Device_Caps.*line.caps_field >= line.version)
            Write_Log_Line(f, line.text);
    }
    Write_Log_Line(f, "\n");
    Write_Log_Line(f, "D3DUSAGE_DEPTHSTENCIL\n");
    for (const Named_Format &adapter : LOG_ADAPTER_FORMATS) {
        for (const Named_Format &depth : LOG_DEPTH_FORMATS) {
            // Tries every depth format under every adapter format, 2 x 4 = 8 pairs. A refused pair
            // leaves no line, so a format missing from the log is one the adapter turned down.
            if (Gfx_Failed(g_D3d->CheckDeviceFormat(0, GFX_DEVTYPE_HAL, adapter.format, GFX_USAGE_DEPTHSTENCIL,
                                                    GFX_RTYPE_SURFACE, depth.format)))
                continue;
            const std::string text = std::string(adapter.name) + " " + depth.name + " OK\n";
            Write_Log_Line(f, text.c_str());
        }
    }
    Close_File(f);
}

// ---------------------------------------------------------------------------
// Options that need a pixel-shader version

struct Option_Check {
    int Custom_Settings::*field;
    int value;                // the setting that needs the shader
    uint32_t pixel_shader;    // lowest version that serves it
    const char *message;
};

// The order decides which message is shown when several options fail. The shadow setting has two
// rows because its two values need different shader versions.
constexpr Option_Check OPTION_CHECKS[] = {
    {&Custom_Settings::shadow_mode, SHADOW_VOLUME, GFX_PS_VERSION(1, 1), "影の設定を変えてください"},
    {&Custom_Settings::shadow_mode, SHADOW_MAP, GFX_PS_VERSION(2, 0), "影の設定を変えてください"},
    {&Custom_Settings::glare, 1, GFX_PS_VERSION(2, 0), "グレアのチェックを外してください"},
    {&Custom_Settings::edge_type, EDGE_POST, GFX_PS_VERSION(1, 1), "エッジ２のチェックを外してください"},
    {&Custom_Settings::halo_shader, 1, GFX_PS_VERSION(2, 0), "後光シェーダのチェックを外してください"},
};

// The message of the first option the adapter cannot serve; null when all can be.
const char *Find_Unserved_Option()
{
    for (const Option_Check &check : OPTION_CHECKS) {
        // A row counts only when the option holds exactly its value. With SHADOW_MAP chosen on a
        // pixel shader 1.1 adapter, the first row does not match, the second does, and 1.1 is
        // below 2.0, so its message is returned.
        if (g_Custom.*check.field == check.value &&
            g_Device_Caps.PixelShaderVersion < check.pixel_shader)
            return check.message;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Device creation chains

struct Device_Choice {
    Gfx_Device_Type type;
    uint32_t vertex_processing;
};

// Attempts are tried from the first up to count; the entries behind count are zero filler and must
// not be read. A longer chain needs a larger array as well as a new count.
struct Device_Chain {
    Device_Choice attempts[4];
    int count;
    const char *message;   // when every attempt failed
};

constexpr Device_Choice HAL_HW = {GFX_DEVTYPE_HAL, GFX_CREATE_HARDWARE_VERTEXPROCESSING};
constexpr Device_Choice HAL_SW = {GFX_DEVTYPE_HAL, GFX_CREATE_SOFTWARE_VERTEXPROCESSING};
constexpr Device_Choice REF_HW = {GFX_DEVTYPE_REF, GFX_CREATE_HARDWARE_VERTEXPROCESSING};
constexpr Device_Choice REF_SW = {GFX_DEVTYPE_REF, GFX_CREATE_SOFTWARE_VERTEXPROCESSING};

// The number that ends each message tells which chain was in use when device creation failed.
constexpr Device_Chain CHAIN_SOFTWARE_ONLY = {{HAL_SW}, 1, "D3Dデバイスエラー:0"};
constexpr Device_Chain CHAIN_NO_VERTEX_SHADER = {{HAL_SW, REF_HW, REF_SW}, 3, "D3Dデバイスエラー:1"};
constexpr Device_Chain CHAIN_FULL = {{HAL_HW, HAL_SW, REF_HW, REF_SW}, 4, "D3Dデバイスエラー:2"};

// The software setting outranks everything else and leaves a single attempt. Otherwise only an
// adapter without vertex shaders, with no_shader at zero, loses the hardware attempt on the HAL
// device.
const Device_Chain &Choose_Device_Chain()
{
    if (g_Custom.software_vp == 1)
        return CHAIN_SOFTWARE_ONLY;
    if (g_Device_Caps.VertexShaderVersion >= GFX_VS_VERSION(1, 0) || g_Custom.no_shader != 0)
        return CHAIN_FULL;
    return CHAIN_NO_VERTEX_SHADER;
}

// The loader thread makes resources while the main thread draws, so every
// device is created multithreaded.
int Create_Device_By_Chain(const Device_Chain &chain)
{
    for (int i = 0; i < chain.count; i++) {
        const Device_Choice &choice = chain.attempts[i];
        const uint32_t flags = choice.vertex_processing | GFX_CREATE_MULTITHREADED;
        // The first success ends the chain, so the order of the attempts is the order of
        // preference: CHAIN_FULL reaches the reference device only after both HAL attempts have
        // failed.
        if (Gfx_Succeeded(g_D3d->CreateDevice(0, choice.type, g_Main_Window, flags, &g_Present_Params, &g_Device)))
            return 1;
        // A failed attempt must leave null behind, since drawing code tests g_Device to learn
        // whether there is a device.
        g_Device = nullptr;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Materials, light and the fade quad

struct Material_Row {
    // The index is stored with the colours because the table has gaps: it goes from row 4 to 7 and
    // then to 15. g_Effect_Material therefore needs at least 16 entries.
    int row;
    Gfx_Color_Value diffuse, ambient, emissive;
};

// Rows not listed stay black.
constexpr Material_Row EFFECT_MATERIAL_ROWS[] = {
    {0, {2.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.1f, 0.1f, 0.0f}, {0.5f, 0.1f, 0.1f, 0.0f}},
    {1, {0.0f, 0.0f, 2.0f, 0.0f}, {0.1f, 0.1f, 0.5f, 0.0f}, {0.1f, 0.1f, 0.5f, 0.0f}},
    {2, {1.0f, 1.0f, 1.0f, 0.0f}, {0.2f, 0.2f, 0.2f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}},
    {3, {0.0f, 2.0f, 0.0f, 0.0f}, {0.1f, 0.5f, 0.1f, 0.0f}, {0.1f, 0.5f, 0.1f, 0.0f}},
    {4, {1.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.1f, 0.0f}, {0.5f, 0.5f, 0.1f, 0.0f}},
    {7, {0.0f, 0.0f, 2.0f, 0.0f}, {0.1f, 0.1f, 1.0f, 0.0f}, {0.1f, 0.1f, 1.0f, 0.0f}},
    {15, {1.0f, 1.0f, 1.0f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}},
};

// Members that are not passed in stay zero from the initialiser.
constexpr Gfx_Material Make_Material(Gfx_Color_Value diffuse, Gfx_Color_Value ambient, Gfx_Color_Value emissive)
{
    Gfx_Material m = {};
    m.Diffuse = diffuse;
    m.Ambient = ambient;
    m.Emissive = emissive;
    return m;
}

constexpr Gfx_Vector3 LIGHT0_DIRECTION = {-2.0f, -2.0f, -1.0f};

void Fill_Materials_And_Light()
{
    g_Fixed_Material = Make_Material({0.8f, 0.8f, 0.8f, 0.0f}, {0.3f, 0.3f, 0.3f, 0.0f}, {0.2f, 0.2f, 0.2f, 0.0f});
    g_Select_Material = Make_Material({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
    g_Effect_Material = {};
    for (const Material_Row &row : EFFECT_MATERIAL_ROWS)
        g_Effect_Material[row.row] = Make_Material(row.diffuse, row.ambient, row.emissive);

    g_Light0 = {};
    g_Light0.Type = GFX_LIGHT_DIRECTIONAL;
    g_Light0.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    g_Light0.Ambient = {0.6f, 0.6f, 0.6f, 0.0f};
    // The direction is brought to length 1: (-2, -2, -1) has length 3 and becomes about (-0.67,
    // -0.67, -0.33).
    Vec3_Normalize(&g_Light0.Direction, &LIGHT0_DIRECTION);
}

struct Fade_Vertex {
    float x, y, z, rhw;
    uint32_t color;
};
// Four floats and one 32-bit colour, 16 + 4 bytes. The vertex format below describes exactly this
// layout, so padding or a new field would make the device misread each vertex.
static_assert(sizeof(Fade_Vertex) == 20);

// Drawn without a texture: with the device's default stages its colour and
// alpha pass straight through.
constexpr uint32_t FADE_QUAD_FVF = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE;
// The top byte is the alpha: 0x6F is 111 of 255, about 44 percent.
constexpr uint32_t FADE_QUAD_COLOR = 0x6FFFFF80;   // translucent pale yellow
constexpr int FADE_QUAD_VERTICES = 4;

// Needs the created device and the final screen size, which is written into the vertices here. A
// failure to create the buffer does not stop start-up; it leaves g_Fade_Quad_Vb null.
void Create_Fade_Quad()
{
    if (Gfx_Failed(g_Device->CreateVertexBuffer(sizeof(Fade_Vertex) * FADE_QUAD_VERTICES, GFX_USAGE_WRITEONLY,
                                                FADE_QUAD_FVF, GFX_POOL_MANAGED, &g_Fade_Quad_Vb))) {
        g_Fade_Quad_Vb = nullptr;
        return;
    }
    const float w = g_Screen_Width;
    const float h = g_Screen_Height;
    // Strip order is bottom left, top left, bottom right, top right, giving triangles 0-1-2 and
    // 1-2-3. Positions are already in pixels, with rhw 1, so no matrix moves them: at 640 by 480
    // the third vertex is (640, 480).
    const Fade_Vertex strip[FADE_QUAD_VERTICES] = {
        {0.0f, h, 0.0f, 1.0f, FADE_QUAD_COLOR},
        {0.0f, 0.0f, 0.0f, 1.0f, FADE_QUAD_COLOR},
        {w, h, 0.0f, 1.0f, FADE_QUAD_COLOR},
        {w, 0.0f, 0.0f, 1.0f, FADE_QUAD_COLOR},
    };
    void *data = nullptr;
    if (Gfx_Failed(g_Fade_Quad_Vb->Lock(0, 0, &data, 0)))
        return;
    std::memcpy(data, strip, sizeof strip);
    g_Fade_Quad_Vb->Unlock();
}

void Show_Device_Message(const char *text)
{
    Message_Box(g_Main_Window, text, "", MB_OK | MB_TOPMOST);
}

}  // namespace

/*
Init_Dx_G

Brings the device up once at start-up. On failure the objects made so far
stay in their globals: Release_All releases them.
*/
int Init_Dx_G()
{
    Write_Debug_Log("Init_Dx_G_Init\n");
    g_D3d = Create_Direct3D(GFX_SDK_VERSION);
    if (!g_D3d) {
        Show_Device_Message(MSG_D3D_CREATE);
        return 0;
    }

    Write_Debug_Log("Init_Dx_G_0\n");
    // Zeroed first, so a query that fills nothing in leaves shader versions of 0, which the option
    // check and the chain choice read as no shader support.
    g_Device_Caps = {};
    g_D3d->GetDeviceCaps(0, GFX_DEVTYPE_HAL, &g_Device_Caps);
    // Written ahead of the steps that can end start-up, so the log is there to explain a refused
    // option or a failed device.
    Write_Caps_Log();

    if (!Set_Present_Params())
        return 0;
    // Device creation reads g_Present_Params, so the new values have to be copied over before the
    // chain runs.
    g_Present_Params = g_Present_Params_New;
    Write_Debug_Log("Init_Dx_G_1\n");

    // Done before a device exists: a setting the adapter cannot serve ends start-up with a message
    // naming the option to change.
    if (const char *message = Find_Unserved_Option()) {
        Show_Device_Message(message);
        return 0;
    }

    const Device_Chain &chain = Choose_Device_Chain();
    if (!Create_Device_By_Chain(chain)) {
        Show_Device_Message(chain.message);
        return 0;
    }

    // Without the sprite no frame could ever be drawn (the frame step skips
    // them all), so a failure ends start-up like a missing device.
    Write_Debug_Log("Init_Dx_G_2\n");
    // A reported success that hands back no sprite counts as a failure too.
    if (Gfx_Failed(Create_Sprite(g_Device, &g_Sprite)) || !g_Sprite) {
        g_Sprite = nullptr;
        Show_Device_Message(MSG_SPRITE_CREATE);
        return 0;
    }

    Fill_Materials_And_Light();
    Create_Fade_Quad();
    Set_Full_Viewport();

    Write_Debug_Log("Init_Dx_Draw_Create\n");
    // Both globals point to the same object from here on. The extra reference lets each be
    // released on its own without destroying the object under the other.
    g_D3d->AddRef();
    g_Ddraw = g_D3d;
    // The result is not needed here: missing memory figures do not stop start-up.
    Read_Ddraw_Caps();
    Write_Debug_Log("Init_Dx_Draw_Create_2\n");
    return 1;
}

// Clears the record and sets its size before anything can fail, so a return of 0 leaves both
// memory figures at zero rather than at values from an earlier call.
int Read_Ddraw_Caps()
{
    g_Ddraw_Caps = {};
    g_Ddraw_Caps.size = DDRAW_CAPS_SIZE;
    if (!g_Ddraw)
        return 0;
    Gfx_Video_Memory memory = {};
    if (Gfx_Failed(g_Ddraw->GetVideoMemory(&memory)))
        return 0;
    g_Ddraw_Caps.vid_mem_total = memory.total;
    g_Ddraw_Caps.vid_mem_free = memory.free;
    return 1;
}
