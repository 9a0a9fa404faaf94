// core_settings.cpp -- the settings-file readers' shared helpers, "Option.dat",
// "Pass.dat" and "Net_Custom.dat"
#include "core/core.h"
#include "core/core_local.h"

#include "platform/file.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// A number longer than this is out of range for an int anyway.
constexpr size_t INT_DIGITS_MAX = 32;

// Labels are skipped; a label longer than this is still consumed whole.
constexpr size_t LABEL_KEEP_MAX = 247;

// A network word is kept whole up to this many bytes before it is converted
// and cut to fit its 256-byte buffer.
constexpr size_t NET_WORD_KEEP_MAX = 1024;

// "Option.dat": nine label / value pairs in this order. The labels are the
// game's own and are written in Shift-JIS; the reader never compares them.
enum Option_Row : int {
    OPTION_DIFFICULTY, OPTION_ROUNDS, OPTION_SKILL, OPTION_VOICE, OPTION_SPEED,
    OPTION_RENDER, OPTION_MIRROR, OPTION_ASPECT, OPTION_VOLUME, OPTION_ROW_MAX,
};
constexpr const char *OPTION_LABELS[OPTION_ROW_MAX] = {
    "難易度", "ラウンド数", "スキルカウント", "台詞", "ゲームスピード",
    "レンダリング", "左右対称", "アスペクト比", "ボリューム",
};

// The master volume is kept in "Option.dat" in tenths, 0 to 2.0.
constexpr int VOLUME_STEP_MAX = 20;

// "Pass.dat": four labelled values are written; the reader takes five pairs.
constexpr const char *PASS_LABELS[4] = {"C10", "C11", "C12", "C13"};
constexpr int PASS_READ_PAIRS = 5;

int Is_Space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int Is_Digit(int c)
{
    return c >= '0' && c <= '9';
}

// value when it was read and lies in min..max, else the fallback.
int Checked(int ok, int value, int min, int max, int fallback)
{
    return ok && value >= min && value <= max ? value : fallback;
}

/*
Volume_To_Saved_Step

The volume keys move the volume in float steps of 0.01, so a volume meant to
be 1.2 may be held as 1.1999998. Rounding to thousandths first keeps such a
value at its step; only then are the tenths truncated, so 0.15 still saves as 1.
*/
int Volume_To_Saved_Step(float volume)
{
    if (!(volume > 0.0f))
        return 0;
    if (volume >= VOLUME_STEP_MAX / 10.0f)
        return VOLUME_STEP_MAX;
    long thousandths = std::lround(static_cast<double>(volume) * 1000.0);
    return static_cast<int>(thousandths / 100);
}

// The UTF-8 text cut to at most max_bytes bytes without splitting a character.
std::string Cut_Utf8(const std::string &text, size_t max_bytes)
{
    if (text.size() <= max_bytes)
        return text;
    size_t end = max_bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end--;
    return text.substr(0, end);
}

