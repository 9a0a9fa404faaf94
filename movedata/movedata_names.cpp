// movedata_names.cpp -- the characters' display names
#include "movedata/movedata.h"

#include <cstddef>

// The position is the character id, so an entry added or dropped in the middle shifts each name
// after it.
constinit const std::array<const char *, CHAR_ID_COUNT> g_Char_Name = {
    "蒼井 ハヤト",   "紅羽 ツバキ",   "石動 ゴウザン", "白峰 ユキノ",   "黒鉄 ソウマ",
    "風見 リオ",     "大河 ゲンブ",   "月代 シオン",   "炎堂 ヒビキ",   "霧島 レイ",
    "雷堂 タケル",   "桜庭 ミコト",   "天音 セツナ",   "影山 クロウ",   "翠 ヒスイ",
    "",              "",              "岩戸 ダイゴ",   "星野 アカリ",   "夜叉丸",
    "朝霧 ナギ",     "獅堂 マサキ",   "氷室 サヤ",     "千草 コハル",   "鬼塚 ゲンジ",
    "水無瀬 ルカ",   "坂上 トオル",   "夕凪 アヤメ",   "緋月 ホムラ",   "久遠 カナタ",
};

const char *Get_Char_Name(int char_id)
{
    // Both ends are checked: below, the cast would turn -1 into a huge index.
    if (char_id < 0 || char_id >= CHAR_ID_COUNT)
        return "";
    return g_Char_Name[static_cast<size_t>(char_id)];
}
