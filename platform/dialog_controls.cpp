// dialog_controls.cpp -- controls by id: texts, drop-down lists, trackbars, radio buttons, and what a person
// does with them
#include "platform/dialog_local.h"

#include <cstring>

namespace {

// Control ids travel in the low word of WM_COMMAND's wParam.
unsigned Id_Word(int id)
{
    // Negative ids are cut to 16 bits: -1 becomes 0xFFFF. The callers therefore also pass the
    // whole signed id in lParam.
    return static_cast<unsigned>(id) & 0xFFFF;
}

Dialog_Control *Find_Kind(Window_Handle dialog, int id, int kind)
{
    Dialog_Rec *d = Find_Dialog(dialog);
    Dialog_Control *c = d ? Find_Dialog_Control(*d, id) : nullptr;
    // The lookup stops at the first control with the id, so the kind is checked on that one alone;
    // a later control sharing the id is not tried.
    return c && c->kind == kind ? c : nullptr;
}

// A control a person may use: there, of the kind, enabled.
Dialog_Control *Find_Usable(Window_Handle dialog, int id, int kind)
{
    Dialog_Control *c = Find_Kind(dialog, id, kind);
    return c && !c->disabled ? c : nullptr;
}

// An auto radio button's click: the radio buttons next to it in the
// template are its group, and only it stays checked.
void Check_In_Group(Dialog_Rec &d, const Dialog_Control &clicked)
{
    // clicked must be an element of d.controls itself, not a copy, because its index comes from
    // pointer subtraction.
    size_t at = static_cast<size_t>(&clicked - d.controls.data());
    size_t first = at, last = at;
    while (first > 0 && d.controls[first - 1].kind == CONTROL_RADIO)
        first--;
    while (last + 1 < d.controls.size() && d.controls[last + 1].kind == CONTROL_RADIO)
        last++;
    // With the kinds static, radio, radio, radio, button and a click on index 2, first is 1 and
    // last is 3: index 2 is checked, 1 and 3 are cleared.
    for (size_t i = first; i <= last; i++)
        d.controls[i].checked = i == at ? 1 : 0;
}

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

intptr_t Combo_Message(Dialog_Control &c, unsigned msg, uintptr_t wparam, intptr_t lparam)
{
    const int count = static_cast<int>(c.items.size());
    switch (msg) {
    case CB_ADDSTRING: {
        const char *text = reinterpret_cast<const char *>(lparam);
        c.items.push_back(text ? text : "");
        // count was taken before the entry was added, so it is the new entry's index: 2 for the
        // third one.
        return count;
    }
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return c.selection >= 0 ? c.selection : CB_ERR;
    case CB_RESETCONTENT:
        c.items.clear();
        c.selection = -1;
        return 0;
    case CB_SETCURSEL: {
        // wParam is an index as a signed number: -1 clears.
        const intptr_t index = static_cast<intptr_t>(wparam);
        if (index < 0 || index >= count) {
            c.selection = -1;
            return CB_ERR;
        }
        // Nothing is posted for a choice the program makes; CBN_SELCHANGE comes from
        // Choose_Dialog_Combo_Item.
        c.selection = static_cast<int>(index);
        return index;
    }
    default:
        return 0;
    }
}

intptr_t Trackbar_Message(Dialog_Control &c, unsigned msg, uintptr_t, intptr_t lparam)
{
    switch (msg) {
    case TBM_GETPOS:
        return c.position;
    case TBM_SETPOS:
        c.position = Clamp(static_cast<int>(lparam), c.range_min, c.range_max);
        return 0;
    case TBM_SETRANGE: {
        const auto range = static_cast<uintptr_t>(lparam);
        // Each half is read as a signed 16-bit number, so a low word of 0xFFF6 is a minimum of
        // -10.
        c.range_min = static_cast<int16_t>(Low_Word(range));
        c.range_max = static_cast<int16_t>(High_Word(range));
        // Clamp needs lo <= hi. A reversed range such as 50 to 10 shrinks to the single position
        // 50.
        if (c.range_max < c.range_min)
            c.range_max = c.range_min;
        // The old position may lie outside the new range: 80 becomes 50 when 0-100 is narrowed to
        // 0-50.
        c.position = Clamp(c.position, c.range_min, c.range_max);
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

int Set_Dlg_Item_Text(Window_Handle dialog, int id, const char *text)
{
    Dialog_Rec *d = Find_Dialog(dialog);
    Dialog_Control *c = d ? Find_Dialog_Control(*d, id) : nullptr;
    if (!c)
        return 0;
    c->text = text ? text : "";
    return 1;
}

int Get_Dlg_Item_Text(Window_Handle dialog, int id, char *out, int size)
{
    Dialog_Rec *d = Find_Dialog(dialog);
    Dialog_Control *c = d ? Find_Dialog_Control(*d, id) : nullptr;
    if (!c || !out || size <= 0)
        return 0;
    // One byte is kept for the terminator: with size 4, "abcdef" gives "abc" and the result 3.
    // When the control is not found, out is left untouched.
    size_t n = c->text.size() < static_cast<size_t>(size - 1) ? c->text.size() : static_cast<size_t>(size - 1);
    std::memcpy(out, c->text.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

intptr_t Send_Dlg_Item_Message(Window_Handle dialog, int id, unsigned msg, uintptr_t wparam, intptr_t lparam)
{
    Dialog_Rec *d = Find_Dialog(dialog);
    Dialog_Control *c = d ? Find_Dialog_Control(*d, id) : nullptr;
    if (!c)
        return CB_ERR;
    if (c->kind == CONTROL_COMBO_LIST)
        return Combo_Message(*c, msg, wparam, lparam);
    if (c->kind == CONTROL_TRACKBAR)
        return Trackbar_Message(*c, msg, wparam, lparam);
    if (c->kind == CONTROL_RADIO && msg == BM_GETCHECK)
        return c->checked ? BST_CHECKED : BST_UNCHECKED;
    if (c->kind == CONTROL_RADIO && msg == BM_SETCHECK)
        c->checked = static_cast<intptr_t>(wparam) == BST_CHECKED ? 1 : 0;
    return 0;
}

int Check_Radio_Button(Window_Handle dialog, int first, int last, int check)
{
    Dialog_Rec *d = Find_Dialog(dialog);
    // Tested before any button changes, so an id that is no radio button leaves the present choice
    // as it was.
    if (!d || !Find_Kind(dialog, check, CONTROL_RADIO))
        return 0;
    // The group here is a range of ids, wherever the buttons stand in the template; a click goes
    // by neighbouring position instead (Check_In_Group).
    for (Dialog_Control &c : d->controls)
        if (c.kind == CONTROL_RADIO && c.id >= first && c.id <= last)
            c.checked = c.id == check ? 1 : 0;
    return 1;
}

int Is_Dlg_Button_Checked(Window_Handle dialog, int id)
{
    const Dialog_Control *c = Find_Kind(dialog, id, CONTROL_RADIO);
    return c && c->checked ? BST_CHECKED : BST_UNCHECKED;
}

int Enable_Dlg_Item(Window_Handle dialog, int id, int enable)
{
    Dialog_Rec *d = Find_Dialog(dialog);
    Dialog_Control *c = d ? Find_Dialog_Control(*d, id) : nullptr;
    if (!c)
        return 0;
    // Stored inverted, so that the zeroed record a control is made from starts enabled.
    c->disabled = enable ? 0 : 1;
    return 1;
}

int Is_Dlg_Item_Enabled(Window_Handle dialog, int id)
{
    Dialog_Rec *d = Find_Dialog(dialog);
    const Dialog_Control *c = d ? Find_Dialog_Control(*d, id) : nullptr;
    return c && !c->disabled ? 1 : 0;
}

// ---------------------------------------------------------------------------

int Click_Dialog_Button(Window_Handle dialog, int id)
{
    // A radio button is checked at once, before WM_COMMAND is posted, so the procedure already
    // reads the new state when the message arrives. Clicking one that is already checked posts the
    // message again.
    Dialog_Control *radio = Find_Usable(dialog, id, CONTROL_RADIO);
    if (radio)
        Check_In_Group(*Find_Dialog(dialog), *radio);
    else if (!Find_Usable(dialog, id, CONTROL_BUTTON))
        return 0;
    return Post_Message(dialog, WM_COMMAND, Make_Wparam(Id_Word(id), BN_CLICKED), id);
}

int Choose_Dialog_Combo_Item(Window_Handle dialog, int id, int index)
{
    Dialog_Control *c = Find_Usable(dialog, id, CONTROL_COMBO_LIST);
    // Unlike CB_SETCURSEL, an index outside the list changes nothing, so this call cannot clear
    // the selection.
    if (!c || index < 0 || index >= static_cast<int>(c->items.size()))
        return 0;
    if (c->selection == index)
        return 1;
    c->selection = index;
    return Post_Message(dialog, WM_COMMAND, Make_Wparam(Id_Word(id), CBN_SELCHANGE), id);
}

int Move_Dialog_Trackbar(Window_Handle dialog, int id, int position)
{
    Dialog_Control *c = Find_Usable(dialog, id, CONTROL_TRACKBAR);
    if (!c)
        return 0;
    c->position = Clamp(position, c->range_min, c->range_max);
    // The position fits the high word because the range is 0-100 or was set from 16-bit halves. A
    // negative one travels as its low 16 bits: -10 as 0xFFF6.
    Post_Message(dialog, WM_HSCROLL, Make_Wparam(TB_THUMBTRACK, static_cast<unsigned>(c->position)), id);
    // The closing message carries 0, not the position; a procedure that acts on TB_ENDTRACK has to
    // ask with TBM_GETPOS.
    return Post_Message(dialog, WM_HSCROLL, Make_Wparam(TB_ENDTRACK, 0), id);
}

int Close_Dialog_Window(Window_Handle dialog)
{
    if (!Find_Dialog(dialog))
        return 0;
    // Nothing is destroyed here. The procedure hears WM_CLOSE first, and if it returns 0 for a
    // dialog not yet ended, Dialog_Window_Proc calls it again with IDCANCEL.
    return Post_Message(dialog, WM_CLOSE, 0, 0);
}
