// gl_draw.cpp -- draws: the program for the state, vertex arrays from the vertex format, the draw call
#include "platform/gl/gl_local.h"

namespace {

// Turns one device draw call into an OpenGL draw. Backend_Draw condenses the current state into a
// key, takes the linked program for that key, sends constants, textures and render states, points
// the vertex arrays and issues the call. Calls with vertices in user memory go through two
// streaming buffers; others use the buffers bound as stream 0 and indices. The fields
// applied.program, vertex_binding and bound_indices remember what OpenGL last had bound, so code
// that changes one of those bindings must update its record too. Check_Shaders builds the same key
// outside a draw to relink a program and return its log.
GLenum Mode_Of(Gfx_Primitive_Type type)
{
    switch (type) {
    case GFX_PT_POINTLIST: return GL_POINTS;
    case GFX_PT_LINELIST: return GL_LINES;
    case GFX_PT_LINESTRIP: return GL_LINE_STRIP;
    case GFX_PT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case GFX_PT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

const void *Offset_Of(uint64_t bytes)
{
    return reinterpret_cast<const void *>(static_cast<uintptr_t>(bytes));
}

// One attribute from the buffer, or its constant value when the format lacks it.
void Float_Attribute(GLuint index, int offset, GLint size, GLenum type, GLboolean normalized, uint32_t base,
                     uint32_t stride, const float absent[4])
{
    // A negative offset marks an element the format lacks. With its array disabled, the attribute
    // reads the constant set here for every vertex.
    if (offset < 0) {
        glDisableVertexAttribArray(index);
        glVertexAttrib4fv(index, absent);
        return;
    }
    glEnableVertexAttribArray(index);
    // The pointer is a byte offset into whatever buffer is bound to GL_ARRAY_BUFFER at this
    // moment, so the caller must bind it first. A base of 4096 and an element offset of 12 give
    // 4108.
    glVertexAttribPointer(index, size, type, normalized, static_cast<GLsizei>(stride),
                          Offset_Of(static_cast<uint64_t>(base) + static_cast<uint32_t>(offset)));
}

// Keeps the effect key from changing with states its program does not read,
// so that one effect pass links once whatever the fixed-function stages say.
void Trim_Key_For_Shaders(Gl_Fixed_Key *key)
{
    // A vertex shader replaces transform, lighting and coordinate generation, so two draws that
    // differ only in, say, GFX_RS_LIGHTING must end up with the same key bytes.
    if (key->vertex_shader) {
        key->pretransformed = key->lighting = key->has_normal = key->has_diffuse = key->has_specular = 0;
        key->normalize = key->local_viewer = 0;
        key->diffuse_source = key->ambient_source = key->emissive_source = 0;
        std::fill(std::begin(key->light_type), std::end(key->light_type), uint8_t{0});
        key->texcoord_count = 0;
        std::fill(std::begin(key->texcoord_floats), std::end(key->texcoord_floats), uint8_t{0});
        for (Gl_Stage_Key &s : key->stage)
            s.texcoord_set = s.texgen = s.transform = 0;
    }
    if (key->pixel_shader) {
        key->specular_enable = 0;
        for (Gl_Stage_Key &s : key->stage) {
            s.color_op = s.color_arg1 = s.color_arg2 = 0;
            s.alpha_op = s.alpha_arg1 = s.alpha_arg2 = 0;
            s.result_temp = s.texture = 0;
        }
    }
    // With only one shader present the count has to stay: the generated half still declares one
    // gfx_TexCoord varying per stage.
    if (key->vertex_shader && key->pixel_shader)
        key->stage_count = 0;
    key->flat = 0;   // an effect stage's varyings are not declared flat
}

}  // namespace

// Both Backend_Draw and Check_Shaders get their key here, which is how a check finds the very
// entry a draw would use.
void Gl_Device::Make_Program_Key(Gfx_Core_Vertex_Shader *vertex, Gfx_Core_Pixel_Shader *pixel, Gl_Fixed_Key *key)
{
    // Make_Fixed_Key zeroes the whole key, so the shader handles go in after it, and the trimming
    // comes last because it tests those handles.
    Make_Fixed_Key(Core_State(), Core_State().layout, key);
    if (vertex)
        key->vertex_shader = Shader_Handle(vertex->backend);
    if (pixel)
        key->pixel_shader = Shader_Handle(pixel->backend);
    if (vertex || pixel)
        Trim_Key_For_Shaders(key);
}

void Gl_Device::Point_Attributes(GLuint buffer, uint32_t offset, uint32_t stride, const Gfx_Vertex_Layout &layout,
                                 int integer_indices)
{
    const Gfx_Core_State &st = Core_State();
    // The fvf stands in for the layout, which is not compared itself. The integer flag belongs to
    // the test because it changes the kind of pointer set for the blend indices.
    if (vertex_binding.valid && vertex_binding.buffer == buffer && vertex_binding.offset == offset &&
        vertex_binding.stride == stride && vertex_binding.fvf == st.fvf &&
        vertex_binding.integer_indices == integer_indices)
        return;
    // An element the format lacks reads (0, 0, 0, 1), as in the effects' stages;
    // the fixed-function programs choose their own colours for missing ones.
    static const float ABSENT[4] = {0, 0, 0, 1};
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    Float_Attribute(GL_ATTR_POSITION, layout.position, layout.position_floats, GL_FLOAT, GL_FALSE, offset, stride,
                    ABSENT);
    // An attribute holds four components at most, so a larger weight count is cut to 4.
    Float_Attribute(GL_ATTR_BLEND_WEIGHT, layout.blend_weights,
                    layout.blend_weight_count > 4 ? 4 : layout.blend_weight_count, GL_FLOAT, GL_FALSE, offset, stride,
                    ABSENT);
    // OpenGL keeps integer and float inputs apart, so the constant and the pointer both need the
    // call that suits the program. A stored byte 3 arrives as 3 or as 3.0, never as 3/255.
    if (layout.blend_indices < 0) {
        glDisableVertexAttribArray(GL_ATTR_BLEND_INDICES);
        if (integer_indices)
            glVertexAttribI4i(GL_ATTR_BLEND_INDICES, 0, 0, 0, 1);
        else
            glVertexAttrib4fv(GL_ATTR_BLEND_INDICES, ABSENT);
    } else {
        // Four bytes, the first index in the low byte, whether stored as a colour or not.
        glEnableVertexAttribArray(GL_ATTR_BLEND_INDICES);
        const void *at = Offset_Of(static_cast<uint64_t>(offset) + static_cast<uint32_t>(layout.blend_indices));
        if (integer_indices)
            glVertexAttribIPointer(GL_ATTR_BLEND_INDICES, 4, GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride), at);
        else
            glVertexAttribPointer(GL_ATTR_BLEND_INDICES, 4, GL_UNSIGNED_BYTE, GL_FALSE, static_cast<GLsizei>(stride), at);
    }
    Float_Attribute(GL_ATTR_NORMAL, layout.normal, 3, GL_FLOAT, GL_FALSE, offset, stride, ABSENT);
    // Colour words are B, G, R, A in memory: the BGRA size reads them as r, g, b, a.
    Float_Attribute(GL_ATTR_DIFFUSE, layout.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset, stride, ABSENT);
    Float_Attribute(GL_ATTR_SPECULAR, layout.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset, stride, ABSENT);
    // The loop runs over every set, not just those in the format, so that arrays left enabled by
    // an earlier format are switched off. With one set, set 0 is pointed and the rest pass -1.
    for (int i = 0; i < GFX_MAX_TEXCOORD_SETS; i++)
        Float_Attribute(GL_ATTR_TEXCOORD0 + static_cast<GLuint>(i), i < layout.texcoord_count ? layout.texcoord[i] : -1,
                        layout.texcoord_floats[i] ? layout.texcoord_floats[i] : 2, GL_FLOAT, GL_FALSE, offset, stride,
                        ABSENT);
    vertex_binding = {buffer, offset, stride, st.fvf, integer_indices, 1};
}

int Gl_Device::Bind_Vertices(const Gfx_Draw_Call &call, const Gfx_Vertex_Layout &layout, const Gl_Program &program)
{
    const Gfx_Core_State &st = Core_State();
    if (call.user_pointer) {
        // Indices count from the start of the user's pointer, so the upload must reach one past
        // the highest vertex: min_index 10 with 20 vertices sends 30. The sum is made in 64 bits
        // so that it cannot wrap.
        const uint64_t vertices = call.indexed ? static_cast<uint64_t>(call.min_index) + call.num_vertices
                                               : call.vertex_count;
        glBindBuffer(GL_ARRAY_BUFFER, stream_vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices * call.user_stride), call.user_vertices,
                     GL_STREAM_DRAW);
        vertex_binding.valid = 0;   // the same name, new data: point again
        Point_Attributes(stream_vertices, 0, call.user_stride, layout, program.blend_indices_integer);
        if (call.indexed) {
            const uint32_t size = call.user_index_format == GFX_FMT_INDEX32 ? 4 : 2;
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_indices);
            // For an indexed call vertex_count is the number of indices: 300 of the 16-bit kind
            // take 600 bytes.
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertex_count) * size, call.user_indices,
                         GL_STREAM_DRAW);
            // Recorded so that the next draw from an index buffer sees a different name and binds
            // its own.
            bound_indices = stream_indices;
        }
        return 1;
    }
    const Gfx_Core_Stream &s = st.stream[0];
    const GLenum usage = (s.buffer->desc.Usage & GFX_USAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const GLuint vb = Upload_Buffer(s.buffer->backend, s.buffer->data, usage);
    Point_Attributes(vb, s.offset, s.stride, layout, program.blend_indices_integer);
    if (call.indexed) {
        Gfx_Core_Index_Buffer *ib = st.indices;
        const GLenum ib_usage = (ib->desc.Usage & GFX_USAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        const GLuint name = Upload_Buffer(ib->backend, ib->data, ib_usage);
        if (bound_indices != name) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
            bound_indices = name;
        }
    }
    return 1;
}

