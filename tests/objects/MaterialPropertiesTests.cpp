/*
 * Checks two components that write values into a renderer's properties: a rate that grows one
 * value with the clock up to a maximum, and a synchronizer that copies values offered by another
 * object through named links. Both share the renderer with other writers, so tests place values of
 * their own between frames and look whether they survive. Dial is a source of values of several
 * kinds, one of them empty, and StartRate builds a ring that drives the water's renderer.
 */
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector.h"
#include "engine/core/types/Codec.h"
#include "engine/core/types/Register.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/materials/GOU_MaterialProperties.h"
#include "support/kit/KitTest.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Engine;
using namespace GOUtility;

namespace {

using Link = GOU_MaterialPropertySynchronizer::PropertyLink;
using PropertyType = GOU_MaterialPropertySynchronizer::PropertyType;

/// Offers a tint, a strength that has no value, and the plane's name for a number.
class Dial final : public Behaviour, public IPropertySet {
    ENGINE_TYPE(Dial, Behaviour);

public:
    // Answers with nothing for any name, so what the synchronizer copies from a Dial has to come
    // through GetAllProperties.
    Value GetProperty(std::string_view) override { return {}; }

    int32_t GetAllProperties(std::vector<std::pair<std::string, Value>>& properties) override
    {
        properties.emplace_back("tint", ToValue(Color(0, 1, 0, 1)));
        properties.emplace_back("strength", Value());
        properties.emplace_back("level", ToValue(0.25F));
        properties.emplace_back("ripple", ToValue(ripple));
        properties.emplace_back("drift", ToValue(Vector4(1, 2, 3, 4)));
        // The result is the number of pairs appended above and has to change with them.
        return 5;
    }

    Ref<Texture> ripple = Texture::FromBitmap(Bitmap(2, 2));
};

} // namespace

ENGINE_REGISTER(Dial) {}

namespace {

class MaterialProperties : public Testing::KitTest {
protected:
    /// A ring whose rate grows on the water's renderer at twice the clock's speed, or at the one a rate takes when
    /// its effect names none, up to `maxValue`.
    Ref<GOU_MaterialPropertyRate> StartRate(float maxValue, bool scaled = true)
    {
        const Ref<SceneObject> ring = SceneObject::Create("ring");
        // The ring stays inactive until its fields are set, so the rate does not run against a
        // missing target or a default maximum.
        ring->SetActive(false);
        const Ref<GOU_MaterialPropertyRate> rate = ring->AddComponent<GOU_MaterialPropertyRate>();
        rate->targetRenderer = renderer;
        rate->maxValue = maxValue;
        if (scaled) {
            rate->timeScale = 2;
        }
        ring->SetActive(true);
        return rate;
    }

