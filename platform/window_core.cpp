// window_core.cpp -- window records and classes, geometry and styles, activation
#include "platform/window_local.h"

#include <cstring>
#include <mutex>

namespace {

// Keeps window classes and window records in two fixed tables; a window handle is the address of
// its record. Public calls first check the handle through Get_Live, then change the record, and
// pass the result to the Backend_ functions, which act on the desktop. Activation goes through
// Set_Window_Activation, which updates the record under Get_Window_Lock and then sends
// WM_ACTIVATE. A class must be registered before a window of it can be created.
inline constexpr int CLASS_MAX = 16;
inline constexpr int CLASS_NAME_SIZE = 128;

// A window keeps the index of its class, not a pointer or a copy, so an entry has to stay in place
// while windows use it.
struct Class_Rec {
    int used;
    char name[CLASS_NAME_SIZE];
    Window_Proc proc;
    unsigned style;
};

constinit Class_Rec s_classes[CLASS_MAX] = {};
constinit Window_Rec s_windows[WINDOW_MAX] = {};
constinit int s_next_slot = 0;

// Grows by one per window, so a lower serial means an older window whichever slot it occupies;
// Get_Main_Window_Rec relies on this.
constinit uint32_t s_next_serial = 1;

// A handle from the game may be stale or made up: only a slot of the table is read.
int Is_Window_Slot(const Window_Rec *w)
{
    return w >= s_windows && w < s_windows + WINDOW_MAX;
}

// The range check comes first because reading alive through a pointer outside the table would
// touch foreign memory. A null handle fails that check too.
Window_Rec *Get_Live(Window_Handle window)
{
    return (Is_Window_Slot(window) && window->alive) ? window : nullptr;
}

int Find_Class(const char *name)
{
    if (!name)
        return -1;
    for (int i = 0; i < CLASS_MAX; i++)
        if (s_classes[i].used && std::strcmp(s_classes[i].name, name) == 0)
            return i;
    return -1;
}

// Windows are reused round-robin so a stale handle rarely meets a new window.
Window_Rec *Take_Slot()
{
    // Looks at each slot once, starting after the last one taken. With s_next_slot 0, slot 0 live
    // and slot 1 free, slot 1 is returned and the next search starts at 2, wrapped by WINDOW_MAX.
    for (int n = 0; n < WINDOW_MAX; n++) {
        int i = (s_next_slot + n) % WINDOW_MAX;
        if (!s_windows[i].alive) {
            s_next_slot = (i + 1) % WINDOW_MAX;
            return &s_windows[i];
        }
    }
    return nullptr;
}

void Copy_Text(char *dst, size_t size, const char *src)
{
    // strncpy writes no terminator when the source fills the space, hence the explicit zero after
    // it. Longer text is cut at size - 1 bytes, and null becomes an empty string.
    std::strncpy(dst, src ? src : "", size - 1);
    dst[size - 1] = 0;
}

}  // namespace

// ---------------------------------------------------------------------------

unsigned Register_Class_Ex(const Window_Class *wc)
{
    if (!wc || wc->size != sizeof(Window_Class) || !wc->proc || !wc->class_name || !wc->class_name[0])
        return 0;
    // A name may have at most 127 bytes. A longer one would be stored cut, and Find_Class could
    // not match it against the full name afterwards.
    if (std::strlen(wc->class_name) >= CLASS_NAME_SIZE || Find_Class(wc->class_name) >= 0)
        return 0;
    for (int i = 0; i < CLASS_MAX; i++) {
        if (s_classes[i].used)
            continue;
        s_classes[i].used = 1;
        Copy_Text(s_classes[i].name, CLASS_NAME_SIZE, wc->class_name);
        s_classes[i].proc = wc->proc;
        s_classes[i].style = wc->style;
        // The base keeps the number of slot 0 apart from the failure result 0; slot 2 gives
        // 0xC002.
        return static_cast<unsigned>(0xC000 + i);
    }
    return 0;
}

