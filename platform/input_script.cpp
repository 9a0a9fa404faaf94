// input_script.cpp -- scripted input: the line format, its parser and the per-frame player
#include "platform/dialog_local.h"
#include "platform/window_local.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

inline constexpr int SCRIPT_COUNT_MAX = 10000000;   // frames one line may hold
inline constexpr int POV_MAX = 35999;
inline constexpr int CONTROL_ID_MAX = 0xFFFF;        // ids travel in 16 bits
inline constexpr int CONTROL_VALUE_MAX = 0x7FFF;     // list indices and trackbar positions

struct Script_Pad {
    int pad;   // 0-based
    Pad_Input input;
};

// One row of the script. It describes a complete state, not a change: keys it does not name are
// released while it plays.
struct Script_Line {
    int count;                       // frames
    std::vector<uint8_t> keys;       // scan codes held
    std::vector<Script_Pad> pads;    // pads with anything set; the others are at rest
    std::vector<Script_Dialog_Action> actions;   // done once, on the line's first frame
};

struct Input_Script {
    std::vector<Script_Line> lines;
    // The highest pad number named or count asked for by a pads= token; this many pads are
    // attached when the script starts.
    int pads;
};

// The running script. Advanced by the thread that runs frames.
constinit Input_Script s_script = {};
constinit int s_running = 0;
constinit size_t s_line = 0;
constinit int s_used = 0;                                  // frames of the current line done
constinit int s_held[KEYBOARD_STATE_SIZE] = {};            // frames each scripted key has been held

constexpr const char *AXIS_TOKEN[PAD_AXIS_MAX] = {"x", "y", "z", "rx", "ry", "rz", "s0", "s1"};

