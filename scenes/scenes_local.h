// scenes_local.h -- helpers shared by the front-end scenes only: the menu press rule,
// the frame of a menu scene, and what the tests look at of the title and options
#pragma once

#include <cstdint>

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "platform/dialog.h"
#include "scenes/scenes.h"
#include "sound/sound.h"

struct Gfx_Color_Value;

// ---------------------------------------------------------------------------
// Menu input (scenes_menu_input.cpp)
//
// The menus read the devices themselves, once per frame (Poll_Input, then
// Read_Held_Directions), and act once per press: an input acts when it is pressed
// while its latch is clear, which sets the latch, and the latch clears once
// the input is released. The title, options and continue screens read
// player 1 only.

enum Menu_Input : int {
    MENU_UP = 0,
    MENU_DOWN = 1,
    MENU_LEFT = 2,
    MENU_RIGHT = 3,
    MENU_BUTTON_1 = 4,   // light: confirm
    MENU_BUTTON_2 = 5,   // medium: back
    MENU_BUTTON_3 = 6,   // strong
    MENU_BUTTON_4 = 7,   // special
    MENU_BUTTON_5 = 8,   // H attack
    MENU_INPUT_COUNT = 9,
};

// Pressed: the stick flag or bit 7 of the key of a direction; bit 7 of the
// pad button or of the key of a button. Released: every one of them reads
// 0 (a byte with only other bits set is neither). In network play the slots
// of the last received message stand in for the keys and pad buttons. 0 for
// a player or input outside the tables.
int Is_Menu_Input_Pressed(int player, int input);
int Is_Menu_Input_Released(int player, int input);

// The press rule for one input, after Poll_Input and Read_Held_Directions: 1 when
// the input acts this frame (pressed, latch clear); the caller then plays
// its sound, acts and sets the latch with Set_Menu_Latch, or refuses and
// leaves it clear. A released input clears its latch and gives 0.
int Take_Menu_Press(int player, int input);
void Set_Menu_Latch(int player, int input);
// The latch cell of a player's input; nullptr outside the tables.
int *Get_Menu_Latch(int player, int input);

// Player 1's up, then down, of a list of count items: each press plays the
// cursor sound and moves the cursor, wrapping at the ends, and g_Game_Mode
// follows it. Returns the cursor after both.
int Move_Menu_Cursor(int cursor, int count);

// ---------------------------------------------------------------------------
// The frame of a menu scene (scenes_frame.cpp)

inline constexpr uint32_t MENU_CLEAR_COLOR = 0xFF000000;
inline constexpr uint32_t MENU_WHITE = 0xFFFFFFFF;
inline constexpr float MENU_EYE_DISTANCE = 1300.0f;   // the eye stands this far before g_Camera_Target
inline constexpr int LIGHT_SLOTS = 10;                // device lights a menu switches off before it lights its own

// Pictures of the start-up texture table the menus draw.
inline constexpr int TITLE_TEXTURE = 23;      // "Gra\title.png"
inline constexpr int CONTINUE_TEXTURE = 49;   // "Gra\Continue.png": the continue pieces and the cursor
inline constexpr int UTILITY_TEXTURE = 22;    // "Gra\Utility.png": backgrounds, bands and the versus mark

// A piece of a picture sheet: left, top, right, bottom in texels.
struct Sheet_Piece {
    int left, top, right, bottom;
};
inline constexpr Sheet_Piece MENU_CURSOR_PIECE = {138, 100, 174, 136};

// A piece and the virtual position of its top-left corner.
struct Piece_At {
    Sheet_Piece piece;
    float x, y;
};

// The clear of every menu frame, to an opaque colour.
void Clear_Menu_Frame(uint32_t color);
// The view looking along +z at g_Camera_Target from MENU_EYE_DISTANCE
// before it, into g_View_Matrix and the device.
void Set_Menu_View();
// A sprite batch under the scaling (sx, sy, 1): Begin with flags and the
// transform. false (no batch) without a sprite or when Begin fails; the
// caller ends a batch it got with g_Sprite->End().
bool Begin_Sheet_Batch(uint32_t flags, float sx, float sy);
// A piece of g_Texture[texture] with its top-left corner at (x, y) before
// the batch's scaling, tinted by color; nothing for an empty entry.
void Draw_Sheet_Piece(int texture, const Sheet_Piece &piece, float x, float y, uint32_t color);
// The end of a menu frame: the volume popup, EndScene and the present.
// 0 when the Direct3D object or the device is missing (nothing presented).
// A frame presents only while g_Draw_Frame is 1, unless always is set.
int End_Menu_Frame(int always);

// ---------------------------------------------------------------------------
// Title and options, for their tests

