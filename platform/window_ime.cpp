// window_ime.cpp -- the input method: composition state, its messages and the Imm calls
#include "platform/window_local.h"

#include <cstring>
#include <mutex>
#include <string>

#include "platform/text.h"

namespace {

// The single input context of the program's windows.
inline constexpr Imm_Context CONTEXT = 1;

struct Ime_State {
    int composing;
    std::string comp;          // Shift-JIS
    std::string attr;          // one Composition_Attr per byte of comp
    int cursor;                // bytes into comp
    std::string result;        // Shift-JIS, the text the last composition ended with
};

// Read by the overlay on the thread that runs frames; written by the pump.
// Not constinit: not every standard library makes an empty std::string in a
// constant expression; its constructor allocates nothing either way.
constinit std::mutex s_lock;
Ime_State s_ime = {};

bool Is_Lead_Byte(uint8_t c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The Shift-JIS bytes of the first n characters of a UTF-8 text.
std::string Sjis_Prefix(std::string_view utf8, int chars)
{
    size_t i = 0;
    for (int n = 0; n < chars && i < utf8.size(); n++) {
        i++;
        while (i < utf8.size() && (static_cast<uint8_t>(utf8[i]) & 0xC0) == 0x80)
            i++;
    }
    return Utf8_To_Sjis(utf8.substr(0, i));
}

// How many bytes of a Shift-JIS text fit in size without halving a character.
size_t Whole_Chars(const std::string &sjis, size_t size)
{
    size_t i = 0;
    while (i < sjis.size()) {
        size_t step = Is_Lead_Byte(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
        if (i + step > size)
            break;
        i += step;
    }
    return i;
}

}  // namespace

void Set_Ime_Composition(std::string_view utf8, int cursor, int target_start, int target_length)
{
    int started = 0, ended = 0;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        if (utf8.empty()) {
            if (!s_ime.composing)
                return;
            s_ime = Ime_State{0, {}, {}, 0, {}};   // given up: nothing results
            ended = 1;
        } else {
            if (!s_ime.composing) {
                s_ime.composing = 1;
                s_ime.result.clear();
                started = 1;
            }
            s_ime.comp = Utf8_To_Sjis(utf8);
            s_ime.cursor = static_cast<int>(Sjis_Prefix(utf8, cursor).size());
            size_t from = Sjis_Prefix(utf8, target_start).size();
            size_t to = Sjis_Prefix(utf8, target_start + target_length).size();
            s_ime.attr.assign(s_ime.comp.size(), static_cast<char>(ATTR_INPUT));
            for (size_t i = from; i < to && i < s_ime.attr.size(); i++)
                s_ime.attr[i] = static_cast<char>(ATTR_TARGET_CONVERTED);
        }
    }
    Window_Handle main = Get_Main_Window_Rec();
    if (started)
        Post_Message(main, WM_IME_STARTCOMPOSITION, 0, 0);
    if (ended) {
        Post_Message(main, WM_IME_COMPOSITION, 0, 0);
        Post_Message(main, WM_IME_ENDCOMPOSITION, 0, 0);
        return;
    }
    Post_Message(main, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS);
}

void Commit_Ime_Text(std::string_view utf8)
{
    Window_Handle main = Get_Main_Window_Rec();
    std::string sjis = Utf8_To_Sjis(utf8);
    int composing;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        composing = s_ime.composing;
        if (composing)
            s_ime = Ime_State{0, {}, {}, 0, sjis};
    }
    if (!composing) {
        // Plain typing, not a composition: characters, no chat line.
        for (char c : sjis)
            Post_Message(main, WM_CHAR, static_cast<uint8_t>(c), 1);
        return;
    }
    Post_Message(main, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    Post_Message(main, WM_IME_ENDCOMPOSITION, 0, 0);
}

void Reset_Ime_State()
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_ime = Ime_State{0, {}, {}, 0, {}};
}

Imm_Context Imm_Get_Context(Window_Handle window)
{
    return Is_Window(window) ? CONTEXT : 0;
}

int Imm_Release_Context(Window_Handle, Imm_Context context)
{
    return context == CONTEXT ? 1 : 0;
}

int Imm_Get_Open_Status(Imm_Context context)
{
    if (context != CONTEXT)
        return 0;
    std::lock_guard<std::mutex> lock(s_lock);
    return s_ime.composing;
}

long Imm_Get_Composition_String(Imm_Context context, unsigned index, void *buffer, unsigned size)
{
    if (context != CONTEXT)
        return -1;
    std::lock_guard<std::mutex> lock(s_lock);
    const std::string *text;
    switch (index) {
    case GCS_COMPSTR:
        text = &s_ime.comp;
        break;
    case GCS_COMPATTR:
        text = &s_ime.attr;
        break;
    case GCS_RESULTSTR:
        text = &s_ime.result;
        break;
    case GCS_CURSORPOS:
        return s_ime.cursor;
    default:
        return -1;
    }
    if (!buffer || size == 0)
        return static_cast<long>(text->size());
    // The attributes follow the characters of the composition (one per byte,
    // so n fits either text).
    size_t n = Whole_Chars(index == GCS_COMPATTR ? s_ime.comp : *text, size);
    std::memcpy(buffer, text->data(), n);
    return static_cast<long>(n);
}

int Imm_Set_Composition_Window(Imm_Context context, int x, int y)
{
    Window_Rec *main = Get_Main_Window_Rec();
    if (context != CONTEXT || !main)
        return 0;
    Backend_Set_Ime_Position(*main, x, y);
    return 1;
}

unsigned Imm_Get_Candidate_List(Imm_Context, unsigned, void *, unsigned)
{
    return 0;
}