bool Is_Digits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A whole token as an int in [lo, hi].
bool Parse_Int(std::string_view s, int lo, int hi, int *out)
{
    int v = 0;
    // from_chars takes no leading space or plus sign and reports overflow, and comparing p with
    // the end rejects trailing characters, so "12a" fails. On failure out is left as it was.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

std::string Fail(int line_no, const std::string &what)
{
    return "line " + std::to_string(line_no) + ": " + what;
}

// Finds the line's record for the pad or adds one at rest, so several tokens for one pad build up
// a single state. The reference holds only until another pad is added to the line, as push_back
// may move the records.
Pad_Input &Pad_Of(Script_Line &line, int pad)
{
    for (Script_Pad &p : line.pads)
        if (p.pad == pad)
            return p.input;
    Script_Pad fresh{};
    fresh.pad = pad;
    fresh.input = Rest_Pad_Input();
    line.pads.push_back(fresh);
    return line.pads.back().input;
}

// One "padN.what" token; pad is 0-based.
bool Parse_Pad_Token(std::string_view what, Script_Line &line, int pad)
{
    if (what.size() > 1 && what[0] == 'b' && Is_Digits(what.substr(1))) {
        int button;
        if (!Parse_Int(what.substr(1), 1, VIRTUAL_PAD_BUTTONS, &button))
            return false;
        Pad_Of(line, pad).button[button - 1] = 1;
        return true;
    }
    size_t eq = what.find('=');
    if (eq == std::string_view::npos)
        return false;
    std::string_view name = what.substr(0, eq), value = what.substr(eq + 1);
    if (name == "pov") {
        int v;
        if (!Parse_Int(value, -1, POV_MAX, &v))
            return false;
        Pad_Of(line, pad).pov = v;
        return true;
    }
    for (int a = 0; a < PAD_AXIS_MAX; a++) {
        if (name != AXIS_TOKEN[a])
            continue;
        int v;
        if (!Parse_Int(value, -1000, 1000, &v))
            return false;
        Pad_Of(line, pad).axis[a] = v;
        return true;
    }
    return false;
}

// "click=ID", "select=ID:N", "slider=ID:N" or "close"; false for another token.
bool Parse_Dialog_Token(std::string_view t, Script_Dialog_Action *out, std::string *why)
{
    struct Name { const char *prefix; int kind; bool value; };
    constexpr Name NAMES[] = {{"click=", SCRIPT_CLICK, false}, {"select=", SCRIPT_SELECT, true},
                              {"slider=", SCRIPT_SLIDER, true}};
    if (t == "close") {
        *out = {SCRIPT_CLOSE, 0, 0};
        return true;
    }
    for (const Name &n : NAMES) {
        std::string_view prefix = n.prefix;
        if (t.substr(0, prefix.size()) != prefix)
            continue;
        std::string_view rest = t.substr(prefix.size());
        size_t colon = rest.find(':');
        std::string_view id = n.value ? rest.substr(0, colon) : rest;
        *out = {n.kind, 0, 0};
        // "select=12:3" gives id 12 and value 3. The colon is tested before the value is read
        // because npos + 1 wraps to 0, and the id would then be taken for the value as well.
        if (!Parse_Int(id, 0, CONTROL_ID_MAX, &out->id) || (n.value && colon == std::string_view::npos) ||
            (n.value && !Parse_Int(rest.substr(colon + 1), -CONTROL_VALUE_MAX, CONTROL_VALUE_MAX, &out->value)))
            *why = "bad dialog input '" + std::string(t) + "'";
        // True even for a bad value: the token is a dialog one, and why tells the caller that it
        // failed.
        return true;
    }
    return false;
}

// One token of a line; "" when it is fine, else what is wrong.
std::string Parse_Token(std::string_view t, Script_Line &line, int *pads)
{
    std::string token(t);
    Script_Dialog_Action action{};
    std::string why;
    if (Parse_Dialog_Token(t, &action, &why)) {
        if (why.empty())
            line.actions.push_back(action);
        return why;
    }
    if (t.substr(0, 4) == "key=") {
        std::string_view k = t.substr(4);
        int code = 0;
        // Digits are a scan code, not a key's label: key=2 is code 0x02, DIGIT1, while the 2 key
        // is key=DIGIT2.
        if (Is_Digits(k)) {
            if (!Parse_Int(k, 1, KEYBOARD_STATE_SIZE - 1, &code))
                return "scan code out of range in '" + token + "'";
        } else {
            code = Scan_Code_From_Name(k);
            if (!code)
                return "unknown key in '" + token + "'";
        }
        line.keys.push_back(static_cast<uint8_t>(code));
        return {};
    }
    // Must be tested before the "pad" prefix, which "pads=2" also matches and where it would fail
    // for want of a dot.
    if (t.substr(0, 5) == "pads=") {
        int n;
        if (!Parse_Int(t.substr(5), 0, SCRIPT_PAD_MAX, &n))
            return "pad count must be 0 to " + std::to_string(SCRIPT_PAD_MAX) + " in '" + token + "'";
        if (n > *pads)
            *pads = n;
        return {};
    }
    if (t.substr(0, 3) == "pad") {
        size_t dot = t.find('.');
        int n;
        if (dot == std::string_view::npos || !Parse_Int(t.substr(3, dot - 3), 1, SCRIPT_PAD_MAX, &n))
            return "pads are pad1 to pad" + std::to_string(SCRIPT_PAD_MAX) + ", in '" + token + "'";
        if (!Parse_Pad_Token(t.substr(dot + 1), line, n - 1))
            return "bad pad input '" + token + "'";
        if (n > *pads)
            *pads = n;
        return {};
    }
    return "unknown token '" + token + "'";
}

int Parse_Script(std::string_view text, Input_Script &out, std::string &error)
{
    out = Input_Script{};
    int line_no = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line_no++;
        size_t hash = row.find('#');
        if (hash != std::string_view::npos)
            row = row.substr(0, hash);
        Script_Line line{1, {}, {}, {}};
        bool any = false;
        while (true) {
            // A carriage return counts as a blank, so files with CRLF line ends parse too.
            size_t from = row.find_first_not_of(" \t\r");
            if (from == std::string_view::npos)
                break;
            row = row.substr(from);
            size_t to = row.find_first_of(" \t\r");
            std::string_view t = row.substr(0, to);
            row = to == std::string_view::npos ? std::string_view() : row.substr(to);
            // Only the first token can be the frame count: "30 key=W" holds W for 30 frames, while
            // "key=W 30" fails on an unknown token. A row with just "30" is 30 frames with nothing
            // held.
            if (!any && Is_Digits(t)) {
                if (!Parse_Int(t, 1, SCRIPT_COUNT_MAX, &line.count)) {
                    error = Fail(line_no, "frame count must be 1 to " + std::to_string(SCRIPT_COUNT_MAX));
                    return 0;
                }
                any = true;
                continue;
            }
            any = true;
            std::string why = Parse_Token(t, line, &out.pads);
            if (!why.empty()) {
                error = Fail(line_no, why);
                return 0;
            }
        }
        // Blank and comment rows take no frame, though they count in line_no.
        if (any)
            out.lines.push_back(std::move(line));
    }
    return 1;
}

