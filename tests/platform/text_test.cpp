// text_test.cpp -- Shift-JIS <-> UTF-8
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(SjisText, RoundTripsJapaneseAndAscii)
{
    const std::string utf8 = "難易度 ラウンド数 ABC ｢Winsock & サーバー｣";
    std::string sjis;
    ASSERT_EQ(Utf8_To_Sjis(utf8, sjis), 1);
    // 難 is 0x93 0xEF in code page 932.
    EXPECT_EQ(static_cast<unsigned char>(sjis[0]), 0x93);
    EXPECT_EQ(static_cast<unsigned char>(sjis[1]), 0xEF);
    std::string back;
    ASSERT_EQ(Sjis_To_Utf8(sjis, back), 1);
    EXPECT_EQ(back, utf8);
}

TEST(SjisText, HalfWidthKatakanaIsOneByte)
{
    std::string sjis = Utf8_To_Sjis("ｱ");
    ASSERT_EQ(sjis.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(sjis[0]), 0xB1);
}

TEST(SjisText, BrokenBytesBecomeQuestionMarks)
{
    // A lead byte with nothing after it, then a stray byte invalid in CP932.
    std::string utf8;
    EXPECT_EQ(Sjis_To_Utf8(std::string("A\x81", 2), utf8), 0);
    EXPECT_EQ(utf8, "A?");
    EXPECT_EQ(Utf8_To_Sjis(std::string("\xFF" "B", 2), utf8), 0);
    EXPECT_EQ(utf8, "?B");
}

}  // namespace
