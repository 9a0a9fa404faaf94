// gl_state.cpp -- the device's render and sampler states applied to OpenGL, and the fixed-function parameters
#include "platform/gl/gl_local.h"

#include <cmath>
#include <cstring>

namespace {

// Indexed directly by the device's compare value, so 4 gives GL_LEQUAL. Entry 0 gives GL_ALWAYS,
// the same result Compare_Of returns for values past the end of the table.
constexpr GLenum COMPARE[] = {GL_ALWAYS, GL_NEVER,   GL_LESS,     GL_EQUAL, GL_LEQUAL,
                              GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

GLenum Compare_Of(uint32_t func)
{
    return func < std::size(COMPARE) ? COMPARE[func] : GL_ALWAYS;
}

// The caller picks the result for an unknown factor. Apply_Render_States passes GL_ONE for sources
// and GL_ZERO for destinations, which under GL_FUNC_ADD write the source colour unchanged.
GLenum Blend_Of(uint32_t blend, GLenum fallback)
{
    switch (blend) {
    case GFX_BLEND_ZERO: return GL_ZERO;
    case GFX_BLEND_ONE: return GL_ONE;
    case GFX_BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case GFX_BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case GFX_BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case GFX_BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case GFX_BLEND_DESTALPHA: return GL_DST_ALPHA;
    case GFX_BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case GFX_BLEND_DESTCOLOR: return GL_DST_COLOR;
    case GFX_BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case GFX_BLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case GFX_BLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case GFX_BLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return fallback;
    }
}

GLenum Blend_Op_Of(uint32_t op)
{
    switch (op) {
    case GFX_BLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case GFX_BLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case GFX_BLENDOP_MIN: return GL_MIN;
    case GFX_BLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// The names cross over between the two APIs: the saturating forms map to GL_INCR and GL_DECR,
// which stop at the ends of the stencil range, while the plain forms map to the wrapping ones.
GLenum Stencil_Op_Of(uint32_t op)
{
    switch (op) {
    case GFX_STENCILOP_ZERO: return GL_ZERO;
    case GFX_STENCILOP_REPLACE: return GL_REPLACE;
    case GFX_STENCILOP_INCRSAT: return GL_INCR;
    case GFX_STENCILOP_DECRSAT: return GL_DECR;
    case GFX_STENCILOP_INVERT: return GL_INVERT;
    case GFX_STENCILOP_INCR: return GL_INCR_WRAP;
    case GFX_STENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLint Address_Of(uint32_t mode)
{
    switch (mode) {
    case GFX_TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case GFX_TADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case GFX_TADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case GFX_TADDRESS_MIRRORONCE: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

// OpenGL packs the filter within a level and the filter between levels into one value, so both
// states are needed. Linear with mip point gives GL_LINEAR_MIPMAP_NEAREST; with GFX_TEXF_NONE the
// mip levels are not used at all.
GLint Min_Filter_Of(uint32_t min, uint32_t mip)
{
    const int linear = min == GFX_TEXF_LINEAR || min == GFX_TEXF_ANISOTROPIC;
    if (mip == GFX_TEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == GFX_TEXF_POINT)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

void Color_To_Vec4(const Gfx_Color_Value &c, float out[4])
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Copies the sixteen floats in memory order, row after row, with no transposition, so whoever
// reads the block has to expect the device's layout.
void Store_Matrix(const Gfx_Matrix &m, float out[16])
{
    std::memcpy(out, &m.m[0][0], 16 * sizeof(float));
}

// Stencil function, reference, mask and the three operations of one face.
void Stencil_Face(const uint32_t *render, int ccw, uint32_t out[6])
{
    // Only the function and the three operations have counter-clockwise variants. Reference and
    // mask come from the same states for both faces.
    out[0] = Compare_Of(render[ccw ? GFX_RS_CCW_STENCILFUNC : GFX_RS_STENCILFUNC]);
    out[1] = render[GFX_RS_STENCILREF];
    out[2] = render[GFX_RS_STENCILMASK];
    out[3] = Stencil_Op_Of(render[ccw ? GFX_RS_CCW_STENCILFAIL : GFX_RS_STENCILFAIL]);
    out[4] = Stencil_Op_Of(render[ccw ? GFX_RS_CCW_STENCILZFAIL : GFX_RS_STENCILZFAIL]);
    out[5] = Stencil_Op_Of(render[ccw ? GFX_RS_CCW_STENCILPASS : GFX_RS_STENCILPASS]);
}

void Set_Enabled(GLenum cap, int on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

}  // namespace

// Alpha sits in the top byte but goes last in the output. 0x80FF4000 becomes red 1.0, green 0.251,
// blue 0.0 and alpha 0.502.
void Argb_To_Vec4(uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

void Gl_Device::Reset_Applied()
{
    // Every remembered value becomes one that no state has, so the next
    // draw sets everything again.
    std::memset(&applied, 0xFF, sizeof applied);
    // These records live outside applied, so the fill above does not reach them. Clearing
    // block_valid makes Upload_Fixed_Block send both uniform blocks again whatever their bytes.
    std::memset(bound_texture, 0, sizeof bound_texture);
    vertex_binding.valid = 0;
    bound_indices = 0;
    block_valid = 0;
}

// Each state is translated to its OpenGL value, compared with the one in applied, and sent only on
// a difference. Code that changes one of these OpenGL states elsewhere must update applied as well
// or call Reset_Applied, otherwise a needed call is skipped here.
void Gl_Device::Apply_Render_States()
{
    const uint32_t *rs = Core_State().render;
    const int depth_test = rs[GFX_RS_ZENABLE] != GFX_ZB_FALSE;
    if (applied.depth_test != depth_test) {
        Set_Enabled(GL_DEPTH_TEST, depth_test);
        applied.depth_test = depth_test;
    }
    // Function and write mask are kept current even while the depth test is off, so turning the
    // test on later needs no further work.
    const GLenum depth_func = Compare_Of(rs[GFX_RS_ZFUNC]);
    if (applied.depth_func != depth_func) {
        glDepthFunc(depth_func);
        applied.depth_func = depth_func;
    }
    const int depth_write = rs[GFX_RS_ZWRITEENABLE] != 0;
    if (applied.depth_write != depth_write) {
        glDepthMask(depth_write ? GL_TRUE : GL_FALSE);
        applied.depth_write = depth_write;
    }

    // The device's clockwise triangles (on screen, y down) are OpenGL's
    // front faces in this backend's framebuffers (see gl_fixed.cpp).
    const uint32_t cull = rs[GFX_RS_CULLMODE];
    const int cull_on = cull == GFX_CULL_CW || cull == GFX_CULL_CCW;
    if (applied.cull != cull_on) {
        Set_Enabled(GL_CULL_FACE, cull_on);
        applied.cull = cull_on;
    }
    // The face is compared only while culling is on. Going from GFX_CULL_CW to no culling and back
    // toggles the capability twice but keeps GL_FRONT, because the record still holds what OpenGL
    // was last given.
    const GLenum face = cull == GFX_CULL_CW ? GL_FRONT : GL_BACK;
    if (cull_on && applied.cull_face != face) {
        glCullFace(face);
        applied.cull_face = face;
    }

    const int blend = rs[GFX_RS_ALPHABLENDENABLE] != 0;
    if (applied.blend != blend) {
        Set_Enabled(GL_BLEND, blend);
        applied.blend = blend;
    }
    // Factors, equations and the constant colour have no effect while blending is off, so changes
    // to them wait. The record keeps the last values sent, and enabling blending again sends only
    // what differs by then.
    if (blend) {
        const int separate = rs[GFX_RS_SEPARATEALPHABLENDENABLE] != 0;
        const GLenum src = Blend_Of(rs[GFX_RS_SRCBLEND], GL_ONE), dst = Blend_Of(rs[GFX_RS_DESTBLEND], GL_ZERO);
        // Without separate alpha blending the alpha channel follows the colour factors and
        // equation, so the same two-part calls serve both cases and stale alpha states are
        // ignored.
        const GLenum src_a = separate ? Blend_Of(rs[GFX_RS_SRCBLENDALPHA], GL_ONE) : src;
        const GLenum dst_a = separate ? Blend_Of(rs[GFX_RS_DESTBLENDALPHA], GL_ZERO) : dst;
        const GLenum op = Blend_Op_Of(rs[GFX_RS_BLENDOP]);
        const GLenum op_a = separate ? Blend_Op_Of(rs[GFX_RS_BLENDOPALPHA]) : op;
        if (applied.blend_src != src || applied.blend_dst != dst || applied.blend_src_alpha != src_a ||
            applied.blend_dst_alpha != dst_a) {
            glBlendFuncSeparate(src, dst, src_a, dst_a);
            applied.blend_src = src;
            applied.blend_dst = dst;
            applied.blend_src_alpha = src_a;
            applied.blend_dst_alpha = dst_a;
        }
        if (applied.blend_op != op || applied.blend_op_alpha != op_a) {
            glBlendEquationSeparate(op, op_a);
            applied.blend_op = op;
            applied.blend_op_alpha = op_a;
        }
        // Compared in packed form, so the colour is unpacked to floats only when it has changed.
        if (applied.blend_factor != rs[GFX_RS_BLENDFACTOR]) {
            float c[4];
            Argb_To_Vec4(rs[GFX_RS_BLENDFACTOR], c);
            glBlendColor(c[0], c[1], c[2], c[3]);
            applied.blend_factor = rs[GFX_RS_BLENDFACTOR];
        }
    }

    // Bits 0 to 3 stand for red, green, blue and alpha. A mask of 7 writes colour and leaves the
    // target's alpha alone; higher bits are dropped so that they cannot cause a needless call.
    const uint32_t mask = rs[GFX_RS_COLORWRITEENABLE] & 0xF;
    if (applied.color_mask != mask) {
        glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
        applied.color_mask = mask;
    }

    const int stencil = rs[GFX_RS_STENCILENABLE] != 0;
    if (applied.stencil != stencil) {
        Set_Enabled(GL_STENCIL_TEST, stencil);
        applied.stencil = stencil;
    }
    if (stencil) {
        uint32_t front[6], back[6];
        Stencil_Face(rs, 0, front);
        // With two-sided stencil off, the back face gets the same six values as the front, since
        // OpenGL always keeps a set for each face. With it on, the counter-clockwise states go to
        // GL_BACK, in line with the face mapping used for culling.
        Stencil_Face(rs, rs[GFX_RS_TWOSIDEDSTENCILMODE] != 0, back);
        // The six values are compared as a whole, so a change in one of them repeats both the
        // function and the operation call for that face.
        if (std::memcmp(front, applied.stencil_front, sizeof front) != 0) {
            glStencilFuncSeparate(GL_FRONT, front[0], static_cast<GLint>(front[1]), front[2]);
            glStencilOpSeparate(GL_FRONT, front[3], front[4], front[5]);
            std::memcpy(applied.stencil_front, front, sizeof front);
        }
        if (std::memcmp(back, applied.stencil_back, sizeof back) != 0) {
            glStencilFuncSeparate(GL_BACK, back[0], static_cast<GLint>(back[1]), back[2]);
            glStencilOpSeparate(GL_BACK, back[3], back[4], back[5]);
            std::memcpy(applied.stencil_back, back, sizeof back);
        }
        if (applied.stencil_write_mask != rs[GFX_RS_STENCILWRITEMASK]) {
            glStencilMask(rs[GFX_RS_STENCILWRITEMASK]);
            applied.stencil_write_mask = rs[GFX_RS_STENCILWRITEMASK];
        }
    }

    // Depth bias is a fraction of the depth range on the device, in units of
    // the depth buffer's resolution here.
    const float slope = Gfx_Bits_Float(rs[GFX_RS_SLOPESCALEDEPTHBIAS]);
    // A bias of 2^-20 becomes 16 units with a 24-bit depth buffer but 1/16 of a unit with a 16-bit
    // one. Bind_Targets sets depth_bits, so it has to run before this for the current target.
    const float units = Gfx_Bits_Float(rs[GFX_RS_DEPTHBIAS]) * std::ldexp(1.0f, depth_bits);
    const int offset = slope != 0.0f || units != 0.0f;
    if (applied.offset != offset) {
        Set_Enabled(GL_POLYGON_OFFSET_FILL, offset);
        // Wireframe fill rasterizes polygons as lines, which have an enable of their own, so the
        // bias needs both to survive a change of fill mode.
        Set_Enabled(GL_POLYGON_OFFSET_LINE, offset);
        applied.offset = offset;
    }
    // After Reset_Applied the recorded factor and units are NaN, which is unequal to every number,
    // so the pair is sent at the first draw that uses an offset.
    if (offset && (applied.offset_factor != slope || applied.offset_units != units)) {
        glPolygonOffset(slope, units);
        applied.offset_factor = slope;
        applied.offset_units = units;
    }

    const GLenum fill = rs[GFX_RS_FILLMODE] == GFX_FILL_POINT       ? GL_POINT
                        : rs[GFX_RS_FILLMODE] == GFX_FILL_WIREFRAME ? GL_LINE
                                                                    : GL_FILL;
    if (applied.fill != fill) {
        glPolygonMode(GL_FRONT_AND_BACK, fill);
        applied.fill = fill;
    }
    const int multisample = rs[GFX_RS_MULTISAMPLEANTIALIAS] != 0;
    if (applied.multisample != multisample) {
        Set_Enabled(GL_MULTISAMPLE, multisample);
        applied.multisample = multisample;
    }
}

void Gl_Device::Apply_Viewport()
{
    const Gfx_Viewport &v = Core_State().viewport;
    const int vp[4] = {static_cast<int>(v.X), static_cast<int>(v.Y), static_cast<int>(v.Width),
                       static_cast<int>(v.Height)};
    if (std::memcmp(vp, applied.viewport, sizeof vp) != 0) {
        // Rows run top first in every framebuffer here, so the device's y is OpenGL's.
        glViewport(vp[0], vp[1], vp[2], vp[3]);
        std::memcpy(applied.viewport, vp, sizeof vp);
    }
    // Checked apart from the rectangle, so a draw that changes only the depth range leaves
    // glViewport alone.
    if (applied.depth_range[0] != v.MinZ || applied.depth_range[1] != v.MaxZ) {
        glDepthRange(v.MinZ, v.MaxZ);
        applied.depth_range[0] = v.MinZ;
        applied.depth_range[1] = v.MaxZ;
    }
}

// Writes the device's sampler states into the unit's sampler object. It makes no glBindSampler
// call; attaching the object to the unit is separate from this.
void Gl_Device::Bind_Sampler(int unit)
{
    const uint32_t *s = Core_State().sampler[unit];
    // The test is for exactly 1 because Reset_Applied fills this flag with 0xFF bytes, which are
    // nonzero yet mean unknown. One changed state is enough to send all the parameters again.
    if (applied.sampler_known[unit] == 1 &&
        std::memcmp(s, applied.sampler_state[unit], sizeof applied.sampler_state[unit]) == 0)
        return;
    const GLuint sampler = samplers[unit];
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, Address_Of(s[GFX_SAMP_ADDRESSU]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, Address_Of(s[GFX_SAMP_ADDRESSV]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, Address_Of(s[GFX_SAMP_ADDRESSW]));
    float border[4];
    Argb_To_Vec4(s[GFX_SAMP_BORDERCOLOR], border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    // Magnification never picks between mip levels, so only two results exist. Anisotropic and
    // other filters count as linear here.
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s[GFX_SAMP_MAGFILTER] == GFX_TEXF_POINT ||
                                                                s[GFX_SAMP_MAGFILTER] == GFX_TEXF_NONE
                                                            ? GL_NEAREST
                                                            : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, Min_Filter_Of(s[GFX_SAMP_MINFILTER], s[GFX_SAMP_MIPFILTER]));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, Gfx_Bits_Float(s[GFX_SAMP_MIPMAPLODBIAS]));
    // The state gives the most detailed level that may be used, which is a lower limit on the
    // level of detail: a value of 2 keeps levels 0 and 1 from being sampled.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(s[GFX_SAMP_MAXMIPLEVEL]));
    std::memcpy(applied.sampler_state[unit], s, sizeof applied.sampler_state[unit]);
    applied.sampler_known[unit] = 1;
}

// ---------------------------------------------------------------------------
// The fixed-function parameters of a draw

void Gl_Device::Fill_Fixed_Block()
{
    // Only the CPU copies block and pixel are filled here. Nothing reaches OpenGL until
    // Upload_Fixed_Block compares them with what was sent last.
    const Gfx_Core_State &st = Core_State();
    Gl_Fixed_Block &b = block;
    Gfx_Matrix world_view, world_view_proj, inverse, normal;
    Matrix_Multiply(&world_view, &st.world[0], &st.view);
    // The product without projection is kept as well, because normals and light vectors are
    // expressed in view space.
    Matrix_Multiply(&world_view_proj, &world_view, &st.projection);
    Store_Matrix(world_view_proj, b.world_view_proj);
    Store_Matrix(world_view, b.world_view);
    // Normals go through the inverse transpose, so that scaled worlds keep them upright.
    if (Matrix_Inverse(&inverse, nullptr, &world_view))
        Matrix_Transpose(&normal, &inverse);
    else
        Matrix_Identity(&normal);
    // A matrix with no inverse, such as one scaled to zero along an axis, leaves the identity
    // here, so normals then pass through unchanged.
    Store_Matrix(normal, b.normal_matrix);
    for (int s = 0; s < GL_MAX_STAGES; s++)
        Store_Matrix(st.texture_transform[s], b.texture_matrix[s]);
    Color_To_Vec4(st.material.Diffuse, b.material_diffuse);
    Color_To_Vec4(st.material.Ambient, b.material_ambient);
    Color_To_Vec4(st.material.Emissive, b.material_emissive);
    Argb_To_Vec4(st.render[GFX_RS_AMBIENT], b.ambient);

    // The lights the key numbered, in the same order.
    int n = 0;
    // Enabled lights are packed without gaps: with lights 0 and 3 enabled, they fill slots 0 and
    // 1. Enabled lights beyond GL_MAX_LIGHTS are left out, and slots from n on keep their earlier
    // contents.
    for (size_t i = 0; i < st.light_enabled.size() && n < GL_MAX_LIGHTS; i++) {
        if (!st.light_enabled[i])
            continue;
        const Gfx_Light &l = st.lights[i];
        Color_To_Vec4(l.Diffuse, b.light_diffuse[n]);
        Color_To_Vec4(l.Ambient, b.light_ambient[n]);
        if (l.Type == GFX_LIGHT_DIRECTIONAL) {
            Gfx_Vector3 d, towards;
            // A direction takes only the rotation and scale of the view, not its translation. It
            // is then normalized and negated to point towards the light: (0, 0, 1) under an
            // identity view is stored as (0, 0, -1) with w 0.
            Vec3_Transform_Normal(&d, &l.Direction, &st.view);
            Vec3_Normalize(&towards, &d);
            b.light_vector[n][0] = -towards.x;
            b.light_vector[n][1] = -towards.y;
            b.light_vector[n][2] = -towards.z;
            b.light_vector[n][3] = 0.0f;
        } else {
            Gfx_Vector3 p;
            // All types other than directional are stored as a view-space position. The w of 1
            // sets them apart from the w of 0 that marks a direction.
            Vec3_Transform_Coord(&p, &l.Position, &st.view);
            b.light_vector[n][0] = p.x;
            b.light_vector[n][1] = p.y;
            b.light_vector[n][2] = p.z;
            b.light_vector[n][3] = 1.0f;
        }
        b.light_attenuation[n][0] = l.Attenuation0;
        b.light_attenuation[n][1] = l.Attenuation1;
        b.light_attenuation[n][2] = l.Attenuation2;
        b.light_attenuation[n][3] = l.Range;
        n++;
    }
    const Gfx_Viewport &v = st.viewport;
    b.viewport[0] = static_cast<float>(v.X);
    b.viewport[1] = static_cast<float>(v.Y);
    // An empty viewport counts as one pixel wide and high, which keeps a division by its size
    // finite.
    b.viewport[2] = static_cast<float>(v.Width ? v.Width : 1);
    b.viewport[3] = static_cast<float>(v.Height ? v.Height : 1);
    b.depth_range[0] = v.MinZ;
    b.depth_range[1] = v.MaxZ;
    // The reciprocal of the depth span, worked out once for the draw: 0.25 to 0.75 gives 2.0. A
    // span of zero gives 1.0 instead of a division by zero.
    b.depth_range[2] = v.MaxZ != v.MinZ ? 1.0f / (v.MaxZ - v.MinZ) : 1.0f;
    b.depth_range[3] = 0.0f;
    Gl_Pixel_Block &p = pixel;
    Argb_To_Vec4(st.render[GFX_RS_TEXTUREFACTOR], p.texture_factor);
    // The reference stays on the 0 to 255 scale, so 0x80 is stored as 128.0 and not as 0.502.
    p.alpha_test[0] = static_cast<float>(st.render[GFX_RS_ALPHAREF] & 0xFF);
    // A disabled alpha test is expressed as the function that always passes, so no separate enable
    // flag is needed in the block.
    p.alpha_test[1] = static_cast<float>(st.render[GFX_RS_ALPHATESTENABLE] ? st.render[GFX_RS_ALPHAFUNC]
                                                                             : static_cast<uint32_t>(GFX_CMP_ALWAYS));
    p.alpha_test[2] = p.alpha_test[3] = 0.0f;
}

namespace {

// Writes a block's buffer only when its bytes changed since they were sent.
template <typename Block>
void Upload_Block(GLuint buffer, const Block &block, Block *sent, int valid)
{
    if (valid && std::memcmp(&block, sent, sizeof block) == 0)
        return;
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    // Overwrites the start of the buffer's existing storage, which must already hold at least the
    // size of the block.
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
    *sent = block;
}

}  // namespace

void Gl_Device::Upload_Fixed_Block()
{
    // Both blocks share one valid flag, so it is set only after both were sent. Setting it between
    // the two calls would let the pixel block be compared with a copy that was never uploaded.
    Upload_Block(fixed_block, block, &block_sent, block_valid);
    Upload_Block(pixel_block, pixel, &pixel_sent, block_valid);
    block_valid = 1;
}
