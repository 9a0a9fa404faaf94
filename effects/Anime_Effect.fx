quillane-effect 1
# Anime_Effect.fx -- flat "anime" shading of the kind-2 materials: ambient colour plus a hard light
# band. An environment material comes with the cube map on sampler 0 (and ramp 0 on sampler 1):
# it reflects the sky instead of showing a picture.

param matrix mWorldMatrixArray[100]
param matrix mViewProj
param vector MaterialDiffuse = 1 1 1 1
param vector MaterialAmbient = 0 0 0 1
param vector lhtDir = 0 0 -1 0
param vector lightDiffuse = 0 0 0 1
param float Dif_Alp = 1                # alpha factor
param int Slopes_Value = 0
param int CurNumBones = 2

sampler 2d s_Picture 0
sampler 2d s_Ramp 1
sampler cube s_Env 8 from 0

code common
FX_VARYING vec2 v_Uv;
FX_VARYING vec3 v_Normal;
FX_VARYING vec3 v_Reflect;
end

code vertex Skin_Vs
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
    v_Normal = normal;
    v_Uv = in_Tex0.xy;
    v_Reflect = reflect(normalize(view.xyz), normal);
    vec4 clip = mViewProj * view;
    clip.z += float(Slopes_Value) * 0.0001 * clip.w;
    gl_Position = Gfx_Clip(clip);
}
end

code fragment Anime_Fs
void main()
{
    vec3 n = normalize(v_Normal);
    float lit = clamp(dot(n, normalize(lhtDir.xyz)), 0.0, 1.0);
    float band = step(0.35, lit);
    if (fx_Bound_s_Env != 0) {
        vec3 sky = texture(s_Env, v_Reflect).rgb;
        vec3 ramp = texture(s_Ramp, vec2(clamp(lit, 0.02, 0.98), 0.5)).rgb;
        vec3 colour = sky * MaterialDiffuse.rgb + (ramp - 0.5) + MaterialAmbient.rgb * 0.25;
        out_Color = vec4(clamp(colour, 0.0, 1.0), MaterialDiffuse.a * Dif_Alp);
        return;
    }
    vec4 picture = texture(s_Picture, v_Uv);
    // Two flat tones split by a hard line; the light colour only adds a sheen.
    vec3 colour = MaterialAmbient.rgb * 0.5 + MaterialDiffuse.rgb * mix(0.6, 1.0, band) + lightDiffuse.rgb * lit * 0.2;
    out_Color = vec4(picture.rgb * colour, picture.a * MaterialDiffuse.a * Dif_Alp);
}
end

technique Anime
  pass P0
    vertex Skin_Vs
    fragment Anime_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
  end
end
