quillane-effect 1
# S_map_SkinnedMesh.fx -- shadow map: a depth pass that writes each model's depth as seen from the
# light into the shadow map (ShadowMap unbound), and a receive pass that draws the model lit
# (ShadowMap bound). The receive pass is handed view-space bones, so it lights the model by
# vLightDir and leaves the map to the depth pass.

param matrix mWorldMatrixArray[100]
param matrix mViewProj
param matrix g_mWorldViewProjection
param matrix g_mWorldView
param matrix mWLP                     # light view x light projection
param matrix mWLPB
param vector vLightDir = 1 1 1 0
param vector g_vAmbient = 1 1 1 1
param vector g_vMatColor = 1 1 1 1
param vector lightDiffuse = 1 1 1 1
param float L_V = 1
param float Tex1_UV_Y = 1
param float Edge_Add = 0
param int Chage_SV = 1
param int CurNumBones = 2
param int Slopes_Value = 0
param texture ShadowMap
param texture g_txScene
param texture Toon_txScene

sampler 2d s_Scene 0 g_txScene
sampler 2d s_Toon 1 Toon_txScene
sampler 2d s_Shadow 2 ShadowMap

code common
FX_VARYING vec2 v_Uv;
FX_VARYING vec3 v_Normal;
FX_VARYING float v_Depth;
end

code vertex Map_Vs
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
    vec4 pos = m * vec4(in_Position.xyz, 1.0);
    pos.xyz += normalize(mat3(m) * in_Normal) * Edge_Add;
    v_Normal = normalize(mat3(m) * in_Normal);
    v_Uv = in_Tex0.xy + vec2(0.0, Tex1_UV_Y);
    if (fx_Bound_s_Shadow == 0) {
        vec4 light = mWLP * pos;
        v_Depth = light.z / max(light.w, 0.0001);
        gl_Position = Gfx_Clip(light);
        return;
    }
    v_Depth = 0.0;
    vec4 clip = mViewProj * pos;
    clip.z += float(Slopes_Value) * 0.0001 * clip.w;
    gl_Position = Gfx_Clip(clip);
}
end

code fragment Map_Fs
void main()
{
    if (fx_Bound_s_Shadow == 0) {
        out_Color = vec4(v_Depth, 0.0, 0.0, 1.0);
        return;
    }
    float lit = dot(normalize(v_Normal), normalize(vLightDir.xyz)) * 0.5 + 0.5;
    vec3 ramp = texture(s_Toon, vec2(clamp(lit, 0.02, 0.98), 0.5)).rgb;
    vec4 picture = texture(s_Scene, v_Uv);
    vec3 light = Chage_SV != 0 ? g_vAmbient.rgb * lightDiffuse.rgb * L_V : vec3(1.0);
    out_Color = vec4(picture.rgb * g_vMatColor.rgb * ramp * light, picture.a * g_vMatColor.a);
}
end

technique TShader
  pass P0
    vertex Map_Vs
    fragment Map_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
  end
end