Window_Handle Create_Window_Ex(uint32_t, const char *class_name, const char *title, uint32_t style,
                               int x, int y, int width, int height, Window_Handle, void *,
                               Instance_Handle, void *)
{
    int class_index = Find_Class(class_name);
    if (class_index < 0)
        return nullptr;
    Window_Rec *w = Take_Slot();
    if (!w)
        return nullptr;
    *w = Window_Rec{};
    w->class_index = class_index;
    // Visibility is held back until Show_Window at the end, so WM_CREATE runs on a window still
    // recorded as hidden.
    w->style = style & ~WS_VISIBLE;
    Copy_Text(w->title, sizeof w->title, title);
    w->x = x;
    w->y = y;
    w->width = width < 0 ? 0 : width;
    w->height = height < 0 ? 0 : height;
    w->serial = s_next_serial++;
    // On failure alive is still 0, so the slot simply counts as free again.
    if (!Backend_Create_Window(*w))
        return nullptr;
    {
        // The window has to be alive before WM_CREATE, or calls the procedure makes with its own
        // handle would be refused.
        std::lock_guard<std::mutex> lock(Get_Window_Lock());
        w->alive = 1;
    }
    if (s_classes[class_index].proc(w, WM_CREATE, 0, 0) == -1) {
        Destroy_Window(w);
        return nullptr;
    }
    if (style & WS_VISIBLE)
        Show_Window(w, SW_SHOW);
    return w;
}

int Destroy_Window(Window_Handle window)
{
    Window_Rec *w = Get_Live(window);
    if (!w)
        return 0;
    // Sent while the record is still alive, so the procedure can go on using the handle during its
    // cleanup.
    Send_Message(window, WM_DESTROY, 0, 0);
    if (!w->alive)   // destroyed again from inside WM_DESTROY
        return 1;
    Drop_Window_Messages(window);
    {
        std::lock_guard<std::mutex> lock(Get_Window_Lock());
        w->alive = 0;
        w->active = 0;
        // Counted even if the window was not active, so a caller comparing epochs from
        // Get_Window_Focus sees that something changed.
        w->deactivations++;
    }
    Backend_Destroy_Window(*w);
    w->native = nullptr;
    return 1;
}

int Is_Window(Window_Handle window)
{
    return Get_Live(window) ? 1 : 0;
}

// Updates the style and minimised state, applies them to the desktop, and only then reports
// activation, so the procedure runs with the new state in place.
int Show_Window(Window_Handle window, int show_cmd)
{
    Window_Rec *w = Get_Live(window);
    if (!w)
        return 0;
    int was_visible = (w->style & WS_VISIBLE) ? 1 : 0;
    int activate = 0;
    switch (show_cmd) {
    case SW_HIDE:
        w->style &= ~WS_VISIBLE;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        w->style |= WS_VISIBLE;
        w->minimised = 1;
        break;
    default:
        w->style |= WS_VISIBLE;
        if (w->minimised && show_cmd == SW_RESTORE)
            w->minimised = 0;
        // Only the first show or an explicit restore activates; a repeated SW_SHOW leaves the
        // activation alone.
        activate = !w->shown_once || show_cmd == SW_RESTORE;
        break;
    }
    if (w->style & WS_VISIBLE)
        w->shown_once = 1;
    Backend_Apply_Window(*w);
    // An already inactive window gets no WM_ACTIVATE here: minimised was set above, so
    // Set_Window_Activation finds nothing changed.
    if (show_cmd == SW_SHOWMINIMIZED || show_cmd == SW_MINIMIZE)
        Set_Window_Activation(w, 0, 1);
    else if (activate)
        Set_Window_Activation(w, 1, 0);
    return was_visible;
}

int Update_Window(Window_Handle window)
{
    return Get_Live(window) ? 1 : 0;
}

int Move_Window(Window_Handle window, int x, int y, int width, int height, int)
{
    Window_Rec *w = Get_Live(window);
    if (!w)
        return 0;
    w->x = x;
    w->y = y;
    w->width = width < 0 ? 0 : width;
    w->height = height < 0 ? 0 : height;
    Backend_Apply_Window(*w);
    return 1;
}

uint32_t Set_Window_Long(Window_Handle window, int index, uint32_t value)
{
    Window_Rec *w = Get_Live(window);
    if (!w || index != GWL_STYLE)
        return 0;
    uint32_t old = w->style;
    w->style = value;
    // Only a change of visibility reaches the desktop at once. Other style bits wait for the next
    // call that applies the window, such as Set_Window_Pos.
    if ((value & WS_VISIBLE) != (old & WS_VISIBLE))
        Backend_Apply_Window(*w);
    return old;
}