void Gl_Device::Backend_Draw(const Gfx_Draw_Call &call)
{
    if (!Make_Current())
        return;
    Free_Objects();
    if (!Bind_Targets())
        return;
    const Gfx_Core_State &st = Core_State();
    const Gfx_Vertex_Layout &layout = st.layout;
    Gl_Fixed_Key key;
    Make_Program_Key(st.vertex_shader, st.pixel_shader, &key);
    Gl_Program *program = Program_For(key, st.vertex_shader, st.pixel_shader);
    // A program name of 0 cannot be drawn with, so the call is dropped before any state below is
    // touched.
    if (!program->program)
        return;
    if (applied.program != program->program) {
        glUseProgram(program->program);
        applied.program = program->program;
    }
    Upload_Constants(*program);
    Set_Clip_Adjust(*program);
    Fill_Fixed_Block();
    Upload_Fixed_Block();
    Bind_Program_Textures(*program, key);
    Apply_Render_States();
    Apply_Viewport();
    Bind_Vertices(call, layout, *program);

    const GLenum mode = Mode_Of(call.type);
    const GLsizei count = static_cast<GLsizei>(call.vertex_count);
    if (!call.indexed) {
        glDrawArrays(mode, call.user_pointer ? 0 : static_cast<GLint>(call.start_vertex), count);
    } else {
        const Gfx_Format format = call.user_pointer ? call.user_index_format : st.indices->desc.Format;
        const GLenum type = format == GFX_FMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        // The offset is in bytes: start_index 100 becomes 200 with 16-bit indices and 400 with
        // 32-bit ones. User indices were uploaded from their first element and start at 0.
        const uint64_t first = call.user_pointer ? 0 : static_cast<uint64_t>(call.start_index) * (type == GL_UNSIGNED_INT ? 4 : 2);
        glDrawElementsBaseVertex(mode, count, type, Offset_Of(first), call.user_pointer ? 0 : call.base_vertex);
    }
    // Reached only after a draw was issued; the early returns above leave the target unmarked.
    Mark_Drawn(bound_color);
}

