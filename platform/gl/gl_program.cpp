// gl_program.cpp -- shader programs: effect stages wrapped and compiled, programs linked and cached, parameters
#include "platform/gl/gl_local.h"

#include <cstdio>
#include <cstring>
#include <cctype>
#include <type_traits>
#include <vector>

namespace {

// Takes the #version line out of a source (the default when it names
// none); the line stays, empty, so that messages keep their line numbers.
void Split_Version(const std::string &source, std::string *version, std::string *rest)
{
    // Walks the text line by line and stops at the first line whose first non-blank characters are
    // "#version". On an empty line the search lands on the newline itself, which the first < stop
    // test turns down.
    size_t pos = 0;
    while (pos < source.size()) {
        const size_t end = source.find('\n', pos);
        const size_t stop = end == std::string::npos ? source.size() : end;
        const size_t first = source.find_first_not_of(" \t\r", pos);
        // The cut ends before the newline, so rest keeps that newline as an empty line.
        if (first != std::string::npos && first < stop && source.compare(first, 8, "#version") == 0) {
            *version = source.substr(first, stop - first) + "\n";
            *rest = source.substr(0, pos) + source.substr(stop);
            return;
        }
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    *version = "#version 330 core\n";
    *rest = source;
}

// Builds the text in a fixed order. GLSL wants #version ahead of everything else, so it is taken
// out of the source and put first; the pixel block follows, then the source with its main renamed,
// then the tail holding the real main.
std::string Wrap(const std::string &source, const char *tail)
{
    std::string version, rest;
    Split_Version(source, &version, &rest);
    std::string out = version;
    out += GL_PIXEL_BLOCK_GLSL;
    // In GLSL 3.30 the line after "#line 0" is line 1.
    out += "#define main gfx_user_main\n#line 0\n";
    out += rest;
    // The rename has to end before the tail, or the tail's own main would become gfx_user_main
    // too. The leading newline puts the directive on a line of its own when the source does not
    // end in one.
    out += "\n#undef main\n";
    out += tail;
    return out;
}

}  // namespace

namespace {

// The words and marks of GLSL text, comments left out.
std::vector<std::string> Glsl_Tokens(const std::string &text)
{
    // Splits on anything that is not a letter, digit or underscore and keeps each mark as a token
    // of one character: "out vec4 c;" gives out, vec4, c and ;, while "1.0" gives 1, . and 0. An
    // unclosed comment ends the list.
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (text.compare(i, 2, "//") == 0) {
            // Stops on the newline, not past it; the next round drops it as white space.
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            i += 2;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {   // words and whole numbers
            size_t end = i + 1;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                end++;
            tokens.emplace_back(text, i, end - i);
            i = end;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c)))
                tokens.emplace_back(1, c);
            i++;
        }
    }
    return tokens;
}

// The name of the stage's "out vec4 name;" (empty when there is none).
std::string Pixel_Output_Name(const std::string &source)
{
    // Looks for the token pattern out, an optional precision word, vec4, a name and a semicolon;
    // the first match wins. A layout(...) in front does not matter, since matching starts at
    // "out". The semicolon keeps out parameters of functions from matching, as a comma or bracket
    // follows their names.
    const std::vector<std::string> t = Glsl_Tokens(source);
    for (size_t i = 0; i + 3 < t.size(); i++) {
        if (t[i] != "out")
            continue;
        size_t k = i + 1;
        if (t[k] == "highp" || t[k] == "mediump" || t[k] == "lowp")
            k++;
        // A precision word moves k one token on, so the loop's bound no longer covers t[k + 2] and
        // it is checked again.
        if (k + 2 < t.size() && t[k] == "vec4" && t[k + 2] == ";")
            return t[k + 1];
    }
    return std::string();
}

}  // namespace

