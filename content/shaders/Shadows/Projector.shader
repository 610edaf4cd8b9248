// Draws a shadow caster into the projector shadow map: black wherever its picture is solid, on the map's white.
@name Hollows/Tansy/Internal-ShadowCaster-Projector
@property sampler2D _MainTex
@tag CastShadow Yes
@blend one zero

@fragment
void main()
{
    if (texture(_MainTex, uv).a * color.a < 0.5) {
        discard;
    }
    outColor = vec4(0.0, 0.0, 0.0, 1.0);
}
