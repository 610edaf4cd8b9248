// Scenery that stands before what the camera is to keep in sight: a ghost of itself within the focus that the occluder
// dissolver publishes, the target's point on the screen and its radius there, and whole again past the focus's fade.
@name Scenery/Clearing
@property sampler2D _MainTex

@fragment
uniform vec4 _GFXOccluder_ScreenFocusCenter;

void main()
{
    vec4 tinted = texture(_MainTex, uv) * color;
    float away = distance(gl_FragCoord.xy, _GFXOccluder_ScreenFocusCenter.xy) - _GFXOccluder_ScreenFocusCenter.z;
    float seen = clamp(away * _GFXOccluder_ScreenFocusCenter.w, 0.0, 1.0);
    outColor = vec4(tinted.rgb, tinted.a * mix(0.25, 1.0, seen));
}
