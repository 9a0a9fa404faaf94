// dialog.h -- dialogs: a caption and controls addressed by id (static texts, push buttons,
// radio buttons, drop-down lists, read-only edits, trackbars), laid out in dialog units
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/msgbox.h"   // IDOK, IDCANCEL: the commands of a dialog's own buttons
#include "platform/window.h"

/*
A dialog is a window of the window service: its messages come through the
same queue and pump (Peek_Message, Dispatch_Message ...), and its procedure
hears WM_INITDIALOG once its controls exist, then WM_ACTIVATE, WM_COMMAND,
WM_HSCROLL and the other window messages. Controls are not windows: they are
addressed by their id through the dialog (Set_Dlg_Item_Text,
Send_Dlg_Item_Message).

On a desktop the dialog is drawn in its own window with Dear ImGui (OpenGL 3),
with the Japanese face that fontconfig finds for the template's face name.
Headless (QUILLANE_HEADLESS=1) and in tests nothing is drawn; a person's
clicks come from the scripted input (input.h: click=, select=, slider=,
close) or from the calls under "What a person does" below.

Every DIALOG_FRAME_MS the dialog runs one frame (its own timer, never seen by
the procedure): it is drawn, and when the dialog is the program's main window
(its first window, as in a program that is only a dialog) the frame also
begins a platform frame (Begin_Platform_Frame: scripted input, QUILLANE_FRAMES).
A message loop that waits with Wait_Message therefore wakes at least once
per dialog frame.
*/

// ---------------------------------------------------------------------------
// Messages of dialogs and controls (window.h has the others).

enum Dialog_Message_Id : unsigned {
    WM_INITDIALOG = 0x0040,   // the controls exist; lParam: the creation parameter; 1 = default focus
    WM_COMMAND = 0x0041,      // wParam: Make_Wparam(id, notification); lParam: the control's id
    WM_HSCROLL = 0x0042,      // a trackbar moved. wParam: Make_Wparam(TB_*, position); lParam: its id
};