namespace {

// "uniform mat4 NAME[N];" alone on a line: NAME and N.
bool Is_Matrix_Array_Line(const std::string &line, std::string *name, std::string *count)
{
    // "uniform mat4 Bones[64];" gives exactly seven tokens, with the name at 2 and the count at 4.
    // Spacing and comments make no difference, but a second declarator or an initialiser changes
    // the number of tokens and the line is refused.
    const std::vector<std::string> t = Glsl_Tokens(line);
    if (t.size() != 7 || t[0] != "uniform" || t[1] != "mat4" || t[3] != "[" || t[5] != "]" || t[6] != ";")
        return false;
    // The count must be plain digits, so a size given by a named constant stays an ordinary
    // uniform. The gfx_ prefix is kept for the backend's own names.
    if (t[4].find_first_not_of("0123456789") != std::string::npos || t[2].compare(0, 4, "gfx_") == 0)
        return false;
    *name = t[2];
    *count = t[4];
    return true;
}

}  // namespace

// Line for line, so that the compiler's messages keep their line numbers.
std::string Move_Uniform_Arrays_To_Blocks(const std::string &source)
{
    // The block gets no instance name, so the shader body goes on using the array by its bare
    // name. In std140 a mat4 takes 64 bytes without gaps, which lets Upload_Array_Blocks copy the
    // constant's floats as they lie.
    std::string out;
    out.reserve(source.size() + 64);
    size_t pos = 0;
    while (pos < source.size()) {
        size_t end = source.find('\n', pos);
        if (end == std::string::npos)
            end = source.size();
        const std::string line = source.substr(pos, end - pos);
        std::string name, count;
        // The plain text search comes first so that only lines containing "uniform" are split into
        // tokens.
        if (line.find("uniform") != std::string::npos && Is_Matrix_Array_Line(line, &name, &count))
            out += "layout(std140) uniform " + std::string(GL_ARRAY_BLOCK_PREFIX) + name + " { mat4 " + name + "[" +
                   count + "]; };";
        else
            out += line;
        // A newline is written only where the source had one. For a last line without it, end is
        // the source size and pos goes one past it, which ends the loop.
        if (end < source.size())
            out += '\n';
        pos = end + 1;
    }
    return out;
}

std::string Wrap_Pixel_Source(const std::string &source)
{
    // The one vec4 output the stage writes takes the device's alpha test.
    const std::string output = Pixel_Output_Name(source);
    // Without a matching output there is no alpha to test, so the stage is compiled as written,
    // with neither the pixel block nor a new main.
    if (output.empty())
        return source;
    // The test runs after the stage's own main because the alpha is final only then. A return
    // inside that main leaves just gfx_user_main, so the test still takes place.
    const std::string tail =
        "void main()\n{\n    gfx_user_main();\n    if (!gfx_Alpha_Test(" + output + ".a))\n        discard;\n}\n";
    return Wrap(source, tail.c_str());
}

// ---------------------------------------------------------------------------
// Compiling and linking

