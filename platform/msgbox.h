// msgbox.h -- message boxes: a real box on a desktop, scripted answers headless and in tests
#pragma once

#include "platform/handles.h"

// Button sets and flags (combine one set with MB_TOPMOST).
enum Message_Box_Type : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_TOPMOST = 0x40000,
};

// Answers.
enum Message_Box_Answer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// Shows a box and returns the answer. Every box is printed to stderr as
// "MSGBOX: <text>". The answers of QUILLANE_MSGBOX (ok, yes, no, cancel; one
// per box, in order) are taken first; without one, a headless run or a
// build without a desktop takes the box's first button and never blocks.
// Texts are UTF-8.
int Message_Box(Window_Handle owner, const char *text, const char *caption, unsigned type);

// The desktop's box, installed by the desktop backend at start-up.
using Message_Box_Backend = int (*)(Window_Handle owner, const char *text, const char *caption, unsigned type);
void Set_Message_Box_Backend(Message_Box_Backend show);

// Tests: replace the scripted answers ("yes,no") and rewind them.
void Set_Message_Box_Script(const char *answers);
// How many boxes were shown since start (or since the script was set).
int Get_Message_Box_Count();
