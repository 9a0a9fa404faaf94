// sdl_window.cpp -- the game window on SDL: native windows, the event pump, desktop start-up
#include "platform/desktop.h"
#include "platform/env.h"
#include "platform/gl/gl_gfx.h"
#include "platform/sdl/sdl_local.h"
#include "platform/window_local.h"

#include <SDL.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The key table is keyed by USB HID usages, which SDL's scancodes are.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_UP == 82 &&
              SDL_SCANCODE_KP_0 == 98 && SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_INTERNATIONAL3 == 137);

namespace {

inline constexpr int FALLBACK_DESKTOP_WIDTH = 1024;
inline constexpr int FALLBACK_DESKTOP_HEIGHT = 768;

constinit int s_gl_windows = 0;      // the video driver can make OpenGL windows
constinit int s_no_display = 0;      // outside headless mode, SDL fell back to a driver no one sees
// 0 means that no event type could be had, and Backend_Wake then does nothing.
constinit Uint32 s_wake_event = 0;
constinit std::atomic<int> s_desktop_failed = 0;   // boxes may fail on the loader thread too

// The driver was named in SDL_VIDEODRIVER (SDL takes an empty value as none).
int Driver_Asked_For()
{
    const char *asked = std::getenv("SDL_VIDEODRIVER");
    return asked && *asked;
}

int Is_Invisible_Driver(const char *driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Wayland's client library, asked with no socket, no absolute display path
// and no absolute run-time folder to look in, prints an error of its own
// before it fails. When no variable can lead to a Wayland display, SDL is
// given its other drivers in their own order so that nothing but the game
// speaks.
void Skip_Unnamed_Wayland()
{
    const char *display = std::getenv("WAYLAND_DISPLAY");
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    // A bare name such as "wayland-0" is looked up in the run-time folder, so by itself it leads
    // nowhere; with the folder set to an absolute path the function leaves SDL's choice alone.
    if (std::getenv("WAYLAND_SOCKET") || (display && display[0] == '/') || (runtime && runtime[0] == '/'))
        return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        const char *name = SDL_GetVideoDriver(i);
        if (!name || std::strcmp(name, "wayland") == 0)
            continue;
        drivers += drivers.empty() ? "" : ",";
        drivers += name;
    }
    // SDL reads the hint when its video starts, so this must run before SDL_Init. The list is
    // separated by commas, as in "x11,dummy".
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

SDL_Window *Native(const Window_Rec &w)
{
    return static_cast<SDL_Window *>(w.native);
}

// Carries SDL's window events over to the game's record of that window. SDL windows without a
// record are passed over.
void Handle_Window_Event(const SDL_WindowEvent &e)
{
    Window_Rec *w = Find_Window_Rec(SDL_GetWindowFromID(e.windowID));
    if (!w)
        return;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // The window is not closed here: the message is queued and the game decides what to do
        // with it.
        Post_Message(w, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Set_Window_Activation(w, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Losing the focus says nothing about being minimised, so that state is passed on as it
        // was. Restoring below does the reverse and leaves the activation to the focus events.
        Set_Window_Activation(w, 0, w->minimised);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Set_Window_Activation(w, 0, 1);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        Set_Window_Activation(w, w->active, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        // SDL reports where the client area is, while the record holds the window's own corner, so
        // the corner moves by the difference. With the corner at 100 and the client area at 108, a
        // move to 158 adds 50 and gives 150. Fullscreen moves are left out, which keeps the
        // windowed position for the way back.
        if (!w->fullscreen) {
            int x, y;
            Get_Client_Origin(*w, &x, &y);
            w->x += e.data1 - x;
            w->y += e.data2 - y;
        }
        break;
    default:
        break;
    }
}

void Handle_Event(const SDL_Event &e)
{
    // Comes before the switch so that the dialog drawer gets every event, including the ones the
    // game has no use for.
    Forward_Sdl_Dialog_Event(e);
    switch (e.type) {
    case SDL_QUIT: {
        // A signal (Ctrl-C, a terminating desktop): close as the close button does.
        Window_Rec *main = Get_Main_Window_Rec();
        if (main)
            Post_Message(main, WM_CLOSE, 0, 0);
        break;
    }
    case SDL_WINDOWEVENT:
        Handle_Window_Event(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDL sends repeated key-downs while a key is held, and they are passed on, not filtered
        // out here.
        Handle_Key_Event(Scan_Code_From_Hid_Usage(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTEDITING:
        // The start of SDL's edit range serves both as the cursor and as the start of the marked
        // span.
        Set_Ime_Composition(e.edit.text, e.edit.start, e.edit.start, e.edit.length);
        break;
    case SDL_TEXTINPUT:
        Commit_Ime_Text(e.text.text);
        break;
    default:
        break;
    }
}

}  // namespace

SDL_Window *Get_Sdl_Window(Window_Handle window)
{
    // The handle is checked before it is followed, so a handle to a window that is gone gives
    // null.
    if (!Is_Window(window))
        return nullptr;
    return Native(*window);
}

int Backend_Create_Window(Window_Rec &w)
{
    int cw, ch, x, y;
    Get_Client_Size(w, &cw, &ch);
    Get_Client_Origin(w, &x, &y);
    // The window starts hidden; Backend_Apply_Window shows it once the record's style says
    // visible.
    Uint32 flags = SDL_WINDOW_HIDDEN | (Has_Frame(w.style) ? 0 : SDL_WINDOW_BORDERLESS);
    SDL_Window *win = nullptr;
    // The size is kept at 1 or more in each direction, since a record may have an empty client
    // area. If no OpenGL window can be made, a plain one is tried next before giving up.
    if (s_gl_windows)
        win = SDL_CreateWindow(w.title, x, y, cw > 0 ? cw : 1, ch > 0 ? ch : 1, flags | SDL_WINDOW_OPENGL);
    if (!win)
        win = SDL_CreateWindow(w.title, x, y, cw > 0 ? cw : 1, ch > 0 ? ch : 1, flags);
    if (!win) {
        Report_Desktop_Failure("window: cannot make the window: %s", SDL_GetError());
        return 0;
    }
    w.native = win;
    return 1;
}

void Backend_Destroy_Window(Window_Rec &w)
{
    if (Native(w))
        SDL_DestroyWindow(Native(w));
    // Cleared so that later calls find no window and return early instead of using a destroyed
    // one.
    w.native = nullptr;
}

// Brings the SDL window in line with its record. Each setting is compared first and changed only
// where it differs, so calling this again with nothing changed leaves the window alone.
void Backend_Apply_Window(Window_Rec &w)
{
    SDL_Window *win = Native(w);
    if (!win)
        return;
    Uint32 flags = SDL_GetWindowFlags(win);
    SDL_bool bordered = Has_Frame(w.style) ? SDL_TRUE : SDL_FALSE;
    // The flag says borderless while the record says framed, so the flag is turned round before
    // the two are compared.
    if (((flags & SDL_WINDOW_BORDERLESS) == 0) != (bordered == SDL_TRUE))
        SDL_SetWindowBordered(win, bordered);
    // In fullscreen the size and position belong to the display mode; the record's windowed
    // rectangle waits until fullscreen ends.
    if (!w.fullscreen) {
        int cw, ch, x, y, now_x, now_y, now_w, now_h;
        Get_Client_Size(w, &cw, &ch);
        Get_Client_Origin(w, &x, &y);
        SDL_GetWindowSize(win, &now_w, &now_h);
        if (now_w != (cw > 0 ? cw : 1) || now_h != (ch > 0 ? ch : 1))
            SDL_SetWindowSize(win, cw > 0 ? cw : 1, ch > 0 ? ch : 1);
        SDL_GetWindowPosition(win, &now_x, &now_y);
        if (now_x != x || now_y != y)
            SDL_SetWindowPosition(win, x, y);
    }
    if (((flags & SDL_WINDOW_ALWAYS_ON_TOP) != 0) != (w.topmost != 0))
        SDL_SetWindowAlwaysOnTop(win, w.topmost ? SDL_TRUE : SDL_FALSE);
    int visible = (w.style & WS_VISIBLE) ? 1 : 0;
    // A window that is to be hidden is not minimised or restored as well; that is settled only for
    // visible ones.
    if (!visible && (flags & SDL_WINDOW_SHOWN)) {
        SDL_HideWindow(win);
    } else if (visible) {
        if (!(flags & SDL_WINDOW_SHOWN))
            SDL_ShowWindow(win);
        if (w.minimised && !(flags & SDL_WINDOW_MINIMIZED))
            SDL_MinimizeWindow(win);
        else if (!w.minimised && (flags & SDL_WINDOW_MINIMIZED))
            SDL_RestoreWindow(win);
    }
}

// Returns 1 on success. Going to fullscreen leaves w.fullscreen as it is, while coming back clears
// it, because Backend_Apply_Window skips the rectangle as long as it is set.
int Backend_Set_Fullscreen(Window_Rec &w, int on, int width, int height)
{
    SDL_Window *win = Native(w);
    if (!win)
        return 0;
    if (!on) {
        if (SDL_SetWindowFullscreen(win, 0) != 0)
            return 0;
        w.fullscreen = 0;   // so the windowed rectangle goes back on
        Backend_Apply_Window(w);
        return 1;
    }
    int display = SDL_GetWindowDisplayIndex(win);
    SDL_DisplayMode want{}, mode{};
    want.w = width;
    want.h = height;
    // A mode that cannot be found or set does not stop the switch: fullscreen is still tried with
    // the mode the window has. When the window's display is unknown, the first one is used.
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &mode) && SDL_SetWindowDisplayMode(win, &mode) != 0)
        std::fprintf(stderr, "window: no display mode %dx%d: %s\n", width, height, SDL_GetError());
    if (SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN) != 0) {
        std::fprintf(stderr, "window: fullscreen: %s\n", SDL_GetError());
        return 0;
    }
    return 1;
}

void Backend_Pump_Events()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle_Event(e);
}

int Backend_Wait_Events(int timeout_ms)
{
    SDL_Event e;
    // The wait takes the first event off the queue, so it must be handled here; the pump then
    // deals with whatever else has come in. The result is 1 after a timeout too.
    if (SDL_WaitEventTimeout(&e, timeout_ms))
        Handle_Event(e);
    Backend_Pump_Events();
    return 1;
}

// Pushes an event that Handle_Event has no case for: its one effect is to end a wait in
// Backend_Wait_Events early.
void Backend_Wake()
{
    if (!s_wake_event)
        return;
    SDL_Event e{};
    e.type = s_wake_event;
    SDL_PushEvent(&e);
}

void Backend_Get_Desktop_Size(int *width, int *height)
{
    SDL_DisplayMode m{};
    // Asks about the first display only. A failure or an empty size gives 1024 x 768, so callers
    // never get a zero size.
    if (SDL_GetDesktopDisplayMode(0, &m) != 0 || m.w <= 0 || m.h <= 0) {
        *width = FALLBACK_DESKTOP_WIDTH;
        *height = FALLBACK_DESKTOP_HEIGHT;
        return;
    }
    *width = m.w;
    *height = m.h;
}

void Backend_Set_Ime_Position(Window_Rec &, int x, int y)
{
    SDL_Rect r{x, y, 1, 1};
    SDL_SetTextInputRect(&r);
}

// ---------------------------------------------------------------------------

int Start_Desktop_Platform()
{
    // The hints have to be set before SDL_Init, because the video driver is chosen and loaded
    // there. The installs at the end come after it, since they depend on which driver was loaded.
    const Platform_Env &env = Get_Platform_Env();
    if (env.headless && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    else
        Prepare_Gl_Driver();   // read when the driver loads, with the video
    if (!env.headless && !Driver_Asked_For())
        Skip_Unnamed_Wayland();
    // Closing goes through WM_CLOSE; controllers are gated by the window's activation here.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Report_Desktop_Failure("no display (SDL: %s): %s", SDL_GetError(), NO_DISPLAY_ADVICE);
        return 0;
    }
    // Missing controllers are only worth a line on stderr, unlike missing video, which ends the
    // start-up.
    if (!env.headless && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        std::fprintf(stderr, "SDL: no controllers: %s\n", SDL_GetError());
    const char *driver = SDL_GetCurrentVideoDriver();
    // The "offscreen" driver shows nothing either, but it still counts as able to make OpenGL
    // windows; only "dummy" does not.
    s_gl_windows = driver && std::strcmp(driver, "dummy") != 0;
    // Set only when the invisible driver was SDL's own choice. With SDL_VIDEODRIVER=dummy it stays
    // 0, as that was asked for.
    s_no_display = !env.headless && !Driver_Asked_For() && Is_Invisible_Driver(driver);
    s_wake_event = SDL_RegisterEvents(1);
    // SDL returns this value when it has no event types left; it is turned into the 0 that
    // Backend_Wake tests for.
    if (s_wake_event == static_cast<Uint32>(-1))
        s_wake_event = 0;
    SDL_StartTextInput();
    Install_Sdl_Message_Box();
    Install_Sdl_Audio_Output();
    Register_Gl_Backend();
    if (s_gl_windows)
        Install_Sdl_Dialog_Drawer();
    return 1;
}

void Stop_Desktop_Platform()
{
    SDL_Quit();
}

int Has_No_Display()
{
    return s_no_display;
}

int On_Invisible_Driver()
{
    return Is_Invisible_Driver(SDL_GetCurrentVideoDriver());
}

void Report_Desktop_Failure(const char *format, ...)
{
    // The exchange sets the flag and returns its old value in one step, so if two threads fail at
    // once only one prints. Later failures are silent, which leaves the first cause as the one
    // line.
    if (s_desktop_failed.exchange(1))
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    // A longer message is cut to 511 characters and still ends in a zero.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

int Get_Desktop_Failure()
{
    return s_desktop_failed.load();
}
