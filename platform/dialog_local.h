// dialog_local.h -- shared by the dialog service, its drawer (sdl/) and the scripted input
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog.h"

// One control, its geometry already in pixels of the client area.
struct Dialog_Control {
    int kind;                         // Dialog_Control_Kind
    int id;
    uint32_t style;
    std::string text;
    int x, y, width, height;
    std::vector<std::string> items;   // drop-down list entries
    int selection;                    // -1 none
    int range_min, range_max, position;
    int checked;                      // radio buttons: 1 checked
    int disabled;                     // 1: takes nothing from a person
};

// Cleared when its window goes (WM_DESTROY) or when the window service is reset.
struct Dialog_Rec {
    int used;
    Window_Handle window;
    uint32_t window_serial;           // the window slot may be reused by a later window
    Dialog_Proc proc;
    std::string face_name;
    int font_pixels;                  // the template's face at its point size
    int client_width, client_height;
    std::vector<Dialog_Control> controls;
    int ended;
    int calls;                        // calls into the procedure under way
    uint32_t frames;                  // dialog frames run
    void *drawn;                      // the drawer's own state; null while undrawn
};

// The live dialog of a window (null for none).
Dialog_Rec *Find_Dialog(Window_Handle window);

// The control of an id (null for none).
Dialog_Control *Find_Dialog_Control(Dialog_Rec &d, int id);

// The dialog's drawing on a desktop: made when the dialog is created, run
// once per dialog frame while the dialog is shown, and ended when it goes.
// Without a drawer (headless, tests) dialogs run undrawn.
struct Dialog_Drawer {
    int (*open)(Dialog_Rec &d);       // 0: this dialog runs undrawn
    void (*draw)(Dialog_Rec &d);
    void (*close)(Dialog_Rec &d);
};
void Set_Dialog_Drawer(const Dialog_Drawer *drawer);

// A dialog action of a script line (input_script.cpp), done on its first frame.
enum Script_Dialog_Action_Kind : int {
    SCRIPT_CLICK = 1,     // click=ID
    SCRIPT_SELECT = 2,    // select=ID:INDEX
    SCRIPT_SLIDER = 3,    // slider=ID:POSITION
    SCRIPT_CLOSE = 4,     // close
};
struct Script_Dialog_Action {
    int kind;
    int id;
    int value;
};

// Done on the newest live dialog that has the control (for close: the newest
// live dialog). 0 when there is none.
int Run_Script_Dialog_Action(const Script_Dialog_Action &action);
