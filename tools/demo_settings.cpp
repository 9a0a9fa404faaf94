// demo_settings.cpp -- the six settings files of the demo data set, as an
// installation ships them (labels in Shift-JIS)
#include "tools/demo_data.h"

#include "platform/file.h"
#include "platform/text.h"
#include "shell/shell.h"

#include <string>

namespace {

// "Custom.dat": one "label:digit" line per entry, in entry order. A desktop
// default that every drawing path can handle: 640 x 480, blob shadows, hull
// outlines, no antialiasing or glare, vsync on.
struct Demo_Custom_Entry {
    const char *label;
    int value;
};

constexpr Demo_Custom_Entry DEMO_CUSTOM[CUSTOM_ENTRY_COUNT] = {
    {"解像度", 2},
    {"予備1", 0},
    {"予備2", 0},
    {"予備3", 0},
    {"シェーダー無し", 0},
    {"フレームスキップ", 0},
    {"グレー背景", 0},
    {"予備7", 1},
    {"ソフトウェア頂点処理", 0},
    {"輪郭線無し", 0},
    {"アンチエイリアス", 0},
    {"影の種類", SHADOW_BLOB},
    {"ステンシル無し", 0},
    {"リフレッシュレート60Hz", 0},
    {"ループモード", 1},
    {"単一ライト", 0},
    {"エッジの種類", EDGE_HULL},
    {"予備17", 1},
    {"予備18", 1},
    {"簡易ステージ", 0},
    {"16ビット深度", 0},
    {"垂直同期", 1},
    {"バンプマップ", 0},
    {"32ビットテクスチャ", 1},
    {"小さいテクスチャ", 0},
    {"グレア", 0},
    {"ポストエッジ", 0},
    {"ハロー", 0},
    {"ステージオブジェクト", 1},
    {"揺れボーン", 1},
};

// "Keyboard Config.dat": keyboard scan codes, so that two players can share
// one keyboard. Player 1: R D F G to move, Return K L for the attacks (the
// light attack is the menus' confirm, so Return starts a game from the
// title), U special, I H attack (A, S, Home and End are left free: the stage
// drawing reads them).
// Player 2: the arrow keys to move, numeric keypad 1 2 3 attacks, 4 special,
// 5 H attack.
constexpr const char *DEMO_KEY_LABELS[9] = {
    "上", "下", "左", "右", "弱攻撃", "中攻撃", "強攻撃", "特殊", "Ｈアタック",
};
constexpr int DEMO_KEYS[2][9] = {
    {19, 33, 32, 34, 28, 37, 38, 22, 23},
    {200, 208, 203, 205, 79, 80, 81, 75, 76},
};

// "Pad Config.dat": buttons 1-5 for the five attacks, player 1 on the first
// controller and player 2 on the second.
constexpr int DEMO_PAD_BUTTONS[2][5] = {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}};
constexpr int DEMO_PAD_INDEX[2] = {0, 1};

// "Net_Custom.dat": network play off; the client side would reach a server on
// this machine at the game's port with an input delay of 2 frames.
struct Demo_Net_Pair {
    const char *label;
    const char *value;
};
constexpr Demo_Net_Pair DEMO_NET[9] = {
    {"ネット対戦", "0"},
    {"接続方式", "0"},
    {"ホスト", "127.0.0.1"},
    {"ポート", "10000"},
    {"予備", "0"},
    {"予備2", "0"},
    {"サーバー", "1"},
    {"入力遅延", "1"},
    {"名前", "Player"},
};

int Write_Text(const std::string &dir, const char *name, const std::string &bytes)
{
    std::string path = dir + "/" + name;
    return Write_File_Replace(path.c_str(), bytes.data(), bytes.size());
}

// The stencil set: shadow volumes with lit re-draws, and black outlines.
constexpr int CUSTOM_SHADOW_ENTRY = 11;
constexpr int CUSTOM_EDGE_ENTRY = 16;

std::string Custom_Text(Demo_Settings_Set set)
{
    std::string text;
    for (int i = 0; i < CUSTOM_ENTRY_COUNT; i++) {
        const Demo_Custom_Entry &e = DEMO_CUSTOM[i];
        int value = e.value;
        if (set == DEMO_SETTINGS_STENCIL && i == CUSTOM_SHADOW_ENTRY)
            value = SHADOW_VOLUME;
        if (set == DEMO_SETTINGS_STENCIL && i == CUSTOM_EDGE_ENTRY)
            value = EDGE_OUTLINE;
        text += std::string(e.label) + ":" + std::to_string(value) + "\n";
    }
    return Utf8_To_Sjis(text);
}

std::string Keyboard_Text()
{
    std::string text = "キーボードコンフィグ\n";
    for (int player = 0; player < 2; player++)
        for (int key = 0; key < 9; key++)
            text += std::to_string(player + 1) + "P_" + DEMO_KEY_LABELS[key] + ":" +
                    std::to_string(DEMO_KEYS[player][key]) + "\n";
    return Utf8_To_Sjis(text);
}

// The layout the pad configuration tool writes: a title, ten buttons, and both
// controller lines under the label "2P_Index".
std::string Pad_Text()
{
    std::string text = "パッドコンフィグ\n";
    for (int player = 0; player < 2; player++)
        for (int slot = 0; slot < 5; slot++)
            text += std::to_string(player + 1) + "P_Button_" + std::to_string(slot + 1) + ":" +
                    std::to_string(DEMO_PAD_BUTTONS[player][slot]) + "\n";
    for (int player = 0; player < 2; player++)
        text += "2P_Index:" + std::to_string(DEMO_PAD_INDEX[player]) + "\n";
    return Utf8_To_Sjis(text);
}

std::string Net_Text()
{
    std::string text;
    for (const Demo_Net_Pair &p : DEMO_NET)
        text += std::string(p.label) + "\n" + p.value + "\n";
    return Utf8_To_Sjis(text);
}

// "Option.dat" and "Pass.dat" come from the game's own writers.
std::string Option_Text()
{
    g_Difficulty = 2;
    g_Round_Count_Saved = 3;
    g_Skill_Count = 3;
    g_Voice_Lines = 1;
    g_Game_Speed = 0;
    g_Render_Type = 0;
    g_Mirror_Mode_Saved = 1;
    g_Aspect_Fixed = 1;
    g_Master_Volume_Saved = 0.5f;
    return Format_Option_Text();
}

std::string Pass_Text()
{
    for (int &v : g_Pass_Values)
        v = 0;   // nothing earned yet: roster entries 10-13 locked
    return Format_Pass_Text();
}

}  // namespace

int Write_Demo_Settings(const std::string &dir, Demo_Settings_Set set)
{
    return Write_Text(dir, "Custom.dat", Custom_Text(set)) &&
           Write_Text(dir, "Option.dat", Option_Text()) &&
           Write_Text(dir, "Pass.dat", Pass_Text()) &&
           Write_Text(dir, "Pad Config.dat", Pad_Text()) &&
           Write_Text(dir, "Keyboard Config.dat", Keyboard_Text()) &&
           Write_Text(dir, "Net_Custom.dat", Net_Text());
}
