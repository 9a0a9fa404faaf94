// sdl_dialog.cpp -- the desktop's dialog drawer: each dialog in its own SDL window with an
// OpenGL 3 context and a Dear ImGui context; its face's glyphs; screenshots
#include "platform/env.h"
#include "platform/file.h"
#include "platform/sdl/sdl_dialog_local.h"
#include "platform/sdl/sdl_local.h"
#include "platform/window_local.h"

#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Draws each open dialog with its own OpenGL and Dear ImGui contexts in a window that belongs to
// the window layer. Opening takes a slot in s_drawn, creates both contexts and builds the glyph
// atlas; each draw refreshes that atlas if the texts changed, renders one frame and then passes on
// what the person did. Both libraries work on a current context, so the work is bracketed by
// saving and restoring what was current. Input events find their dialog through s_drawn by window
// id, and closing tears everything down and frees the slot.
inline constexpr int GL_MAJOR = 3;
inline constexpr int GL_MINOR = 3;
inline constexpr const char *GLSL_VERSION = "#version 330 core";
// 64 MB, the size limit given to Read_Whole_File; it also fits the int that Build_Atlas casts the
// size to.
inline constexpr size_t FACE_FILE_MAX = 64u << 20;

// The window is borrowed and is not destroyed here. The atlas keeps pointers into face and glyphs,
// so both must outlive it and may change only when it is rebuilt.
struct Drawn_Dialog {
    SDL_Window *window;
    SDL_GLContext gl;
    ImGuiContext *imgui;
    int platform_ready, renderer_ready;   // Dear ImGui's SDL and OpenGL halves started
    std::vector<uint8_t> face;   // the font file, kept for the atlas's rebuilds
    int face_index;
    ImVector<ImWchar> glyphs;    // what the atlas holds: the texts' characters and Latin-1
};

// One entry per open dialog; null marks a free slot.
constinit Drawn_Dialog *s_drawn[DIALOG_MAX] = {};

// What was current before a dialog drew, put back afterwards: the game's
// own OpenGL device may share the thread.
struct Current {
    SDL_Window *window;
    SDL_GLContext gl;
    ImGuiContext *imgui;
};

// Pair each call with Leave, passing it the value returned here.
Current Enter(Drawn_Dialog &dd)
{
    Current before = {SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext(), ImGui::GetCurrentContext()};
    SDL_GL_MakeCurrent(dd.window, dd.gl);
    ImGui::SetCurrentContext(dd.imgui);
    return before;
}

void Leave(const Current &before)
{
    // With no OpenGL context current before, the dialog's stays current; the ImGui context is put
    // back even when it was null.
    if (before.gl)
        SDL_GL_MakeCurrent(before.window, before.gl);
    ImGui::SetCurrentContext(before.imgui);
}

// The characters the dialog shows now. New ones (a label set at run time,
// a controller's name) make the atlas build again.
ImVector<ImWchar> Wanted_Glyphs(const Dialog_Rec &d)
{
    // The dialog's ImGui context must be current, because the default ranges come from its atlas.
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(ImGui::GetIO().Fonts->GetGlyphRangesDefault());
    for (const Dialog_Control &c : d.controls) {
        builder.AddText(c.text.c_str());
        for (const std::string &item : c.items)
            builder.AddText(item.c_str());
    }
    ImVector<ImWchar> ranges;
    // The ranges are first and last pairs ending in a zero: the letters A, B and C alone would
    // give 0x41, 0x43, 0.
    builder.BuildRanges(&ranges);
    return ranges;
}

bool Same_Glyphs(const ImVector<ImWchar> &a, const ImVector<ImWchar> &b)
{
    // Equal sizes are needed before memcmp may read both arrays. The builder emits ranges in
    // ascending order, so the same characters compare equal whatever order the texts use them in.
    return a.Size == b.Size && std::memcmp(a.Data, b.Data, static_cast<size_t>(a.Size) * sizeof(ImWchar)) == 0;
}

void Build_Atlas(Drawn_Dialog &dd, const Dialog_Rec &d)
{
    ImGuiIO &io = ImGui::GetIO();
    io.Fonts->Clear();
    if (dd.face.empty()) {
        io.Fonts->AddFontDefault();
    } else {
        ImFontConfig config;
        // The bytes belong to dd.face; if the atlas owned them it would free the vector's memory.
        config.FontDataOwnedByAtlas = false;
        config.FontNo = dd.face_index;
        config.PixelSnapH = true;
        io.Fonts->AddFontFromMemoryTTF(dd.face.data(), static_cast<int>(dd.face.size()),
                                       static_cast<float>(d.font_pixels), &config, dd.glyphs.Data);
    }
    io.Fonts->Build();
}

