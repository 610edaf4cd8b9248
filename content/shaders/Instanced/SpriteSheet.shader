// Sprite sheets drawn as instances of a strip of five vertex pairs, at y = -1, -0.5, 0, 0.5 and 1. The two lowest pairs
// are the shadow and the others the sprite. The layout equals that of Instanced/SpriteSheet_CPUBatching.
@name Instanced/SpriteSheet
@property sampler2D _MainTex
@property sampler2D _ShadowTex

@vertex
layout(std430, binding = 0) readonly buffer uvBuffer { vec4 frames[]; };
layout(std430, binding = 1) readonly buffer indexBuffer { int frameIndexes[]; };
layout(std430, binding = 2) readonly buffer matrixBuffer { vec4 places[]; };
layout(std430, binding = 3) readonly buffer scaleBuffer { vec4 scales[]; };
layout(std430, binding = 4) readonly buffer colorsBuffer { vec4 tints[]; };
// For each frame, the part of it that shows anything: left, bottom, width and height, as fractions of the frame.
layout(std430, binding = 5) readonly buffer partBuffer { vec4 shownParts[]; };

// 0 on the shadow and 1 on the sprite; anything between lies on the triangles that join them.
out float part;

void main()
{
    int frameIndex = frameIndexes[gl_InstanceID];
    vec4 place = places[gl_InstanceID];
    vec4 scale = scales[gl_InstanceID];
    bool hasShadow = scale.w >= 0.0;

    // Without a shadow, its vertices collapse onto the sprite's lower edge.
    vec2 corner = vec2(inPosition.x, max(inPosition.y, 0.0) - 0.5);
    if (hasShadow && inPosition.y < -0.25) {
        vec2 offset = vec2((floor(abs(scale.z)) - 100.0) * 0.01 * sign(scale.z), fract(scale.z));
        corner = vec2(inPosition.x * place.w, inPosition.y) + offset;
        uv = vec2(inUv.x, inUv.y * 4.0);
        color = vec4(0.0, 0.0, 0.0, 80.0 / 255.0);
        part = 0.0;
    } else {
        vec4 frame = frames[max(frameIndex, 0)];
        // Only that part is drawn, which may be all that the sheet keeps of the frame.
        vec4 shown = shownParts[max(frameIndex, 0)];
        vec2 inFrame = shown.xy + (corner + 0.5) * shown.zw;
        corner = inFrame - 0.5;
        uv = frame.zw + inFrame * frame.xy;
        corner.y += max(scale.w, 0.0);
        color = clamp(tints[gl_InstanceID], 0.0, 4.0);
        part = 1.0;
    }
    // A free slot collapses to a point.
    gl_Position = frameIndex < 0 ? vec4(2.0, 2.0, 2.0, 1.0) : worldToClip * vec4(corner * scale.xy + place.xy, 0.0, 1.0);
}

@fragment
in float part;

void main()
{
    vec4 texel = part < 0.5 ? texture(_ShadowTex, uv) : texture(_MainTex, uv);
    outColor = abs(part - 0.5) < 0.4999 ? vec4(0.0) : min(texel * color, 1.0);
}
