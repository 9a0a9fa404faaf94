// gl_targets.cpp -- render targets: framebuffers, clears, copies between surfaces and read-backs
#include "platform/gl/gl_local.h"

#include <cstdio>

namespace {

// Where a level surface lives in its texture's object.
struct Gl_Level_Place {
    Gfx_Core_Texture *texture;      // one of these two: a 2D texture or a cube
    Gfx_Core_Cube_Texture *cube;
    Gfx_Backend_Slot *slot;         // the texture's
    uint32_t index;                 // face x levels + level
    GLenum target;                  // texture target of the level
};

// 0 for a surface that is no level of a texture.
int Locate_Level(Gfx_Core_Surface *surface, Gl_Level_Place *out)
{
    // A surface with no container falls through both casts, because a dynamic_cast of null gives
    // null.
    if (auto *t = dynamic_cast<Gfx_Core_Texture *>(surface->container)) {
        *out = {t, nullptr, &t->backend, surface->level, GL_TEXTURE_2D};
        return 1;
    }
    // Faces are stored one after another, each with all its levels. In a cube with 4 levels, level
    // 1 of face 2 has index 2 x 4 + 1 = 9 and target GL_TEXTURE_CUBE_MAP_POSITIVE_Y.
    if (auto *c = dynamic_cast<Gfx_Core_Cube_Texture *>(surface->container)) {
        *out = {nullptr, c, &c->backend, surface->face * c->level_count + surface->level,
                GL_TEXTURE_CUBE_MAP_POSITIVE_X + surface->face};
        return 1;
    }
    return 0;
}

// Backend_Stretch_Rect uses this to choose between a copy in OpenGL and one on the CPU. Surfaces
// owned by the device count as targets whatever their usage flags say.
int Is_Target(const Gfx_Core_Surface *surface)
{
    return (surface->desc.Usage & GFX_USAGE_RENDERTARGET) || surface->device_owned;
}

// Renderbuffers have no levels, so level is ignored for them. A name of 0 detaches whatever is at
// the point, which is how the scratch framebuffers are emptied after use.
void Attach(GLenum framebuffer, GLenum point, GLenum target, GLuint name, GLint level)
{
    if (target == GL_RENDERBUFFER)
        glFramebufferRenderbuffer(framebuffer, point, GL_RENDERBUFFER, name);
    else
        glFramebufferTexture2D(framebuffer, point, target, name, level);
}

// The corners come from gl_VertexID alone, so no vertex buffer is needed: ids 0 to 3 give (0,0),
// (1,0), (0,1) and (1,1), a strip that fills the viewport. Source and target rows run the same
// way, so v is not flipped.
constexpr char COPY_VERTEX_SOURCE[] = R"(#version 330 core
uniform vec4 gfx_Source;   // u0 v0 u1 v1 of the source rectangle
out vec2 uv;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    uv = mix(gfx_Source.xy, gfx_Source.zw, corner);
}
)";

constexpr char COPY_PIXEL_SOURCE[] = R"(#version 330 core
uniform sampler2D gfx_Image;
in vec2 uv;
out vec4 color;
void main()
{
    color = texture(gfx_Image, uv);
}
)";

}  // namespace

// ---------------------------------------------------------------------------
// Attachments and framebuffers

