// Sprite sheets whose quads were built on the CPU. A shadow's quad has v from -2 to -1.
@name Instanced/SpriteSheet_CPUBatching
@property sampler2D _MainTex
@property sampler2D _ShadowTex

@fragment
void main()
{
    // The vertex holds a quarter of the tint, so that a hit can flash brighter than white.
    outColor = uv.y < -0.5 ? texture(_ShadowTex, vec2(uv.x, uv.y + 2.0)) * color
                           : min(texture(_MainTex, uv) * color * 4.0, 1.0);
}
