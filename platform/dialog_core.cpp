// dialog_core.cpp -- dialog records: creation from a template, the dialog's window
// procedure, its frame timer and its end
#include "platform/dialog_local.h"
#include "platform/window_local.h"

#include <cstdio>

namespace {

inline constexpr const char *DIALOG_CLASS = "Quillane_Dialog";

// The frame timer's id: above every id a program gives its own timers.
inline constexpr uintptr_t DIALOG_FRAME_TIMER = 0x7FFF0D1Au;

// A face's average character width against its height, for the horizontal
// dialog unit: half, as in the Japanese gothic faces dialogs are made for.
inline constexpr int FACE_WIDTH_DIVISOR = 2;

// The font of a template without one.
inline constexpr int DEFAULT_POINT_SIZE = 9;

// Records live for the whole process; a record is free while not used. Not
// constinit: not every standard library makes an empty std::string in a
// constant expression (the records allocate nothing until used either way).
Dialog_Rec s_dialogs[DIALOG_MAX] = {};
constinit uint32_t s_next_order = 1;
constinit uint32_t s_order[DIALOG_MAX] = {};   // creation order of each record, for "the newest"
constinit const Dialog_Drawer *s_drawer = nullptr;

// Dialog units to pixels, rounding as a desktop does (to the nearest pixel).
int Units_To_Pixels(int units, int base, int divisor)
{
    long scaled = static_cast<long>(units) * base;
    return static_cast<int>(scaled >= 0 ? (scaled + divisor / 2) / divisor : -((-scaled + divisor / 2) / divisor));
}

struct Dialog_Scale {
    int base_x, base_y;
    int X(int units) const { return Units_To_Pixels(units, base_x, 4); }
    int Y(int units) const { return Units_To_Pixels(units, base_y, 8); }
};

int Points_To_Pixels(int points)
{
    return (points * DIALOG_POINTS_DPI + 36) / 72;
}

Dialog_Control Make_Control(const Dialog_Control_Template &t, const Dialog_Scale &scale)
{
    Dialog_Control c{};
    c.kind = t.kind;
    c.id = t.id;
    c.style = t.style;
    c.text = t.text ? t.text : "";
    c.x = scale.X(t.x);
    c.y = scale.Y(t.y);
    c.width = scale.X(t.width);
    c.height = scale.Y(t.height);
    c.selection = -1;
    c.range_min = 0;
    c.range_max = 100;
    c.position = 0;
    return c;
}

int Is_Known_Kind(int kind)
{
    return kind >= CONTROL_STATIC && kind <= CONTROL_RADIO;
}

int Check_Template(const Dialog_Template *t)
{
    if (!t || t->width <= 0 || t->height <= 0 || t->control_count < 0 || (t->control_count > 0 && !t->controls))
        return 0;
    for (int i = 0; i < t->control_count; i++)
        if (!Is_Known_Kind(t->controls[i].kind))
            return 0;
    return 1;
}

Dialog_Rec *Take_Record()
{
    for (int i = 0; i < DIALOG_MAX; i++) {
        Dialog_Rec &d = s_dialogs[i];
        // A record whose window went without WM_DESTROY (a reset window service) is free too.
        if (d.used && !Find_Dialog(d.window))
            d = Dialog_Rec{};
        if (!d.used) {
            s_order[i] = s_next_order++;
            return &d;
        }
    }
    return nullptr;
}

void Free_Record(Dialog_Rec &d)
{
    if (d.drawn && s_drawer)
        s_drawer->close(d);
    d = Dialog_Rec{};
}

// The procedure may destroy its own dialog, which frees the record.
intptr_t Call_Proc(Dialog_Rec &d, unsigned msg, uintptr_t wparam, intptr_t lparam)
{
    Window_Handle window = d.window;
    uint32_t serial = d.window_serial;
    d.calls++;
    intptr_t result = d.proc(window, msg, wparam, lparam);
    if (d.used && d.window == window && d.window_serial == serial)
        d.calls--;
    return result;
}

// A dialog ended from inside its procedure goes once the outermost call has returned.
void Finish_Ended(Window_Handle window)
{
    Dialog_Rec *d = Find_Dialog(window);
    if (d && d->ended && d->calls == 0)
        Destroy_Window(window);
}

/*
Run_Dialog_Frame

A dialog that is the program's main window keeps the platform's frames, as
a game's frame loop does.
*/
void Run_Dialog_Frame(Dialog_Rec &d)
{
    Window_Handle window = d.window;
    uint32_t serial = d.window_serial;
    if (Get_Main_Window_Rec() == window)
        Begin_Platform_Frame();
    // A platform frame only posts messages; the dialog is looked up again all the same.
    if (Find_Dialog(window) != &d || d.window_serial != serial)
        return;
    d.frames++;
    if (d.drawn && s_drawer && (window->style & WS_VISIBLE) && !window->minimised)
        s_drawer->draw(d);
}

intptr_t Dialog_Window_Proc(Window_Handle window, unsigned msg, uintptr_t wparam, intptr_t lparam)
{
    Dialog_Rec *d = Find_Dialog(window);
    if (!d)
        return 0;   // WM_CREATE, before the record knows its window
    if (msg == WM_TIMER && wparam == DIALOG_FRAME_TIMER) {
        Run_Dialog_Frame(*d);
        return 0;
    }
    if (msg == WM_DESTROY) {
        Call_Proc(*d, msg, wparam, lparam);
        Free_Record(*d);
        return 0;
    }
    intptr_t handled = Call_Proc(*d, msg, wparam, lparam);
    if (!handled && msg == WM_CLOSE && (d = Find_Dialog(window)) != nullptr && !d->ended)
        handled = Call_Proc(*d, WM_COMMAND, Make_Wparam(IDCANCEL, BN_CLICKED), 0);
    Finish_Ended(window);
    return handled;
}

void Register_Dialog_Class(Instance_Handle instance)
{
    Window_Class wc{};
    wc.size = sizeof wc;
    wc.proc = Dialog_Window_Proc;
    wc.instance = instance;
    wc.cursor = IDC_ARROW;
    wc.class_name = DIALOG_CLASS;
    // Registered once per window service; a second registration is refused.
    Register_Class_Ex(&wc);
}

}  // namespace

