quillane-effect 1
# Shadow_SkinnedMesh.fx -- stencil shadow volumes of the models (the volume mesh of each model,
# skinned like the model), and the lit re-draw inside and outside the shadow.
# A volume counts the faces in front of the scene into the stencil buffer: its front faces
# (counter-clockwise on screen, as the game's models are wound) up, its back faces down, so
# what lies inside a volume is left at a count other than 0. "Shadow" does both sides in one
# pass with two-sided stencil, "RenderShadowVolume" in two passes; the "_DirLeft" techniques
# are for mirrored models, whose winding is turned over. The counts wrap, so the order in
# which the faces arrive does not matter.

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
param float L_V = 1                    # light level of the lit pass (HOME and END)
param vector g_vMatColor = 1 1 1 1
param texture g_txScene
param texture Toon_txScene

sampler 2d s_Scene 0 g_txScene
sampler 2d s_Toon 1 Toon_txScene

code common
FX_VARYING vec2 v_Uv;
FX_VARYING vec3 v_Normal;
end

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

code vertex Lit_Vs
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

// Edge_Add is a width on screen: the hull grows with the distance from the
// eye, so an outline keeps its width near the camera and far from it (0.81
// is about two pixels of 480 lines at the battle camera's 40 degrees).
const float HULL_SCALE = 0.004;

float Hull_Offset(vec3 view)
{
    return Edge_Add * max(abs(view.z), 1.0) * HULL_SCALE;
}

void main()
{
    mat4 m = Skin_Matrix();
    vec3 normal = normalize(mat3(m) * in_Normal);
    vec4 view = m * vec4(in_Position.xyz, 1.0);
    view.xyz += normal * Hull_Offset(view.xyz);
    v_Normal = normal;
    v_Uv = in_Tex0.xy + vec2(0.0, Tex1_UV_Y);
    vec4 clip = mViewProj * view;
    clip.z += float(Slopes_Value) * 0.0001 * clip.w;
    gl_Position = Gfx_Clip(clip);
}
end

code fragment Lit_Fs
// Outside the shadow: the toon ramp by the light, as bright as the toon pass
// drew the model (the program dims the material colour for this pass).
const float LIT_GAIN = 1.25;

void main()
{
    float lit = dot(normalize(v_Normal), normalize(g_vLightView.xyz)) * 0.5 + 0.5;
    vec3 ramp = texture(s_Toon, vec2(clamp(lit, 0.02, 0.98), 0.5)).rgb;
    vec4 picture = texture(s_Scene, v_Uv);
    vec3 colour = picture.rgb * g_vMatColor.rgb * g_vLightColor.rgb * lightDiffuse.rgb * ramp * L_V * LIT_GAIN;
    out_Color = vec4(colour, picture.a * g_vMatColor.a);
}
end

code fragment Shade_Fs
// Inside the shadow: the darkest band of the ramp, dimmed further.
const float SHADE_LEVEL = 0.6;

void main()
{
    vec4 picture = texture(s_Scene, v_Uv);
    vec3 ramp = texture(s_Toon, vec2(0.02, 0.5)).rgb;
    out_Color = vec4(picture.rgb * g_vMatColor.rgb * ramp * SHADE_LEVEL, picture.a * g_vMatColor.a);
}
end

# One pass: clockwise faces (the back of the volume) count down, counter-clockwise ones up.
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

technique Shadow_DirLeft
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
    state STENCILPASS INCR
    state CCW_STENCILFUNC ALWAYS
    state CCW_STENCILFAIL KEEP
    state CCW_STENCILZFAIL KEEP
    state CCW_STENCILPASS DECR
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
  end
end

# Two passes: the front faces (clockwise ones culled) up, then the back faces down.
technique RenderShadowVolume
  pass Front
    vertex Volume_Vs
    fragment Volume_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESS
    state COLORWRITEENABLE 0
    state ALPHABLENDENABLE FALSE
    state ALPHATESTENABLE FALSE
    state CULLMODE CW
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC ALWAYS
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILPASS INCR
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
  end
  pass Back
    vertex Volume_Vs
    fragment Volume_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESS
    state COLORWRITEENABLE 0
    state ALPHABLENDENABLE FALSE
    state ALPHATESTENABLE FALSE
    state CULLMODE CCW
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC ALWAYS
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILPASS DECR
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
  end
end

technique RenderShadowVolume_DirLeft
  pass Front
    vertex Volume_Vs
    fragment Volume_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESS
    state COLORWRITEENABLE 0
    state ALPHABLENDENABLE FALSE
    state ALPHATESTENABLE FALSE
    state CULLMODE CCW
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC ALWAYS
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILPASS INCR
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
  end
  pass Back
    vertex Volume_Vs
    fragment Volume_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE FALSE
    state ZFUNC LESS
    state COLORWRITEENABLE 0
    state ALPHABLENDENABLE FALSE
    state ALPHATESTENABLE FALSE
    state CULLMODE CW
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC ALWAYS
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILPASS DECR
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
  end
end

# The lit re-draw over what is already drawn (depth writes stay as the frame set them): shaded
# where a volume left a count, lit where the stencil is clear. The stencil test stays on after
# the run, so the overlay the frame draws next lights only what lies outside the shadow.
technique Nomal_Draw
  pass Shaded
    vertex Lit_Vs
    fragment Shade_Fs
    state ZENABLE TRUE
    state ZFUNC LESSEQUAL
    state COLORWRITEENABLE 15
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC NOTEQUAL
    state STENCILREF 0
    state STENCILMASK 0xFFFFFFFF
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILPASS KEEP
  end
  pass Lit
    vertex Lit_Vs
    fragment Lit_Fs
    state ZENABLE TRUE
    state ZFUNC LESSEQUAL
    state COLORWRITEENABLE 15
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC EQUAL
    state STENCILREF 0
    state STENCILMASK 0xFFFFFFFF
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILPASS KEEP
  end
end
