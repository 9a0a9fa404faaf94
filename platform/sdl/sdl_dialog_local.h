// sdl_dialog_local.h -- shared by the files of the desktop's dialog drawer (Dear ImGui on OpenGL 3)
#pragma once

#include <string>
#include <vector>

#include "platform/dialog_local.h"

// What a person did in one drawn frame; done once the frame is drawn.
struct Dialog_Person_Action {
    int kind;      // Script_Dialog_Action_Kind: click, select or slider
    int id;
    int value;
};

// Draws the controls of a dialog into the current Dear ImGui frame, which
// covers the whole client area, and collects what the person did.
void Draw_Dialog_Controls(Dialog_Rec &d, std::vector<Dialog_Person_Action> &actions);

// Makes the current Dear ImGui context look like a desktop dialog.
void Apply_Dialog_Style();

// The font file that fontconfig gives for a dialog's face name (a Japanese
// gothic or mincho face for the Japanese names); "" when there is none.
std::string Find_Dialog_Face_File(const std::string &face_name, int *index);
