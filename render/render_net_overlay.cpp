// render_net_overlay.cpp -- network play on screen: the start-up screen's frames, and over every
// scene the delay, both chat lines and the input method
#include "net/net.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/window.h"
#include "render/render_local.h"
#include "core/core.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t YELLOW = 0xFFFFFF00;
constexpr uint32_t CYAN = 0xFF00FFFF;
constexpr uint32_t GREEN = 0xFF00F500;

// Input messages per second at each delay (indexed by the delay, 1-4).
constexpr int KEY_FRAMES_PER_SECOND[] = {0, 60, 30, 20, 15, 12};

// The start-up screen's line.
constexpr int WAIT_TEXT_HEIGHT = 20;
constexpr float WAIT_TEXT_Y = 3.0f;

constexpr float DELAY_X = 200.0f, DELAY_Y = 100.0f;
constexpr int DELAY_HEIGHT = 20;
constexpr float CHAT_OUT_Y = 23.0f, CHAT_IN_Y = 3.0f;
constexpr int CHAT_HEIGHT = 16;

constexpr float IME_STATE_Y = 440.0f;
constexpr int IME_STATE_HEIGHT = 12;
constexpr float COMPOSITION_Y = 460.0f;
constexpr float CURSOR_Y = 461.0f;
constexpr float COMPOSITION_STEP_X = 20.0f;   // one double-byte character
constexpr int COMPOSITION_HEIGHT = 16;
constexpr unsigned COMPOSITION_MAX = 1000;    // bytes read of the composition and its attributes

constexpr float CANDIDATE_X = 2.0f;
constexpr int CANDIDATE_Y = 320;              // the selected candidate's row
constexpr int CANDIDATE_STEP = 18;
constexpr int CANDIDATE_HEIGHT = 16;
constexpr uint32_t CANDIDATE_AROUND = 5;      // rows shown either side of the selection
constexpr int CANDIDATE_ROWS_MAX = 32;

// Colours of the composition's characters by their attribute; others are not drawn.
constexpr uint32_t ATTR_COLOR[] = {WHITE, YELLOW, CYAN, GREEN, RED};

void Draw_Line(int height, const std::string &utf8, float x, float y, uint32_t color)
{
    Draw_Text(height, utf8.c_str(), x * g_Scale_X, y * g_Scale_Y, color);
}

// A text shown while its timer runs; the timer counts down one per frame.
int Take_Timer_Frame(std::atomic<int> &timer)
{
    int left = timer.load();
    while (left > 0) {
        if (timer.compare_exchange_weak(left, left - 1))
            return 1;
    }
    return 0;
}

int Take_Timer_Frame(int &timer)
{
    if (timer <= 0)
        return 0;
    timer--;
    return 1;
}

void Draw_Delay_Line()
{
    if (!Take_Timer_Frame(g_Net_Delay_Timer))
        return;
    const int delay = g_Net_Delay >= NET_DELAY_MIN && g_Net_Delay <= NET_DELAY_MAX ? g_Net_Delay : 0;
    char text[64];
    std::snprintf(text, sizeof text, "ディレイ:%d KeyFrame", KEY_FRAMES_PER_SECOND[delay]);
    Draw_Line(DELAY_HEIGHT, text, DELAY_X, DELAY_Y, RED);
}

void Draw_Chat_Lines()
{
    if (Take_Timer_Frame(g_Chat_Out_Timer)) {
        std::string line;
        {
            std::lock_guard<std::mutex> hold(g_Chat_Lock);
            line = Sjis_To_Utf8(std::string_view(g_Chat_Out, strnlen(g_Chat_Out, sizeof g_Chat_Out)));
        }
        Draw_Line(CHAT_HEIGHT, line, 0.0f, CHAT_OUT_Y, YELLOW);
    }
    if (Take_Timer_Frame(g_Chat_In_Timer))
        Draw_Line(CHAT_HEIGHT, Sjis_To_Utf8(std::string_view(g_Chat_In, strnlen(g_Chat_In, sizeof g_Chat_In))), 0.0f,
                  CHAT_IN_Y, CYAN);
}

// A string of the composition, at most COMPOSITION_MAX bytes.
std::string Read_Composition(Imm_Context context, unsigned index)
{
    char buffer[COMPOSITION_MAX + 1] = {};
    long n = Imm_Get_Composition_String(context, index, buffer, COMPOSITION_MAX);
    if (n < 0)
        n = 0;
    return std::string(buffer, static_cast<size_t>(n < static_cast<long>(COMPOSITION_MAX) ? n : COMPOSITION_MAX));
}

