// The diorama's ground: its texture, darkened where the shadow map holds a caster. The shadow renderer picks the
// variant, by the global keywords or by those of a receiver's own copy of the material, and only for a material whose
// _ShadowType is 2.
@name Diorama/Terrain
@property sampler2D _MainTex
@property float _ShadowType 2
@keywords USE_PROJECTOR_SHADOW USE_SIMPLE_SHADOW
@blend one zero
@queue 2000

@vertex
uniform mat4 _MyWorld2ShadowProj;
out vec4 shadowCoord;

void main()
{
    vec4 world = objectToWorld * vec4(inPosition, 1.0);
    gl_Position = worldToClip * world;
    shadowCoord = _MyWorld2ShadowProj * world;
    color = inColor;
    uv = inUv;
}

@fragment
// The baked light of the ground, where the scene has a map for it; white otherwise.
uniform sampler2D _LightMap;
uniform vec4 _LightMapST;
uniform sampler2D _MyShadowMap;
uniform float _ShadowIntensity;
uniform vec4 _ShadowDepthBufferParams;
in vec4 shadowCoord;

// How much light reaches the point: 1 outside the map, _ShadowIntensity under a caster.
float Lit()
{
    vec3 projected = shadowCoord.xyz / shadowCoord.w;
    vec2 at = projected.xy * 0.5 + 0.5;
    if (any(lessThan(at, vec2(0.0))) || any(greaterThan(at, vec2(1.0)))) {
        return 1.0;
    }
    float stored = texture(_MyShadowMap, at).r;
#if defined(USE_PROJECTOR_SHADOW)
    // The map is white but where casters darkened it.
    return mix(_ShadowIntensity, 1.0, stored);
#elif defined(USE_SIMPLE_SHADOW)
    // The map holds the depth of the nearest caster; a point further from the light than that lies in its shadow.
    float depth = projected.z * 0.5 + 0.5;
    return depth > stored + 0.01 ? _ShadowIntensity : 1.0;
#else
    return 1.0;
#endif
}

void main()
{
    vec4 texel = texture(_MainTex, uv) * color;
#if defined(USE_PROJECTOR_SHADOW) || defined(USE_SIMPLE_SHADOW)
    texel.rgb *= Lit();
#endif
    texel.rgb *= texture(_LightMap, uv * _LightMapST.xy + _LightMapST.zw).rgb;
    outColor = vec4(texel.rgb, 1.0);
}
