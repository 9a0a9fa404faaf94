// sdl_msgbox.cpp -- the desktop's message box through SDL
#include "platform/desktop.h"
#include "platform/msgbox.h"
#include "platform/sdl/sdl_local.h"

#include <SDL.h>

namespace {

int Show_Sdl_Message_Box(Window_Handle owner, const char *text, const char *caption, unsigned type)
{
    SDL_MessageBoxButtonData buttons[3];
    int count = 0;
    auto add = [&](int id, const char *label, Uint32 flags) {
        buttons[count].flags = flags;
        buttons[count].buttonid = id;
        buttons[count].text = label;
        count++;
    };
    switch (type & 0xF) {
    case MB_YESNO:
        add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDNO, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    case MB_YESNOCANCEL:
        add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDNO, "No", 0);
        add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    case MB_OKCANCEL:
        add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    default:
        add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = Get_Sdl_Window(owner);
    data.title = caption;
    data.message = text;
    data.numbuttons = count;
    data.buttons = buttons;
    // A box no one can see or that cannot be shown is no answer: the program
    // takes the cancel-like way out and its entry reports the failure.
    const int way_out = buttons[count - 1].buttonid;
    if (Has_No_Display()) {
        Report_Desktop_Failure("no display (SDL fell back to its \"%s\" driver, which shows nothing): %s",
                               SDL_GetCurrentVideoDriver(), NO_DISPLAY_BOX_ADVICE);
        return way_out;
    }
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0) {
        // On a driver that shows nothing the player chose to run without a
        // display: only scripted answers help there.
        if (On_Invisible_Driver())
            Report_Desktop_Failure("no display: SDL's \"%s\" driver shows no message box: answer the questions "
                                   "with QUILLANE_MSGBOX",
                                   SDL_GetCurrentVideoDriver());
        else
            Report_Desktop_Failure("no display: the message box cannot be shown (%s): %s", SDL_GetError(),
                                   NO_DISPLAY_BOX_ADVICE);
        return way_out;
    }
    if (answer <= 0)
        return way_out;   // closed by the person: as the last (cancel-like) button
    return answer;
}

}  // namespace

void Install_Sdl_Message_Box()
{
    Set_Message_Box_Backend(Show_Sdl_Message_Box);
}
