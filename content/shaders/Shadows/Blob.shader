// A blob shadow: a soft dark disc across the quad, darkest under the middle.
@name Shadows/Blob
@queue 2450

@fragment
void main()
{
    float away = length(uv * 2.0 - 1.0);
    float darkness = (1.0 - smoothstep(0.15, 1.0, away)) * 0.6;
    outColor = vec4(0.04, 0.06, 0.04, darkness * color.a);
}
