// gfx_effect_file.cpp -- reading the effect-file format and composing the GLSL of its stages
#include "platform/gfx/effect.h"
#include "platform/gfx/gfx_local.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Read requires the first line of a file to be exactly these two words, "quillane-effect 1".
// Raising EFFECT_VERSION therefore makes it refuse files that still carry the lower number.
constexpr std::string_view EFFECT_MAGIC = "quillane-effect";
constexpr int EFFECT_VERSION = 1;
// Longest name Is_Identifier accepts; a name of exactly 64 characters still passes.
constexpr size_t EFFECT_NAME_MAX = 64;

// Render-state values by name, by the kind of value a state takes.
struct Value_Name {
    const char *name;
    uint32_t value;
};

constexpr Value_Name BOOL_VALUES[] = {{"FALSE", GFX_FALSE}, {"TRUE", GFX_TRUE}};
// ZENABLE needs a table of its own because it takes a third value, USEW, that BOOL_VALUES lacks.
constexpr Value_Name ZBUFFER_VALUES[] = {{"FALSE", GFX_ZB_FALSE}, {"TRUE", GFX_ZB_TRUE}, {"USEW", GFX_ZB_USEW}};
constexpr Value_Name FILL_VALUES[] = {{"POINT", GFX_FILL_POINT}, {"WIREFRAME", GFX_FILL_WIREFRAME},
                                      {"SOLID", GFX_FILL_SOLID}};
constexpr Value_Name SHADE_VALUES[] = {{"FLAT", GFX_SHADE_FLAT}, {"GOURAUD", GFX_SHADE_GOURAUD}};
constexpr Value_Name CULL_VALUES[] = {{"NONE", GFX_CULL_NONE}, {"CW", GFX_CULL_CW}, {"CCW", GFX_CULL_CCW}};
constexpr Value_Name BLEND_VALUES[] = {
    {"ZERO", GFX_BLEND_ZERO},         {"ONE", GFX_BLEND_ONE},
    {"SRCCOLOR", GFX_BLEND_SRCCOLOR}, {"INVSRCCOLOR", GFX_BLEND_INVSRCCOLOR},
    {"SRCALPHA", GFX_BLEND_SRCALPHA}, {"INVSRCALPHA", GFX_BLEND_INVSRCALPHA},
    {"DESTALPHA", GFX_BLEND_DESTALPHA}, {"INVDESTALPHA", GFX_BLEND_INVDESTALPHA},
    {"DESTCOLOR", GFX_BLEND_DESTCOLOR}, {"INVDESTCOLOR", GFX_BLEND_INVDESTCOLOR},
    {"SRCALPHASAT", GFX_BLEND_SRCALPHASAT},
};
constexpr Value_Name BLEND_OP_VALUES[] = {{"ADD", GFX_BLENDOP_ADD},
                                          {"SUBTRACT", GFX_BLENDOP_SUBTRACT},
                                          {"REVSUBTRACT", GFX_BLENDOP_REVSUBTRACT},
                                          {"MIN", GFX_BLENDOP_MIN},
                                          {"MAX", GFX_BLENDOP_MAX}};
constexpr Value_Name CMP_VALUES[] = {
    {"NEVER", GFX_CMP_NEVER},     {"LESS", GFX_CMP_LESS},         {"EQUAL", GFX_CMP_EQUAL},
    {"LESSEQUAL", GFX_CMP_LESSEQUAL}, {"GREATER", GFX_CMP_GREATER}, {"NOTEQUAL", GFX_CMP_NOTEQUAL},
    {"GREATEREQUAL", GFX_CMP_GREATEREQUAL}, {"ALWAYS", GFX_CMP_ALWAYS},
};
constexpr Value_Name STENCIL_OP_VALUES[] = {
    {"KEEP", GFX_STENCILOP_KEEP},       {"ZERO", GFX_STENCILOP_ZERO},       {"REPLACE", GFX_STENCILOP_REPLACE},
    {"INCRSAT", GFX_STENCILOP_INCRSAT}, {"DECRSAT", GFX_STENCILOP_DECRSAT}, {"INVERT", GFX_STENCILOP_INVERT},
    {"INCR", GFX_STENCILOP_INCR},       {"DECR", GFX_STENCILOP_DECR},
};