int Gl_Device::Attachment_Of(Gfx_Core_Surface *surface, Gl_Attachment *out)
{
    *out = {};
    // Besides describing the surface, this creates its OpenGL object on first use and sends
    // pending CPU pixels. It can therefore change texture and framebuffer bindings, so callers
    // bind their own framebuffer afterwards.
    const Gfx_Surface_Desc &d = surface->desc;
    if (!surface->container) {
        // Standalone: the back buffer or a depth surface.
        const int depth = (d.Usage & GFX_USAGE_DEPTHSTENCIL) != 0;
        Gl_Object *o = Object(surface->backend.handle);
        if (!o) {
            surface->backend.handle = New_Object(depth ? GL_OBJ_DEPTH : GL_OBJ_COLOR);
            o = Object(surface->backend.handle);
            o->format = d.Format;
            o->width = d.Width;
            o->height = d.Height;
            o->levels = 1;
            o->samples = d.MultiSampleType;
            // One entry, since a standalone surface has a single level. It starts at 0 because
            // nothing has been drawn that the CPU copy lacks.
            o->gpu_newer.assign(1, 0);
            // An estimate at four bytes per sample: 800 x 600 with 4 samples counts as 7,680,000
            // bytes. The product is widened to 64 bits first so that large surfaces do not
            // overflow.
            o->bytes = static_cast<uint64_t>(d.Width) * d.Height * 4 * (o->samples ? o->samples : 1);
            allocated_bytes += o->bytes;
            if (depth) {
                glGenRenderbuffers(1, &o->name);
                glBindRenderbuffer(GL_RENDERBUFFER, o->name);
                // A sample count of 0 gives ordinary single-sampled storage, so one call covers
                // both kinds of depth surface.
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(o->samples),
                                                 Get_Gl_Depth_Format(d.Format), static_cast<GLsizei>(d.Width),
                                                 static_cast<GLsizei>(d.Height));
            } else {
                Gl_Format f = {};
                Get_Gl_Format(d.Format, &f);
                glGenTextures(1, &o->name);
                glActiveTexture(GL_SCRATCH_UNIT);
                glBindTexture(GL_TEXTURE_2D, o->name);
                // The texture has no mip chain. Without this limit OpenGL would expect further
                // levels and treat it as incomplete under a mipmapping filter.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
                glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
                glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), static_cast<GLsizei>(d.Width),
                             static_cast<GLsizei>(d.Height), 0, f.format, f.type, nullptr);
                // A multisampled colour surface has two stores: draws go to this renderbuffer,
                // while the texture holds the single-sampled picture that Resolve brings over for
                // sampling and read-backs.
                if (o->samples) {
                    glGenRenderbuffers(1, &o->msaa);
                    glBindRenderbuffer(GL_RENDERBUFFER, o->msaa);
                    glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(o->samples), f.internal,
                                                     static_cast<GLsizei>(d.Width), static_cast<GLsizei>(d.Height));
                }
                surface->backend.revision = 0;   // what a lock wrote is sent below
            }
        }
        if (!depth) {
            // Pixels written through a lock of the back buffer go to OpenGL before it is drawn on.
            const uint32_t revision = surface->revision.load(std::memory_order_acquire);
            if (surface->backend.revision != revision) {
                // With neither pixels nor a pending fill there is nothing to send, but the
                // revision is still recorded so that this is not examined at every call.
                if (!surface->pixels.empty() || surface->fill_pending) {
                    Gfx_Core_Surface *levels[1] = {surface};
                    glActiveTexture(GL_SCRATCH_UNIT);
                    glBindTexture(GL_TEXTURE_2D, o->name);
                    Upload_Levels(*o, GL_TEXTURE_2D, levels, 1, 0);
                    // The upload reaches only the texture. Draws go to the multisampled
                    // renderbuffer, so the new pixels are copied there too, or they would be
                    // missing from the picture drawn on.
                    if (o->msaa) {
                        Copy_With_Quad({surface->backend.handle, 0, GL_TEXTURE_2D, o->name, 0},
                                       {0, 0, static_cast<int32_t>(o->width), static_cast<int32_t>(o->height)},
                                       {surface->backend.handle, 0, GL_RENDERBUFFER, o->msaa, 1},
                                       {0, 0, static_cast<int32_t>(o->width), static_cast<int32_t>(o->height)},
                                       GFX_TEXF_POINT);
                    }
                }
                surface->backend.revision = revision;
            }
        }
        out->handle = surface->backend.handle;
        out->index = 0;
        if (o->msaa) {
            out->target = GL_RENDERBUFFER;
            out->name = o->msaa;
            out->multisampled = 1;
        } else {
            // Depth surfaces are renderbuffers with or without samples, and their samples live in
            // the object itself, so multisampled comes from the sample count and not from msaa.
            out->target = depth ? GL_RENDERBUFFER : GL_TEXTURE_2D;
            out->name = o->name;
            out->multisampled = o->samples > 0;
        }
        return 1;
    }
    Gl_Level_Place place = {};
    if (!Locate_Level(surface, &place))
        return 0;
    // The upload comes first so that the level holds the latest CPU pixels before anything is
    // drawn over it, and the slot's handle is read only afterwards.
    out->name = place.texture ? Upload_Texture(place.texture) : Upload_Cube(place.cube);
    out->handle = place.slot->handle;
    out->index = place.index;
    out->target = place.target;
    return 1;
}

