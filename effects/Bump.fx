quillane-effect 1
# Bump.fx -- a static mesh with a bump picture (sampler 1) over its picture (sampler 0): the
# vertex format carries the tangent as a second set of three texture coordinates.

param matrix g_mWorldViewProjection
param matrix g_mWorldView
param vector vLightDir = 1 1 1 0       # towards the light, view space
param vector MaterialDiffuse = 1 1 1 1
param vector MaterialAmbient = 0.3 0.3 0.3 1

sampler 2d s_Picture 0
sampler 2d s_Bump 1

code common
FX_VARYING vec2 v_Uv;
FX_VARYING vec3 v_Normal;
FX_VARYING vec3 v_Tangent;
end

code vertex Bump_Vs
void main()
{
    v_Uv = in_Tex0.xy;
    v_Normal = normalize(mat3(g_mWorldView) * in_Normal);
    v_Tangent = normalize(mat3(g_mWorldView) * in_Tex1.xyz);
    gl_Position = Gfx_Clip(g_mWorldViewProjection * vec4(in_Position.xyz, 1.0));
}
end

code fragment Bump_Fs
void main()
{
    vec3 n = normalize(v_Normal);
    vec3 t = normalize(v_Tangent - n * dot(n, v_Tangent));
    vec3 b = cross(n, t);
    vec3 bump = texture(s_Bump, v_Uv).rgb * 2.0 - 1.0;
    vec3 normal = normalize(t * bump.x + b * bump.y + n * max(bump.z, 0.1));
    float lit = max(dot(normal, normalize(vLightDir.xyz)), 0.0);
    vec4 picture = texture(s_Picture, v_Uv);
    vec3 colour = picture.rgb * (MaterialAmbient.rgb + MaterialDiffuse.rgb * lit);
    out_Color = vec4(colour, picture.a * MaterialDiffuse.a);
}
end

technique Bump
  pass P0
    vertex Bump_Vs
    fragment Bump_Fs
  end
end
