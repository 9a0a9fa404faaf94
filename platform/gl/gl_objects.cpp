// gl_objects.cpp -- the backend's OpenGL objects: formats, the object table, deletions and uploads
#include "platform/gl/gl_local.h"

#include <algorithm>

namespace {

// Builds and refreshes the OpenGL copies of the core's textures and buffers when they are asked
// for. Each resource's slot keeps a handle into the object table and the revision last uploaded;
// an upload method returns the existing name while that revision still matches, and otherwise
// creates or refills the object and stores the new revision. Destruction takes two steps: a
// released resource only queues its handle under a mutex, and Free_Objects later deletes the
// queued objects. Uploads and deletions issue OpenGL calls, so they need the device's context
// current on the calling thread.
struct Format_Row {
    Gfx_Format format;
    Gl_Format gl;
};

// The 16-bit formats keep their own precision, so that alpha tests and
// blends on them see the quantised values the device format holds.
constexpr Format_Row FORMAT_ROWS[] = {
    {GFX_FMT_A8R8G8B8, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {GFX_FMT_X8R8G8B8, {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}}},
    {GFX_FMT_R5G6B5, {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}}},
    {GFX_FMT_X1R5G5B5, {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}}},
    {GFX_FMT_A1R5G5B5, {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {GFX_FMT_A4R4G4B4, {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {GFX_FMT_A8, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ONE, GL_ONE, GL_ONE, GL_RED}}},
    {GFX_FMT_R32F, {GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ZERO, GL_ZERO, GL_ONE}}},
};

// Widened to 64 bits before multiplying, so that large levels cannot overflow. The count uses the
// device format's texel size, so it is an estimate of what OpenGL really allocates.
uint64_t Level_Bytes(Gfx_Format format, uint32_t width, uint32_t height)
{
    return static_cast<uint64_t>(width) * height * static_cast<uint64_t>(Gfx_Format_Bytes(format));
}

// The CPU texels of a level, or null when it has none to give (a target
// whose pixels were never needed on the CPU side).
const void *Level_Data(Gfx_Core_Surface *level)
{
    // An empty pixel vector alone does not mean there is no data: with a fill pending, Cpu_Pixels
    // still has to be called to get the texels.
    if (level->pixels.empty() && !level->fill_pending)
        return nullptr;
    return level->Cpu_Pixels();
}

}  // namespace

// Indexed by Gl_Attribute, so the order must match the locations: in_Tex0 stands at index 6, which
// is GL_ATTR_TEXCOORD0.
const char *const GL_ATTRIBUTE_NAMES[GL_ATTR_COUNT] = {
    "in_Position", "in_Blend_Weights", "in_Blend_Indices", "in_Normal", "in_Diffuse", "in_Specular", "in_Tex0",
    "in_Tex1",     "in_Tex2",          "in_Tex3",          "in_Tex4",   "in_Tex5",    "in_Tex6",     "in_Tex7",
};

// Leaves out untouched when it returns 0, so callers that ignore the result clear the structure
// first.
int Get_Gl_Format(Gfx_Format format, Gl_Format *out)
{
    for (const Format_Row &row : FORMAT_ROWS) {
        if (row.format == format) {
            *out = row.gl;
            return 1;
        }
    }
    return 0;
}

