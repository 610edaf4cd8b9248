// One pass of a five-tap Gaussian blur of the shadow map: across, or with USE_VBLUR down. _TexelSize is the step
// between taps, in texture coordinates.
@name Hollows/Postprocess/GaussianBlur
@property sampler2D _MainTex
@property float _TexelSize 0.00390625
@keywords USE_VBLUR
@blend one zero
@depth-test off

@fragment
void main()
{
#ifdef USE_VBLUR
    vec2 step = vec2(0.0, _TexelSize);
#else
    vec2 step = vec2(_TexelSize, 0.0);
#endif
    vec4 sum = texture(_MainTex, uv) * 0.2270270270;
    sum += texture(_MainTex, uv + step * 1.3846153846) * 0.3162162162;
    sum += texture(_MainTex, uv - step * 1.3846153846) * 0.3162162162;
    sum += texture(_MainTex, uv + step * 3.2307692308) * 0.0702702703;
    sum += texture(_MainTex, uv - step * 3.2307692308) * 0.0702702703;
    outColor = vec4(sum.rgb, 1.0);
}