/*
Draw_Composition

The composition is drawn as double-byte characters, one every 20 units,
each in the colour of its first byte's attribute; the cursor (in bytes)
is a bar under the character before it.
*/
void Draw_Composition(Imm_Context context)
{
    const std::string text = Read_Composition(context, GCS_COMPSTR);
    const std::string attr = Read_Composition(context, GCS_COMPATTR);
    Draw_Line(IME_STATE_HEIGHT, "IME ON", 0.0f, IME_STATE_Y, WHITE);
    for (size_t i = 0; i < text.size() / 2 && 2 * i < attr.size(); i++) {
        const uint8_t a = static_cast<uint8_t>(attr[2 * i]);
        if (a >= std::size(ATTR_COLOR))
            continue;
        Draw_Line(COMPOSITION_HEIGHT, Sjis_To_Utf8(text.substr(2 * i, 2)),
                  COMPOSITION_STEP_X * static_cast<float>(i), COMPOSITION_Y, ATTR_COLOR[a]);
    }
    const long cursor = Imm_Get_Composition_String(context, GCS_CURSORPOS, nullptr, 0);
    if (cursor > 0)
        Draw_Line(COMPOSITION_HEIGHT, "＿", static_cast<float>((cursor / 2) * 20 - 20), CURSOR_Y, WHITE);
}

// The text of candidate i of a list of size bytes, "" when the list does not hold it whole.
std::string_view Candidate_Text(const std::vector<uint32_t> &words, uint32_t size, uint32_t i)
{
    const auto *list = reinterpret_cast<const Imm_Candidate_List *>(words.data());
    const size_t header = offsetof(Imm_Candidate_List, offset);
    if (i >= list->count || header + (static_cast<size_t>(i) + 1) * sizeof(uint32_t) > size)
        return {};
    const uint32_t at = list->offset[i];
    if (at >= size)
        return {};
    const char *bytes = reinterpret_cast<const char *>(words.data());
    return std::string_view(bytes + at, strnlen(bytes + at, size - at));
}

void Draw_Candidates(Imm_Context context)
{
    const unsigned size = Imm_Get_Candidate_List(context, 0, nullptr, 0);
    if (size < sizeof(Imm_Candidate_List))
        return;
    std::vector<uint32_t> words(size / sizeof(uint32_t) + 1, 0);
    const unsigned got = Imm_Get_Candidate_List(context, 0, words.data(), size);
    if (got < sizeof(Imm_Candidate_List))
        return;
    const auto *list = reinterpret_cast<const Imm_Candidate_List *>(words.data());
    Net_Candidate_Row rows[CANDIDATE_ROWS_MAX];
    const int count = Get_Net_Candidate_Rows(list->count, list->selection, rows, CANDIDATE_ROWS_MAX);
    for (int r = 0; r < count; r++) {
        char line[NET_CHAT_SIZE];
        const std::string_view text = Candidate_Text(words, got, rows[r].index);
        std::snprintf(line, sizeof line, "%2u:%.*s", rows[r].index, static_cast<int>(text.size()), text.data());
        Draw_Line(CANDIDATE_HEIGHT, Sjis_To_Utf8(line), CANDIDATE_X, static_cast<float>(rows[r].y),
                  rows[r].index == list->selection ? CYAN : WHITE);
    }
}

}  // namespace

/*
Get_Net_Candidate_Rows

Up to five candidates either side of the selection; near either end the
list seems to wrap, showing the other end's candidates beyond it. The
bounds of the wrapped parts are unsigned, so that a short list shows
none of them.
*/
int Get_Net_Candidate_Rows(uint32_t n, uint32_t s, Net_Candidate_Row *rows, int max)
{
    int count = 0;
    auto add = [&](uint32_t index, int64_t offset) {
        if (count < max)
            rows[count++] = {index, static_cast<int>(offset * CANDIDATE_STEP + CANDIDATE_Y)};
    };
    const uint32_t from = s > CANDIDATE_AROUND ? s - CANDIDATE_AROUND : 0;
    for (uint32_t i = from; i < n && i <= s + CANDIDATE_AROUND && count < max; i++)
        add(i, static_cast<int64_t>(i) - s);
    if (s < CANDIDATE_AROUND && n > 0)
        for (uint32_t i = n - 1; i > s + n - 6 && count < max; i--)
            add(i, static_cast<int64_t>(i) - s - n);
    if (s > n - 6)
        for (uint32_t j = 0; j < s - n + 6 && j < n && count < max; j++)
            add(j, static_cast<int64_t>(n) - s + j);
    return count;
}

void Draw_Net_Overlay()
{
    Draw_Delay_Line();
    Draw_Chat_Lines();

    Imm_Context context = Imm_Get_Context(g_Main_Window);
    if (Imm_Get_Open_Status(context))
        Draw_Composition(context);
    else
        Draw_Line(IME_STATE_HEIGHT, "IME OFF", 0.0f, IME_STATE_Y, WHITE);
    Imm_Release_Context(g_Main_Window, context);

    context = Imm_Get_Context(g_Main_Window);
    if (Imm_Get_Open_Status(context))
        Draw_Candidates(context);
    Imm_Release_Context(g_Main_Window, context);
}

/*
Draw_Net_Frame

A whole frame of the start-up screen: black, and one white line. The
start-up screen runs before any scene, so it draws on its own.
*/
void Draw_Net_Frame(const char *text, float x)
{
    if (!g_Device)
        return;
    g_Device->BeginScene();
    g_Device->Clear(0, nullptr, Get_Frame_Clear_Flags(), BLACK, 1.0f, 0);
    Draw_Text(WAIT_TEXT_HEIGHT, text, x * g_Scale_X, WAIT_TEXT_Y * g_Scale_Y, WHITE);
    g_Device->EndScene();
    g_Device->Present(nullptr, nullptr, nullptr, nullptr);
}
