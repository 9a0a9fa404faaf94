quillane-effect 1
# Ef_0.fx -- the glare post-process: HighlightShader keeps the bright parts of the scene,
# LowpassShader blurs the small glare picture. Both draw pre-transformed quads
# (x, y in pixels, colour, one texture coordinate) and save and restore what they change.
# Both write their result unblended: each pass replaces what its target held, so the
# glare keeps its strength through the passes whatever blend pair the program left set.

param texture MeshTexture

sampler 2d s_Mesh 0 MeshTexture

code common
FX_VARYING vec2 v_Uv;
FX_VARYING vec4 v_Colour;
end

code vertex Quad_Vs
void main()
{
    v_Uv = in_Tex0.xy;
    v_Colour = in_Diffuse;
    gl_Position = Gfx_Clip(Fx_Pixel_To_Clip(in_Position));
}
end

code fragment Highlight_Fs
// What is brighter than the threshold, brought back to full range.
void main()
{
    vec3 c = texture(s_Mesh, v_Uv).rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    float keep = clamp((luma - 0.7) / 0.3, 0.0, 1.0);
    out_Color = vec4(c * keep, 1.0) * v_Colour;
}
end

code fragment Lowpass_Fs
// A 3 x 3 tent over the 256 x 256 glare picture.
void main()
{
    const float texel = 1.0 / 256.0;
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (int y = -1; y <= 1; y++) {
        for (int x = -1; x <= 1; x++) {
            float w = (x == 0 ? 2.0 : 1.0) * (y == 0 ? 2.0 : 1.0);
            sum += texture(s_Mesh, v_Uv + vec2(float(x), float(y)) * texel).rgb * w;
            weight += w;
        }
    }
    out_Color = vec4(sum / weight, 1.0) * v_Colour;
}
end

technique HighlightShader
  pass P0
    vertex Quad_Vs
    fragment Highlight_Fs
    state ZENABLE FALSE
    state CULLMODE NONE
    state ALPHATESTENABLE FALSE
    state ALPHABLENDENABLE FALSE
  end
end

technique LowpassShader
  pass P0
    vertex Quad_Vs
    fragment Lowpass_Fs
    state ZENABLE FALSE
    state CULLMODE NONE
    state ALPHATESTENABLE FALSE
    state ALPHABLENDENABLE FALSE
  end
end