GLuint Gl_Device::Framebuffer_Of(const Gl_Attachment *color, const Gl_Attachment *depth)
{
    // Framebuffers are cached by object handles and the colour level's index, with 0 standing for
    // no depth surface. Forget_Framebuffers has to drop the entries of an object that goes away.
    const Fbo_Key key = {color->handle, color->index, depth ? depth->handle : 0};
    auto found = framebuffers.find(key);
    if (found != framebuffers.end())
        return found->second;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    applied.draw_fbo = fbo;
    const Gl_Object *co = Object(color->handle);
    // The index also counts faces, and the remainder recovers the level: 9 with 4 levels is level
    // 1. The face is already part of the target. An object with no levels uses 1 as the divisor to
    // avoid dividing by zero.
    Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, color->target, color->name,
           static_cast<GLint>(color->index % (co && co->levels ? co->levels : 1)));
    if (depth) {
        const Gl_Object *dobj = Object(depth->handle);
        // A format with stencil bits goes to the combined point, so that one renderbuffer serves
        // both the depth and the stencil test.
        const GLenum point =
            Gfx_Format_Stencil_Bits(dobj->format) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        Attach(GL_DRAW_FRAMEBUFFER, point, GL_RENDERBUFFER, depth->name, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A depth surface of another sample count than the target, for one.
        std::fprintf(stderr, "gl: render target and depth surface cannot be drawn on together (0x%x)\n", status);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        applied.draw_fbo = 0;
        fbo = 0;
    }
    // A failed pair is cached as 0 too. Later calls then return at once, without building the
    // framebuffer or printing the message again, and Bind_Targets reports failure.
    framebuffers.emplace(key, fbo);
    return fbo;
}

// Drops each cached framebuffer that uses the object as colour or depth. OpenGL can hand out
// deleted names again, so a record left behind could match an unrelated framebuffer.
void Gl_Device::Forget_Framebuffers(uint32_t handle)
{
    for (auto it = framebuffers.begin(); it != framebuffers.end();) {
        if (it->first.color == handle || it->first.depth == handle) {
            if (it->second) {
                // Deleting the bound framebuffer makes OpenGL fall back to framebuffer 0. The
                // record takes a value that is no name in use, so the next Bind_Targets binds
                // again.
                if (applied.draw_fbo == it->second)
                    applied.draw_fbo = ~0u;
                glDeleteFramebuffers(1, &it->second);
            }
            it = framebuffers.erase(it);
        } else {
            ++it;
        }
    }
    if (bound_color.handle == handle)
        bound_color = {};
}

int Gl_Device::Bind_Targets()
{
    const Gfx_Core_State &st = Core_State();
    Gl_Attachment color = {}, depth = {};
    if (!st.render_target[0] || !Attachment_Of(st.render_target[0], &color))
        return 0;
    // The attachments are prepared before the framebuffer is compared and bound, because preparing
    // them may upload pixels and draw through another framebuffer. A depth surface that cannot be
    // attached is treated as absent.
    const int has_depth = st.depth_stencil && Attachment_Of(st.depth_stencil, &depth);
    const GLuint fbo = Framebuffer_Of(&color, has_depth ? &depth : nullptr);
    if (!fbo)
        return 0;
    if (applied.draw_fbo != fbo) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        applied.draw_fbo = fbo;
    }
    // Apply_Render_States scales the depth bias by this. Everything but GFX_FMT_D16 counts as 24
    // bits, including having no depth surface.
    depth_bits = has_depth && st.depth_stencil->desc.Format == GFX_FMT_D16 ? 16 : 24;
    bound_color = color;
    return 1;
}

// Records that OpenGL now holds newer pixels than the CPU copy. Backend_Read_Back fetches only
// levels flagged here, and Resolve copies only when msaa_newer is set, so a draw that skips this
// call leaves stale pixels to be read.
void Gl_Device::Mark_Drawn(const Gl_Attachment &color)
{
    Gl_Object *o = Object(color.handle);
    if (!o || color.index >= o->gpu_newer.size())
        return;
    o->gpu_newer[color.index] = 1;
    if (o->msaa)
        o->msaa_newer = 1;
}

// Brings a multisampled back buffer's picture into its texture.
void Gl_Device::Resolve(Gl_Object &object)
{
    if (!object.msaa || !object.msaa_newer)
        return;
    // The scratch framebuffers are used so that the cached ones keep their attachments. Source and
    // destination rectangles are equal because a multisampled blit cannot scale.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, object.msaa, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw_fbo);
    Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, object.name, 0);
    const GLint w = static_cast<GLint>(object.width), h = static_cast<GLint>(object.height);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Detached again so that the scratch framebuffers do not hold on to an object that is deleted
    // later.
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0, 0);
    Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // The draw binding was changed behind the record's back, so the record follows. Otherwise
    // Bind_Targets could skip a bind it needs.
    applied.draw_fbo = draw_fbo;
    object.msaa_newer = 0;
}

