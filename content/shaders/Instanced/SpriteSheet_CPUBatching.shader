// Sprite sheets whose quads were built on the CPU. Their shadows are drawn apart, under every sheet.
@name Instanced/SpriteSheet_CPUBatching
@property sampler2D _MainTex
@property sampler2D _ShadowTex

@fragment
void main()
{
    // The vertex holds a quarter of the tint, so that a hit can flash brighter than white.
    outColor = min(texture(_MainTex, uv) * color * 4.0, 1.0);
}