namespace {

// Returns a shader the caller must delete, or 0 on failure with nothing left to delete. The
// driver's messages are appended to log in both cases, so warnings from a good compile get there
// as well.
GLuint Compile(GLenum stage, const std::string &text, std::string *log)
{
    const GLuint shader = glCreateShader(stage);
    const char *p = text.c_str();
    glShaderSource(shader, 1, &p, nullptr);
    glCompileShader(shader);
    GLint ok = 0, length = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero, so 1 means an empty message. Appending through c_str()
    // keeps that zero out of log.
    if (length > 1 && log) {
        std::string text_log(static_cast<size_t>(length), '\0');
        glGetShaderInfoLog(shader, length, nullptr, text_log.data());
        *log += text_log.c_str();
    }
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// These two types match the two texture targets that Upload_Constants and Bind_Program_Textures
// tell apart.
int Is_Sampler(GLenum type)
{
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE;
}

}  // namespace

// Gives the slot an object on first use, and a new one when its stored handle no longer finds an
// object. Nothing is compiled here; that waits for Compile_Effect_Stage.
uint32_t Gl_Device::Shader_Handle(Gfx_Backend_Slot &slot)
{
    if (!Object(slot.handle))
        slot.handle = New_Object(GL_OBJ_SHADER);
    return slot.handle;
}

// The source counts only on the first call for a handle. Later calls return the stored name, which
// is 0 for a stage that failed, and add nothing to log.
GLuint Gl_Device::Compile_Effect_Stage(uint32_t handle, GLenum stage, const std::string &source, std::string *log)
{
    Gl_Object *o = Object(handle);
    if (!o)
        return 0;
    if (!o->compiled) {
        // Tried once: a stage that failed is not compiled again at every draw.
        const std::string text = Move_Uniform_Arrays_To_Blocks(source);
        // Both stages get their matrix arrays moved into blocks; only the pixel stage is wrapped
        // for the alpha test.
        o->name = Compile(stage, stage == GL_VERTEX_SHADER ? text : Wrap_Pixel_Source(text), log);
        o->compiled = 1;
    }
    return o->name;
}

// A nonzero shader handle in the key selects the effect's stage, and the matching vertex or pixel
// pointer must then be valid; a zero handle has the stage generated from the key. Returns 1 with
// *out filled, or 0 with *out left empty.
int Gl_Device::Link_Program(const Gl_Fixed_Key &key, Gfx_Core_Vertex_Shader *vertex, Gfx_Core_Pixel_Shader *pixel,
                            Gl_Program *out, std::string *log)
{
    *out = {};
    GLuint vs = 0, fs = 0;
    // Generated stages belong to this call and are deleted on every way out. An effect's stage
    // belongs to its object and stays for other programs to link.
    int own_vs = 0, own_fs = 0;
    if (key.vertex_shader) {
        vs = Compile_Effect_Stage(key.vertex_shader, GL_VERTEX_SHADER, vertex->source, log);
    } else {
        vs = Compile(GL_VERTEX_SHADER, Make_Fixed_Vertex_Source(key), log);
        own_vs = 1;
    }
    if (key.pixel_shader) {
        fs = Compile_Effect_Stage(key.pixel_shader, GL_FRAGMENT_SHADER, pixel->source, log);
    } else {
        fs = Compile(GL_FRAGMENT_SHADER, Make_Fixed_Pixel_Source(key), log);
        own_fs = 1;
    }
    // Both stages are compiled before this check, so one log carries the messages of both.
    if (!vs || !fs) {
        if (own_vs && vs)
            glDeleteShader(vs);
        if (own_fs && fs)
            glDeleteShader(fs);
        counters.program_failures++;
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at the next link, so they must be set before glLinkProgram.
    // Names the program does not use do no harm.
    for (GLuint i = 0; i < GL_ATTR_COUNT; i++)
        glBindAttribLocation(program, i, GL_ATTRIBUTE_NAMES[i]);
    glLinkProgram(program);
    // A linked program no longer needs its shaders. While attached, a deleted shader would only be
    // marked for deletion and live as long as the program.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    if (own_vs)
        glDeleteShader(vs);
    if (own_fs)
        glDeleteShader(fs);
    GLint ok = 0, length = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length > 1 && log) {
        std::string text_log(static_cast<size_t>(length), '\0');
        glGetProgramInfoLog(program, length, nullptr, text_log.data());
        *log += text_log.c_str();
    }
    if (!ok) {
        glDeleteProgram(program);
        counters.program_failures++;
        return 0;
    }
    // A program that does not use a block has no index for it, hence the checks. Binding 0 is kept
    // for gfx_Fixed; Array_Buffer starts handing out at 1.
    const GLuint block_index = glGetUniformBlockIndex(program, "gfx_Fixed");
    if (block_index != GL_INVALID_INDEX)
        glUniformBlockBinding(program, block_index, 0);
    const GLuint pixel_index = glGetUniformBlockIndex(program, "gfx_Pixel");
    if (pixel_index != GL_INVALID_INDEX)
        glUniformBlockBinding(program, pixel_index, GL_PIXEL_BLOCK_BINDING);
    // glUniform1i below writes to the program in use, so this one is made current first, and
    // applied.program is kept in step with GL.
    glUseProgram(program);
    applied.program = program;
    // The fixed-function samplers read the unit of their stage.
    for (int s = 0; s < key.stage_count; s++) {
        char name[32];
        std::snprintf(name, sizeof name, "gfx_Sampler%d", s);
        const GLint location = glGetUniformLocation(program, name);
        if (location >= 0)
            glUniform1i(location, s);
    }
    // Attribute 2 is fed as integers or floats, as the program declares it.
    GLint attributes = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &attributes);
    for (GLint i = 0; i < attributes; i++) {
        char name[64];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        if (std::strcmp(name, GL_ATTRIBUTE_NAMES[GL_ATTR_BLEND_INDICES]) == 0)
            out->blend_indices_integer = type == GL_INT || type == GL_INT_VEC2 || type == GL_INT_VEC3 ||
                                         type == GL_INT_VEC4 || type == GL_UNSIGNED_INT ||
                                         type == GL_UNSIGNED_INT_VEC2 || type == GL_UNSIGNED_INT_VEC3 ||
                                         type == GL_UNSIGNED_INT_VEC4;
    }
    // The effect's parameters: every uniform outside the backend's block.
    GLint uniforms = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint i = 0; i < uniforms; i++) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        const GLint location = glGetUniformLocation(program, name);
        // Members of uniform blocks have no location and drop out here; Upload_Array_Blocks fills
        // the array blocks instead. The gfx_ test leaves out the backend's samplers and
        // gfx_Clip_Adjust.
        if (location < 0 || std::strncmp(name, "gfx_", 4) == 0)
            continue;
        std::string n = name;
        // GL reports an array as "Weights[0]" with its element count in size; the constant is
        // looked up as "Weights".
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0)
            n.resize(n.size() - 3);
        // The last two values mean nothing sent yet: a constant that was set never has revision 0,
        // and no unit is -1.
        out->uniforms.push_back({GetShaderConstantByName(n.c_str()), location, type, size, 0, -1});
    }
    // The array blocks: each reads the buffer of its constant's name.
    GLint blocks = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    const size_t prefix = std::strlen(GL_ARRAY_BLOCK_PREFIX);
    for (GLint i = 0; i < blocks; i++) {
        char name[256];
        glGetActiveUniformBlockName(program, static_cast<GLuint>(i), sizeof name, nullptr, name);
        if (std::strncmp(name, GL_ARRAY_BLOCK_PREFIX, prefix) != 0)
            continue;
        GLint bytes = 0;
        glGetActiveUniformBlockiv(program, static_cast<GLuint>(i), GL_UNIFORM_BLOCK_DATA_SIZE, &bytes);
        const uint32_t size = static_cast<uint32_t>(bytes);
        // The program keeps this pointer, so an entry of array_buffers must stay at its address
        // while programs use it. Programs that declare the same array share one buffer and one
        // binding.
        Gl_Array_Buffer *buffer = Array_Buffer(name + prefix, size);
        if (!buffer) {
            std::fprintf(stderr, "gl: no uniform-buffer binding left for %s\n", name);
            continue;
        }
        glUniformBlockBinding(program, static_cast<GLuint>(i), buffer->binding);
        out->blocks.push_back({GetShaderConstantByName(name + prefix), size, buffer});
    }
    out->clip_adjust = glGetUniformLocation(program, "gfx_Clip_Adjust");
    out->clip_adjust_sent[0] = -1.0f;   // no viewport has that size: the first draw sends it
    out->program = program;
    out->constants_revision = 0;
    counters.programs_linked++;
    return 1;
}