// The lines of the options screen; the cursor is g_Game_Mode while it runs.
enum Option_Item : int {
    OPTION_DIFFICULTY = 0,
    OPTION_ROUNDS = 1,
    OPTION_SKILL_COUNT = 2,
    OPTION_VOICE = 3,
    OPTION_GAME_SPEED = 4,
    OPTION_RENDER_TYPE = 5,
    OPTION_MIRROR = 6,
    OPTION_ASPECT = 7,
    OPTION_ITEM_COUNT = 8,
};

// 1 when a confirm on the title item does nothing: team versus always, and
// in network play every mode a single machine would play.
int Is_Title_Item_Refused(int item);

// Brings every setting the options screen shows into its range, so that no
// value indexes a text table outside it: a number outside its range takes
// the nearest end; rounds that are not 1, 3 or 5 become 3, as the settings
// reader does; the aspect flag is 0 or 1.
void Keep_Options_In_Range();
// Line n of the options screen as it is drawn, in buffer; "" for another line.
const char *Format_Option_Line(int line, char *buffer, int size);

// ---------------------------------------------------------------------------
// Palette changer (scenes_palette.cpp, scenes_palette_dialog.cpp)

enum Palette_Control_Id : int {
    IDC_PALETTE_LIST = 1001,
    IDC_PALETTE_LOAD = 1002,
    IDC_PALETTE_SAVE = 1003,
    IDC_PALETTE_TRACK_R = 1004,   // 1005 G, 1006 B
    IDC_PALETTE_VALUE_R = 1007,   // 1008 G, 1009 B
    IDC_PALETTE_SET_NAME = 1010,
    IDC_PALETTE_DATA_RESET = 1011,
    IDC_PALETTE_RESET_R = 1012,   // 1013 G, 1014 B
    IDC_PALETTE_MATERIAL = 1015,
    IDC_PALETTE_SET_UP = 1016,
    IDC_PALETTE_SET_DOWN = 1017,
    IDC_PALETTE_KIND_0 = 1018,
    IDC_PALETTE_MATERIAL_UP = 1019,
    IDC_PALETTE_MATERIAL_DOWN = 1020,
    IDC_PALETTE_KIND_1 = 1021,    // 1022 kind 2, 1023 kind 3
    IDC_PALETTE_KIND_3 = 1023,
};

extern const Dialog_Template PALETTE_DIALOG_TEMPLATE;

// Materials of model slot 0; 0 without a loaded model.
int Get_Palette_Material_Count();
// The colour of a set of a working material of slot 0's model; null for
// another set or a material the model lacks.
Gfx_Color_Value *Get_Palette_Color(int set, int material);
// Puts the dialog's controls where the loaded model and the selection
// are: trackbars 0-255 at the selected set's colour, the radio button of
// the selected material's kind, the material controls disabled for a
// model without materials. The dialog's creation and every later load
// call it.
void Init_Palette_Dialog_Controls(Window_Handle dialog);
// The three trackbars at the selected set's R, G, B of the selected material, times 255.
void Show_Palette_Trackbars(Window_Handle dialog);
// Character select, for its frame and its tests

// Where a portrait card starts its slide and where it rests (world units).
inline constexpr float SELECT_CARD_START_X = 1240.0f;
inline constexpr float SELECT_CARD_START_Z = -800.0f;
inline constexpr float SELECT_CARD_REST_X = 440.0f;

// The cell a move from cell s lands on, with last the highest index: up
// and down keep the column and wrap from one end of the grid to the
// other, left and right wrap within the grid row.
int Move_Select_Cursor(int s, int input, int last);
// The row's card goes back to the start of its slide.
void Restart_Select_Card(Char_Work &cw);
// 1 for a cell that is unlocked and not locked.
int Is_Cell_Confirmable(int cell);
// The cards' slide and flight, where a confirmed pick becomes done.
void Animate_Select_Cards();
// Every cell's turn eases back toward facing the camera.
void Ease_Select_Spin();
// Poses and draws the select screen (backdrop, boards, cards, previews,
// grid, cursors, strips, tint) and presents it; without a device it only
// advances the turns and the cards. 0 when nothing could be presented.
int Draw_Char_Select();
// The exit to the pre-battle scene; 1 when the scene left.
int Test_Select_Exit();

// ---------------------------------------------------------------------------
// Pre-battle and win screen, for their frames and tests

// The name plate of character c: its sheet (g_Texture entry) and cell. 0 for a negative c.
int Get_Name_Plate(int c, int *texture, Sheet_Piece *piece);
// "h:m:s" of the time between start and end, into buffer.
const char *Format_Play_Time(const Local_Time &start, const Local_Time &end, char *buffer, int size);
