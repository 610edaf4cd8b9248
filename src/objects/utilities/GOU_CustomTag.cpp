/*
 * Keeps one process-wide map from tag to the components that carry it, and answers searches by tag
 * from that map under a single mutex. A component enters the map when its fields are loaded or it
 * is cloned, moves to another holder when its tag changes, and leaves at teardown. Its flags are
 * held twice, as an ordered list and as a hash set for lookups, and the flag methods change both
 * together. The asset at the end edits a plain list of names and does not touch the map.
 */
#include "objects/utilities/GOU_CustomTag.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/text/Format.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOU_CustomTag)
{
    type.Field("m_tag", &GOU_CustomTag::m_tag);
    type.Field("m_flags", &GOU_CustomTag::m_flags);
}

ENGINE_REGISTER(GOU_CustomTagsAsset)
{
    type.Field("_CustomTagList", &GOU_CustomTagsAsset::_CustomTagList);
    type.Field("_Comments", &GOU_CustomTagsAsset::_Comments);
}

namespace {

/// The members of one tag, in the order they were registered.
struct RefHolder {
    std::vector<Ref<GOU_CustomTag>> list;
    // Has the same members as the list, so that a membership test needs no scan while the list
    // keeps the order.
    std::unordered_set<Ref<GOU_CustomTag>> hashset;

    bool Remove(const Ref<GOU_CustomTag>& tag)
    {
        if (hashset.erase(tag) == 0) {
            return false;
        }
        std::erase(list, tag);
        return true;
    }

    /// Forgets the destroyed members, which the set still knows by their slot.
    void Trim()
    {
        // A live member fails the first test, so the set changes only for destroyed ones, and both
        // containers lose the entry together.
        std::erase_if(list, [this](const Ref<GOU_CustomTag>& tag) { return !tag && hashset.erase(tag) > 0; });
    }
};

/// Holders are never removed.
struct CustomTagRegistry {
    std::mutex lock;
    std::map<std::string, RefHolder, std::less<>> holders;
};

CustomTagRegistry& registry()
{
    return Service<CustomTagRegistry>();
}

/// An object in no loaded scene, such as a template's.
bool IsOutOfScene(const SceneObject& object)
{
    const Ref<Scene> scene = object.scene();
    // Counts as out of scene with no scene at all, or with one that has neither a root object nor
    // a name.
    return !scene || (scene->rootCount() == 0 && scene->name().empty());
}

} // namespace

void GOU_CustomTag::SetCustomTag(std::string_view tag)
{
    if (tag != m_tag) {
        // Unregister works from m_lastTag, so m_tag can already hold the new value here. An empty
        // tag leaves the component unregistered, as Register refuses it.
        m_tag = tag;
        Unregister();
        Register();
    }
}

bool GOU_CustomTag::ContainsFlag(std::string_view flag) const
{
    return !flag.empty() && m_flagsLut && m_flagsLut->contains(std::string(flag));
}

bool GOU_CustomTag::AddFlag(std::string_view flag)
{
    if (flag.empty()) {
        return false;
    }
    if (!m_flags) {
        m_flags.emplace();
    }
    if (!m_flagsLut) {
        m_flagsLut.emplace();
    }
    // The set decides whether the flag is new; the list grows only after that, so it gets no
    // repeats.
    if (!m_flagsLut->emplace(flag).second) {
        return false;
    }
    m_flags->emplace_back(flag);
    return true;
}

bool GOU_CustomTag::RemoveFlag(std::string_view flag)
{
    if (flag.empty() || !m_flagsLut || m_flagsLut->erase(std::string(flag)) == 0 || !m_flags) {
        return false;
    }
    const auto found = std::ranges::find(*m_flags, flag);
    if (found == m_flags->end()) {
        return false;
    }
    m_flags->erase(found);
    return true;
}

bool GOU_CustomTag::ClearFlag()
{
    if (!m_flags || !m_flagsLut) {
        return false;
    }
    m_flags->clear();
    m_flagsLut->clear();
    return true;
}

bool GOU_CustomTag::Register()
{
    if (m_tag.empty() || m_isRegistered) {
        return false;
    }
    CustomTagRegistry& all = registry();
    const std::scoped_lock held(all.lock);
    RefHolder& holder = all.holders[m_tag];
    if (holder.hashset.insert(this).second) {
        holder.list.emplace_back(this);
    } else if (std::ranges::find(holder.list, Ref<GOU_CustomTag>(this)) == holder.list.end()) {
        return false;
    }
    m_isRegistered = true;
    // Remembers the holder, because m_tag may have changed by the time Unregister has to find it.
    m_lastTag = m_tag;
    return true;
}

bool GOU_CustomTag::Unregister()
{
    if (m_lastTag.empty() || !m_isRegistered) {
        return false;
    }
    CustomTagRegistry& all = registry();
    const std::scoped_lock held(all.lock);
    if (const auto holder = all.holders.find(m_lastTag); holder != all.holders.end() && holder->second.Remove(this)) {
        m_lastTag.clear();
        m_isRegistered = false;
    }
    return true;
}