inline constexpr uintptr_t Make_Wparam(unsigned low, unsigned high)
{
    return static_cast<uintptr_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

// WM_COMMAND notification codes (high word of wParam).
enum Control_Notification : unsigned {
    BN_CLICKED = 0,       // a push button was clicked (also the command of IDOK / IDCANCEL)
    CBN_SELCHANGE = 1,    // a person chose another entry of a drop-down list
};

// WM_HSCROLL codes (low word of wParam).
enum Trackbar_Notification : unsigned {
    TB_THUMBTRACK = 5,    // the thumb is being dragged
    TB_ENDTRACK = 8,      // a move ended
};

// Messages of controls, for Send_Dlg_Item_Message.
enum Control_Message_Id : unsigned {
    CB_ADDSTRING = 0x0140,     // lParam: const char * (UTF-8); result: the new entry's index
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,     // the selected entry, CB_ERR for none
    CB_RESETCONTENT = 0x014B,  // no entries, no selection
    CB_SETCURSEL = 0x014E,     // wParam: index; -1 or an index past the end clears (result CB_ERR)
    TBM_GETPOS = 0x0400,
    TBM_SETPOS = 0x0405,       // wParam: redraw (ignored); lParam: position, kept inside the range
    TBM_SETRANGE = 0x0406,     // wParam: redraw (ignored); lParam: Make_Wparam(min, max)
    BM_GETCHECK = 0x00F0,      // radio button: BST_CHECKED or BST_UNCHECKED
    BM_SETCHECK = 0x00F1,      // radio button: wParam BST_CHECKED or BST_UNCHECKED (the others keep theirs)
};
inline constexpr intptr_t BST_UNCHECKED = 0;
inline constexpr intptr_t BST_CHECKED = 1;
inline constexpr intptr_t CB_ERR = -1;

// ---------------------------------------------------------------------------
// Templates

enum Dialog_Control_Kind : int {
    CONTROL_STATIC = 1,       // text; SS_CENTER to centre it
    CONTROL_BUTTON = 2,       // push button: WM_COMMAND (id, BN_CLICKED) when clicked
    CONTROL_COMBO_LIST = 3,   // drop-down list; the template height is the height with the list open
    CONTROL_EDIT = 4,         // one-line edit; ES_READONLY: shows its text, takes no typing
    CONTROL_TRACKBAR = 5,     // horizontal slider, range 0-100 until TBM_SETRANGE
    CONTROL_RADIO = 6,        // auto radio button: a click checks it, unchecks the rest of its
                              // group (the radio buttons next to it in the template) and sends
                              // WM_COMMAND (id, BN_CLICKED)
};

enum Dialog_Control_Style : uint32_t {
    SS_CENTER = 0x0001,
    ES_READONLY = 0x0800,
};

// Controls that nobody addresses (labels) may share this id.
inline constexpr int IDC_STATIC = -1;

struct Dialog_Control_Template {
    int kind;               // Dialog_Control_Kind
    int id;
    const char *text;       // UTF-8; null for none
    int x, y, width, height;   // dialog units, from the client area's top-left
    uint32_t style;         // Dialog_Control_Style
};

// Dialog units: a quarter of the face's average character width across, an
// eighth of its height down, so the layout follows the template's font.
struct Dialog_Template {
    const char *caption;        // UTF-8
    uint32_t style;             // window styles; WS_VISIBLE shows it once WM_INITDIALOG has run
    int x, y, width, height;    // dialog units: the client area, from the desktop's corner
    const char *face_name;      // UTF-8 ("ＭＳ Ｐゴシック": a Japanese gothic face)
    int point_size;
    const Dialog_Control_Template *controls;
    int control_count;
};

// Returns 1 for a message it handled, 0 for one it leaves to the dialog
// (WM_CLOSE left to the dialog becomes WM_COMMAND IDCANCEL).
using Dialog_Proc = intptr_t (*)(Window_Handle dialog, unsigned msg, uintptr_t wparam, intptr_t lparam);

inline constexpr int DIALOG_FRAME_MS = 16;
inline constexpr int DIALOG_MAX = 4;          // dialogs alive at once
inline constexpr int DIALOG_POINTS_DPI = 96;  // points to pixels

// Creates the dialog and its controls and sends WM_INITDIALOG (lParam:
// param); shown afterwards when the template says WS_VISIBLE. Modeless: the
// caller's message loop runs it. Null when the template is bad or no window
// can be made. The owner is kept for the shape only.
Window_Handle Create_Dialog_Param(Instance_Handle instance, const Dialog_Template *tmpl, Window_Handle owner,
                                  Dialog_Proc proc, intptr_t param);

// Ends the dialog: once its procedure has returned from the message being
// handled, the dialog is destroyed (WM_DESTROY reaches the procedure). 1 for a
// live dialog.
int End_Dialog(Window_Handle dialog, intptr_t result);

int Is_Dialog(Window_Handle window);   // 1 for a live dialog

// ---------------------------------------------------------------------------
// Controls by id. Texts are UTF-8. 0 / CB_ERR for an id the dialog lacks.

int Set_Dlg_Item_Text(Window_Handle dialog, int id, const char *text);
// Copies the text (cut to size - 1 bytes, ended with 0); returns its length.
int Get_Dlg_Item_Text(Window_Handle dialog, int id, char *out, int size);
intptr_t Send_Dlg_Item_Message(Window_Handle dialog, int id, unsigned msg, uintptr_t wparam, intptr_t lparam);
// Checks radio button check and unchecks the other radio buttons whose ids
// lie between first and last. 0 when check is not a radio button of the dialog.
int Check_Radio_Button(Window_Handle dialog, int first, int last, int check);
// BST_CHECKED or BST_UNCHECKED; BST_UNCHECKED for an id that is not a radio button.
int Is_Dlg_Button_Checked(Window_Handle dialog, int id);
// A disabled control is drawn greyed and takes no clicks, choices or moves;
// the program may still change it. Controls start enabled.
int Enable_Dlg_Item(Window_Handle dialog, int id, int enable);
int Is_Dlg_Item_Enabled(Window_Handle dialog, int id);   // 0 also for an id the dialog lacks

// ---------------------------------------------------------------------------
// What a person does. The drawn dialog, the scripted input and tests call
// these; the procedure hears of it as of a real click (posted: it runs from
// the message loop). 0 when the dialog or control is not there, is of
// another kind or is disabled.

int Click_Dialog_Button(Window_Handle dialog, int id);                   // push or radio button
int Choose_Dialog_Combo_Item(Window_Handle dialog, int id, int index);   // no message when unchanged
int Move_Dialog_Trackbar(Window_Handle dialog, int id, int position);    // kept inside the range
int Close_Dialog_Window(Window_Handle dialog);                           // the caption's close button
