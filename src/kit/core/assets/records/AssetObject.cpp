/*
 * Runs the life cycle of pooled records that tie loaded objects to their origin, bundle reference
 * and owner. The factories take a record from the pool, set its objects and pass it to `Fill`,
 * which copies the origin, takes the bundle reference and lets a hook substitute objects. `Delete`
 * goes the other way: the unload empties what the record holds, `Reset` clears the rest, and only
 * then does the record return to the pool. The unload comes before `Reset` because it still needs
 * the destroy callback, the discard mark and the load path.
 */
#include "kit/core/assets/records/AssetObject.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/assets/loading/AssetPaths.h"
#include "kit/core/assets/memory/AssetMemoryRecord.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/assets/records/ObjectNames.h"

#include <tuple>

namespace OrvenKit {

namespace {

/// From here up to the loader's caller.
constexpr int32_t kLoaderFrames = 4;

struct AssetObjectTracing {
    bool isOn = true;
};

void UnloadUnlessShared(Ref<Object> object)
{
    if (object && !object->Is<SceneObject>() && !object->Is<DataAsset>()) {
        Resources::UnloadAsset(object);
    }
}

} // namespace

std::string AssetOwner::ToString() const
{
    // Level and holder appear only when set: an `AssetCache` owner of level 3 at address 0x1f00
    // gives `AssetCache,3,1f00`, an unowned record just `None`.
    std::string text(EnumName(id));
    if (level != 0) {
        text += StringUtils::Format(",{0}", level);
    }
    if (obj != nullptr) {
        text += StringUtils::Format(",{0:x}", reinterpret_cast<uintptr_t>(obj));
    }
    return text;
}

AssetObject::Hooks& AssetObject::hooks()
{
    return Service<Hooks>();
}

bool AssetObject::debugTracing()
{
    return Service<AssetObjectTracing>().isOn;
}

void AssetObject::SetDebugTracing(bool tracing)
{
    if (std::exchange(Service<AssetObjectTracing>().isOn, tracing) != tracing) {
        ULogFile::sharedInstance().Log("AssetLoader.debugTracing = {0}", tracing);
    }
}

std::string AssetObject::AppendExtraStackInfo(std::string_view callStack)
{
    std::string extra;
    if (hooks().parseCallstackExtraInfo && !callStack.empty()) {
        Silently([&] { extra = hooks().parseCallstackExtraInfo(callStack); });
    }
    return extra.empty() ? std::string(callStack)
                         : StringUtils::Format("{0}{1}[Extra]{2}{3}", callStack, "\n", "\n", extra);
}

HandleRef<AssetObject> AssetObject::New(Ref<Object> o, const AssetOrigin& origin)
{
    AssetObject& record = Take();
    record.m_obj = o;
    return record.Fill(origin);
}

HandleRef<AssetObject> AssetObject::New(Objects objects, const AssetOrigin& origin)
{
    AssetObject& record = Take();
    // Read before `ObjectNames::For`, which may sort the vector in place.
    record.m_obj = objects.empty() ? nullptr : objects.front();
    // A single object needs no table, as lookups then fall back to the main object. With more, the
    // table must be built before the move below, since its indexes refer to the order that `For`
    // leaves in the vector.
    if (objects.size() > 1) {
        record.m_objNames = ObjectNames::For(objects, origin.loadPath, origin.loadType);
    }
    record.m_objs = std::move(objects);
    return record.Fill(origin);
}

AssetObject::AssetObject() = default;

AssetObject::~AssetObject() = default;

HandleRef<AssetObject> AssetObject::NewWithoutUnload(Ref<Object> o, const AssetOrigin& origin)
{
    HandleRef<AssetObject> handle = New(o, origin);
    // `UnloadInternal` runs this before it unloads anything, so `UnloadObjects` then finds no
    // objects. The raw pointer suffices because the callback is stored in the record itself.
    handle->m_onDestroy = [record = handle.get()] { record->DropObjects(); };
    return handle;
}

HandleRef<AssetObject> AssetObject::Fill(const AssetOrigin& origin)
{
    const bool isTraced = origin.loadCallStack.empty() && UDebug::enabled() && debugTracing();
    m_loadCallStack = AppendExtraStackInfo(isTraced ? UDebug::GetCallStack(kLoaderFrames) : origin.loadCallStack);
    m_loadFrame = Time::frameCount();
    m_loadTimeMS = Utils::GetSystemTicksMS64();
    m_loadPath = origin.loadPath;
    m_fullAssetPath = origin.fullAssetPath;
    // Stays null when there is neither a type nor an object, as in a record that waits for
    // `PostAttachAsset`.
    m_loadType = origin.loadType == nullptr && m_obj ? &m_obj->GetType() : origin.loadType;
    m_loadFlags = origin.loadFlags;
    if (origin.abRef) {
        m_ref = *origin.abRef;
        m_ref.hash = 0;
        // `m_loadPath` must be set by now: the reference is taken under it, and released under it
        // again in `UnloadInternal`.
        Silently([this] { m_ref.Take(m_loadPath); });
    }
    const bool isSomething = m_obj || !m_loadPath.empty() || !m_fullAssetPath.empty();
    if (AssetMemoryRecord::profilerEnabled() && isSomething) {
        m_memoryRecord = std::make_unique<AssetMemoryRecord>();
        m_memoryRecord->Collect(m_fullAssetPath.empty() ? m_loadPath : m_fullAssetPath, m_obj);
    }
    if (AssetMemoryRecordsManager::valid()) {
        AssetMemoryRecordsManager::sharedInstance().RecordAssetObject(*this);
    }
    ApplyBackup();
    return this;
}

void AssetObject::ApplyBackup()
{
    if (!hooks().backupCtor) {
        return;
    }
    Silently([this] { m_backup = hooks().backupCtor(m_obj, m_objs); });
    const bool hasSource = m_backup.srcObj || !m_backup.srcObjs.empty();
    const bool hasSubstitute = m_backup.obj || !m_backup.objs.empty();
    if (m_backup.flags != 0 && hasSource && hasSubstitute) {
        // Replaced even by an empty list, which turns an array record into a single-object one. If
        // the backup has no single object, the first of its list becomes the main one.
        m_objs = m_backup.objs;
        m_obj = m_backup.obj || m_objs.empty() ? m_backup.obj : m_objs.front();
    }
}

bool AssetObject::PostAttachAsset(const HandleRef<AssetObject>& handle, Ref<Object> o, const Type* loadType,
                                  std::function<void()> onDestroy, bool withoutUnload)
{
    AssetObject* record = handle.get();
    if (record == nullptr || record->m_obj || (onDestroy && record->m_onDestroy)) {
        return false;
    }
    record->m_obj = o;
    record->m_loadType = loadType == nullptr && o ? &o->GetType() : loadType;
    if (withoutUnload) {
        // The objects go first, so `onDestroy` runs on a record that is already empty, and the
        // rest of the unload finds nothing to unload.
        record->m_onDestroy = [record, onDestroy = std::move(onDestroy)] {
            record->DropObjects();
            if (onDestroy) {
                onDestroy();
            }
        };
    } else if (onDestroy) {
        record->m_onDestroy = std::move(onDestroy);
    }
    return true;
}

void AssetObject::Delete(HandleRef<AssetObject>& handle)
{
    // The handle may be a member of something that the unload's callbacks reuse, so it is cleared first.
    AssetObject* record = std::exchange(handle, nullptr).get();
    // The mark stops a nested call that reaches the same record through another handle, from one
    // of the record's callbacks. That other handle is still cleared.
    if (record == nullptr || std::exchange(record->m_isDeleting, true)) {
        return;
    }
    if (AssetMemoryRecordsManager::valid()) {
        AssetMemoryRecordsManager::sharedInstance().RemoveAssetObject(*record);
    }
    record->Unload();
    record->Reset();
    record->GiveBack();
}

void AssetObject::UnloadInternal(bool deep)
{
    const ID64 id = GetRefID();
    if (id == ID64::Zero) {
        return;
    }
    // Runs from a copy: the callback may delete the record, and `Reset` would then clear
    // `m_onDestroy` in the middle of its own call.
    if (const std::function<void()> onDestroy = m_onDestroy) {
        Utils::PCall(onDestroy);
        // A different id means that the callback ended this use of the record, so its state must
        // no longer be touched.
        if (GetRefID() != id) {
            return;
        }
    }

    bool isHandled = false;
    if (hooks().unloadAssetHook) {
        Utils::PCall([&] { isHandled = hooks().unloadAssetHook(m_obj, m_objs, m_backup, deep); });
    }
    // A weak unload skips only this step: the hook above runs either way, and everything below is
    // still let go.
    if (deep && !isHandled) {
        Utils::PCall([this] { UnloadObjects(); });
    }
    if (hooks().backupDtor) {
        Utils::PCall([this] { hooks().backupDtor(m_backup); });
    }

    DropObjects();
    m_backup = {};
    m_objName.clear();
    m_objNames = nullptr;
    Utils::PCall([this] { m_ref.Release(m_loadPath); });
    m_ref.Reset();
    m_memoryRecord.reset();
}

void AssetObject::UnloadObjects()
{
    if (m_objs.empty()) {
        UnloadUnlessShared(m_obj);
        return;
    }
    // A sprite's texture is an asset of its own, so it joins the list, behind all the objects: two
    // sprites of one sheet give sprite, sprite, texture, texture. Appending to a copy leaves
    // `m_objs` unchanged while it is walked.
    Objects doomed = m_objs;
    for (const Ref<Object> object : m_objs) {
        if (const Ref<Sprite> sprite = object.As<Sprite>()) {
            doomed.emplace_back(sprite->texture());
        }
    }
    for (const Ref<Object> object : doomed) {
        UnloadUnlessShared(object);
    }
}

void AssetObject::DropObjects()
{
    m_obj = nullptr;
    m_objs.clear();
}

// Clears what `UnloadInternal` leaves; the objects, names, backup and bundle reference are gone by
// now. Both marks must go back to false, or the next user of the pooled record could neither
// delete it nor unload its objects.
void AssetObject::Reset()
{
    m_loadType = nullptr;
    m_loadFlags = AssetLoadFlag::None;
    m_loadPath.clear();
    m_fullAssetPath.clear();
    m_loadCallStack.clear();
    m_loadTimeMS = 0;
    m_loadFrame = -1;
    m_managerPath.clear();
    m_onDestroy = nullptr;
    m_memoryRecord.reset();
    m_owner = {};
    m_discarded = false;
    m_isDeleting = false;
}

std::pair<bool, AssetOwner> AssetObject::SetOwner(Owner::Scope scope, const void* owner)
{
    // Equal levels do not take over either: a spawn pool (3) cannot take a record from an asset
    // cache (3), but can from the load queue (2). On refusal the pair carries the current owner.
    if (m_owner.level >= scope.level) {
        return {false, m_owner};
    }
    return {true, std::exchange(m_owner, {scope.id, scope.level, owner})};
}

bool AssetObject::IsOwnedBy(Owner::Scope scope, const void* owner) const
{
    return m_owner == Owner{scope.id, scope.level, owner};
}

bool AssetObject::isSceneObject() const
{
    return m_obj && m_obj->Is<SceneObject>();
}

const std::string& AssetObject::name() const
{
    // Cached on first use, so a name that was asked for earlier outlives `DropObjects`.
    // `UnloadInternal` clears it.
    if (m_objName.empty() && m_obj) {
        m_objName = m_obj->name();
    }
    return m_objName;
}

Ref<Object> AssetObject::FindObject(std::string_view name, const Type* type) const
{
    if (m_objNames) {
        return m_objNames->Find(m_objs, name, type);
    }
    return m_obj && name == this->name() && (type == nullptr || m_obj->GetType().IsA(*type)) ? m_obj : nullptr;
}

std::string_view AssetObject::GetNameOfObjects(int32_t index) const
{
    if (m_objNames) {
        return m_objNames->NameAt(index);
    }
    return index == 0 ? std::string_view(name()) : std::string_view();
}

int64_t AssetObject::lifeTimeMS() const
{
    return m_loadTimeMS == 0 ? -1 : Utils::GetSystemTicksMS64() - m_loadTimeMS;
}

int64_t AssetObject::memoryUsedSize() const
{
    return m_memoryRecord ? m_memoryRecord->memoryUsedSize() : -1;
}

const AssetBundleRef& AssetObject::abRef() const
{
    static const AssetBundleRef none;
    return m_ref.owner ? m_ref : none;
}

void AssetObject::SetManagerKey(std::string_view key)
{
    if (m_managerPath.empty()) {
        m_managerPath = key;
    }
}

int32_t AssetObject::CompareTo(const AssetObject& other) const
{
    // Tuples compare field by field. `false` sorts before `true`, so the test against `Level` puts
    // scenes first; a record with no type has an empty type name and comes right after them. An
    // unmeasured size of -1 counts as 0, so between it and a measured 0 the path decides.
    const auto keyOf = [](const AssetObject& record) {
        const Type* type = record.m_loadType;
        return std::tuple(type != &TypeOf<AssetLoader::Level>(), type ? std::string_view(type->name()) : "",
                          std::string_view(record.name()), std::max<int64_t>(record.memoryUsedSize(), 0),
                          std::string_view(record.m_loadPath), record.m_loadTimeMS);
    };
    const std::strong_ordering order = keyOf(*this) <=> keyOf(other);
    return (order > 0) - (order < 0);
}

} // namespace OrvenKit
