// Draws a shadow caster into the simple shadow map: its depth from the light, wherever its picture is solid.
@name Hollows/Postprocess/WriteDepth
@property sampler2D _MainTex
@tag CastShadow Yes
@blend one zero

@fragment
void main()
{
    if (texture(_MainTex, uv).a * color.a < 0.5) {
        discard;
    }
    outColor = vec4(vec3(gl_FragCoord.z), 1.0);
}
