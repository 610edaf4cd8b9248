// The dark that closes in on the hero when the sight narrows: clear within _ViewRadius of the middle of the screen,
// where 1 leaves the whole screen clear. Drawn over the battle on a full-screen image.
@name UI/ViewMask
@property sampler2D _MainTex
@property float _ViewRadius 1

@fragment
void main()
{
    // The screen is about 2.17 times as tall as it is wide; its corners lie 1.2 from the middle.
    vec2 fromMiddle = (uv - vec2(0.5)) * vec2(1.0, 2.1667);
    float edge = _ViewRadius * 1.2;
    float dark = smoothstep(edge - 0.08, edge, length(fromMiddle));
    outColor = vec4(0.03, 0.02, 0.08, 0.94 * dark * color.a);
}
