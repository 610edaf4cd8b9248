/*
 * Switches named groups of scene objects, keeps objects with the same custom tag mutually
 * exclusive, and finds a target object by tag. The exclusive part rests on one registry, shared by
 * the mutex components, that maps a custom tag to an ordered member list; enabling or disabling a
 * component reorders its list and switches another member. That switching sets off the same
 * callbacks on the other member, so a counter in the registry makes the nested calls return at
 * once. The searcher does not use the registry: it keeps its last result with the settings it was
 * found under, and target() searches again when either no longer fits.
 */
#include "objects/utilities/GOU_SceneObjectGroups.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_CustomTag.h"

#include <algorithm>
#include <map>

namespace GOUtility {

using namespace Engine;

namespace {

using MemberList = std::vector<Ref<GOU_SceneObjectMutex>>;

struct MutexRegistry {
    // The transparent comparison lets a string_view be looked up without building a string. Map
    // nodes do not move, so a list reference from Members() stays valid when other tags are added.
    std::map<std::string, MemberList, std::less<>> all;
    // Above zero while a mutex is switching other members.
    int32_t skip = 0;
};

MutexRegistry& SceneObjectGroupsRegistry()
{
    return Service<MutexRegistry>();
}

/// Keeps the mutex callbacks that its own switching sets off from running their logic.
class SkipScope {
public:
    SkipScope() { ++SceneObjectGroupsRegistry().skip; }
    ~SkipScope() { --SceneObjectGroupsRegistry().skip; }
    // A copy would lower the counter a second time for a single raise, so copying is ruled out.
    SkipScope(const SkipScope&) = delete;
    SkipScope& operator=(const SkipScope&) = delete;
};

// A null member carries no tag, not even the empty one, while a live member without a
// GOU_CustomTag counts as carrying the empty tag.
bool CarriesTag(const Ref<GOU_SceneObjectMutex>& member, std::string_view tag)
{
    const Ref<GOU_CustomTag> custom = member ? member->GetComponent<GOU_CustomTag>() : nullptr;
    return member && (custom ? std::string_view(custom->customTag()) : std::string_view()) == tag;
}

// Switching on an object below an inactive parent would not make it active in the hierarchy, so
// both callbacks pass over such members. An object without a parent qualifies.
bool ParentIsActive(const GOU_SceneObjectMutex& member)
{
    const Ref<Transform> parent = member.transform()->parent();
    return !parent || parent->sceneObject()->activeInHierarchy();
}

} // namespace

ENGINE_REGISTER(GOU_SceneObjectGroups::GroupInfo)
{
    type.Field("groupName", &GOU_SceneObjectGroups::GroupInfo::groupName);
    type.Field("groupObjs", &GOU_SceneObjectGroups::GroupInfo::groupObjs);
}

ENGINE_REGISTER(GOU_SceneObjectGroups)
{
    type.Field("groupInfos", &GOU_SceneObjectGroups::groupInfos);
    type.Method("SetAllActive", &GOU_SceneObjectGroups::SetAllActive);
    type.Method("ShowOnly", &GOU_SceneObjectGroups::ShowOnly);
}

ENGINE_REGISTER(GOU_SceneObjectMutex) {}

ENGINE_REGISTER(GOU_SceneObjectSearcher)
{
    type.Field("m_customTag", &GOU_SceneObjectSearcher::m_customTag);
    type.Field("m_includeInactive", &GOU_SceneObjectSearcher::m_includeInactive);
    type.Field("m_useCustomTag", &GOU_SceneObjectSearcher::m_useCustomTag);
    type.Property("target", &GOU_SceneObjectSearcher::target);
}

// Groups.

void GOU_SceneObjectGroups::SetAryObjActive(std::span<const Ref<SceneObject>> objects, bool active)
{
    for (const Ref<SceneObject>& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

void GOU_SceneObjectGroups::SetAllActive(bool active)
{
    // Walks a copy, because SetActive can run callbacks that change groupInfos during the loop.
    for (const GroupInfo& group : std::vector(groupInfos)) {
        SetAryObjActive(group.groupObjs, active);
    }
}

bool GOU_SceneObjectGroups::SetGroupActive(const std::string& groupName, bool active, bool isMutex)
{
    const std::vector<GroupInfo> groups = groupInfos;
    const auto found = std::ranges::find_if(
        groups, [&](const GroupInfo& group) { return Text::EqualsIgnoreCase(group.groupName, groupName); });
    if (found == groups.end()) {
        return false;
    }
    if (!isMutex) {
        SetAryObjActive(found->groupObjs, active);
        return false;
    }
    const auto foundIndex = static_cast<size_t>(found - groups.begin());
    // With three groups, switching off the one at index 2 picks (2 + 1) % 3 = 0, the first. With a
    // single group the result is that group itself, so it stays on.
    const size_t chosen = active ? foundIndex : (foundIndex + 1) % groups.size();
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i != chosen) {
            SetAryObjActive(groups[i].groupObjs, false);
        }
    }
    // Comes after the others are switched off, so that an object listed in both the chosen group
    // and another one ends up active.
    SetAryObjActive(groups[chosen].groupObjs, true);
    return false;
}

// The mutex.

const std::string& GOU_SceneObjectMutex::customTag()
{
    // The component is looked up until one is found and then kept. While there is none, the tag
    // read last is returned, which is empty at first.
    if (!m_tagObject) {
        m_tagObject = GetComponent<GOU_CustomTag>();
    }
    if (m_tagObject) {
        m_lastCustomTag = m_tagObject->customTag();
    }
    return m_lastCustomTag;
}

// Returns a copy and adds no entry for an unknown tag, so later switching does not alter a list
// the caller is walking.
std::vector<Ref<GOU_SceneObjectMutex>> GOU_SceneObjectMutex::MembersOf(std::string_view tag)
{
    const auto found = SceneObjectGroupsRegistry().all.find(tag);
    return found == SceneObjectGroupsRegistry().all.end() ? std::vector<Ref<GOU_SceneObjectMutex>>() : found->second;
}

MemberList& GOU_SceneObjectMutex::Members()
{
    MutexRegistry& registry = SceneObjectGroupsRegistry();
    // Must be copied before customTag() runs, since that call overwrites m_lastCustomTag. After a
    // change from "a" to "b", this is how the list of "a" is still found and cleared of this
    // member.
    const std::string previous = m_lastCustomTag;
    const std::string current = customTag();
    if (!previous.empty() && previous != current) {
        if (const auto old = registry.all.find(previous); old != registry.all.end() && !old->second.empty()) {
            std::erase_if(old->second,
                          [&](const Ref<GOU_SceneObjectMutex>& member) { return !CarriesTag(member, previous); });
        }
    }
    const auto [list, made] = registry.all.try_emplace(current);
    if (!made) {
        // Also drops null references, which is why the callbacks can dereference the members they
        // get without a check. A list just made is empty and needs no pass.
        std::erase_if(list->second,
                      [&](const Ref<GOU_SceneObjectMutex>& member) { return !CarriesTag(member, current); });
    }
    return list->second;
}

void GOU_SceneObjectMutex::OnEnabled()
{
    // Returning before Members() matters too: the outer call is still walking the list by
    // reference, and a nested change would invalidate it.
    if (SceneObjectGroupsRegistry().skip != 0) {
        return;
    }
    const SkipScope skipping;
    MemberList& members = Members();
    const Ref<GOU_SceneObjectMutex> self = this;
    // Switches off the first other member whose parent is active, then stops. With [A, B, C] and C
    // enabled, A goes off and swaps with B, giving [B, A, C]; C then swaps to the front, giving
    // [C, A, B].
    for (size_t i = 0; i < members.size(); ++i) {
        const Ref<GOU_SceneObjectMutex> other = members[i];
        if (other == self || !ParentIsActive(*other)) {
            continue;
        }
        if (other->sceneObject()->activeSelf()) {
            other->sceneObject()->SetActive(false);
        }
        if (i != 1 && members.size() >= 2) {
            std::swap(members[i], members[1]);
        }
        break;
    }
    const auto mine = std::ranges::find(members, self);
    if (mine == members.end()) {
        members.insert(members.begin(), self);
    } else if (members.size() >= 2) {
        std::iter_swap(mine, members.begin());
    }
}

void GOU_SceneObjectMutex::OnDisabled()
{
    if (SceneObjectGroupsRegistry().skip != 0) {
        return;
    }
    const SkipScope skipping;
    MemberList& members = Members();
    const Ref<GOU_SceneObjectMutex> self = this;
    const auto mine = std::ranges::find(members, self);
    if (mine != members.end()) {
        const auto start = static_cast<size_t>(mine - members.begin());
        members.erase(mine);
        // Starts at the place this member held and wakes the first one whose parent is active.
        // Disabling A in [A, B, C] leaves [B, C]; B goes on and A is put behind it: [B, A, C]. If
        // B's parent is inactive, C goes on instead and the list becomes [C, B, A].
        for (size_t i = start; i < members.size(); ++i) {
            const Ref<GOU_SceneObjectMutex> other = members[i];
            if (!ParentIsActive(*other)) {
                continue;
            }
            if (!other->sceneObject()->activeSelf()) {
                other->sceneObject()->SetActive(true);
            }
            size_t found = i;
            if (found != 0) {
                std::swap(members[found], members[0]);
            }
            members.insert(members.begin() + static_cast<ptrdiff_t>(found) + 1, self);
            return;
        }
    }
    // Reached when this member was not listed, or when nobody after it could be switched on; it
    // then waits at the end.
    members.push_back(self);
}

// The searcher.

void GOU_SceneObjectSearcher::SetIncludeInactive(bool include)
{
    // With a custom tag in force at the time of the call, a request to include inactive objects is
    // stored as false.
    const bool stored = include && (!m_useCustomTag || m_customTag.empty());
    if (stored != m_includeInactive) {
        m_includeInactive = stored;
        // Forgets the target without a notification, so the next successful search reports null as
        // the previous object.
        m_sceneObject = nullptr;
    }
}

void GOU_SceneObjectSearcher::SetCustomTag(std::string_view tag)
{
    m_useCustomTag = !tag.empty();
    if (tag.empty()) {
        m_includeInactive = false;
    }
    if (m_customTag != tag) {
        m_customTag = tag;
        m_sceneObject = nullptr;
    }
}

// Needs a non-null m_sceneObject, which target() checks first. In engine-tag mode a kept object
// whose tag now differs from this object's is stale, but an untagged one is not.
bool GOU_SceneObjectSearcher::IsStale() const
{
    if (!m_includeInactive && !m_sceneObject->activeInHierarchy()) {
        return true;
    }
    const std::string& tag = m_sceneObject->tag();
    return !m_useCustomTag && tag != SceneObject::kUntagged && tag != sceneObject()->tag();
}

Ref<SceneObject> GOU_SceneObjectSearcher::target()
{
    if (m_sceneObject && !IsStale()) {
        const bool sameTag = m_useCustomTag ? m_customTag == m_lastCustomTag : sceneObject()->tag() == m_lastTag;
        if (sameTag && m_lastUseCustomTag == m_useCustomTag && m_lastIncludeInactive == m_includeInactive) {
            return m_sceneObject;
        }
    }
    const std::string tag = m_useCustomTag ? m_customTag : sceneObject()->tag();
    ChangeTarget(Find(sceneObject(), tag, m_useCustomTag, m_includeInactive));
    // Settings are recorded only for a search that found something. After a failed one
    // m_sceneObject is null, so the next call searches again.
    if (m_sceneObject) {
        (m_useCustomTag ? m_lastCustomTag : m_lastTag) = tag;
        m_lastUseCustomTag = m_useCustomTag;
        m_lastIncludeInactive = m_includeInactive;
    }
    return m_sceneObject;
}

// An engine tag prefers another object and falls back to self when nobody else has it. A custom
// tag has no such fallback and may give null, as do an empty tag and the untagged one.
Ref<SceneObject> GOU_SceneObjectSearcher::Find(const Ref<SceneObject>& self, std::string_view tag, bool useCustomTag,
                                               bool includeInactive)
{
    if (tag.empty()) {
        return nullptr;
    }
    if (!useCustomTag) {
        if (tag == SceneObject::kUntagged) {
            return nullptr;
        }
        for (const Ref<SceneObject>& object : Scenes::FindWithTag(tag)) {
            if (object && object != self && object->tag() == tag) {
                return object;
            }
        }
        return self;
    }
    std::vector<Ref<SceneObject>> found;
    GOU_CustomTag::FindSceneObjectsWithCustomTag(tag, &found, includeInactive, false);
    for (const Ref<SceneObject>& object : found) {
        if (object && (includeInactive || object->activeInHierarchy())) {
            return object;
        }
    }
    return nullptr;
}

Ref<SceneObject> GOU_SceneObjectSearcher::ChangeTarget(Ref<SceneObject> target)
{
    if (target != m_sceneObject) {
        // The new target is stored before the handler runs, so a handler that reads it sees the
        // current one. Setting the same target again notifies nobody.
        const Ref<SceneObject> previous = std::exchange(m_sceneObject, target);
        OnTargetObjectChanged(previous, target);
    }
    return m_sceneObject;
}

void GOU_SceneObjectSearcher::OnCreate()
{
    // Custom-tag mode with an empty tag could never find anything, so such data falls back to the
    // engine tag before the derived class gets its OnAwake.
    if (m_useCustomTag && m_customTag.empty()) {
        m_useCustomTag = false;
        m_customTag.clear();
    }
    OnAwake();
}

void GOU_SceneObjectSearcher::OnTeardown()
{
    OnFinish();
}

} // namespace GOUtility