int Gl_Device::Check_Shaders(Gfx_Core_Vertex_Shader *vs, Gfx_Core_Pixel_Shader *ps, std::string *log)
{
    if (!Make_Current())
        return 0;
    Free_Objects();
    Gl_Fixed_Key key;
    Make_Program_Key(vs, ps, &key);
    // Built anew so that the log is this build's.
    if (vs)
        Object(key.vertex_shader)->compiled = 0;
    if (ps)
        Object(key.pixel_shader)->compiled = 0;
    // The old entry has to go, since emplace below would leave an existing one in place and drop
    // the new program.
    auto found = programs.find(key);
    if (found != programs.end()) {
        if (found->second.program)
            glDeleteProgram(found->second.program);
        programs.erase(found);
    }
    for (uint32_t h : {key.vertex_shader, key.pixel_shader}) {
        if (Gl_Object *o = Object(h); o && o->name) {
            glDeleteShader(o->name);
            o->name = 0;
        }
    }
    Gl_Program program = {};
    const int ok = Link_Program(key, vs, ps, &program, log);
    // OpenGL may hand a deleted program's name out again, and Backend_Draw compares names only.
    // This value makes the next draw call glUseProgram.
    applied.program = ~0u;
    // Stored whether or not the link succeeded.
    programs.emplace(key, program);
    return ok;
}