// Turns one frame of the line into key events and pad states. Keys the line has dropped go up
// before new ones go down, and s_held carries over between lines, so a key named on successive
// lines stays down without a fresh press.
void Apply_Line(const Script_Line &line)
{
    bool want[KEYBOARD_STATE_SIZE] = {};
    for (uint8_t code : line.keys)
        want[code] = true;
    for (int code = 1; code < KEYBOARD_STATE_SIZE; code++) {
        if (!want[code] && s_held[code])
            Handle_Key_Event(code, 0);
        if (!want[code])
            s_held[code] = 0;
    }
    // Presses in the order the line names the keys.
    bool done[KEYBOARD_STATE_SIZE] = {};
    for (uint8_t code : line.keys) {
        // A key named twice must count one frame only, or its repeats would come too early.
        if (done[code])
            continue;
        done[code] = true;
        // With a delay of 30 and an interval of 3, say, presses would fall on frames 1, 31, 34 and
        // 37.
        int held = ++s_held[code];
        // The first frame presses; from the delay on, every interval repeats.
        if (held == 1 || (held > SCRIPT_REPEAT_DELAY && (held - SCRIPT_REPEAT_DELAY - 1) % SCRIPT_REPEAT_INTERVAL == 0))
            Handle_Key_Event(code, 1);
    }
    // The script's pad count sets the range, not the line, so pads the line leaves out are brought
    // back to rest.
    for (int p = 0; p < s_script.pads; p++) {
        Pad_Input state = Rest_Pad_Input();
        for (const Script_Pad &sp : line.pads)
            if (sp.pad == p)
                state = sp.input;
        Set_Virtual_Pad(p, state);
    }
}

}  // namespace

int Start_Input_Script(std::string_view text, std::string &error)
{
    // Parsed into a local first, so that a script with an error leaves the running one playing.
    Input_Script parsed;
    if (!Parse_Script(text, parsed, error))
        return 0;
    // Must come before s_script is replaced: the stop puts the old script's pads at rest, and
    // finds them by its pad count.
    Stop_Input_Script();
    s_script = std::move(parsed);
    s_line = 0;
    s_used = 0;
    s_running = 1;
    // Has to precede Apply_Line, as Set_Virtual_Pad ignores pads that are not attached.
    Set_Virtual_Pad_Count(s_script.pads);
    Apply_Line(Script_Line{});   // the new script's pads at rest; the stop released the keys
    return 1;
}

int Load_Input_Script(const char *path, std::string &error)
{
    FILE *f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        error = std::string("cannot open ") + (path ? path : "(none)");
        return 0;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        if (text.size() > static_cast<size_t>(SCRIPT_MAX_BYTES)) {
            std::fclose(f);
            error = std::string(path) + " is larger than " + std::to_string(SCRIPT_MAX_BYTES) + " bytes";
            return 0;
        }
    }
    std::fclose(f);
    if (!Start_Input_Script(text, error)) {
        error = std::string(path) + ": " + error;
        return 0;
    }
    return 1;
}

// The pads stay attached. A second stop sends no key events, since the first has already cleared
// s_held.
void Stop_Input_Script()
{
    Apply_Line(Script_Line{});   // every scripted key up, every pad at rest
    s_running = 0;
}

int Is_Input_Script_Running()
{
    return s_running;
}

// Plays one frame per call. The release comes on the call after the last frame, so the last line's
// keys are held for their full count; an empty script ends at the first call.
void Advance_Input_Script()
{
    if (!s_running)
        return;
    if (s_line >= s_script.lines.size()) {
        Stop_Input_Script();
        return;
    }
    const Script_Line &line = s_script.lines[s_line];
    Apply_Line(line);
    if (s_used == 0)
        for (const Script_Dialog_Action &action : line.actions)
            Run_Script_Dialog_Action(action);
    // A count of 3 takes s_used through 1, 2 and 3 before the next line's turn.
    if (++s_used >= line.count) {
        s_line++;
        s_used = 0;
    }
}
