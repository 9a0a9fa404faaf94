// gl_device.cpp -- the OpenGL device: its context on the game window, presentation, reset and read-back
#include "platform/gl/gl_local.h"

#include "platform/desktop.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_local.h"

namespace {

void Make_White_Texture(GLenum target, GLuint *name)
{
    static const uint32_t WHITE = 0xFFFFFFFFu;
    glGenTextures(1, name);
    glBindTexture(target, *name);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
    if (target == GL_TEXTURE_CUBE_MAP) {
        for (GLenum face = 0; face < GFX_CUBEMAP_FACE_COUNT; face++)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &WHITE);
    } else {
        glTexImage2D(target, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &WHITE);
    }
}

}  // namespace

Gl_Device::Gl_Device(Gfx_Direct3D *adapter_in, const Gfx_Device_Creation_Params &creation, const Gfx_Caps &caps)
    : Gfx_Core_Device(adapter_in, creation, caps)
{
}

Gl_Device::~Gl_Device()
{
    // Deleting the context frees every object made in it.
    if (context) {
        if (SDL_GL_GetCurrentContext() == context)
            SDL_GL_MakeCurrent(Window(), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
}

SDL_Window *Gl_Device::Window() const
{
    return Get_Sdl_Window(window);
}

int Gl_Device::Make_Current()
{
    SDL_Window *w = Window();
    if (!w || !context)
        return 0;
    if (SDL_GL_GetCurrentContext() != context || SDL_GL_GetCurrentWindow() != w) {
        if (SDL_GL_MakeCurrent(w, static_cast<SDL_GLContext>(context)) != 0)
            return 0;
    }
    return 1;
}

/*
Gl_Device::Leave_Thread / Enter_Thread

A context is current on one thread at most, so the thread that stops
drawing lets it go before the next one takes it. Resources released in
between wait in the destroyed queue for the next draw's Free_Objects.
*/
int Gl_Device::Leave_Thread()
{
    if (!context || SDL_GL_GetCurrentContext() != context)
        return 1;
    // What this thread sent reaches the GPU before another thread adds to it.
    glFlush();
    if (SDL_GL_MakeCurrent(Window(), nullptr) != 0) {
        std::fprintf(stderr, "gl: cannot let the context go: %s\n", SDL_GetError());
        return 0;
    }
    return 1;
}

int Gl_Device::Enter_Thread()
{
    // With its window gone (a game that closed) the device draws nowhere,
    // and the context, current on no thread, may be deleted from this one.
    if (!context || !Window())
        return 1;
    if (!Make_Current()) {
        std::fprintf(stderr, "gl: cannot make the context current on this thread: %s\n", SDL_GetError());
        return 0;
    }
    // The interval belongs to the context's drawable on some desktops; set it again.
    Apply_Swap_Interval();
    return 1;
}

void Gl_Device::Apply_Swap_Interval()
{
    // A desktop that cannot wait for the vertical blank (the offscreen
    // driver) presents at once; the frame loop paces the game either way.
    const int interval = swap_interval == GFX_PRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
    SDL_GL_SetSwapInterval(interval);
}

Gfx_Result Gl_Device::Start(const Gfx_Present_Params &params)
{
    window = Device_Window(params);
    SDL_Window *w = Window();
    if (!w)
        return GFX_ERR_INVALID_CALL;
    if (!(SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL)) {
        Report_Desktop_Failure("gl: the window cannot show OpenGL");
        return GFX_ERR_NOT_AVAILABLE;
    }
    Set_Gl_Context_Attributes();
    context = SDL_GL_CreateContext(w);
    if (!context) {
        Report_Desktop_Failure("gl: no OpenGL %d.%d core context: %s", GL_CONTEXT_MAJOR, GL_CONTEXT_MINOR,
                               SDL_GetError());
        return GFX_ERR_NOT_AVAILABLE;
    }
    swap_interval = params.PresentationInterval;
    Apply_Swap_Interval();

    glGenVertexArrays(1, &vertex_array);
    glGenVertexArrays(1, &copy_vertex_array);
    glBindVertexArray(vertex_array);
    glGenBuffers(1, &stream_vertices);
    glGenBuffers(1, &stream_indices);
    glGenBuffers(1, &fixed_block);
    glBindBuffer(GL_UNIFORM_BUFFER, fixed_block);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(Gl_Fixed_Block), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, fixed_block);
    glGenBuffers(1, &pixel_block);
    glBindBuffer(GL_UNIFORM_BUFFER, pixel_block);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(Gl_Pixel_Block), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, GL_PIXEL_BLOCK_BINDING, pixel_block);
    glGenSamplers(GL_MAX_UNITS, samplers);
    for (GLuint unit = 0; unit < GL_MAX_UNITS; unit++)
        glBindSampler(unit, samplers[unit]);
    Make_White_Texture(GL_TEXTURE_2D, &white_2d);
    Make_White_Texture(GL_TEXTURE_CUBE_MAP, &white_cube);
    glGenFramebuffers(1, &read_fbo);
    glGenFramebuffers(1, &draw_fbo);
    // Flat shading takes the first vertex's colours, as on the device.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glFrontFace(GL_CCW);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    Reset_Applied();
    return Init_Core(params);
}

