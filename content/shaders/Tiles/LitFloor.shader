// A floor lit at each vertex by the scene's own lights: the directional light as the ambient and up to eight point
// lights, whose pools fall off to nothing at their range. The tiles fill their squares, so nothing blends.
@name Tiles/LitFloor
@property sampler2D _MainTex
@blend one zero

@vertex
uniform vec4 _User_4LightPosX0;
uniform vec4 _User_4LightPosY0;
uniform vec4 _User_4LightPosZ0;
uniform vec4 _User_4LightAtten0;
uniform vec4 _User_4LightPosX1;
uniform vec4 _User_4LightPosY1;
uniform vec4 _User_4LightPosZ1;
uniform vec4 _User_4LightAtten1;
uniform vec4 _User_LightColor[8];
uniform int _User_LightCount;
uniform vec4 _User_LightColor0;
out vec3 lit;

// Attenuation holds 25 / range²: 25 times the squared distance over the squared range.
vec3 PointLight(int slot, vec3 world)
{
    bool low = slot < 4;
    int k = low ? slot : slot - 4;
    vec3 position = low ? vec3(_User_4LightPosX0[k], _User_4LightPosY0[k], _User_4LightPosZ0[k])
                        : vec3(_User_4LightPosX1[k], _User_4LightPosY1[k], _User_4LightPosZ1[k]);
    float atten = low ? _User_4LightAtten0[k] : _User_4LightAtten1[k];
    vec3 offset = world - position;
    float scaled = atten * dot(offset, offset);
    float toEdge = clamp(1.0 - scaled / 25.0, 0.0, 1.0);
    return _User_LightColor[slot].rgb * (toEdge / (1.0 + scaled * 0.2));
}

void main()
{
    vec4 world = objectToWorld * vec4(inPosition, 1.0);
    gl_Position = worldToClip * world;
    vec3 light = _User_LightColor0.rgb;
    for (int i = 0; i < _User_LightCount && i < 8; ++i) {
        light += PointLight(i, world.xyz);
    }
    lit = light;
    color = inColor;
    uv = inUv;
}

@fragment
in vec3 lit;

void main()
{
    vec4 texel = texture(_MainTex, uv) * color;
    outColor = vec4(min(texel.rgb * lit, vec3(1.0)), texel.a);
}
