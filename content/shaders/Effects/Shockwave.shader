// A blow's shock wave: a ring that opens from the middle of its quad to its edge and fades as _Rate goes from 0 to
// _Span.
@name Effects/Shockwave
@blend src-alpha one
@property float _Rate 0
@property float _Span 0.4
@property vec4 _Color 1 0.85 0.5 1

@fragment
void main()
{
    float opened = clamp(_Rate / _Span, 0.0, 1.0);
    float radius = length(uv - vec2(0.5)) * 2.0;
    float ring = 1.0 - smoothstep(0.0, 0.1, abs(radius - opened));
    outColor = vec4(_Color.rgb, _Color.a * ring * (1.0 - opened)) * color;
}