void Refresh_Glyphs(Drawn_Dialog &dd, const Dialog_Rec &d)
{
    ImVector<ImWchar> wanted = Wanted_Glyphs(d);
    if (Same_Glyphs(wanted, dd.glyphs))
        return;
    // The swap comes before the build, which reads dd.glyphs; the old ranges are freed with the
    // local on return.
    dd.glyphs.swap(wanted);
    Build_Atlas(dd, d);
    // The texture still holds the old atlas, so it is made again, which needs the dialog's OpenGL
    // context current.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void Load_Face(Drawn_Dialog &dd, const Dialog_Rec &d)
{
    const std::string file = Find_Dialog_Face_File(d.face_name, &dd.face_index);
    if (file.empty() || !Read_Whole_File(file.c_str(), dd.face, FACE_FILE_MAX)) {
        std::fprintf(stderr, "dialog: no face for \"%s\"; Japanese text will not show\n", d.face_name.c_str());
        // An empty face makes Build_Atlas fall back to ImGui's built-in font.
        dd.face.clear();
    }
}

// QUILLANE_SCREENSHOT: the drawn dialog as DIR/dialog_NNNNNN.png every K dialog frames.
void Write_Screenshot(const Dialog_Rec &d, int width, int height)
{
    const Platform_Env &env = Get_Platform_Env();
    // The test for a positive interval guards the modulo. An interval of 30 writes at frames 30,
    // 60, 90 and so on.
    if (env.screenshot.empty() || env.screenshot_every <= 0 || d.frames % static_cast<uint32_t>(env.screenshot_every))
        return;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    // Rows must follow each other without padding, as the copy below steps by exactly width * 4
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; y++) {
        // With a height of 480, image row 0 is read from row 479 and image row 479 from row 0.
        const uint8_t *src = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];   // OpenGL's rows go up
        uint8_t *dst = &rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; x++)
            std::memcpy(dst + x * 3, src + x * 4, 3);
    }
    // An error here is not reported on its own; if the directory is missing, the write below fails
    // and says so.
    std::error_code ignored;
    std::filesystem::create_directories(env.screenshot, ignored);
    char name[32];
    std::snprintf(name, sizeof name, "dialog_%06u.png", d.frames);
    const std::string path = (std::filesystem::path(env.screenshot) / name).string();
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3))
        std::fprintf(stderr, "dialog: cannot write %s\n", path.c_str());
}

// Also takes a half-opened dialog: each part is released only if it was started, with the renderer
// before the platform half and the ImGui context before the OpenGL one.
void Destroy(Drawn_Dialog *dd)
{
    if (dd->imgui) {
        Current before = Enter(*dd);
        if (dd->renderer_ready)
            ImGui_ImplOpenGL3_Shutdown();
        if (dd->platform_ready)
            ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(dd->imgui);
        // If this context was the current one, Leave would otherwise put back a pointer to a
        // destroyed context.
        if (before.imgui == dd->imgui)
            before.imgui = nullptr;
        Leave(before);
    }
    if (dd->gl) {
        // Leave may have left or made this context current, so it is released from the thread
        // before it is deleted.
        if (SDL_GL_GetCurrentContext() == dd->gl)
            SDL_GL_MakeCurrent(dd->window, nullptr);
        SDL_GL_DeleteContext(dd->gl);
    }
    for (Drawn_Dialog *&slot : s_drawn)
        if (slot == dd)
            slot = nullptr;
    delete dd;
}

