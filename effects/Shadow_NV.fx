quillane-effect 1
# Shadow_NV.fx -- the two-sided stencil shadow volume on its own (loaded with stencil shadows;
# the battle draws its volumes with Shadow_SkinnedMesh.fx, whose "Shadow" counts the same way).

param matrix mWorldMatrixArray[100]   # bone x view
param matrix mViewProj                # the projection
param matrix g_mWorldViewProjection
param matrix g_mWorldView
param vector g_vShadowColor = 0 1 0 1
param vector g_vLightColor = 0.9 0.9 0.9 1
param vector g_vLightView = 0 1000 0 1  # light position (volumes) or direction (lit pass), view space
param float g_fFarClip = 19999         # how far the volume is pushed away from the light
param float Tex1_UV_Y = 0
param vector lightDiffuse = 1 1 1 1
param int CurNumBones = 2
param float Edge_Add = 0
param int Slopes_Value = 0

code vertex Volume_Vs
mat4 Skin_Matrix()
{
    ivec3 i = clamp(ivec3(in_Blend_Indices.xyz + 0.5), ivec3(0), ivec3(99));
    int n = clamp(CurNumBones, 0, 2);
    float w0 = n == 0 ? 1.0 : in_Blend_Weights.x;
    float w1 = n == 2 ? in_Blend_Weights.y : 1.0 - w0;
    mat4 m = mWorldMatrixArray[i.x] * w0;
    if (n >= 1)
        m += mWorldMatrixArray[i.y] * w1;
    if (n == 2)
        m += mWorldMatrixArray[i.z] * (1.0 - w0 - w1);
    return m;
}

// Corners whose face looks away from the light are pushed away from it, so
// that the degenerate quads along the edges open into the volume's sides.
// The faces toward the light stay where the model's own lit surface is, but
// their depth goes back by a fixed part of the depth range, so that the
// surface never counts itself into the shadow. A move in world units would
// not do: the depth buffer's steps grow with the square of the distance (a
// step of 24 bits is 1.5-2 units at 5,000 with the battle's near plane of
// 1), so a cap a few units inside the model lands in the surface's own step
// on the far objects and the volume pass splits their rows into stripes.
// 1e-6 of the range is some 17 steps of 24 bits at every distance.
const float CAP_DEPTH_PUSH = 1e-6;

void main()
{
    mat4 m = Skin_Matrix();
    vec3 normal = normalize(mat3(m) * in_Normal);
    vec4 view = m * vec4(in_Position.xyz, 1.0);
    vec3 away = normalize(view.xyz - g_vLightView.xyz);
    bool lit = dot(normal, away) <= 0.0;
    if (!lit)
        view.xyz += away * g_fFarClip;
    vec4 clip = mViewProj * view;
    if (lit)
        clip.z += CAP_DEPTH_PUSH * clip.w;
    gl_Position = Gfx_Clip(clip);
}
end

code fragment Volume_Fs
void main()
{
    out_Color = g_vShadowColor;
}
end

technique Shadow
  pass P0
    vertex Volume_Vs
    fragment Volume_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESS
    state COLORWRITEENABLE 0
    state ALPHABLENDENABLE FALSE
    state ALPHATESTENABLE FALSE
    state CULLMODE NONE
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE TRUE
    state STENCILFUNC ALWAYS
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILPASS DECR
    state CCW_STENCILFUNC ALWAYS
    state CCW_STENCILFAIL KEEP
    state CCW_STENCILZFAIL KEEP
    state CCW_STENCILPASS INCR
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
  end
end