uint32_t Get_Window_Long(Window_Handle window, int index)
{
    Window_Rec *w = Get_Live(window);
    if (!w || index != GWL_STYLE)
        return 0;
    return w->style;
}

int Set_Window_Pos(Window_Handle window, Window_Handle insert_after, int x, int y, int width, int height,
                   unsigned flags)
{
    Window_Rec *w = Get_Live(window);
    if (!w)
        return 0;
    if (!(flags & SWP_NOMOVE)) {
        w->x = x;
        w->y = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        w->width = width < 0 ? 0 : width;
        w->height = height < 0 ? 0 : height;
    }
    // HWND_TOP, or any other handle, leaves the topmost state as it was.
    if (!(flags & SWP_NOZORDER)) {
        if (insert_after == HWND_TOPMOST)
            w->topmost = 1;
        else if (insert_after == HWND_NOTOPMOST)
            w->topmost = 0;
    }
    int first_show = 0;
    if (flags & SWP_SHOWWINDOW) {
        // Read before shown_once is set, so that showing a window this way activates it the first
        // time, as Show_Window does.
        first_show = !w->shown_once;
        w->shown_once = 1;
        w->style |= WS_VISIBLE;
    }
    if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    Backend_Apply_Window(*w);
    if (first_show)
        Set_Window_Activation(w, 1, 0);
    return 1;
}

int Adjust_Window_Rect(Window_Rect *rect, uint32_t style, int)
{
    if (!rect)
        return 0;
    // A 640x480 client area at (0, 0) becomes (-4, -28, 644, 484), which is 648x512 outside.
    // Get_Client_Size takes off the same amounts, so the two must change together.
    if (Has_Frame(style)) {
        rect->left -= WINDOW_FRAME_BORDER;
        rect->right += WINDOW_FRAME_BORDER;
        rect->top -= WINDOW_FRAME_BORDER + WINDOW_FRAME_CAPTION;
        rect->bottom += WINDOW_FRAME_BORDER;
    }
    return 1;
}

int Has_Frame(uint32_t style)
{
    // WS_CAPTION is made of two bits, and both must be set; a plain non-zero test would accept a
    // style with just one.
    return (style & WS_CAPTION) == WS_CAPTION ? 1 : 0;
}

// A fullscreen size replaces the window's own and has no frame taken off. Otherwise a framed
// 648x512 window gives 640x480, and one smaller than its frame gives 0 rather than a negative
// size.
void Get_Client_Size(const Window_Rec &w, int *width, int *height)
{
    int cw = w.width, ch = w.height;
    if (w.fullscreen) {
        cw = w.fullscreen_width;
        ch = w.fullscreen_height;
    } else if (Has_Frame(w.style)) {
        cw -= 2 * WINDOW_FRAME_BORDER;
        ch -= 2 * WINDOW_FRAME_BORDER + WINDOW_FRAME_CAPTION;
    }
    *width = cw < 0 ? 0 : cw;
    *height = ch < 0 ? 0 : ch;
}

// A framed window at (100, 100) has its client area at (104, 128).
void Get_Client_Origin(const Window_Rec &w, int *x, int *y)
{
    *x = w.x + (Has_Frame(w.style) ? WINDOW_FRAME_BORDER : 0);
    *y = w.y + (Has_Frame(w.style) ? WINDOW_FRAME_BORDER + WINDOW_FRAME_CAPTION : 0);
}

int Get_Client_Rect(Window_Handle window, Window_Rect *rect)
{
    Window_Rec *w = Get_Live(window);
    if (!w || !rect)
        return 0;
    int cw, ch;
    Get_Client_Size(*w, &cw, &ch);
    *rect = {0, 0, cw, ch};
    return 1;
}

int Get_Window_Rect(Window_Handle window, Window_Rect *rect)
{
    Window_Rec *w = Get_Live(window);
    if (!w || !rect)
        return 0;
    *rect = {w->x, w->y, w->x + w->width, w->y + w->height};
    return 1;
}