void GOU_CustomTag::FindSceneObjectsWithCustomTag(std::string_view tag, std::vector<Ref<SceneObject>>* list,
                                                  bool includeInactive, bool allowNonSceneObjects,
                                                  const std::optional<Flags>& flags)
{
    if (list == nullptr) {
        return;
    }
    // Cleared first, so an unknown tag gives an empty result and not the old content. The lock
    // below is held to the end, because the loop reads a holder that other threads may add to.
    list->clear();
    CustomTagRegistry& all = registry();
    const std::scoped_lock held(all.lock);
    const auto found = all.holders.find(tag);
    if (found == all.holders.end()) {
        return;
    }
    RefHolder& holder = found->second;
    // Must come before the loop, which dereferences each member without a null test.
    holder.Trim();
    for (const Ref<GOU_CustomTag>& member : holder.list) {
        const Ref<SceneObject> object = member->sceneObject();
        if (!allowNonSceneObjects && IsOutOfScene(*object)) {
            continue;
        }
        if (!includeInactive && !(member->enabled() && object->activeInHierarchy())) {
            continue;
        }
        // Without a filter each member matches. A list of flags needs one hit, so "a", "b" takes a
        // member that has only "b", and an empty list takes none. An empty single flag takes none
        // either, as ContainsFlag refuses it.
        bool matches = !flags;
        if (flags && flags->_flags) {
            matches = std::ranges::any_of(*flags->_flags,
                                          [&](const std::string& flag) { return member->ContainsFlag(flag); });
        } else if (flags) {
            matches = member->ContainsFlag(flags->_flag);
        }
        if (matches) {
            list->push_back(object);
        }
    }
}

std::vector<Ref<Camera>> GOU_CustomTag::FindCamerasWithTag(std::string_view tag)
{
    std::vector<Ref<SceneObject>> objects;
    // Inactive objects are let through here because the loop below tests the camera and its object
    // itself. A disabled tag component thus does not hide an enabled camera on an active object.
    FindSceneObjectsWithCustomTag(tag, &objects, true, false);
    std::vector<Ref<Camera>> cameras;
    for (const Ref<SceneObject>& object : objects) {
        const Ref<Camera> camera = object->GetComponent<Camera>();
        if (camera && camera->enabled() && object->activeInHierarchy()) {
            cameras.push_back(camera);
        }
    }
    return cameras;
}

void GOU_CustomTag::TrimNullObjects()
{
    CustomTagRegistry& all = registry();
    const std::scoped_lock held(all.lock);
    for (auto& [tag, holder] : all.holders) {
        holder.Trim();
    }
}

void GOU_CustomTag::DumpAll()
{
    CustomTagRegistry& all = registry();
    const std::scoped_lock held(all.lock);
    for (auto& [tag, holder] : all.holders) {
        holder.Trim();
        for (const Ref<GOU_CustomTag>& member : holder.list) {
            const Ref<Scene> scene = member->sceneObject()->scene();
            OrvenKit::UDebug::Log(OrvenKit::StringUtils::FormatFast(
                "[{0}, isLoaded = {1}, rootCount = {2}], hierarchy = {3}, asset = \"{4}\"", scene ? scene->name() : "",
                static_cast<bool>(scene), scene ? scene->rootCount() : 0,
                OrvenKit::EngineUtils::GetHierarchyPath(member->transform()), "unknown"));
        }
    }
}

void GOU_CustomTag::OnFieldsLoaded()
{
    Register();
    if (m_flags && !m_flags->empty()) {
        // The lookup set is not a registered field, so it is rebuilt from the loaded list.
        m_flagsLut.emplace();
        for (const std::string& flag : *m_flags) {
            if (!flag.empty()) {
                m_flagsLut->insert(flag);
            }
        }
        // The sizes differ when the list had empty or repeated names. It is then rewritten from
        // the set and sorted, since a hash set has no fixed order: "b", "", "a", "b" becomes "a",
        // "b", and defaultFlag changes from "b" to "a". A list without such names keeps its order.
        if (m_flagsLut->size() != m_flags->size()) {
            m_flags.emplace(m_flagsLut->begin(), m_flagsLut->end());
            std::ranges::sort(*m_flags);
        }
    }
}

void GOU_CustomTag::OnClonedFrom(const Object& source)
{
    const auto& other = static_cast<const GOU_CustomTag&>(source);
    m_tag = other.m_tag;
    m_flags = other.m_flags;
    m_flagsLut = other.m_flagsLut;
    // The registration state is not copied, as it tells of the source; the clone enters the map by
    // itself.
    Register();
}

void GOU_CustomTag::OnTeardown()
{
    if (Unregister()) {
        m_tag.clear();
    }
}

// The asset.

std::string GOU_CustomTagsAsset::AddTag() const
{
    // Takes the lowest free number: with CustomTag_0 and CustomTag_2 in the list, the result is
    // CustomTag_1.
    for (int32_t counter = 0;; ++counter) {
        std::string name = OrvenKit::StringUtils::FormatFast("{0}_{1}", DefaultPrefix, counter);
        if (std::ranges::find(_CustomTagList, name) == _CustomTagList.end()) {
            return name;
        }
    }
}

void GOU_CustomTagsAsset::RemoveByValue(std::string_view value)
{
    // Only the first match goes; later equal names stay.
    if (const auto found = std::ranges::find(_CustomTagList, value); found != _CustomTagList.end()) {
        _CustomTagList.erase(found);
    }
}

void GOU_CustomTagsAsset::RemoveByIndex(int32_t index)
{
    if (index >= 0 && index < std::ssize(_CustomTagList)) {
        _CustomTagList.erase(_CustomTagList.begin() + index);
    }
}

void GOU_CustomTagsAsset::Deduplicate()
{
    std::vector<std::string> kept;
    for (std::string& name : _CustomTagList) {
        if (std::ranges::find(kept, name) == kept.end()) {
            kept.push_back(std::move(name));
        }
    }
    _CustomTagList = std::move(kept);
}

} // namespace GOUtility
