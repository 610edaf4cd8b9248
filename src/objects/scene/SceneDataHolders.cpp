/*
 * Registers the fields of the data-holding behaviours with the engine's type system and defines
 * the two setters that convert their input before storing it. Those setters keep their own copies,
 * so a caller's buffer may go away after the call. The fields are public, and a direct write skips
 * the conversion.
 */
#include "objects/scene/SceneDataHolders.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(DynamicGFXGroup)
{
    type.Field("m_name", &DynamicGFXGroup::m_name).Optional();
}

ENGINE_REGISTER(DynamicInstanceInfoRootData::InstanceInfo)
{
    using Info = DynamicInstanceInfoRootData::InstanceInfo;
    type.Field("position", &Info::position).Optional();
    type.Field("scale", &Info::scale).Optional();
    type.Field("rotation", &Info::rotation).Optional();
    type.Field("bounds", &Info::bounds).Optional();
    type.Field("hierarchy", &Info::hierarchy).Optional();
    type.Field("name", &Info::name).Optional();
    type.Field("layer", &Info::layer).Optional();
    type.Field("tag", &Info::tag).Optional();
    type.Field("assetPath", &Info::assetPath).Optional();
    type.Field("userData", &Info::userData).Optional();
    type.Field("editorFlags", &Info::editorFlags).Optional();
    type.Field("active", &Info::active).Optional();
}

ENGINE_REGISTER(DynamicInstanceInfoRootData)
{
    type.Field("m_InstanceInfo", &DynamicInstanceInfoRootData::m_InstanceInfo).Optional();
    // Save sets this even for an empty list, which tells a saved scene without instances from one
    // never saved.
    type.Field("valid", &DynamicInstanceInfoRootData::valid).Optional();
}

ENGINE_REGISTER(StaticBatchingGroup)
{
    type.Field("m_groupName", &StaticBatchingGroup::m_groupName).Optional();
    type.Field("m_reserveWorldPose", &StaticBatchingGroup::m_reserveWorldPose).Optional();
}

ENGINE_REGISTER(MeshFilterData)
{
    type.Field("m_mesh", &MeshFilterData::m_mesh).Optional();
    type.Field("m_sceneObject", &MeshFilterData::m_sceneObject).Optional();
}

ENGINE_REGISTER(MeshFilterLinkToSMR)
{
    type.Field("m_meshFilter", &MeshFilterLinkToSMR::m_meshFilter).Optional();
    // The field's type is the general Renderer, so the type alone does not guarantee a skinned
    // one.
    type.Field("m_skinnedMeshRenderer", &MeshFilterLinkToSMR::m_skinnedMeshRenderer).Optional();
}

ENGINE_REGISTER(BehaviourBlob)
{
    type.Field("m_bin", &BehaviourBlob::m_bin).Optional();
}

ENGINE_REGISTER(BehaviourUserData)
{
    type.Field("m_userData", &BehaviourUserData::m_userData).Optional();
}

// There are no fields to register: the presence of the component is the whole message.
ENGINE_REGISTER(RendererSortLayerSetting) {}

void StaticBatchingGroup::SetGroup(std::string_view name)
{
    // The new string is complete before the old one is replaced, so a view into the current group
    // name is a valid argument.
    m_groupName = std::string(Text::Trim(name));
}

void BehaviourBlob::SetData(std::optional<std::span<const uint8_t>> bin)
{
    // An empty span is stored as zero bytes, which stays distinct from nothing stored. The copy is
    // built before the old bytes go, so the span may point into them.
    m_bin = bin ? std::optional(Bytes(bin->begin(), bin->end())) : std::nullopt;
}

} // namespace GOUtility
