quillane-effect 1
# Toon_SkinnedMesh.fx -- toon shading of skinned models: the fighters' bodies, outline hulls and
# BURST silhouettes, and the stage and mob models. The picture comes on sampler 0 and the
# material's toon ramp on sampler 1, both bound by the program.

param matrix mWorldMatrixArray[100]   # bone x view
param matrix mViewProj                # the projection (the view is in the bones)
param vector MaterialDiffuse = 1 1 1 1
param vector MaterialAmbient = 1 1 1 1
param vector lhtDir = 0 0 -1 0        # towards the light, view space
param vector lightDiffuse = 1 1 1 1
param int CurNumBones = 2             # influences less one
param float Edge_Add = 0              # hull inflation along the normal
param int Slopes_Value = 0            # depth nudge in steps
param int Kami_Pika = 0               # 1: hair shine
param float Tex1_UV_Y = 0             # shift of the picture's v
param float testF = 2                 # stage toon contrast, tuned with A and S

sampler 2d s_Picture 0
sampler 2d s_Ramp 1

code common
FX_VARYING vec2 v_Uv;
FX_VARYING vec3 v_Normal;
FX_VARYING vec3 v_View;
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
    v_View = view.xyz;
    v_Uv = in_Tex0.xy + vec2(0.0, Tex1_UV_Y);
    vec4 clip = mViewProj * view;
    clip.z += float(Slopes_Value) * 0.0001 * clip.w;
    gl_Position = Gfx_Clip(clip);
}
end

code fragment Toon_Fs
void main()
{
    vec3 n = normalize(v_Normal);
    vec3 l = normalize(lhtDir.xyz);
    float lit = dot(n, l) * 0.5 + 0.5;
    lit = clamp((lit - 0.5) * testF * 0.5 + 0.5, 0.02, 0.98);
    vec3 ramp = texture(s_Ramp, vec2(lit, 0.5)).rgb;
    vec4 picture = texture(s_Picture, v_Uv);
    vec3 colour = picture.rgb * MaterialDiffuse.rgb * lightDiffuse.rgb * ramp;
    if (Kami_Pika != 0) {
        vec3 h = normalize(l - normalize(v_View));
        colour += vec3(0.35) * pow(max(dot(n, h), 0.0), 24.0);
    }
    out_Color = vec4(colour, picture.a * MaterialDiffuse.a);
}
end

technique Toon
  pass P0
    vertex Skin_Vs
    fragment Toon_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
  end
end
