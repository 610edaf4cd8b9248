// Scenery that stands in the way of what the camera follows, while the occluder checker fades it: its picture, its
// opacity falling toward a ghost's as _GFXOccluder_CrossFade goes from 1 to 0.
@name Workshop/Occluder
@blend src-alpha 1-src-alpha
@property sampler2D _MainTex
@property vec4 _Color 1 1 1 1
@property float _GFXOccluder_CrossFade 1

@fragment
void main()
{
    vec4 tinted = texture(_MainTex, uv) * color * _Color;
    outColor = vec4(tinted.rgb, tinted.a * mix(0.2, 1.0, _GFXOccluder_CrossFade));
}