// Builds a program the first time its key is asked for and returns the stored entry afterwards.
// The pointer holds until Forget_Programs erases that entry.
Gl_Program *Gl_Device::Program_For(const Gl_Fixed_Key &key, Gfx_Core_Vertex_Shader *vertex,
                                    Gfx_Core_Pixel_Shader *pixel)
{
    auto found = programs.find(key);
    if (found != programs.end())
        return &found->second;
    Gl_Program program = {};
    std::string log;
    if (!Link_Program(key, vertex, pixel, &program, &log))
        std::fprintf(stderr, "gl: a shader program did not build:\n%s\n", log.c_str());
    // A failed build is stored too, with program 0, so it is reported once and not tried again at
    // each draw. Callers must check the program name before using the entry.
    return &programs.emplace(key, program).first->second;
}

// Drops the cached programs that use this handle in either stage; the shader object itself is not
// touched. In a key, 0 stands for a generated stage, so passing 0 would drop each program that has
// one.
void Gl_Device::Forget_Programs(uint32_t shader_handle)
{
    for (auto it = programs.begin(); it != programs.end();) {
        if (it->first.vertex_shader == shader_handle || it->first.pixel_shader == shader_handle) {
            if (it->second.program) {
                // GL may give the freed name to a later program. Without this reset, that program
                // could look as if it were already in use.
                if (applied.program == it->second.program)
                    applied.program = ~0u;
                glDeleteProgram(it->second.program);
            }
            it = programs.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------
// Parameters and textures

namespace {

// Components per element of a uniform type (0 for types not fed from floats).
int Float_Components(GLenum type)
{
    switch (type) {
    case GL_FLOAT: return 1;
    case GL_FLOAT_VEC2: return 2;
    case GL_FLOAT_VEC3: return 3;
    case GL_FLOAT_VEC4: return 4;
    case GL_FLOAT_MAT2: return 4;
    case GL_FLOAT_MAT3: return 9;
    case GL_FLOAT_MAT4: return 16;
    default: return 0;
    }
}

// Bools are counted here because GL accepts them through the integer calls. Types that get 0 from
// both this and Float_Components are not sent.
int Int_Components(GLenum type)
{
    switch (type) {
    case GL_INT:
    case GL_BOOL: return 1;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2: return 2;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3: return 3;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4: return 4;
    default: return 0;
    }
}

// Here n counts array elements, not floats, and the program must be the one in use. GL_FALSE means
// matrices go column by column, in the order they are stored.
void Send_Floats(const Gl_Uniform &u, const float *v, GLsizei n)
{
    switch (u.type) {
    case GL_FLOAT: glUniform1fv(u.location, n, v); break;
    case GL_FLOAT_VEC2: glUniform2fv(u.location, n, v); break;
    case GL_FLOAT_VEC3: glUniform3fv(u.location, n, v); break;
    case GL_FLOAT_VEC4: glUniform4fv(u.location, n, v); break;
    case GL_FLOAT_MAT2: glUniformMatrix2fv(u.location, n, GL_FALSE, v); break;
    case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, n, GL_FALSE, v); break;
    case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, n, GL_FALSE, v); break;
    default: break;
    }
}

void Send_Ints(const Gl_Uniform &u, const GLint *v, GLsizei n)
{
    switch (Int_Components(u.type)) {
    case 1: glUniform1iv(u.location, n, v); break;
    case 2: glUniform2iv(u.location, n, v); break;
    case 3: glUniform3iv(u.location, n, v); break;
    case 4: glUniform4iv(u.location, n, v); break;
    default: break;
    }
}

}  // namespace

// Integer constants are kept as int32_t and sent as GLint without a copy.
static_assert(std::is_same_v<GLint, int32_t>);

/*
Upload_Constants

Sends a program only the constants whose value changed since it last drew:
each constant carries the revision of its last change, each uniform the
revision it holds. A sampler uniform is sent when its unit changes.
*/
void Gl_Device::Upload_Constants(Gl_Program &program)
{
    // The program must be in use, since the glUniform calls write to the current one. If no
    // constant changed since its last upload, the whole walk is skipped, and unit_target from that
    // upload still holds.
    const Gfx_Core_State &st = Core_State();
    if (program.constants_revision == st.constants_revision)
        return;
    // Rebuilt from the samplers below and read by Bind_Program_Textures; 0 marks a unit that no
    // sampler reads.
    program.unit_target.fill(0);
    std::vector<float> floats;
    std::vector<GLint> ints;
    for (Gl_Uniform &u : program.uniforms) {
        const Gfx_Shader_Constant *c = Shader_Constant(u.constant);
        if (c && !c->revision)
            c = nullptr;   // not set since the device was made or reset
        // Samplers are handled before the check for unset constants, because one never set still
        // reads unit 0 and must mark it as wanted.
        if (Is_Sampler(u.type)) {
            // A sampler parameter holds the sampler number; one never set reads sampler 0.
            int unit = 0;
            // The number may have been set as an integer or a float: 2 and 2.0 both give unit 2,
            // and an empty constant gives 0.
            if (c)
                unit = c->is_int ? (c->ints.empty() ? 0 : c->ints[0])
                                 : (c->floats.empty() ? 0 : static_cast<int>(c->floats[0]));
            // unit indexes unit_target below, so a number out of range falls back to 0.
            if (unit < 0 || unit >= GL_MAX_UNITS)
                unit = 0;
            if (u.sent_unit != unit) {
                glUniform1i(u.location, unit);
                u.sent_unit = unit;
                counters.constant_uploads++;
            }
            program.unit_target[unit] = u.type == GL_SAMPLER_CUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            continue;
        }
        if (!c || c->revision == u.sent_revision)
            continue;
        u.sent_revision = c->revision;
        counters.constant_uploads++;
        // Values of the uniform's own kind go as they are; only a conversion needs a copy.
        if (const int fc = Float_Components(u.type)) {
            const float *values = c->floats.data();
            size_t count = c->floats.size();
            if (c->is_int) {
                floats.assign(c->ints.begin(), c->ints.end());
                values = floats.data();
                count = floats.size();
            }
            // Only whole elements go, and no more than the uniform has: for a vec4 array of 8, 12
            // floats make 12 / 4 = 3 elements, and the other 5 keep their values. With fewer than
            // 4 floats n is 0 and nothing is sent.
            const GLsizei n = std::min<GLsizei>(u.size, static_cast<GLsizei>(count / fc));
            if (n > 0)
                Send_Floats(u, values, n);
        } else if (const int ic = Int_Components(u.type)) {
            const GLint *values = c->ints.data();
            size_t count = c->ints.size();
            if (!c->is_int) {
                ints.clear();
                // The cast cuts towards zero: 2.7 becomes 2 and -2.7 becomes -2.
                for (float f : c->floats)
                    ints.push_back(static_cast<GLint>(f));
                values = ints.data();
                count = ints.size();
            }
            const GLsizei n = std::min<GLsizei>(u.size, static_cast<GLsizei>(count / ic));
            if (n > 0)
                Send_Ints(u, values, n);
        }
    }
    Upload_Array_Blocks(program);
    program.constants_revision = st.constants_revision;
}

// Finds or makes the buffer for an array constant and makes sure it holds at least size bytes.
// Returns null when the bindings are used up, and Link_Program then leaves that block out.
Gl_Array_Buffer *Gl_Device::Array_Buffer(const std::string &name, uint32_t size)
{
    auto found = array_buffers.find(name);
    if (found == array_buffers.end()) {
        // The first name gets binding 1, the second 2, and so on. Numbers come from the entry
        // count, so removing a single entry would let two buffers end up with the same binding.
        const GLuint binding = static_cast<GLuint>(array_buffers.size()) + 1;
        if (binding > GL_ARRAY_BINDING_MAX)
            return nullptr;
        Gl_Array_Buffer b = {};
        glGenBuffers(1, &b.buffer);
        b.binding = binding;
        found = array_buffers.emplace(name, b).first;
    }
    Gl_Array_Buffer &b = found->second;
    // A buffer grows but does not shrink, as it must cover the largest block that reads it. With
    // 64 matrices it has 4096 bytes; a program declaring 32 asks for 2048 and uses it as it is.
    if (b.size < size) {
        // Zeros until the program sets the array; a grown buffer is filled again at the next draw.
        const std::vector<uint8_t> zeros(size, 0);
        glBindBuffer(GL_UNIFORM_BUFFER, b.buffer);
        glBufferData(GL_UNIFORM_BUFFER, size, zeros.data(), GL_DYNAMIC_DRAW);
        // Ties the buffer to its numbered binding. Upload_Array_Blocks later binds only the
        // general target, which leaves this one in place.
        glBindBufferBase(GL_UNIFORM_BUFFER, b.binding, b.buffer);
        b.size = size;
        b.revision = 0;
    }
    return &b;
}

// The array constants, shared by every program that declares them: one
// buffer per name, filled when the constant changed.
void Gl_Device::Upload_Array_Blocks(const Gl_Program &program)
{
    for (const Gl_Block_Use &use : program.blocks) {
        const Gfx_Shader_Constant *c = Shader_Constant(use.constant);
        // Unset, integer and empty constants leave the buffer as it is.
        if (!c || !c->revision || c->is_int || c->floats.empty())
            continue;
        Gl_Array_Buffer *b = use.buffer;
        // Another program sharing the buffer may already have filled it with this revision.
        if (b->revision == c->revision)
            continue;
        const std::vector<float> &values = c->floats;
        // Copies no more than the buffer holds. Setting 20 matrices of 64 sends 20 * 64 = 1280
        // bytes, and the rest keeps its old contents.
        const size_t bytes = std::min<size_t>(values.size() * sizeof(float), b->size);
        glBindBuffer(GL_UNIFORM_BUFFER, b->buffer);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes), values.data());
        b->revision = c->revision;
        counters.constant_uploads++;
    }
}