// ---------------------------------------------------------------------------

Dialog_Rec *Find_Dialog(Window_Handle window)
{
    if (!window || !Is_Window(window))
        return nullptr;
    for (Dialog_Rec &d : s_dialogs)
        if (d.used && d.window == window && d.window_serial == window->serial)
            return &d;
    return nullptr;
}

Dialog_Control *Find_Dialog_Control(Dialog_Rec &d, int id)
{
    for (Dialog_Control &c : d.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

void Set_Dialog_Drawer(const Dialog_Drawer *drawer)
{
    s_drawer = drawer;
}

int Is_Dialog(Window_Handle window)
{
    return Find_Dialog(window) ? 1 : 0;
}

Window_Handle Create_Dialog_Param(Instance_Handle instance, const Dialog_Template *tmpl, Window_Handle,
                                  Dialog_Proc proc, intptr_t param)
{
    if (!proc || !Check_Template(tmpl))
        return nullptr;
    Dialog_Rec *d = Take_Record();
    if (!d)
        return nullptr;
    Register_Dialog_Class(instance);

    const int points = tmpl->point_size > 0 ? tmpl->point_size : DEFAULT_POINT_SIZE;
    d->font_pixels = Points_To_Pixels(points);
    const Dialog_Scale scale = {d->font_pixels / FACE_WIDTH_DIVISOR, d->font_pixels};
    d->face_name = tmpl->face_name ? tmpl->face_name : "";
    d->client_width = scale.X(tmpl->width);
    d->client_height = scale.Y(tmpl->height);
    d->controls.reserve(static_cast<size_t>(tmpl->control_count));
    for (int i = 0; i < tmpl->control_count; i++)
        d->controls.push_back(Make_Control(tmpl->controls[i], scale));

    // The template places the client area; the window's frame goes around it.
    const uint32_t style = (tmpl->style & ~WS_VISIBLE) | WS_CAPTION;
    Window_Rect r = {scale.X(tmpl->x), scale.Y(tmpl->y), 0, 0};
    r.right = r.left + d->client_width;
    r.bottom = r.top + d->client_height;
    Adjust_Window_Rect(&r, style, 0);
    Window_Handle window = Create_Window_Ex(0, DIALOG_CLASS, tmpl->caption, style, r.left, r.top,
                                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    if (!window) {
        *d = Dialog_Rec{};
        return nullptr;
    }
    d->used = 1;
    d->window = window;
    d->window_serial = window->serial;
    d->proc = proc;
    if (s_drawer && !s_drawer->open(*d))
        d->drawn = nullptr;

    Call_Proc(*d, WM_INITDIALOG, 0, param);
    Finish_Ended(window);
    if (!Find_Dialog(window))
        return nullptr;   // ended from inside WM_INITDIALOG
    Set_Timer(window, DIALOG_FRAME_TIMER, DIALOG_FRAME_MS, nullptr);
    if (tmpl->style & WS_VISIBLE)
        Show_Window(window, SW_SHOW);
    return Find_Dialog(window) ? window : nullptr;
}

int End_Dialog(Window_Handle dialog, intptr_t)
{
    Dialog_Rec *d = Find_Dialog(dialog);
    if (!d)
        return 0;
    d->ended = 1;
    Show_Window(dialog, SW_HIDE);
    if (d->calls == 0)
        Destroy_Window(dialog);
    return 1;
}

int Run_Script_Dialog_Action(const Script_Dialog_Action &action)
{
    Dialog_Rec *best = nullptr;
    uint32_t best_order = 0;
    for (int i = 0; i < DIALOG_MAX; i++) {
        Dialog_Rec &d = s_dialogs[i];
        if (!d.used || !Find_Dialog(d.window) || s_order[i] < best_order)
            continue;
        if (action.kind != SCRIPT_CLOSE && !Find_Dialog_Control(d, action.id))
            continue;
        best = &d;
        best_order = s_order[i];
    }
    if (!best)
        return 0;
    switch (action.kind) {
    case SCRIPT_CLICK:
        return Click_Dialog_Button(best->window, action.id);
    case SCRIPT_SELECT:
        return Choose_Dialog_Combo_Item(best->window, action.id, action.value);
    case SCRIPT_SLIDER:
        return Move_Dialog_Trackbar(best->window, action.id, action.value);
    case SCRIPT_CLOSE:
        return Close_Dialog_Window(best->window);
    default:
        return 0;
    }
}