// A view of one of the static tables above. It owns nothing and the tables live for the whole run,
// so it can be returned by value freely.
struct Value_Table {
    const Value_Name *names;
    size_t count;
};

// Takes the length from the array type, so adding a row to a table needs no count kept in step.
template <size_t N>
constexpr Value_Table Table(const Value_Name (&names)[N])
{
    return {names, N};
}

// States whose value travels as a float's bits.
constexpr uint32_t FLOAT_STATES[] = {
    GFX_RS_FOGSTART,     GFX_RS_FOGEND,       GFX_RS_FOGDENSITY,   GFX_RS_POINTSIZE,     GFX_RS_POINTSIZE_MIN,
    GFX_RS_POINTSCALE_A, GFX_RS_POINTSCALE_B, GFX_RS_POINTSCALE_C, GFX_RS_POINTSIZE_MAX, GFX_RS_TWEENFACTOR,
    GFX_RS_SLOPESCALEDEPTHBIAS, GFX_RS_DEPTHBIAS,
};

// Picks the list of words a state understands. Read_State asks for it after the value has failed
// to parse as a number. Related states share a list: the four blend factors, colour and alpha, use
// BLEND_VALUES.
Value_Table Values_Of(uint32_t state)
{
    switch (state) {
    case GFX_RS_ZENABLE:
        return Table(ZBUFFER_VALUES);
    case GFX_RS_FILLMODE:
        return Table(FILL_VALUES);
    case GFX_RS_SHADEMODE:
        return Table(SHADE_VALUES);
    case GFX_RS_CULLMODE:
        return Table(CULL_VALUES);
    case GFX_RS_SRCBLEND:
    case GFX_RS_DESTBLEND:
    case GFX_RS_SRCBLENDALPHA:
    case GFX_RS_DESTBLENDALPHA:
        return Table(BLEND_VALUES);
    case GFX_RS_BLENDOP:
    case GFX_RS_BLENDOPALPHA:
        return Table(BLEND_OP_VALUES);
    case GFX_RS_ZFUNC:
    case GFX_RS_ALPHAFUNC:
    case GFX_RS_STENCILFUNC:
    case GFX_RS_CCW_STENCILFUNC:
        return Table(CMP_VALUES);
    case GFX_RS_STENCILFAIL:
    case GFX_RS_STENCILZFAIL:
    case GFX_RS_STENCILPASS:
    case GFX_RS_CCW_STENCILFAIL:
    case GFX_RS_CCW_STENCILZFAIL:
    case GFX_RS_CCW_STENCILPASS:
        return Table(STENCIL_OP_VALUES);
    // A state without a case above understands the words TRUE and FALSE. Other values for it have
    // to be written as numbers, which Read_State tries before it looks here.
    default:
        return Table(BOOL_VALUES);
    }
}

// Decides how Read_State parses a value. For a listed state "1" is stored as the bits of 1.0f,
// 0x3F800000; a state absent from the list would store the integer 1.
int Is_Float_State(uint32_t state)
{
    for (uint32_t s : FLOAT_STATES) {
        if (s == state)
            return 1;
    }
    return 0;
}

// Compares plain ASCII ranges, so the answer does not change with the locale, and bytes of 0x80
// and above do not count as part of a name.
bool Is_Ident_Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Parameter and sampler names are pasted into the GLSL as they stand, so this follows the GLSL
// form: letters, digits and underscores, no leading digit. Code, technique and pass names go
// through the same test.
bool Is_Identifier(std::string_view s)
{
    if (s.empty() || s.size() > EFFECT_NAME_MAX || (s[0] >= '0' && s[0] <= '9'))
        return false;
    for (char c : s) {
        if (!Is_Ident_Char(c))
            return false;
    }
    // Names of the shader prelude and of GLSL itself stay free.
    return s.substr(0, 3) != "gl_" && s.substr(0, 4) != "gfx_" && s.substr(0, 3) != "fx_" &&
           s.substr(0, 3) != "in_" && s.substr(0, 4) != "out_";
}

