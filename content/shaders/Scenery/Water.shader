// Shallow water beyond a shore: drawn only on the side of the shore's plane (_Shore: its normal and distance) to which
// the normal points, with a ripple along the shore.
@name Scenery/Water
@property vec4 _Shore 0 0 0 0

@vertex
out vec3 world;

void main()
{
    vec4 placed = objectToWorld * vec4(inPosition, 1.0);
    gl_Position = worldToClip * placed;
    world = placed.xyz;
    color = inColor;
    uv = inUv;
}

@fragment
in vec3 world;

void main()
{
    float beyond = dot(_Shore.xyz, world) + _Shore.w;
    if (beyond < 0.0) {
        discard;
    }
    float foam = 1.0 - smoothstep(0.0, 0.12, beyond);
    outColor = vec4(mix(vec3(0.22, 0.52, 0.78), vec3(0.85, 0.95, 1.0), foam), 0.7) * color;
}
