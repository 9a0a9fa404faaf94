quillane-effect 1
# Shadow_SkinnedMesh.fx -- stencil shadow volumes of the models (the volume mesh of each model,
# skinned like the model), and the lit re-draw that lights what the volumes leave out.
# Volumes count front faces up and back faces down in the stencil buffer; the "_DirLeft"
# techniques are for mirrored models, whose winding is reversed.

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
void main()
{
    mat4 m = Skin_Matrix();
    vec3 normal = normalize(mat3(m) * in_Normal);
    vec4 view = m * vec4(in_Position.xyz, 1.0);
    vec3 away = view.xyz - g_vLightView.xyz;
    if (dot(normal, away) > 0.0)
        view.xyz += normalize(away) * g_fFarClip;
    gl_Position = Gfx_Clip(mViewProj * view);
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

void main()
{
    mat4 m = Skin_Matrix();
    vec3 normal = normalize(mat3(m) * in_Normal);
    vec4 view = m * vec4(in_Position.xyz, 1.0);
    view.xyz += normal * Edge_Add;
    v_Normal = normal;
    v_Uv = in_Tex0.xy + vec2(0.0, Tex1_UV_Y);
    vec4 clip = mViewProj * view;
    clip.z += float(Slopes_Value) * 0.0001 * clip.w;
    gl_Position = Gfx_Clip(clip);
}
end

code fragment Lit_Fs
void main()
{
    float lit = dot(normalize(v_Normal), normalize(g_vLightView.xyz)) * 0.5 + 0.5;
    vec3 ramp = texture(s_Toon, vec2(clamp(lit, 0.02, 0.98), 0.5)).rgb;
    vec4 picture = texture(s_Scene, v_Uv);
    vec3 colour = picture.rgb * g_vMatColor.rgb * g_vLightColor.rgb * lightDiffuse.rgb * ramp * L_V;
    out_Color = vec4(colour, picture.a * g_vMatColor.a);
}
end

code fragment Shade_Fs
void main()
{
    vec4 picture = texture(s_Scene, v_Uv);
    vec3 ramp = texture(s_Toon, vec2(0.1, 0.5)).rgb;
    out_Color = vec4(picture.rgb * g_vMatColor.rgb * ramp * 0.6, picture.a * g_vMatColor.a);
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
    state STENCILPASS INCR
    state CCW_STENCILFUNC ALWAYS
    state CCW_STENCILFAIL KEEP
    state CCW_STENCILZFAIL KEEP
    state CCW_STENCILPASS DECR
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
    state STENCILPASS DECR
    state CCW_STENCILFUNC ALWAYS
    state CCW_STENCILFAIL KEEP
    state CCW_STENCILZFAIL KEEP
    state CCW_STENCILPASS INCR
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
  end
end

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
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC ALWAYS
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
    state CULLMODE CCW
    state STENCILPASS INCR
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
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC ALWAYS
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
    state CULLMODE CW
    state STENCILPASS DECR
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
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC ALWAYS
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
    state CULLMODE CCW
    state STENCILPASS DECR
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
    state STENCILENABLE TRUE
    state TWOSIDEDSTENCILMODE FALSE
    state STENCILFUNC ALWAYS
    state STENCILFAIL KEEP
    state STENCILZFAIL KEEP
    state STENCILMASK 0xFFFFFFFF
    state STENCILWRITEMASK 0xFFFFFFFF
    state CULLMODE CW
    state STENCILPASS INCR
  end
end

# The lit re-draw: dark where a volume covers the model (stencil not 0), lit elsewhere.
technique Nomal_Draw
  pass Shaded
    vertex Lit_Vs
    fragment Shade_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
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
    state ZWRITEENABLE TRUE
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
