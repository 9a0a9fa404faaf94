// sdl_dialog_controls.cpp -- the controls of a dialog in Dear ImGui, the dialog's look, and its face
#include "platform/sdl/sdl_dialog_local.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Families asked of fontconfig for the Japanese face names it does not know.
constexpr const char *JAPANESE_LANG = "ja";
// Has_Word looks for these in a name that Lower_Ascii has already lowered, so a Latin word here
// must be in lower case to match at all.
constexpr const char *GOTHIC_WORDS[] = {"ゴシック", "gothic"};
constexpr const char *MINCHO_WORDS[] = {"明朝", "mincho"};

// The dialog's colours, as a desktop draws a dialog (RGB).
constexpr ImU32 FACE_RGB = 0xF0F0F0;
constexpr ImU32 BUTTON_RGB = 0xE1E1E1;
constexpr ImU32 BUTTON_HOVER_RGB = 0xE5F1FB;
constexpr ImU32 BUTTON_DOWN_RGB = 0xCCE4F7;
constexpr ImU32 BORDER_RGB = 0xADADAD;
constexpr ImU32 FIELD_RGB = 0xFFFFFF;
// The same value as FACE_RGB, so a read-only edit has the colour of the dialog around it.
constexpr ImU32 READONLY_RGB = 0xF0F0F0;
constexpr ImU32 SELECTION_RGB = 0x0078D7;
constexpr ImU32 TEXT_RGB = 0x000000;

// Takes 0xRRGGBB, which is not the byte order Dear ImGui packs an ImU32 in by default, so the
// constants above go through here and not straight to a draw list. 0x0078D7 gives red 0, green
// 120/255 = 0.47 and blue 215/255 = 0.84; alpha is fixed at 1.
ImVec4 Colour(ImU32 rgb)
{
    return ImVec4(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f);
}

// N is deduced from the array, so a word list can grow without a count to keep in step. A word
// matches anywhere in the name: "ms gothic" is found by "gothic".
template <size_t N>
bool Has_Word(const std::string &lower, const char *const (&words)[N])
{
    for (const char *w : words)
        if (lower.find(w) != std::string::npos)
            return true;
    return false;
}