// Reads a colour attachment into a surface's CPU copy (rows top first, as
// every framebuffer of this backend keeps them).
void Gl_Device::Read_Attachment(const Gl_Attachment &at, Gfx_Core_Surface *surface)
{
    Gl_Object *o = Object(at.handle);
    Gl_Format f = {};
    if (!o || !Get_Gl_Format(surface->desc.Format, &f))
        return;
    GLenum target = at.target;
    GLuint name = at.name;
    // glReadPixels cannot read a multisampled framebuffer, so a colour object is resolved first
    // and read from its texture, whatever the attachment named.
    if (o->kind == GL_OBJ_COLOR) {
        Resolve(*o);
        target = GL_TEXTURE_2D;
        name = o->name;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, name, static_cast<GLint>(at.index % o->levels));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows are written without padding. At the default alignment of 4, a row of three 16-bit
    // pixels would take 8 bytes instead of 6 and shift each following row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, static_cast<GLsizei>(surface->desc.Width), static_cast<GLsizei>(surface->desc.Height),
                 f.format, f.type, surface->Cpu_Pixels());
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0, 0);
    // The CPU copy now matches this level, so another read-back is skipped until Mark_Drawn sets
    // the flag again.
    if (at.index < o->gpu_newer.size())
        o->gpu_newer[at.index] = 0;
    counters.read_backs++;
}

void Gl_Device::Backend_Read_Back(Gfx_Core_Surface *surface)
{
    if (!Make_Current())
        return;
    // Runs only once the context is current, since OpenGL calls need one.
    Free_Objects();
    uint32_t handle = 0, index = 0;
    GLenum target = GL_TEXTURE_2D;
    Gl_Level_Place place = {};
    if (!surface->container) {
        handle = surface->backend.handle;
    } else if (Locate_Level(surface, &place)) {
        handle = place.slot->handle;
        index = place.index;
        target = place.target;
    }
    // A surface that is neither standalone nor a texture level keeps handle 0 and is meant to end
    // at the check below, as is one whose level has not been drawn on since the last read.
    const Gl_Object *o = Object(handle);
    // Nothing was ever drawn into a surface without an object: its CPU copy stands.
    if (!o || index >= o->gpu_newer.size() || !o->gpu_newer[index])
        return;
    Read_Attachment({handle, index, target, o->name, 0}, surface);
}

// ---------------------------------------------------------------------------
// Clears and copies

void Gl_Device::Backend_Clear(const std::vector<Gfx_Rect> &rects, uint32_t flags, uint32_t color, float z,
                              uint32_t stencil)
{
    if (!Make_Current())
        return;
    Free_Objects();
    if (!Bind_Targets())
        return;
    GLbitfield bits = 0;
    if (flags & GFX_CLEAR_TARGET) {
        bits |= GL_COLOR_BUFFER_BIT;
        // OpenGL clears obey the write masks, so each mask is opened before its buffer is cleared.
        // The new values go into applied, and Apply_Render_States restores the device's own masks
        // at the next draw.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        applied.color_mask = 0xF;
        float c[4];
        Argb_To_Vec4(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
    }
    if (flags & GFX_CLEAR_ZBUFFER) {
        bits |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        applied.depth_write = 1;
        glClearDepth(z);
    }
    if (flags & GFX_CLEAR_STENCIL) {
        bits |= GL_STENCIL_BUFFER_BIT;
        glStencilMask(0xFFFFFFFFu);
        applied.stencil_write_mask = 0xFFFFFFFFu;
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
    }
    // glClear covers the whole framebuffer unless the scissor limits it, hence one clear for each
    // rectangle. Left 10, top 20, right 110, bottom 70 gives a box of 100 by 50 at (10, 20). An
    // empty list clears nothing.
    glEnable(GL_SCISSOR_TEST);
    for (const Gfx_Rect &r : rects) {
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        glClear(bits);
    }
    // Apply_Render_States does not manage the scissor, so leaving it on would clip later draws to
    // the last rectangle.
    glDisable(GL_SCISSOR_TEST);
    if (flags & GFX_CLEAR_TARGET)
        Mark_Drawn(bound_color);
}

void Gl_Device::Backend_Stretch_Rect(Gfx_Core_Surface *source, const Gfx_Rect &s, Gfx_Core_Surface *dest,
                                     const Gfx_Rect &d, Gfx_Texture_Filter filter)
{
    if (!Make_Current())
        return;
    Free_Objects();
    if (!Is_Target(dest)) {
        // A plain texture's level is read from its CPU copy when locked: copy there.
        if (Is_Target(source))
            Backend_Read_Back(source);
        Stretch_Surface_On_Cpu(source, s, dest, d);
        return;
    }
    Gl_Attachment from = {}, to = {};
    if (!Attachment_Of(source, &from) || !Attachment_Of(dest, &to))
        return;
    // The source becomes its resolved texture, because a blit from a multisampled buffer cannot
    // scale and the quad needs a texture to sample.
    if (Gl_Object *o = Object(from.handle); o && o->kind == GL_OBJ_COLOR) {
        Resolve(*o);
        from = {from.handle, 0, GL_TEXTURE_2D, o->name, 0};
    }
    if (to.multisampled) {
        Copy_With_Quad(from, s, to, d, filter);
    } else {
        const Gl_Object *fo = Object(from.handle);
        const Gl_Object *tobj = Object(to.handle);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo);
        Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, from.target, from.name,
               static_cast<GLint>(from.index % fo->levels));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw_fbo);
        Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, to.target, to.name, static_cast<GLint>(to.index % tobj->levels));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        applied.color_mask = 0xF;
        // The rectangles may differ in size. A filter other than linear, including anisotropic and
        // none, copies the nearest pixel.
        glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                          filter == GFX_TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, from.target, 0, 0);
        Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, to.target, 0, 0);
        applied.draw_fbo = draw_fbo;
    }
    // The copy changed only the OpenGL side, so the destination is flagged for a later read-back
    // and, if multisampled, for a resolve.
    Mark_Drawn(to);
}