// A Shift-JIS word of the file into one of the 256-byte network texts (UTF-8).
void Store_Net_Text(const std::string &word, char (&out)[NET_TEXT_SIZE])
{
    std::string text = Cut_Utf8(Sjis_To_Utf8(word), NET_TEXT_SIZE - 1);
    text.copy(out, text.size());
    out[text.size()] = '\0';
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading helpers

int Read_Settings_Word(FILE *f, std::string &word, size_t max_len)
{
    word.clear();
    int c;
    do
        c = std::fgetc(f);
    while (c != EOF && Is_Space(c));
    if (c == EOF)
        return 0;
    while (c != EOF && !Is_Space(c)) {
        if (word.size() < max_len)
            word.push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    return 1;
}

int Parse_Settings_Int(std::string_view word, int &value)
{
    std::string_view digits = word;
    const bool plus = !digits.empty() && digits[0] == '+';
    if (plus)
        digits.remove_prefix(1);
    const size_t first = !digits.empty() && digits[0] == '-' ? 1 : 0;
    if ((plus && first) || digits.size() <= first || !Is_Digit(digits[first]))
        return 0;
    int v = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc())
        return 0;
    value = v;
    return 1;
}

int Read_Settings_Int(FILE *f, int &value)
{
    int c;
    do
        c = std::fgetc(f);
    while (c != EOF && Is_Space(c));
    std::string number;
    if (c == '+' || c == '-') {
        number.push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    int digits = 0;
    while (c != EOF && Is_Digit(c)) {
        if (number.size() <= INT_DIGITS_MAX)
            number.push_back(static_cast<char>(c));
        digits++;
        c = std::fgetc(f);
    }
    if (c != EOF)
        std::ungetc(c, f);
    if (digits == 0 || number.size() > INT_DIGITS_MAX)
        return 0;
    return Parse_Settings_Int(number, value);
}

int Read_Colon_Values(FILE *f, int max_chars, int *values, int max_values)
{
    int count = 0;
    int read = 0;
    while (read < max_chars) {
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        read++;
        if (c != ':')
            continue;
        int value = -1;
        if (read < max_chars) {
            int next = std::fgetc(f);
            if (next != EOF) {
                read++;
                value = next;
            }
        }
        if (count < max_values)
            values[count] = value;
        count++;
    }
    return count;
}

// ---------------------------------------------------------------------------
// "Option.dat"

/*
Load_Option

A value that is missing or not a number takes the fallback of its check, so
the pairs stay in step even when one value is damaged: each value is read as
one word.
*/
int Load_Option()
{
    g_Difficulty = 2;
    g_Round_Count = 3;
    g_Skill_Count = 3;
    FILE *f = Open_File("Option.dat", "r");
    if (!f)
        return 0;

    int value[OPTION_ROW_MAX] = {};
    int ok[OPTION_ROW_MAX] = {};
    value[OPTION_VOLUME] = 1;   // a file that ends early still gives volume 0.1
    ok[OPTION_VOLUME] = 1;
    std::string word;
    for (int i = 0; i < OPTION_ROW_MAX; i++) {
        Read_Settings_Word(f, word, LABEL_KEEP_MAX);
        if (Read_Settings_Word(f, word, LABEL_KEEP_MAX) && Parse_Settings_Int(word, value[i]))
            ok[i] = 1;
    }
    Close_File(f);

    g_Difficulty = Checked(ok[OPTION_DIFFICULTY], value[OPTION_DIFFICULTY], 0, 3, 0);
    int rounds = value[OPTION_ROUNDS];
    if (!ok[OPTION_ROUNDS] || (rounds != 1 && rounds != 3 && rounds != 5))
        rounds = 3;
    g_Round_Count = rounds;
    g_Round_Count_Saved = rounds;
    g_Skill_Count = Checked(ok[OPTION_SKILL], value[OPTION_SKILL], 0, 9, 3);
    g_Voice_Lines = Checked(ok[OPTION_VOICE], value[OPTION_VOICE], 0, 1, 0);
    g_Game_Speed = Checked(ok[OPTION_SPEED], value[OPTION_SPEED], 0, 3, 0);
    g_Render_Type = Checked(ok[OPTION_RENDER], value[OPTION_RENDER], 0, 2, 0);
    g_Mirror_Mode = Checked(ok[OPTION_MIRROR], value[OPTION_MIRROR], 0, 1, 0);
    g_Mirror_Mode_Saved = g_Mirror_Mode;
    g_Aspect_Fixed = ok[OPTION_ASPECT] && value[OPTION_ASPECT] != 0 ? 1 : 0;
    int step = value[OPTION_VOLUME];
    step = step < 0 ? 0 : step > VOLUME_STEP_MAX ? VOLUME_STEP_MAX : step;
    g_Master_Volume = static_cast<float>(step) / 10.0f;
    g_Master_Volume_Saved = g_Master_Volume;
    return 1;
}

std::string Format_Option_Text()
{
    const int values[OPTION_ROW_MAX] = {
        g_Difficulty, g_Round_Count_Saved, g_Skill_Count, g_Voice_Lines, g_Game_Speed,
        g_Render_Type, g_Mirror_Mode_Saved, g_Aspect_Fixed, Volume_To_Saved_Step(g_Master_Volume_Saved),
    };
    std::string text;
    for (int i = 0; i < OPTION_ROW_MAX; i++) {
        text += OPTION_LABELS[i];
        text += '\n';
        text += std::to_string(values[i]);
        text += '\n';
    }
    return Utf8_To_Sjis(text);
}

int Save_Option()
{
    std::string text = Format_Option_Text();
    return Write_File_Replace("Option.dat", text.data(), text.size());
}

// ---------------------------------------------------------------------------
// "Pass.dat"

void Set_Roster_From_Pass()
{
    const int c10 = g_Pass_Values[0];
    const int c11 = g_Pass_Values[1];
    const int c12 = g_Pass_Values[2];
    const int c13 = g_Pass_Values[3];
    g_Roster_Unlocked[10] = c10;
    g_Roster_Unlocked[11] = c11;
    g_Roster_Unlocked[12] = c12 == PASS_MARKER_C12;
    g_Roster_Unlocked[13] = c13 == PASS_MARKER_C13;
    g_Roster_Locked[10] = c10 != 1;
    g_Roster_Locked[11] = c11 != 1;
    g_Roster_Locked[12] = c12 != PASS_MARKER_C12;
    g_Roster_Locked[13] = c13 != PASS_MARKER_C13;
}

int Load_Pass()
{
    for (int &v : g_Pass_Values)
        v = 0;
    FILE *f = Open_File("Pass.dat", "r");
    if (!f)
        return 0;
    std::string word;
    for (int i = 0; i < PASS_READ_PAIRS; i++) {
        Read_Settings_Word(f, word, LABEL_KEEP_MAX);
        if (Read_Settings_Word(f, word, LABEL_KEEP_MAX))
            Parse_Settings_Int(word, g_Pass_Values[i]);
    }
    Close_File(f);
    Set_Roster_From_Pass();
    return 1;
}

std::string Format_Pass_Text()
{
    std::string text;
    for (int i = 0; i < 4; i++) {
        text += PASS_LABELS[i];
        text += '\n';
        text += std::to_string(g_Pass_Values[i]);
        text += '\n';
    }
    return text;
}

int Save_Pass()
{
    std::string text = Format_Pass_Text();
    return Write_File_Replace("Pass.dat", text.data(), text.size());
}

// ---------------------------------------------------------------------------
// "Net_Custom.dat"

/*
Load_Net_Custom

Nine label / value pairs. A value that is missing or cannot be read leaves
its setting as it was; texts are kept in UTF-8, cut to their buffers.
*/
int Load_Net_Custom()
{
    FILE *f = Open_File("Net_Custom.dat", "r");
    if (!f)
        return 0;
    std::string word[9];
    int has[9] = {};
    std::string label;
    for (int i = 0; i < 9; i++) {
        Read_Settings_Word(f, label, LABEL_KEEP_MAX);
        has[i] = Read_Settings_Word(f, word[i], NET_WORD_KEEP_MAX);
    }
    Close_File(f);

    int v = 0;
    if (has[0] && Parse_Settings_Int(word[0], v) && v == 1)
        g_Net_Mode = NET_MODE_DIRECTPLAY;
    else
        g_Net_Mode = g_Net_Mode != NET_MODE_OFF ? NET_MODE_DIRECTPLAY : NET_MODE_OFF;
    if (has[2])
        Store_Net_Text(word[2], g_Net_Host);
    if (has[3])
        Store_Net_Text(word[3], g_Net_Port_Text);
    if (has[4])
        Store_Net_Text(word[4], g_Net_Spare_Text);
    if (has[6] && Parse_Settings_Int(word[6], v))
        g_Net_Is_Server = v == 1;
    if (has[7] && Parse_Settings_Int(word[7], v) && v >= 0 && v <= NET_DELAY_INDEX_MAX)
        g_Net_Delay = v + 1;
    if (has[8])
        Store_Net_Text(word[8], g_Net_Player_Name);
    return 1;
}