// Changes A to Z only, whatever the locale. The bytes of a multi-byte UTF-8 character are all 0x80
// or above, so Japanese names pass through whole.
std::string Lower_Ascii(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Draws straight into the window's draw list, so a label is no Dear ImGui item: it takes no clicks
// and needs no ID. GetColorU32 applies the style's alpha, which is how a disabled label still
// comes out faded.
void Draw_Static(const Dialog_Control &c)
{
    // Draw lists work in screen coordinates while a control's are relative to the window, hence
    // the origin added here. The other controls use SetCursorPos, which is window-relative
    // already.
    const ImVec2 origin = ImGui::GetWindowPos();
    const ImVec2 min(origin.x + c.x, origin.y + c.y);
    const ImVec2 max(min.x + c.width, min.y + c.height);
    float x = min.x;
    // A text 120 wide in a control 200 wide starts 40 in. A text wider than its control gets a
    // negative offset and is cut equally at both ends by the clip below.
    if (c.style & SS_CENTER) {
        float w = ImGui::CalcTextSize(c.text.c_str()).x;
        x += (c.width - w) * 0.5f;
    }
    ImDrawList *list = ImGui::GetWindowDrawList();
    list->PushClipRect(min, max, true);
    list->AddText(ImVec2(x, min.y), ImGui::GetColorU32(ImGuiCol_Text), c.text.c_str());
    list->PopClipRect();
}

// A template laid out for another face may leave a label wider than its
// button: the button grows to the right to hold its text rather than cut it.
void Draw_Button(const Dialog_Control &c, std::vector<Dialog_Person_Action> &actions)
{
    // The last argument leaves out anything from "##" on, as the button itself does when it shows
    // the label.
    const float text = ImGui::CalcTextSize(c.text.c_str(), nullptr, true).x;
    // With a frame padding of 4, a label 90 wide in a button 80 wide gives max(80, 98) = 98. The
    // height stays the template's.
    const float width = std::max(static_cast<float>(c.width), std::ceil(text + 2.0f * ImGui::GetStyle().FramePadding.x));
    ImGui::SetCursorPos(ImVec2(static_cast<float>(c.x), static_cast<float>(c.y)));
    if (ImGui::Button(c.text.c_str(), ImVec2(width, static_cast<float>(c.height))))
        actions.push_back({SCRIPT_CLICK, c.id, 0});
}

// The template height of a drop-down list is its height with the list open.
void Draw_Combo(const Dialog_Control &c, std::vector<Dialog_Person_Action> &actions)
{
    ImGui::SetCursorPos(ImVec2(static_cast<float>(c.x), static_cast<float>(c.y)));
    ImGui::SetNextItemWidth(static_cast<float>(c.width));
    const float closed = ImGui::GetFrameHeight();
    // What is left below the closed box is the room for the list, but never less than one box
    // height. With a box of 22, a template height of 120 leaves 98, while 30 would leave 8 and so
    // gets 22.
    const float list = c.height - closed > closed ? c.height - closed : closed;
    // Applies to the next window begun, which is the list's popup, so it has to stand before
    // BeginCombo. The list may be shorter than the limit and scrolls when it is longer.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(FLT_MAX, list));
    // A negative selection means nothing is chosen and shows an empty box. Any other value is used
    // as an index unchecked, so it must be below the number of items.
    const char *preview = c.selection >= 0 ? c.items[static_cast<size_t>(c.selection)].c_str() : "";
    // EndCombo may be called only when BeginCombo returned true, that is, while the list is open.
    if (!ImGui::BeginCombo("##list", preview))
        return;
    for (size_t i = 0; i < c.items.size(); i++) {
        // The index as ID keeps two items with the same text apart.
        ImGui::PushID(static_cast<int>(i));
        const bool chosen = static_cast<int>(i) == c.selection;
        // Picking the item that is already selected closes the list but records no action.
        if (ImGui::Selectable(c.items[i].c_str(), chosen) && !chosen)
            actions.push_back({SCRIPT_SELECT, c.id, static_cast<int>(i)});
        // Gives the list its starting focus on the current choice when it opens.
        if (chosen)
            ImGui::SetItemDefaultFocus();
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

// Edits show their text; none of the dialogs types into one.
void Draw_Edit(const Dialog_Control &c)
{
    ImGui::SetCursorPos(ImVec2(static_cast<float>(c.x), static_cast<float>(c.y)));
    ImGui::SetNextItemWidth(static_cast<float>(c.width));
    // InputText wants a writable, zero-terminated buffer. This copy lasts for the one call, and
    // the read-only flag means there is nothing to bring back to the control.
    std::vector<char> text(c.text.begin(), c.text.end());
    text.push_back('\0');
    if (c.style & ES_READONLY)
        ImGui::PushStyleColor(ImGuiCol_FrameBg, Colour(READONLY_RGB));
    ImGui::InputText("##edit", text.data(), text.size(), ImGuiInputTextFlags_ReadOnly);
    // Must test the same thing as the push above, or the style colour stack goes out of balance.
    if (c.style & ES_READONLY)
        ImGui::PopStyleColor();
}

// The label right of the round box, as a desktop draws an auto radio button.
void Draw_Radio(const Dialog_Control &c, std::vector<Dialog_Person_Action> &actions)
{
    ImGui::SetCursorPos(ImVec2(static_cast<float>(c.x), static_cast<float>(c.y)));
    // The round box is as high as a frame, the font size plus twice the vertical padding; with no
    // padding it is just as high as the text.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 0.0f));
    // The mark shows the control's record and is not changed here; the click only goes out as an
    // action.
    if (ImGui::RadioButton(c.text.c_str(), c.checked != 0))
        actions.push_back({SCRIPT_CLICK, c.id, 0});
    ImGui::PopStyleVar();
}

void Draw_Trackbar(const Dialog_Control &c, std::vector<Dialog_Person_Action> &actions)
{
    ImGui::SetCursorPos(ImVec2(static_cast<float>(c.x), static_cast<float>(c.y)));
    ImGui::SetNextItemWidth(static_cast<float>(c.width));
    // The slider moves a copy, since the control is const here; a new position leaves only through
    // the action. During a drag an action is recorded in each frame that changes the value.
    int position = c.position;
    // The empty format hides the number on the bar, and AlwaysClamp holds typed values to the
    // range too.
    if (ImGui::SliderInt("##track", &position, c.range_min, c.range_max, "", ImGuiSliderFlags_AlwaysClamp))
        actions.push_back({SCRIPT_SLIDER, c.id, position});
}

}  // namespace

void Draw_Dialog_Controls(Dialog_Rec &d, std::vector<Dialog_Person_Action> &actions)
{
    for (size_t i = 0; i < d.controls.size(); i++) {
        const Dialog_Control &c = d.controls[i];
        // Every drop-down is called "##list" and every edit "##edit", and buttons may share a
        // label; the index tells them apart. A control must keep its index between frames to keep
        // its open or pressed state.
        ImGui::PushID(static_cast<int>(i));
        // Called for enabled controls too, so that the EndDisabled below has its partner in every
        // case.
        ImGui::BeginDisabled(c.disabled != 0);
        switch (c.kind) {
        case CONTROL_STATIC:
            Draw_Static(c);
            break;
        case CONTROL_BUTTON:
            Draw_Button(c, actions);
            break;
        case CONTROL_COMBO_LIST:
            Draw_Combo(c, actions);
            break;
        case CONTROL_EDIT:
            Draw_Edit(c);
            break;
        case CONTROL_TRACKBAR:
            Draw_Trackbar(c, actions);
            break;
        case CONTROL_RADIO:
            Draw_Radio(c, actions);
            break;
        // An unknown kind draws nothing, but still reaches EndDisabled and PopID, which keep the
        // stacks balanced.
        default:
            break;
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }
}

void Apply_Dialog_Style()
{
    // Sets every colour, so it has to come before the assignments below; entries not named there
    // keep the light theme's value.
    ImGui::StyleColorsLight();
    ImGuiStyle &style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0.0f, 0.0f);
    style.WindowRounding = 0.0f;
    style.WindowBorderSize = 0.0f;
    style.FrameRounding = 0.0f;
    style.FrameBorderSize = 1.0f;
    // Other sizes follow from this: Draw_Button adds 4 on each side of its label, and a closed
    // drop-down is the font size plus 6 high.
    style.FramePadding = ImVec2(4.0f, 3.0f);
    style.PopupRounding = 0.0f;
    style.PopupBorderSize = 1.0f;
    style.GrabRounding = 0.0f;
    style.GrabMinSize = 8.0f;
    style.ScrollbarRounding = 0.0f;
    ImVec4 *colours = style.Colors;
    colours[ImGuiCol_Text] = Colour(TEXT_RGB);
    colours[ImGuiCol_WindowBg] = Colour(FACE_RGB);
    colours[ImGuiCol_PopupBg] = Colour(FIELD_RGB);
    colours[ImGuiCol_Border] = Colour(BORDER_RGB);
    colours[ImGuiCol_FrameBg] = Colour(FIELD_RGB);
    // Hovered and active fields keep the plain field colour, so they do not light up under the
    // mouse as buttons do.
    colours[ImGuiCol_FrameBgHovered] = Colour(FIELD_RGB);
    colours[ImGuiCol_FrameBgActive] = Colour(FIELD_RGB);
    colours[ImGuiCol_Button] = Colour(BUTTON_RGB);
    colours[ImGuiCol_ButtonHovered] = Colour(BUTTON_HOVER_RGB);
    colours[ImGuiCol_ButtonActive] = Colour(BUTTON_DOWN_RGB);
    // The header colours paint the rows of an open drop-down list, this one the selected row.
    colours[ImGuiCol_Header] = Colour(SELECTION_RGB);
    colours[ImGuiCol_HeaderHovered] = Colour(BUTTON_HOVER_RGB);
    colours[ImGuiCol_HeaderActive] = Colour(BUTTON_DOWN_RGB);
    colours[ImGuiCol_SliderGrab] = Colour(SELECTION_RGB);
    colours[ImGuiCol_SliderGrabActive] = Colour(SELECTION_RGB);
    colours[ImGuiCol_CheckMark] = Colour(TEXT_RGB);
}

// Turns the face name into a family, lets fontconfig pick the nearest font, and returns its path
// with the face number in index. That pointer must not be null; it is set to 0 first, so it is
// defined on the early returns too.
std::string Find_Dialog_Face_File(const std::string &face_name, int *index)
{
    *index = 0;
    const std::string lower = Lower_Ascii(face_name);
    std::string family = face_name;
    // An empty name counts as gothic, and gothic is tested before mincho, so a name holding both
    // words becomes sans-serif. Other names go to fontconfig as they came.
    if (Has_Word(lower, GOTHIC_WORDS) || face_name.empty())
        family = "sans-serif";
    else if (Has_Word(lower, MINCHO_WORDS))
        family = "serif";
    if (!FcInit())
        return {};
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>(JAPANESE_LANG));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must be done before FcFontMatch: this one applies the configuration's
    // aliases, which is where generic names such as "serif" get real families, and the next fills
    // in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // This is a nearest match, not an exact one, so an unknown family still normally yields some
    // font.
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match) {
        FcChar8 *path = nullptr;
        int face = 0;
        // The path belongs to the match pattern, so it is copied into the string before the
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char *>(path);
        // One file can hold several faces, as a .ttc collection does; the index says which of them
        // matched.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &face) == FcResultMatch)
            *index = face;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}