    Ref<MeshRenderer> renderer = SceneObject::Create("water")->AddComponent<MeshRenderer>();
};

TEST_F(MaterialProperties, ARateGrowsToItsMaximumAndStays)
{
    renderer->properties().SetFloat(PropertyIdOf("_Tint"), 0.5F);
    const Ref<GOU_MaterialPropertyRate> rate = StartRate(0.5F);
    RunSeconds(0.1);
    EXPECT_NEAR(renderer->properties().GetFloat(PropertyIdOf("_Rate")), 0.2, 0.05);
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Tint")), 0.5F) << "the renderer's own values stay";
    // What another writes to the renderer while the rate grows stays under the rate's next writes.
    renderer->properties().SetFloat(PropertyIdOf("_Tint"), 0.7F);
    // After about 0.2 seconds in all the rate stands near 0.4, still under its maximum of 0.5, so
    // it was writing in these frames while _Tint had to survive.
    RunSeconds(0.1);
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Tint")), 0.7F);
    RunSeconds(1);
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Rate")), 0.5F);
    renderer->properties().SetFloat(PropertyIdOf("_Tint"), 0.9F);
    // Growth has ended by now, so this call is a write of another kind: it sets _Inner and must
    // leave both the new _Tint and the final _Rate in place.
    rate->SetRingRadius(2, 1);
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Inner")), 0.25F);
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Tint")), 0.9F);
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Rate")), 0.5F);
}

TEST_F(MaterialProperties, ARateWhoseEffectNamesNoScaleGrowsAtTheClocksPace)
{
    StartRate(1, false);
    RunSeconds(0.5);
    // At scale 1, half a second gives 0.5. A scale of 2 would already have reached the maximum of
    // 1, well outside the tolerance.
    EXPECT_NEAR(renderer->properties().GetFloat(PropertyIdOf("_Rate")), 0.5, 0.05);
}

TEST_F(MaterialProperties, ASynchronizerCopiesAPlaneIntoItsRenderer)
{
    const Ref<SceneObject> surface = SceneObject::Create("surface");
    surface->transform()->SetPosition({0, 2, 0});
    surface->AddComponent<GOU_VisualPlane>();
    const Ref<GOU_MaterialPropertySynchronizer> sync =
        renderer->sceneObject()->AddComponent<GOU_MaterialPropertySynchronizer>();
    sync->m_sourceObject = surface;
    sync->m_targetRenderer = renderer;
    // The plane's vector is its up normal and minus the dot product of normal and position: at
    // height 2 that is (0, 1, 0, -2), and at height -1 further down it is (0, 1, 0, 1). The other
    // two links lack a source value and a target name.
    sync->m_syncProperties = {Link{"plane", "_ClipPlane", PropertyType::Vector, 0},
                              Link{"missing", "_Other", PropertyType::Float, 0},
                              Link{"plane", "", PropertyType::Vector, 0}};
    RunFrames();
    EXPECT_EQ(renderer->properties().GetVector(PropertyIdOf("_ClipPlane")), Vector4(0, 1, 0, -2));
    EXPECT_EQ(sync->m_syncProperties[0].propHashId, PropertyIdOf("_ClipPlane")) << "resolved once and kept";
    EXPECT_FALSE(renderer->properties().Find(PropertyIdOf("_Other")));

    // What another writes to the renderer between two frames stays under the next copy.
    surface->transform()->SetPosition({0, -1, 0});
    renderer->properties().SetFloat(PropertyIdOf("_Tint"), 0.7F);
    RunFrames();
    EXPECT_EQ(renderer->properties().GetVector(PropertyIdOf("_ClipPlane")), Vector4(0, 1, 0, 1));
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Tint")), 0.7F);
}

TEST_F(MaterialProperties, ARateStopsAtItsMaximumAndLeavesTheRateToOthersThen)
{
    StartRate(0.33F);
    // At two units a second, 0.33 is reached after about 0.165 seconds. Frames need not land on
    // it, so exact equality needs the last step to be cut to the maximum.
    RunSeconds(1);
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Rate")), 0.33F) << "never past its maximum";
    renderer->properties().SetFloat(PropertyIdOf("_Rate"), 0.1F);
    // A rate still writing would put 0.33 back within these frames.
    RunFrames(2);
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Rate")), 0.1F);
}

TEST_F(MaterialProperties, ASynchronizerCopiesEachValueOfItsKindToItsOwnIdAndPassesOverOneWithout)
{
    const Ref<SceneObject> source = SceneObject::Create("dial");
    const Ref<Dial> dial = source->AddComponent<Dial>();
    const Ref<GOU_MaterialPropertySynchronizer> sync =
        renderer->sceneObject()->AddComponent<GOU_MaterialPropertySynchronizer>();
    sync->m_sourceObject = source;
    sync->m_targetRenderer = renderer;
    // A known value beforehand shows that an empty source value is skipped and not written as
    // zero.
    renderer->properties().SetFloat(PropertyIdOf("_Strength"), 0.5F);
    // An id of 0 is resolved from the link's name. The first level link carries the id of
    // _Authored beside the name _Level, so the value turns up under _Authored and nothing under
    // _Level.
    sync->m_syncProperties = {Link{"tint", "_Tint", PropertyType::Color, 0},
                              Link{"strength", "_Strength", PropertyType::Float, 0},
                              Link{"level", "_Level", PropertyType::Range, PropertyIdOf("_Authored")},
                              Link{"level", "", PropertyType::Float, 0},
                              Link{"ripple", "_Ripple", PropertyType::TexEnv, 0},
                              Link{"drift", "_Drift", PropertyType::Vector, 0}};
    RunFrames();
    EXPECT_EQ(renderer->properties().GetColor(PropertyIdOf("_Tint")), Color(0, 1, 0, 1));
    EXPECT_EQ(renderer->properties().GetTexture(PropertyIdOf("_Ripple")), dial->ripple);
    EXPECT_EQ(renderer->properties().GetVector(PropertyIdOf("_Drift")), Vector4(1, 2, 3, 4));
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Strength")), 0.5F) << "a value of nothing is not copied";
    EXPECT_EQ(renderer->properties().GetFloat(PropertyIdOf("_Authored")), 0.25F) << "an authored id is kept";
    EXPECT_FALSE(renderer->properties().Find(PropertyIdOf("_Level")));
    EXPECT_FALSE(renderer->properties().Find(PropertyIdOf(""))) << "a link without a name writes nothing";
}

} // namespace