GLenum Get_Gl_Depth_Format(Gfx_Format format)
{
    switch (format) {
    case GFX_FMT_D24S8: return GL_DEPTH24_STENCIL8;
    case GFX_FMT_D24X8: return GL_DEPTH_COMPONENT24;
    case GFX_FMT_D16: return GL_DEPTH_COMPONENT16;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// The object table

uint32_t Gl_Device::New_Object(Gl_Object_Kind kind)
{
    uint32_t handle;
    if (!free_handles.empty()) {
        handle = free_handles.back();
        free_handles.pop_back();
    } else {
        // Growing the vector can move every object, so a Gl_Object pointer taken before New_Object
        // must be fetched again afterwards. The size after growth is the handle: the first object
        // sits at index 0 and gets handle 1, which keeps 0 free to mean none.
        objects.emplace_back();
        handle = static_cast<uint32_t>(objects.size());
    }
    Gl_Object &o = objects[handle - 1];
    o = {};
    o.kind = kind;
    return handle;
}

Gl_Object *Gl_Device::Object(uint32_t handle)
{
    // Zero is tested first because handle - 1 would wrap around. A handle whose entry was freed
    // also gives null.
    if (handle == 0 || handle > objects.size() || objects[handle - 1].kind == GL_OBJ_FREE)
        return nullptr;
    return &objects[handle - 1];
}

void Gl_Device::Delete_Object(uint32_t handle)
{
    Gl_Object *o = Object(handle);
    if (!o)
        return;
    // Done while the handle still belongs to this object: framebuffers are cached by handle, and
    // New_Object hands freed handles out again, so a leftover entry could match an unrelated new
    // object.
    Forget_Framebuffers(handle);
    switch (o->kind) {
    case GL_OBJ_TEXTURE:
    case GL_OBJ_CUBE:
    case GL_OBJ_COLOR:
        glDeleteTextures(1, &o->name);
        if (o->msaa)
            glDeleteRenderbuffers(1, &o->msaa);
        break;
    case GL_OBJ_DEPTH: glDeleteRenderbuffers(1, &o->name); break;
    case GL_OBJ_BUFFER:
        glDeleteBuffers(1, &o->name);
        // OpenGL may give a deleted name to the next buffer, and the cached binding would then
        // seem to match it. Clearing the cache makes the next draw point its attributes again.
        if (vertex_binding.buffer == o->name)
            vertex_binding.valid = 0;
        if (bound_indices == o->name)
            bound_indices = 0;
        break;
    case GL_OBJ_SHADER:
        // Programs are keyed by the handles of their effect stages, so they have to go before this
        // handle can be reused for another shader.
        Forget_Programs(handle);
        glDeleteShader(o->name);
        break;
    default: break;
    }
    // Clamped so that the unsigned total stops at 0 instead of wrapping to a huge figure.
    allocated_bytes -= std::min(allocated_bytes, o->bytes);
    *o = {};
    free_handles.push_back(handle);
}

void Gl_Device::Backend_Object_Destroyed(Gfx_Core_Kind kind, const Gfx_Backend_Slot &slot)
{
    // Handle 0 means the resource was never given an OpenGL object, so there is nothing to delete.
    if (slot.handle == 0)
        return;
    // Resources can be released on any thread, while OpenGL calls need the context, so only the
    // handle is recorded here.
    std::lock_guard<std::mutex> lock(destroyed_mutex);
    destroyed.push_back(slot.handle);
}

void Gl_Device::Free_Objects()
{
    std::vector<uint32_t> handles;
    {
        std::lock_guard<std::mutex> lock(destroyed_mutex);
        // The queue is taken in one swap, so the lock is not held during the OpenGL deletions and
        // releasing threads do not wait for them.
        handles.swap(destroyed);
    }
    for (uint32_t h : handles)
        Delete_Object(h);
}

uint32_t Gl_Device::Backend_Available_Texture_Mem()
{
    // The inner minimum keeps the subtraction from wrapping: with 300 MiB allocated against the
    // notional 256 MiB, the result is 0. The largest result, 268,435,456, fits in 32 bits.
    return static_cast<uint32_t>(GL_NOTIONAL_VIDEO_MEMORY - std::min(allocated_bytes, GL_NOTIONAL_VIDEO_MEMORY));
}

Gfx_Result Gl_Device::Backend_Check_Resource(Gfx_Resource_Type type, uint32_t usage, Gfx_Format format,
                                             Gfx_Pool pool, uint32_t width, uint32_t height)
{
    // Only pictures are checked for format; other types, such as buffers, pass. Usage is cut down
    // to the two target bits before the question is put to CheckDeviceFormat.
    if (type == GFX_RTYPE_TEXTURE || type == GFX_RTYPE_CUBETEXTURE || type == GFX_RTYPE_SURFACE) {
        const Gfx_Device_Creation_Params &creation = Creation();
        if (Gfx_Failed(Direct3D()->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, GFX_FMT_X8R8G8B8,
                                                     usage & (GFX_USAGE_RENDERTARGET | GFX_USAGE_DEPTHSTENCIL), type,
                                                     format)))
            return GFX_ERR_INVALID_CALL;
    }
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Uploads

void Gl_Device::Upload_Levels(Gl_Object &object, GLenum target, Gfx_Core_Surface *const *levels, uint32_t count,
                              int create)
{
    Gl_Format f = {};
    Get_Gl_Format(object.format, &f);
    // The CPU rows are read as tightly packed. A 16-bit level 3 texels wide has rows of 6 bytes;
    // the default alignment of 4 would step 8 bytes per row and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (uint32_t i = 0; i < count; i++) {
        Gfx_Core_Surface *level = levels[i];
        const void *data = Level_Data(level);
        const GLsizei w = static_cast<GLsizei>(level->desc.Width), h = static_cast<GLsizei>(level->desc.Height);
        // Creation must define every level, even with null data, which allocates storage with
        // undefined contents. On a refresh a level without CPU data is skipped, so its OpenGL
        // contents stay.
        if (create)
            glTexImage2D(target, static_cast<GLint>(i), static_cast<GLint>(f.internal), w, h, 0, f.format, f.type,
                         data);
        else if (data)
            glTexSubImage2D(target, static_cast<GLint>(i), 0, 0, w, h, f.format, f.type, data);
    }
}

namespace {

void Set_Texture_Shape(GLenum target, Gfx_Format format, uint32_t levels)
{
    Gl_Format f = {};
    Get_Gl_Format(format, &f);
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // The default maximum level is 1000, which would make a texture with a shorter mip chain
    // incomplete for mipmapped filters. Four levels give a maximum of 3.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
}

}  // namespace

GLuint Gl_Device::Upload_Texture(Gfx_Core_Texture *t)
{
    // Read before the texels and stored in the slot at the end: if the revision rises during the
    // copy, the slot holds the older number and the next use uploads again.
    const uint32_t revision = t->revision.load(std::memory_order_acquire);
    Gl_Object *o = Object(t->backend.handle);
    if (o && t->backend.revision == revision)
        return o->name;
    const uint32_t count = static_cast<uint32_t>(t->levels.size());
    std::vector<Gfx_Core_Surface *> levels(count);
    for (uint32_t i = 0; i < count; i++)
        levels[i] = t->levels[i].get();
    const int create = o == nullptr;
    if (create) {
        t->backend.handle = New_Object(GL_OBJ_TEXTURE);
        o = Object(t->backend.handle);
        o->format = levels[0]->desc.Format;
        o->width = levels[0]->desc.Width;
        o->height = levels[0]->desc.Height;
        o->levels = count;
        o->gpu_newer.assign(count, 0);
        glGenTextures(1, &o->name);
        for (Gfx_Core_Surface *level : levels)
            o->bytes += Level_Bytes(o->format, level->desc.Width, level->desc.Height);
        allocated_bytes += o->bytes;
    } else {
        // What was drawn into a level comes back first, or the CPU copy would overwrite it.
        for (uint32_t i = 0; i < count; i++) {
            if (o->gpu_newer[i])
                Read_Attachment({t->backend.handle, i, GL_TEXTURE_2D, o->name, 0}, levels[i]);
        }
    }
    glActiveTexture(GL_SCRATCH_UNIT);
    glBindTexture(GL_TEXTURE_2D, o->name);
    if (create)
        Set_Texture_Shape(GL_TEXTURE_2D, o->format, count);
    Upload_Levels(*o, GL_TEXTURE_2D, levels.data(), count, create);
    t->backend.revision = revision;
    counters.texture_uploads++;
    return o->name;
}

GLuint Gl_Device::Upload_Cube(Gfx_Core_Cube_Texture *t)
{
    const uint32_t revision = t->revision.load(std::memory_order_acquire);
    Gl_Object *o = Object(t->backend.handle);
    if (o && t->backend.revision == revision)
        return o->name;
    const uint32_t count = t->level_count;
    const int create = o == nullptr;
    if (create) {
        t->backend.handle = New_Object(GL_OBJ_CUBE);
        o = Object(t->backend.handle);
        Gfx_Core_Surface *first = t->Face_Level(0, 0);
        o->format = first->desc.Format;
        // Cube faces are square, so one width serves for both dimensions.
        o->width = o->height = first->desc.Width;
        o->levels = count;
        o->gpu_newer.assign(static_cast<size_t>(GFX_CUBEMAP_FACE_COUNT) * count, 0);
        glGenTextures(1, &o->name);
        for (uint32_t i = 0; i < count; i++) {
            Gfx_Core_Surface *level = t->Face_Level(0, i);
            o->bytes += GFX_CUBEMAP_FACE_COUNT * Level_Bytes(o->format, level->desc.Width, level->desc.Height);
        }
        allocated_bytes += o->bytes;
    }
    glActiveTexture(GL_SCRATCH_UNIT);
    glBindTexture(GL_TEXTURE_CUBE_MAP, o->name);
    if (create)
        Set_Texture_Shape(GL_TEXTURE_CUBE_MAP, o->format, count);
    for (uint32_t face = 0; face < GFX_CUBEMAP_FACE_COUNT; face++) {
        std::vector<Gfx_Core_Surface *> levels(count);
        for (uint32_t i = 0; i < count; i++) {
            levels[i] = t->Face_Level(face, i);
            // Faces follow one another, each with all its levels: with 3 levels, face 2 level 1 is
            // index 2 x 3 + 1 = 7 of 18.
            const uint32_t index = face * count + i;
            if (!create && o->gpu_newer[index])
                Read_Attachment({t->backend.handle, index, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, o->name, 0},
                                levels[i]);
        }
        // Read_Attachment works through framebuffers: the cube bound above is still bound.
        Upload_Levels(*o, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, levels.data(), count, create);
    }
    t->backend.revision = revision;
    counters.texture_uploads++;
    return o->name;
}

// A null texture fails both casts and ends with name 0 and target 0, as does any other texture
// type.
GLuint Gl_Device::Texture_Name(Gfx_Base_Texture *texture, GLenum *target)
{
    if (auto *t = dynamic_cast<Gfx_Core_Texture *>(texture)) {
        *target = GL_TEXTURE_2D;
        return Upload_Texture(t);
    }
    if (auto *c = dynamic_cast<Gfx_Core_Cube_Texture *>(texture)) {
        *target = GL_TEXTURE_CUBE_MAP;
        return Upload_Cube(c);
    }
    *target = 0;
    return 0;
}

GLuint Gl_Device::Upload_Buffer(Gfx_Backend_Slot &slot, const Gfx_Core_Buffer_Data &data, GLenum usage)
{
    const uint32_t revision = data.revision.load(std::memory_order_acquire);
    Gl_Object *o = Object(slot.handle);
    if (o && slot.revision == revision)
        return o->name;
    if (!o) {
        slot.handle = New_Object(GL_OBJ_BUFFER);
        o = Object(slot.handle);
        glGenBuffers(1, &o->name);
        // Counted only when the object is made; later uploads refill the same object without
        // adding to the total.
        o->bytes = data.bytes.size();
        allocated_bytes += o->bytes;
    }
    // Bound on the copy target because the element array binding belongs to the current vertex
    // array; uploading index data there would change what draws read.
    glBindBuffer(GL_COPY_WRITE_BUFFER, o->name);
    // Replaces the whole store instead of writing into it, so draws already queued keep the old
    // contents.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(data.bytes.size()), data.bytes.data(), usage);
    slot.revision = revision;
    counters.buffer_uploads++;
    return o->name;
}