int Get_System_Metrics(int index)
{
    int width = 0, height = 0;
    Backend_Get_Desktop_Size(&width, &height);
    if (index == SM_CXSCREEN)
        return width;
    if (index == SM_CYSCREEN)
        return height;
    return 0;
}

int Set_Window_Fullscreen(Window_Handle window, int on, int width, int height)
{
    Window_Rec *w = Get_Live(window);
    if (!w || (on && (width <= 0 || height <= 0)))
        return 0;
    // The record changes only after the backend agrees, so a refused switch leaves the client size
    // as it was.
    if (!Backend_Set_Fullscreen(*w, on, width, height))
        return 0;
    w->fullscreen = on ? 1 : 0;
    w->fullscreen_width = on ? width : 0;
    w->fullscreen_height = on ? height : 0;
    return 1;
}

// ---------------------------------------------------------------------------

Window_Proc Get_Window_Proc(Window_Handle window)
{
    Window_Rec *w = Get_Live(window);
    return w ? s_classes[w->class_index].proc : nullptr;
}

// Takes no lock itself, so it can be called with Get_Window_Lock held; locking that std::mutex
// twice on one thread is undefined.
int Is_Window_Alive_Locked(Window_Handle window)
{
    return Is_Window_Slot(window) && window->alive;
}

Window_Rec *Get_Main_Window_Rec()
{
    // Scripted keys reach here from the thread that runs frames.
    std::lock_guard<std::mutex> lock(Get_Window_Lock());
    Window_Rec *oldest = nullptr;
    // Compares serials because slots are reused: with serial 5 in slot 0 and serial 3 in slot 1,
    // slot 1 is the main window.
    for (Window_Rec &w : s_windows)
        if (w.alive && (!oldest || w.serial < oldest->serial))
            oldest = &w;
    return oldest;
}

Window_Rec *Find_Window_Rec(void *native)
{
    // Without this, null would match a live window whose native pointer is null.
    if (!native)
        return nullptr;
    for (Window_Rec &w : s_windows)
        if (w.alive && w.native == native)
            return &w;
    return nullptr;
}

void Set_Window_Activation(Window_Rec *w, int active, int minimised)
{
    if (!w || !w->alive)
        return;
    // A minimised window is never recorded as active, whatever the caller passes.
    active = active && !minimised;
    {
        std::lock_guard<std::mutex> lock(Get_Window_Lock());
        // Repeated reports of the same state end here, so the procedure gets one WM_ACTIVATE per
        // change.
        if (w->active == active && w->minimised == minimised)
            return;
        if (w->active && !active)
            w->deactivations++;
        w->active = active;
        w->minimised = minimised;
    }
    // Sent, not queued: the procedure sees the change before anything else
    // runs (a first show activates during start-up, before any loop).
    uintptr_t wparam = (active ? WA_ACTIVE : WA_INACTIVE) | (static_cast<uintptr_t>(minimised ? 1 : 0) << 16);
    // The low word holds the activation and the high word the minimised state: 1 for activated,
    // 0x10000 for minimised. The lock is released by now because the procedure may call functions
    // that take it, such as Destroy_Window.
    Send_Message(w, WM_ACTIVATE, wparam, 0);
}

// The epoch lets a caller notice focus that was lost and regained between two queries, when both
// return 1. For a handle outside the table, epoch is left unwritten.
int Get_Window_Focus(Window_Handle window, uint32_t *epoch)
{
    if (!Is_Window_Slot(window))
        return 0;
    std::lock_guard<std::mutex> lock(Get_Window_Lock());
    if (epoch)
        *epoch = window->deactivations;
    return window->alive && window->active ? 1 : 0;
}

// Drops everything without sending WM_DESTROY. Window and class records are cleared, so classes
// must be registered again before the next window, and earlier handles are no longer live.
void Reset_Window_Service()
{
    for (Window_Rec &w : s_windows) {
        if (w.alive)
            Backend_Destroy_Window(w);
        w = Window_Rec{};
    }
    for (Class_Rec &c : s_classes)
        c = Class_Rec{};
    s_next_slot = 0;
    s_next_serial = 1;
    Reset_Message_Queue();
}