// Draws source_rect of a texture into dest_rect of a target as a quad:
// the copy into a multisampled target, which a blit cannot make.
void Gl_Device::Copy_With_Quad(const Gl_Attachment &source, const Gfx_Rect &s, const Gl_Attachment &dest,
                               const Gfx_Rect &d, Gfx_Texture_Filter filter)
{
    const Gl_Object *so = Object(source.handle);
    const Gl_Object *dobj = Object(dest.handle);
    if (!so || !dobj)
        return;
    // The program is built at the first copy and kept. The shaders can be deleted right after
    // linking, because OpenGL holds them for as long as they are attached to the program.
    if (!copy_program) {
        std::string log;
        const GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
        const char *vtext = COPY_VERTEX_SOURCE, *ftext = COPY_PIXEL_SOURCE;
        glShaderSource(vs, 1, &vtext, nullptr);
        glShaderSource(fs, 1, &ftext, nullptr);
        glCompileShader(vs);
        glCompileShader(fs);
        copy_program = glCreateProgram();
        glAttachShader(copy_program, vs);
        glAttachShader(copy_program, fs);
        glLinkProgram(copy_program);
        glDeleteShader(vs);
        glDeleteShader(fs);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw_fbo);
    Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, dest.target, dest.name, static_cast<GLint>(dest.index % dobj->levels));
    glUseProgram(copy_program);
    // Each level halves the size, so level 2 of a 256-pixel-wide texture is 64 wide. The rectangle
    // is divided by this to get texture coordinates: 0 to 32 becomes 0.0 to 0.5.
    const float w = static_cast<float>(so->width >> (source.index % so->levels));
    const float h = static_cast<float>(so->height >> (source.index % so->levels));
    glUniform4f(glGetUniformLocation(copy_program, "gfx_Source"), static_cast<float>(s.left) / w,
                static_cast<float>(s.top) / h, static_cast<float>(s.right) / w, static_cast<float>(s.bottom) / h);
    glUniform1i(glGetUniformLocation(copy_program, "gfx_Image"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.name);
    // A bound sampler object overrides the texture's own filter settings, so unit 0 is freed of
    // one before those settings are made below.
    glBindSampler(0, 0);
    const GLint gl_filter = filter == GFX_TEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gl_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, gl_filter);
    // State left by earlier draws would blend, reject or cull the quad, so it is switched off
    // directly instead of through applied.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The quad fills clip space, so the viewport alone places it on the destination rectangle.
    glViewport(d.left, d.top, d.right - d.left, d.bottom - d.top);
    // A core profile needs a vertex array bound even when no attributes are read. The usual one is
    // bound again after the draw.
    glBindVertexArray(copy_vertex_array);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(vertex_array);
    Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, dest.target, 0, 0);
    // Everything above went round the state record: the next draw sets it all again.
    Reset_Applied();
}