Gfx_Result Gl_Device::Backend_Check_Present_Params(Gfx_Present_Params *params)
{
    return Resolve_Device_Present_Params(params, FALLBACK_CLIENT_WIDTH, FALLBACK_CLIENT_HEIGHT);
}

Gfx_Result Gl_Device::Backend_Reset(const Gfx_Present_Params &params)
{
    // OpenGL keeps its objects over a reset: managed resources stay as they
    // are, and the new back buffer and depth surface are made at first use.
    const Window_Handle next = Device_Window(params);
    SDL_Window *w = Get_Sdl_Window(next);
    if (!w || !(SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL))
        return GFX_ERR_INVALID_CALL;
    window = next;
    if (!Make_Current())
        return GFX_ERR_NOT_AVAILABLE;
    Free_Objects();
    swap_interval = params.PresentationInterval;
    Apply_Swap_Interval();
    Reset_Applied();
    return GFX_OK;
}

Gfx_Result Gl_Device::Backend_Present(const Gfx_Rect *source, const Gfx_Rect *dest)
{
    if (!Make_Current())
        return GFX_OK;
    Free_Objects();
    Gl_Attachment back = {};
    if (!Attachment_Of(Back_Buffer(), &back))
        return GFX_OK;
    Gl_Object *o = Object(back.handle);
    Resolve(*o);
    SDL_Window *w = Window();
    int dw = 0, dh = 0, cw = 0, ch = 0;
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    SDL_GetWindowSize(w, &cw, &ch);
    const Gfx_Rect whole = {0, 0, static_cast<int32_t>(o->width), static_cast<int32_t>(o->height)};
    const Gfx_Rect s = source ? *source : whole;
    Gfx_Rect d = {0, 0, dw, dh};
    if (dest && cw > 0 && ch > 0) {
        // Client coordinates to drawable pixels (they differ on high-density displays).
        d = {dest->left * dw / cw, dest->top * dh / ch, dest->right * dw / cw, dest->bottom * dh / ch};
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    applied.draw_fbo = 0;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applied.color_mask = 0xF;
    if (dest) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o->name, 0);
    // The window's rows run bottom first: the copy turns the picture upright.
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, dh - d.top, d.right, dh - d.bottom,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    presents++;
    Write_Screenshot();
    SDL_GL_SwapWindow(w);
    return GFX_OK;
}

int Gl_Device::Finish()
{
    if (!Make_Current())
        return 0;
    glFinish();
    return 1;
}

int Gl_Device::Read_Back_Buffer(std::vector<uint32_t> *pixels, uint32_t *width, uint32_t *height)
{
    if (!Make_Current())
        return 0;
    Free_Objects();
    Gl_Attachment back = {};
    if (!Attachment_Of(Back_Buffer(), &back))
        return 0;
    Gl_Object *o = Object(back.handle);
    Resolve(*o);
    *width = o->width;
    *height = o->height;
    pixels->assign(static_cast<size_t>(o->width) * o->height, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o->name, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // B, G, R, A bytes are the ARGB words of a little-endian machine; a
    // format without alpha reads back opaque.
    glReadPixels(0, 0, static_cast<GLsizei>(o->width), static_cast<GLsizei>(o->height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    return 1;
}

// ---------------------------------------------------------------------------
// What gl_gfx.h offers

Gfx_Core_Device *Get_Gl_Device(Gfx_Device *device)
{
    return dynamic_cast<Gl_Device *>(device);
}

int Read_Gl_Back_Buffer(Gfx_Device *device, std::vector<uint32_t> *pixels, uint32_t *width, uint32_t *height)
{
    auto *d = dynamic_cast<Gl_Device *>(device);
    if (!d || !pixels || !width || !height)
        return 0;
    return d->Read_Back_Buffer(pixels, width, height);
}

int Get_Gl_Device_Counters(Gfx_Device *device, Gl_Device_Counters *counters)
{
    auto *d = dynamic_cast<Gl_Device *>(device);
    if (!d || !counters)
        return 0;
    *counters = d->counters;
    return 1;
}

int Finish_Gl_Device(Gfx_Device *device)
{
    auto *d = dynamic_cast<Gl_Device *>(device);
    if (!d || !d->Finish())
        return 0;
    return 1;
}

int Check_Gl_Shaders(Gfx_Device *device, Gfx_Vertex_Shader *vertex, Gfx_Pixel_Shader *pixel, std::string *log)
{
    auto *d = dynamic_cast<Gl_Device *>(device);
    auto *vs = dynamic_cast<Gfx_Core_Vertex_Shader *>(vertex);
    auto *ps = dynamic_cast<Gfx_Core_Pixel_Shader *>(pixel);
    std::string ignored;
    if (!d || (vertex && !vs) || (pixel && !ps))
        return 0;
    return d->Check_Shaders(vs, ps, log ? log : &ignored);
}
