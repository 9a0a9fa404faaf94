quillane-effect 1
# Toon_SkinnedMesh_2.fx -- screen-space edges. Edge_3 draws each fighter into the id picture, every
# material in its id value ID_Z (0..1, kept to 8 bits over the red and green channels so that a
# 4-bit target still tells the ids apart); Edge_4 filters the id picture over the screen, black
# where the four samples around a pixel disagree, white elsewhere.

param matrix mWorldMatrixArray[100]
param matrix mViewProj
param vector MaterialDiffuse = 1 1 1 1
param vector MaterialAmbient = 1 1 1 1
param vector lhtDir = 0 0 -1 0
param vector lightDiffuse = 1 1 1 1
param int CurNumBones = 2
param float Edge_Add = 0
param int Slopes_Value = 0
param int Kami_Pika = 0
param float Tex1_UV_Y = 0
param float ID_Z = 0
param vector E2_Tex_Add_0 = -0.00025 -0.00025 0 0
param vector E2_Tex_Add_1 = 0.00025 -0.00025 0 0
param vector E2_Tex_Add_2 = -0.00025 0.00025 0 0
param vector E2_Tex_Add_3 = 0.00025 0.00025 0 0

sampler 2d s_Id 0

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

code fragment Id_Fs
void main()
{
    float q = floor(clamp(ID_Z, 0.0, 1.0) * 254.0 + 0.5);
    out_Color = vec4(floor(q / 16.0) / 15.0, mod(q, 16.0) / 15.0, 0.0, 1.0);
}
end

code vertex Screen_Vs
void main()
{
    v_Uv = in_Tex0.xy;
    gl_Position = Gfx_Clip(vec4(in_Position.xy, 0.5, 1.0));
}
end

code fragment Edge_Fs
float Id_At(vec2 uv)
{
    vec2 c = texture(s_Id, uv).rg;
    return floor(c.r * 15.0 + 0.5) * 16.0 + floor(c.g * 15.0 + 0.5);
}

void main()
{
    float a = Id_At(v_Uv + E2_Tex_Add_0.xy);
    float b = Id_At(v_Uv + E2_Tex_Add_1.xy);
    float c = Id_At(v_Uv + E2_Tex_Add_2.xy);
    float d = Id_At(v_Uv + E2_Tex_Add_3.xy);
    float edge = (a != b || a != c || a != d) ? 0.0 : 1.0;
    out_Color = vec4(vec3(edge), 1.0);
}
end

technique Edge_3
  pass P0
    vertex Skin_Vs
    fragment Id_Fs
    state ZENABLE TRUE
    state ZWRITEENABLE TRUE
  end
end

technique Edge_4
  pass P0
    vertex Screen_Vs
    fragment Edge_Fs
    state ZENABLE FALSE
    state ALPHABLENDENABLE FALSE
  end
end