// Whether text names the identifier as a whole word.
bool Names(std::string_view text, std::string_view name)
{
    // A hit inside a longer word is passed over and the search resumes one character on. Looking
    // for "Color" in "Color2 * Color" rejects position 0, because '2' follows, and accepts
    // position 9.
    for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const bool before = at > 0 && Is_Ident_Char(text[at - 1]);
        const bool after = at + name.size() < text.size() && Is_Ident_Char(text[at + name.size()]);
        if (!before && !after)
            return true;
    }
    return false;
}

// Blanks, tabs and '=' all separate words, so "state CULLMODE = NONE" and "state CULLMODE NONE"
// give the same three words. The words are views into the line, valid as long as the file text is;
// whatever is kept longer has to be copied.
std::vector<std::string_view> Split_Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '='))
            i++;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '=')
            i++;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A directive line without its comment (from '#' to the end) and outer blanks.
std::string_view Trim(std::string_view s)
{
    // Fit for directive lines only. Inside a code block a '#' starts a GLSL preprocessor line, so
    // Read_Code stores the untrimmed line and uses the trimmed one just to look for "end".
    const size_t hash = s.find('#');
    if (hash != std::string_view::npos)
        s = s.substr(0, hash);
    // The '\r' matters for files with "\r\n" breaks: Next_Line cuts at '\n', and without this the
    // last word of a line would keep the '\r' and match nothing.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Succeeds if the whole word was consumed, so "1.5x" fails at the 'x'. std::from_chars ignores the
// locale but refuses a leading plus, which is why that is stepped over first.
int Parse_Float(std::string_view s, float *out)
{
    const char *begin = s.data();
    if (!s.empty() && s[0] == '+')
        begin++;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Decimal, or hexadecimal after 0x: "0x1F" gives 31. A bare "0x" stays decimal and fails at the
// 'x'. A minus sign or a value beyond 32 bits fails too. After a failure *out may hold the leading
// digits, so callers must not use it.
int Parse_Uint(std::string_view s, uint32_t *out)
{
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out, base);
    return ec == std::errc() && end == s.data() + s.size();
}

// Decimal with an optional minus; a value outside the 32-bit signed range fails instead of
// wrapping.
int Parse_Int(std::string_view s, int32_t *out)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Reads the text in one forward pass, with one method for each kind of line. Read_Code,
// Read_Technique and Read_Pass pull further lines themselves up to their own "end", so on success
// the next unread line belongs to their caller. The Read methods return 1, or 0 with error set,
// and a 0 is passed straight up to end the reading.
class Effect_Reader {
public:
    Effect_Reader(const char *text, size_t size, Gfx_Fx_File &file) : rest(text, size), file(file) {}

    int Read();

    // Empty until something fails, then "line N: reason" for the caller to show.
    std::string error;

private:
    // Returns 0 so that a reader can write "return Fail(...)". The first reason is kept and later
    // ones are dropped. The number is that of the last line taken, so a block without its "end" is
    // reported at the end of the file.
    int Fail(const char *reason)
    {
        if (error.empty())
            error = "line " + std::to_string(line_number) + ": " + reason;
        return 0;
    }

    // Cuts one line, without its '\n', off the front of rest. A last line without a break is still
    // delivered, and a break at the very end of the text does not produce an extra empty line.
    // Line numbers start at 1.
    int Next_Line(std::string_view *line)
    {
        if (rest.empty())
            return 0;
        const size_t end = rest.find('\n');
        *line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        line_number++;
        return 1;
    }

    // Gives the index in file.params or -1. Parameters are only ever appended while reading, so an
    // index stored in a sampler or a pass stays right.
    int Find_Param(std::string_view name) const
    {
        for (size_t i = 0; i < file.params.size(); i++) {
            if (file.params[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Parameters and samplers share one set of names because Gfx_Compose_Effect_Shader declares
    // both as global uniforms of the same shader.
    int Name_Taken(std::string_view name) const
    {
        if (Find_Param(name) >= 0)
            return 1;
        for (const Gfx_Fx_Sampler_Def &s : file.samplers) {
            if (s.name == name)
                return 1;
        }
        return 0;
    }

    int Read_Param(const std::vector<std::string_view> &w);
    int Read_Sampler(const std::vector<std::string_view> &w);
    int Read_Code(const std::vector<std::string_view> &w);
    int Read_Technique(const std::vector<std::string_view> &w);
    int Read_Pass(Gfx_Fx_Technique_Def &technique, const std::vector<std::string_view> &w);
    int Read_State(Gfx_Fx_Pass_Def &pass, const std::vector<std::string_view> &w);
    int Find_Code(std::string_view name, int stage);
    void Note_Uses(Gfx_Fx_Pass_Def &pass);

    // The part of the text not read yet. It is shared by the nested readers, which is how a block
    // reader continues exactly where its caller stopped.
    std::string_view rest;
    // Filled as the lines are read, so after a failure it holds whatever came before the bad line;
    // Gfx_Read_Effect_File empties it then.
    Gfx_Fx_File &file;
    int line_number = 0;
};

// Reads "param type name [default]", such as "param vector Tint = 1 0 0 1". The definition is
// built in a local and appended as the last step, so a rejected line leaves no half-made
// parameter.
int Effect_Reader::Read_Param(const std::vector<std::string_view> &w)
{
    if (w.size() < 3)
        return Fail("param needs a type and a name");
    Gfx_Fx_Param_Def p = {};
    const std::string_view type = w[1];
    if (type == "float")
        p.type = GFX_FXP_FLOAT;
    else if (type == "int")
        p.type = GFX_FXP_INT;
    else if (type == "vector")
        p.type = GFX_FXP_VECTOR;
    else if (type == "matrix")
        p.type = GFX_FXP_MATRIX;
    else if (type == "texture")
        p.type = GFX_FXP_TEXTURE;
    else
        return Fail("unknown parameter type");
    std::string_view name = w[2];
    const size_t bracket = name.find('[');
    if (bracket != std::string_view::npos) {
        // The closing bracket has to be tested first: it guarantees at least two characters from
        // the '[' on, so the length passed to substr cannot go below zero. For "Bones[50]" the
        // part parsed is "50".
        if (name.back() != ']' || (p.type != GFX_FXP_VECTOR && p.type != GFX_FXP_MATRIX) ||
            !Parse_Uint(name.substr(bracket + 1, name.size() - bracket - 2), &p.elements) || p.elements == 0 ||
            p.elements > GFX_FX_ARRAY_MAX)
            return Fail("arrays are of 1 to 100 vectors or matrices");
        name = name.substr(0, bracket);
    }
    if (!Is_Identifier(name) || Name_Taken(name))
        return Fail("bad or repeated parameter name");
    p.name.assign(name);
    // An elements count of 0 marks a plain parameter, which still has storage for one value.
    const uint32_t count = p.elements ? p.elements : 1;
    // Floats per element. An array of 50 matrices gets 16 * 50 = 800 values, and a texture gets a
    // single unused-by-GLSL zero.
    const size_t width = p.type == GFX_FXP_MATRIX ? 16 : (p.type == GFX_FXP_VECTOR ? 4 : 1);
    p.values.assign(width * count, 0.0f);
    // Matrices start as identity. Steps of 5 run down the diagonal of a 4 x 4 block: indices 0, 5,
    // 10 and 15 for element 0, then 16, 21, 26 and 31 for element 1.
    if (p.type == GFX_FXP_MATRIX) {
        for (uint32_t e = 0; e < count; e++) {
            for (int d = 0; d < 4; d++)
                p.values[e * 16 + d * 5] = 1.0f;
        }
    }
    // Words after "param", the type and the name are the default value; the '=' has already
    // vanished in Split_Words.
    const size_t given = w.size() - 3;
    if (given > 0) {
        // Arrays and textures take no default. A matrix needs all 16 numbers, while a vector may
        // give fewer than 4, and the components left out stay 0.
        if (p.elements || p.type == GFX_FXP_TEXTURE || given > width ||
            (p.type == GFX_FXP_MATRIX && given != 16))
            return Fail("wrong default value");
        for (size_t i = 0; i < given; i++) {
            if (p.type == GFX_FXP_INT) {
                if (!Parse_Int(w[3 + i], &p.int_value))
                    return Fail("bad int value");
                // Scalars are kept in both forms: an int also fills values[0], and a float fills
                // int_value below.
                p.values[0] = static_cast<float>(p.int_value);
            } else if (!Parse_Float(w[3 + i], &p.values[i]) || !std::isfinite(p.values[i])) {
                // The finite test is needed because std::from_chars also accepts "inf" and "nan".
                return Fail("bad number");
            }
        }
        if (p.type == GFX_FXP_FLOAT)
            p.int_value = Gfx_Float_To_Int(p.values[0]);
    }
    file.params.push_back(std::move(p));
    return 1;
}

// Reads "sampler kind name unit", optionally followed by a texture parameter or by "from" and
// another unit. The word count tells the forms apart: 4 words bind nothing, 5 name a parameter, 6
// name a unit.
int Effect_Reader::Read_Sampler(const std::vector<std::string_view> &w)
{
    if (w.size() != 4 && w.size() != 5 && !(w.size() == 6 && w[4] == "from"))
        return Fail("sampler needs a kind, a name, a unit and maybe a texture parameter or from and a unit");
    Gfx_Fx_Sampler_Def s = {};
    if (w[1] == "cube")
        s.cube = 1;
    else if (w[1] != "2d")
        return Fail("sampler kind is 2d or cube");
    if (!Is_Identifier(w[2]) || Name_Taken(w[2]))
        return Fail("bad or repeated sampler name");
    s.name.assign(w[2]);
    // The name of an int uniform declared beside the sampler. It cannot clash with a name from the
    // file, because Is_Identifier refuses the prefix "fx_".
    s.bound_name = "fx_Bound_" + s.name;
    if (!Parse_Uint(w[3], &s.unit) || s.unit >= GFX_MAX_SAMPLERS)
        return Fail("sampler unit is 0 to 15");
    // -1 means absent. The branches below set at most one of the two.
    s.texture_param = -1;
    s.from_unit = -1;
    if (w.size() == 5) {
        s.texture_param = Find_Param(w[4]);
        if (s.texture_param < 0 || file.params[static_cast<size_t>(s.texture_param)].type != GFX_FXP_TEXTURE)
            return Fail("a sampler binds a texture parameter declared before it");
    } else if (w.size() == 6) {
        uint32_t from = 0;
        // Naming its own unit is refused, since a sampler cannot take its source from itself.
        if (!Parse_Uint(w[5], &from) || from >= GFX_MAX_SAMPLERS || from == s.unit)
            return Fail("from names another sampler unit, 0 to 15");
        s.from_unit = static_cast<int>(from);
    }
    file.samplers.push_back(std::move(s));
    return 1;
}

// Collects the lines of a GLSL block as they stand until a line that holds just "end", comments
// and blanks aside. The GLSL itself is not checked here.
int Effect_Reader::Read_Code(const std::vector<std::string_view> &w)
{
    Gfx_Fx_Code_Def c = {};
    if (w.size() == 2 && w[1] == "common") {
        c.stage = GFX_FX_COMMON;
    } else if (w.size() == 3 && (w[1] == "vertex" || w[1] == "fragment")) {
        c.stage = w[1] == "vertex" ? GFX_FX_VERTEX : GFX_FX_FRAGMENT;
        // A name may be used once across both stages, so a vertex and a fragment block cannot
        // share one. Common blocks have no name and can be repeated.
        if (!Is_Identifier(w[2]) || Find_Code(w[2], GFX_FX_VERTEX) >= 0 || Find_Code(w[2], GFX_FX_FRAGMENT) >= 0)
            return Fail("bad or repeated code name");
        c.name.assign(w[2]);
    } else {
        return Fail("code is common, or vertex or fragment with a name");
    }
    c.first_line = line_number + 1;
    std::string_view line;
    while (Next_Line(&line)) {
        if (Trim(line) == "end") {
            file.codes.push_back(std::move(c));
            return 1;
        }
        c.text.append(line);
        c.text.push_back('\n');
    }
    return Fail("code block without end");
}

int Effect_Reader::Find_Code(std::string_view name, int stage)
{
    for (size_t i = 0; i < file.codes.size(); i++) {
        if (file.codes[i].stage == stage && file.codes[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Appends one render state to the pass in file order, with its value already turned into the 32
// bits to be set.
int Effect_Reader::Read_State(Gfx_Fx_Pass_Def &pass, const std::vector<std::string_view> &w)
{
    if (w.size() != 3)
        return Fail("state needs a name and a value");
    uint32_t state = 0;
    for (; state < GFX_RENDER_STATE_COUNT; state++) {
        // Some numbers below the count may have no name, hence the null test before the
        // comparison.
        const char *name = Gfx_Render_State_Name(state);
        if (name && w[1] == name)
            break;
    }
    if (state == GFX_RENDER_STATE_COUNT)
        return Fail("unknown render state");
    Gfx_Fx_State_Def s = {state, 0};
    if (Is_Float_State(state)) {
        float f = 0.0f;
        if (!Parse_Float(w[2], &f))
            return Fail("bad number");
        // The float's bit pattern, not its value rounded to an integer.
        s.value = Gfx_Float_Bits(f);
    } else if (!Parse_Uint(w[2], &s.value)) {
        // The word was not a number, so it has to be in the state's list, spelled in the same
        // capitals. What the failed parse may have left in s.value is overwritten or the line is
        // refused.
        const Value_Table t = Values_Of(state);
        size_t i = 0;
        while (i < t.count && w[2] != t.names[i].name)
            i++;
        if (i == t.count)
            return Fail("unknown value for this state");
        s.value = t.names[i].value;
    }
    pass.states.push_back(s);
    return 1;
}

// Records which parameters and samplers a pass may need by looking for their names in its GLSL.
// This is a text search, so a name that stands just in a GLSL comment counts as well. Both code
// indices must be set before the call; Read_Pass checks that.
void Effect_Reader::Note_Uses(Gfx_Fx_Pass_Def &pass)
{
    // Each stored line ends with '\n', so joining the blocks cannot fuse two words into one at the
    // seam.
    std::string text;
    for (const Gfx_Fx_Code_Def &c : file.codes) {
        if (c.stage == GFX_FX_COMMON)
            text += c.text;
    }
    text += file.codes[static_cast<size_t>(pass.vertex_code)].text;
    text += file.codes[static_cast<size_t>(pass.fragment_code)].text;
    for (size_t i = 0; i < file.params.size(); i++) {
        if (Names(text, file.params[i].name))
            pass.params.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < file.samplers.size(); i++) {
        if (Names(text, file.samplers[i].name))
            pass.samplers.push_back(static_cast<int>(i));
    }
    // Fx_Pixel_To_Clip counts too because its body in the vertex prelude reads fx_Viewport.
    pass.uses_viewport = Names(text, "fx_Viewport") || Names(text, "Fx_Pixel_To_Clip");
}

// Reads the lines of a pass up to its "end". The code blocks it names must stand earlier in the
// file, since Find_Code searches those read so far.
int Effect_Reader::Read_Pass(Gfx_Fx_Technique_Def &technique, const std::vector<std::string_view> &w)
{
    if (w.size() != 2 || !Is_Identifier(w[1]))
        return Fail("pass needs a name");
    Gfx_Fx_Pass_Def pass = {};
    // -1 until a line names the block, because 0 is a valid index.
    pass.vertex_code = -1;
    pass.fragment_code = -1;
    std::string_view line;
    while (Next_Line(&line)) {
        const std::vector<std::string_view> words = Split_Words(Trim(line));
        if (words.empty())
            continue;
        if (words[0] == "end" && words.size() == 1) {
            if (pass.vertex_code < 0 || pass.fragment_code < 0)
                return Fail("a pass names a vertex and a fragment block");
            Note_Uses(pass);
            technique.passes.push_back(std::move(pass));
            return 1;
        }
        if ((words[0] == "vertex" || words[0] == "fragment") && words.size() == 2) {
            const int vertex = words[0] == "vertex";
            const int code = Find_Code(words[1], vertex ? GFX_FX_VERTEX : GFX_FX_FRAGMENT);
            if (code < 0)
                return Fail("no such code block");
            (vertex ? pass.vertex_code : pass.fragment_code) = code;
        } else if (words[0] == "state") {
            if (!Read_State(pass, words))
                return 0;
        } else {
            return Fail("a pass holds vertex, fragment and state lines");
        }
    }
    return Fail("pass without end");
}

// Reads passes up to the technique's "end". Read_Pass consumes the "end" of each pass, so one seen
// here closes the technique. It is added to the file once complete and with at least one pass.
int Effect_Reader::Read_Technique(const std::vector<std::string_view> &w)
{
    if (w.size() != 2 || !Is_Identifier(w[1]))
        return Fail("technique needs a name");
    for (const Gfx_Fx_Technique_Def &t : file.techniques) {
        if (t.name == w[1])
            return Fail("repeated technique name");
    }
    Gfx_Fx_Technique_Def technique;
    technique.name.assign(w[1]);
    std::string_view line;
    while (Next_Line(&line)) {
        const std::vector<std::string_view> words = Split_Words(Trim(line));
        if (words.empty())
            continue;
        if (words[0] == "end" && words.size() == 1) {
            if (technique.passes.empty())
                return Fail("a technique has at least one pass");
            file.techniques.push_back(std::move(technique));
            return 1;
        }
        if (words[0] != "pass")
            return Fail("a technique holds passes");
        if (!Read_Pass(technique, words))
            return 0;
    }
    return Fail("technique without end");
}

int Effect_Reader::Read()
{
    std::string_view line;
    if (!Next_Line(&line)) {
        line_number = 1;
        return Fail("empty file");
    }
    const std::vector<std::string_view> head = Split_Words(Trim(line));
    int version = 0;
    if (head.size() != 2 || head[0] != EFFECT_MAGIC || !Parse_Int(head[1], &version) || version != EFFECT_VERSION)
        return Fail("not an effect file of this version");
    while (Next_Line(&line)) {
        const std::vector<std::string_view> w = Split_Words(Trim(line));
        if (w.empty())
            continue;
        int ok = 0;
        if (w[0] == "param")
            ok = Read_Param(w);
        else if (w[0] == "sampler")
            ok = Read_Sampler(w);
        else if (w[0] == "code")
            ok = Read_Code(w);
        else if (w[0] == "technique")
            ok = Read_Technique(w);
        else
            ok = Fail("unknown line");
        if (!ok)
            return 0;
    }
    if (file.techniques.empty())
        return Fail("no technique");
    return 1;
}

// Null for a texture, which has no uniform of its own: the GLSL reaches it through a sampler.
const char *Uniform_Type(const Gfx_Fx_Param_Def &p)
{
    switch (p.type) {
    case GFX_FXP_FLOAT:
        return "float";
    case GFX_FXP_INT:
        return "int";
    case GFX_FXP_VECTOR:
        return "vec4";
    case GFX_FXP_MATRIX:
        return "mat4";
    default:
        return nullptr;
    }
}

// Put before each vertex block. FX_VARYING is "out" here and "in" for fragments, so one
// declaration in a common block serves both. Gfx_Clip maps depth from 0..w to -w..w, as 2z - w,
// and scales its offsets by w so they survive the perspective divide. Fx_Pixel_To_Clip maps pixels
// to clip space: in an 800 x 600 viewport at the origin, (0, 0) becomes (-1, 1) and (400, 300)
// becomes (0, 0). It treats p.w as 1/w, with 0 meaning none.
constexpr const char *VERTEX_PRELUDE = R"(#define FX_VARYING out
layout(location = 0) in vec4 in_Position;
layout(location = 1) in vec4 in_Blend_Weights;
layout(location = 2) in vec4 in_Blend_Indices;
layout(location = 3) in vec3 in_Normal;
layout(location = 4) in vec4 in_Diffuse;
layout(location = 5) in vec4 in_Specular;
layout(location = 6) in vec4 in_Tex0;
layout(location = 7) in vec4 in_Tex1;
layout(location = 8) in vec4 in_Tex2;
layout(location = 9) in vec4 in_Tex3;
layout(location = 10) in vec4 in_Tex4;
layout(location = 11) in vec4 in_Tex5;
layout(location = 12) in vec4 in_Tex6;
layout(location = 13) in vec4 in_Tex7;
uniform vec4 fx_Viewport;
uniform vec3 gfx_Clip_Adjust;
vec4 Gfx_Clip(vec4 p)
{
    float y = gfx_Clip_Adjust.z != 0.0 ? -p.y : p.y;
    return vec4(p.x + gfx_Clip_Adjust.x * p.w, y + gfx_Clip_Adjust.y * p.w, 2.0 * p.z - p.w, p.w);
}
vec4 Fx_Pixel_To_Clip(vec4 p)
{
    vec2 size = max(fx_Viewport.zw, vec2(1.0));
    vec4 c = vec4((p.x - fx_Viewport.x) / size.x * 2.0 - 1.0, 1.0 - (p.y - fx_Viewport.y) / size.y * 2.0, p.z, 1.0);
    return p.w != 0.0 ? c / p.w : c;
}
)";

// Declares fx_Viewport under the same name and type as the vertex prelude, as GLSL requires for a
// uniform shared by linked stages.
constexpr const char *FRAGMENT_PRELUDE = R"(#define FX_VARYING in
layout(location = 0) out vec4 out_Color;
uniform vec4 fx_Viewport;
)";

}  // namespace

// Returns 1 with file filled, or 0 with file empty and the reason in *errors, which may be null.
// On success *errors is left as it was.
int Gfx_Read_Effect_File(const char *text, size_t size, Gfx_Fx_File &file, std::string *errors)
{
    file = {};
    Effect_Reader reader(text, size, file);
    if (std::memchr(text, 0, size)) {
        if (errors)
            *errors = "line 1: the file holds a zero byte";
        return 0;
    }
    if (!reader.Read()) {
        if (errors)
            *errors = reader.error;
        file = {};
        return 0;
    }
    return 1;
}

// Builds the full source of one stage. The order matters: GLSL wants #version first and names
// declared before use, so the prelude and uniforms precede the common blocks, and those precede
// the stage's own text. code must be a valid index of a vertex or fragment block, as a pass stores
// it.
std::string Gfx_Compose_Effect_Shader(const Gfx_Fx_File &file, int code)
{
    const Gfx_Fx_Code_Def &stage = file.codes[static_cast<size_t>(code)];
    std::string s = "#version 330 core\n";
    s += stage.stage == GFX_FX_VERTEX ? VERTEX_PRELUDE : FRAGMENT_PRELUDE;
    for (const Gfx_Fx_Param_Def &p : file.params) {
        const char *type = Uniform_Type(p);
        if (!type)
            continue;
        s += "uniform ";
        s += type;
        s += ' ';
        s += p.name;
        // Gives "uniform mat4 Bones[50];" for an array and leaves the brackets out when elements
        // is 0.
        if (p.elements)
            s += "[" + std::to_string(p.elements) + "]";
        s += ";\n";
    }
    for (const Gfx_Fx_Sampler_Def &sm : file.samplers) {
        s += std::string("uniform ") + (sm.cube ? "samplerCube " : "sampler2D ") + sm.name + ";\n";
        s += "uniform int " + sm.bound_name + ";\n";
    }
    for (const Gfx_Fx_Code_Def &c : file.codes) {
        if (c.stage != GFX_FX_COMMON)
            continue;
        // Makes the GLSL compiler count from the block's place in the effect file, so its messages
        // point at lines there and not in the composed text.
        s += "#line " + std::to_string(c.first_line) + "\n";
        s += c.text;
    }
    s += "#line " + std::to_string(stage.first_line) + "\n";
    s += stage.text;
    return s;
}