int Open_Drawn(Dialog_Rec &d)
{
    SDL_Window *window = Get_Sdl_Window(d.window);
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
        return 0;
    Drawn_Dialog *&slot = *std::find(s_drawn, s_drawn + DIALOG_MAX, nullptr);
    if (&slot == s_drawn + DIALOG_MAX)
        return 0;
    auto *dd = new Drawn_Dialog{};
    // The slot is filled at once so that Destroy can clear it on each failure path below.
    slot = dd;
    dd->window = window;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_MAJOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_MINOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // Saved by hand, since Enter needs contexts that do not exist yet, and before
    // SDL_GL_CreateContext, which makes the new context current.
    Current before = {SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext(), ImGui::GetCurrentContext()};
    dd->gl = SDL_GL_CreateContext(window);
    if (!dd->gl) {
        std::fprintf(stderr, "dialog: no OpenGL %d.%d context: %s\n", GL_MAJOR, GL_MINOR, SDL_GetError());
        Leave(before);
        Destroy(dd);
        return 0;
    }
    SDL_GL_SetSwapInterval(0);   // the dialog's frame timer paces the drawing
    dd->imgui = ImGui::CreateContext();
    // Needed because CreateContext does not leave the new context current when another one already
    // was.
    ImGui::SetCurrentContext(dd->imgui);
    ImGuiIO &io = ImGui::GetIO();
    io.IniFilename = nullptr;   // no layout file: the template places everything
    io.LogFilename = nullptr;
    Apply_Dialog_Style();
    dd->platform_ready = ImGui_ImplSDL2_InitForOpenGL(window, dd->gl);
    // The renderer is started only after the platform half; the two flags tell Destroy which of
    // them to shut down.
    dd->renderer_ready = dd->platform_ready && ImGui_ImplOpenGL3_Init(GLSL_VERSION);
    int ok = dd->renderer_ready;
    if (ok) {
        Load_Face(*dd, d);
        dd->glyphs = Wanted_Glyphs(d);
        Build_Atlas(*dd, d);
        ok = ImGui_ImplOpenGL3_CreateDeviceObjects();
    }
    // Restored before the result is looked at, so success and failure both leave the caller's
    // contexts in place.
    Leave(before);
    if (!ok) {
        std::fprintf(stderr, "dialog: Dear ImGui could not start on OpenGL\n");
        Destroy(dd);
        return 0;
    }
    d.drawn = dd;
    return 1;
}

void Draw_Drawn(Dialog_Rec &d)
{
    auto *dd = static_cast<Drawn_Dialog *>(d.drawn);
    Current before = Enter(*dd);
    // Must come before NewFrame: ImGui locks the atlas while a frame is being built.
    Refresh_Glyphs(*dd, d);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    std::vector<Dialog_Person_Action> actions;
    constexpr ImGuiWindowFlags FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("##dialog", nullptr, FLAGS))
        Draw_Dialog_Controls(d, actions);
    // ImGui requires End after each Begin, even one that returned false.
    ImGui::End();
    ImGui::Render();

    int width = 0, height = 0;
    // The size in pixels, which can be larger than the window's size on a high-density display.
    SDL_GL_GetDrawableSize(dd->window, &width, &height);
    glViewport(0, 0, width, height);
    const ImVec4 face = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    glClearColor(face.x, face.y, face.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Read before the swap, after which the back buffer's contents are undefined.
    Write_Screenshot(d, width, height);
    SDL_GL_SwapWindow(dd->window);
    Leave(before);

    // Reported once the frame is done: the procedure hears of them from the message loop.
    const Window_Handle window = d.window;
    for (const Dialog_Person_Action &a : actions) {
        if (a.kind == SCRIPT_CLICK)
            Click_Dialog_Button(window, a.id);
        else if (a.kind == SCRIPT_SELECT)
            Choose_Dialog_Combo_Item(window, a.id, a.value);
        else if (a.kind == SCRIPT_SLIDER)
            Move_Dialog_Trackbar(window, a.id, a.value);
    }
}

void Close_Drawn(Dialog_Rec &d)
{
    Destroy(static_cast<Drawn_Dialog *>(d.drawn));
    d.drawn = nullptr;
}

constexpr Dialog_Drawer SDL_DIALOG_DRAWER = {Open_Drawn, Draw_Drawn, Close_Drawn};

// The window an input or window event is meant for; 0 for other events.
Uint32 Event_Window_Id(const SDL_Event &e)
{
    // Each event type keeps its window id in its own member of the union, so only the member
    // matching the type may be read. SDL window ids start at 1, which leaves 0 free to mean none.
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return e.window.windowID;
    case SDL_MOUSEMOTION:
        return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.windowID;
    case SDL_MOUSEWHEEL:
        return e.wheel.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return e.key.windowID;
    case SDL_TEXTINPUT:
        return e.text.windowID;
    default:
        return 0;
    }
}

}  // namespace

void Install_Sdl_Dialog_Drawer()
{
    Set_Dialog_Drawer(&SDL_DIALOG_DRAWER);
}

void Forward_Sdl_Dialog_Event(const SDL_Event &e)
{
    const Uint32 id = Event_Window_Id(e);
    if (!id)
        return;
    for (Drawn_Dialog *dd : s_drawn) {
        if (!dd || SDL_GetWindowID(dd->window) != id)
            continue;
        // Only the ImGui context is switched: handling an event records input and draws nothing,
        // so the OpenGL context can stay as it is.
        ImGuiContext *before = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(dd->imgui);
        ImGui_ImplSDL2_ProcessEvent(&e);
        ImGui::SetCurrentContext(before);
    }
}
