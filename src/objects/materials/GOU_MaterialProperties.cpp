/*
 * Writes per-renderer shader values by taking the renderer's property block, changing entries in
 * it and assigning it back. One component writes a running time, capped at a maximum, and on
 * request a ring ratio. Another looks up an IPropertySet on a different object, asks it for its
 * name and value pairs, and writes the linked ones under their shader names. The last component is
 * such a source, so its plane can reach a shader through a link. Both writers need a target
 * renderer and do their regular work in the late frame.
 */
#include "objects/materials/GOU_MaterialProperties.h"

#include "engine/core/types/Codec.h"
#include "engine/core/types/Register.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/services/TimelineWrapper.h"

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOU_MaterialPropertyRate)
{
    type.Field("vFXffect", &GOU_MaterialPropertyRate::vFXffect);
    type.Field("targetRenderer", &GOU_MaterialPropertyRate::targetRenderer);
    type.Field("timeScale", &GOU_MaterialPropertyRate::timeScale);
    type.Field("maxValue", &GOU_MaterialPropertyRate::maxValue);
    type.Method("SetRingRadius", &GOU_MaterialPropertyRate::SetRingRadius);
}

ENGINE_REGISTER(GOU_MaterialPropertySynchronizer::PropertyLink)
{
    type.Field("srcPropName", &GOU_MaterialPropertySynchronizer::PropertyLink::srcPropName);
    type.Field("dstPropName", &GOU_MaterialPropertySynchronizer::PropertyLink::dstPropName);
    type.Field("type", &GOU_MaterialPropertySynchronizer::PropertyLink::type);
    type.Field("propHashId", &GOU_MaterialPropertySynchronizer::PropertyLink::propHashId);
}

ENGINE_REGISTER(GOU_MaterialPropertySynchronizer)
{
    type.Field("m_sourceObject", &GOU_MaterialPropertySynchronizer::m_sourceObject);
    type.Field("m_targetRenderer", &GOU_MaterialPropertySynchronizer::m_targetRenderer);
    type.Field("m_syncProperties", &GOU_MaterialPropertySynchronizer::m_syncProperties);
}

ENGINE_REGISTER(GOU_VisualPlane)
{
    type.Property("plane", &GOU_VisualPlane::plane);
}

namespace {

PropertyId RateId()
{
    static const PropertyId id = PropertyIdOf("_Rate");
    return id;
}

PropertyId InnerId()
{
    static const PropertyId id = PropertyIdOf("_Inner");
    return id;
}

} // namespace

// The rate.

void GOU_MaterialPropertyRate::OnCreate()
{
    if (!vFXffect) {
        vFXffect = GetComponent<OrvenKit::VFXffect>();
    }
    // The other two methods write only when m_mbp is filled, and it is first filled here, so the
    // renderer has to be assigned before creation.
    if (targetRenderer && !m_mbp) {
        m_mbp = targetRenderer->properties();
    }
}

void GOU_MaterialPropertyRate::SetRingRadius(float outRadius, float inRadius)
{
    if (m_mbp && targetRenderer) {
        // Taken afresh before each write, so that what others wrote to the renderer since stays.
        m_mbp = targetRenderer->properties();
        // Radii of 4 outside and 1 inside give 0.125; equal radii give 0.5.
        m_mbp->SetFloat(InnerId(), inRadius / outRadius * 0.5F);
        targetRenderer->properties() = *m_mbp;
    }
}

void GOU_MaterialPropertyRate::OnLateFrame()
{
    // The frame that reaches the maximum still writes it; later frames stop here until OnEnabled
    // sets the time back to 0.
    if (m_curTime >= maxValue) {
        return;
    }
    // The effect's time is absolute and replaces the old value, while the timer adds to it;
    // timeScale therefore affects the timer alone.
    const float time = vFXffect ? vFXffect->time() * vFXffect->speedScale()
                                : m_curTime + OrvenKit::TimelineWrapper(sceneObject()).deltaTime() * timeScale;
    m_curTime = std::min(time, maxValue);
    if (m_mbp && targetRenderer) {
        m_mbp = targetRenderer->properties();
        m_mbp->SetFloat(RateId(), m_curTime);
        targetRenderer->properties() = *m_mbp;
    }
}

// The synchroniser.

void GOU_MaterialPropertySynchronizer::RebindSource()
{
    // Once a source is held, pointing m_sourceObject elsewhere does not change it.
    if (m_source || !m_sourceObject) {
        return;
    }
    for (const Ref<Behaviour>& behaviour : m_sourceObject->GetComponents<Behaviour>()) {
        // IPropertySet is not a Behaviour, so the match needs a cross-cast, and the reference is
        // kept as the Behaviour.
        if (dynamic_cast<IPropertySet*>(behaviour.get()) != nullptr) {
            m_source = behaviour;
            return;
        }
    }
}

void GOU_MaterialPropertySynchronizer::OnLateFrame()
{
    RebindSource();
    auto* source = dynamic_cast<IPropertySet*>(m_source.get());
    if (!m_targetRenderer || source == nullptr || m_syncProperties.empty()) {
        return;
    }
    std::vector<std::pair<std::string, Value>> properties;
    // The returned count decides, not the size of the list, so a source must report what it added.
    if (source->GetAllProperties(properties) <= 0) {
        return;
    }
    bool applied = false;
    for (PropertyLink& link : m_syncProperties) {
        if (link.dstPropName.empty()) {
            continue;
        }
        // With duplicate names the first entry wins. A missing or null value skips the link and
        // leaves the renderer's current value in place.
        const auto found = std::ranges::find(properties, link.srcPropName, &std::pair<std::string, Value>::first);
        if (found == properties.end() || found->second.isNull()) {
            continue;
        }
        if (!applied) {
            // Taken afresh each frame, so that what others wrote to the renderer since stays.
            m_mbp = m_targetRenderer->properties();
        }
        // Zero means not looked up yet. After that the id is kept, so a later change of
        // dstPropName has no effect unless this is zeroed too.
        if (link.propHashId == 0) {
            link.propHashId = PropertyIdOf(link.dstPropName);
        }
        // The link's declared type picks the conversion, whatever the source put into the value.
        switch (link.type) {
        case PropertyType::Color:
            m_mbp->SetColor(link.propHashId, FromValue<Color>(found->second));
            break;
        case PropertyType::Vector:
            m_mbp->SetVector(link.propHashId, FromValue<Vector4>(found->second));
            break;
        case PropertyType::Float:
        case PropertyType::Range:
            m_mbp->SetFloat(link.propHashId, FromValue<float>(found->second));
            break;
        case PropertyType::TexEnv:
            m_mbp->SetTexture(link.propHashId, FromValue<Ref<Texture>>(found->second));
            break;
        }
        applied = true;
    }
    if (applied) {
        m_targetRenderer->properties() = *m_mbp;
    }
}

// The plane.

Vector4 GOU_VisualPlane::plane() const
{
    const Vector3 normal = Normalized(transform()->up());
    const Vector3 point = transform()->position();
    // A point p lies on the plane when dot(normal, p) + w is 0. With up (0, 1, 0) and position (3,
    // 2, 5) the result is (0, 1, 0, -2).
    return {normal.x, normal.y, normal.z, -Dot(normal, point)};
}

Value GOU_VisualPlane::GetProperty(std::string_view name)
{
    return name == "plane" ? ToValue(plane()) : Value();
}

int32_t GOU_VisualPlane::GetAllProperties(std::vector<std::pair<std::string, Value>>& properties)
{
    properties.emplace_back("plane", ToValue(plane()));
    return 1;
}

} // namespace GOUtility
