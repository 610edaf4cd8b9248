// One picture of an atlas on a quad, as its renderer's own block chooses it: the atlas, the scale and offset that bring
// the quad's coordinates onto the picture, and the picture's bounds, outside which nothing is drawn.
@name Effects/AtlasImage
@keywords _USE_MAINTEX_UVBOUNDS
@property sampler2D _MainTex
@property vec4 _MainTex_ST 1 1 0 0
@property vec4 _MainTex_UVBounds 0 0 1 1

@fragment
void main()
{
    vec2 at = uv * _MainTex_ST.xy + _MainTex_ST.zw;
#ifdef _USE_MAINTEX_UVBOUNDS
    if (any(lessThan(at, _MainTex_UVBounds.xy)) || any(greaterThan(at, _MainTex_UVBounds.zw))) {
        discard;
    }
#endif
    outColor = texture(_MainTex, at) * color;
}
