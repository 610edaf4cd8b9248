// A sky that runs from _Color1 overhead to _Color2 at the horizon and below, around _UpVector. _Exponent widens the
// top colour's range below 1 and narrows it above; _Intensity scales the whole. A camera that clears to the sky
// draws it just short of its far plane, before everything else.
@name Skybox/Gradient
@property vec4 _Color1 0.25 0.5 0.9 1
@property vec4 _Color2 0.85 0.92 1 1
@property float _Intensity 1
@property float _Exponent 1
@property vec4 _UpVector 0 1 0 0
@blend one zero
@depth-test off
@queue 1000

@vertex
out vec3 direction;

void main()
{
    vec4 world = objectToWorld * vec4(inPosition, 1.0);
    gl_Position = worldToClip * world;
    // The pixel looks from its own point on the near plane through this corner.
    vec4 near = inverse(worldToClip) * vec4(gl_Position.xy / gl_Position.w, -1.0, 1.0);
    direction = world.xyz - near.xyz / near.w;
    color = inColor;
    uv = inUv;
}

@fragment
in vec3 direction;

void main()
{
    float height = dot(normalize(direction), _UpVector.xyz);
    float below = pow(clamp(1.0 - height, 0.0, 1.0), _Exponent);
    outColor = vec4(mix(_Color1.rgb, _Color2.rgb, below) * _Intensity, 1.0);
}