// An effect's vertex stage ends in Gfx_Clip(position), which this uniform
// adjusts: the half-pixel move of the device's pixel centres, and y turned
// over, since every framebuffer here keeps its rows top first.
void Gl_Device::Set_Clip_Adjust(Gl_Program &program)
{
    // The location is -1 when the linked program does not use gfx_Clip_Adjust, as in one whose
    // vertex stage has no need of it.
    if (program.clip_adjust < 0)
        return;
    const Gfx_Viewport &v = Core_State().viewport;
    // Clip space is 2 wide across the viewport, so half a pixel is 1 / Width: 1 / 1280 =
    // 0.00078125 for a width of 1280. A size of 0 counts as 1 to avoid dividing by zero.
    const float adjust[3] = {1.0f / static_cast<float>(v.Width ? v.Width : 1),
                             1.0f / static_cast<float>(v.Height ? v.Height : 1), 1.0f};
    if (std::memcmp(adjust, program.clip_adjust_sent, sizeof adjust) == 0)
        return;
    glUniform3fv(program.clip_adjust, 1, adjust);
    std::memcpy(program.clip_adjust_sent, adjust, sizeof adjust);
}

// For an effect's pixel stage the sampler types in unit_target decide what each unit needs, so
// Upload_Constants has to run first. Otherwise the key's stages decide, with stage s reading unit
// s.
void Gl_Device::Bind_Program_Textures(const Gl_Program &program, const Gl_Fixed_Key &key)
{
    const Gfx_Core_State &st = Core_State();
    std::array<GLenum, GL_MAX_UNITS> wanted = {};
    if (key.pixel_shader) {
        wanted = program.unit_target;
    } else {
        for (int s = 0; s < key.stage_count; s++) {
            if (key.stage[s].texture)
                wanted[s] = key.stage[s].texture == 2 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        }
    }
    for (int unit = 0; unit < GL_MAX_UNITS; unit++) {
        // Units the program does not read keep whatever is bound to them.
        const GLenum want = wanted[unit];
        if (!want)
            continue;
        GLenum target = 0;
        GLuint name = Texture_Name(st.texture[unit], &target);
        // A sampler with nothing (or the other kind) bound reads opaque white.
        if (!name || target != want)
            name = want == GL_TEXTURE_CUBE_MAP ? white_cube : white_2d;
        // GL keeps a 2D and a cube binding side by side on each unit, so the record has a slot for
        // each. Any bind made elsewhere must update it, or a needed bind would be skipped here.
        const int slot = want == GL_TEXTURE_CUBE_MAP ? 1 : 0;
        if (bound_texture[unit][slot] != name) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(want, name);
            bound_texture[unit][slot] = name;
        }
        // Done even when the texture stayed the same, as sampler settings can change on their own.
        Bind_Sampler(unit);
    }
}
