#pragma once

#include "engine/core/Shared.h"
#include "engine/entities/Entity.h"
#include "game/Game.h"
#include "game/battle/session/UnitAhead.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <functional>
#include <string>
#include <string_view>

namespace DBConfig {
class BattlefieldItem;
}

namespace OrvenKit {
class AssetReference;
}

namespace TansyGame {

class Unit;

/// The battle's cache of loaded assets and of the entity prototypes made from them. The many small things of a battle
/// (drops, markers, monster missiles, effects glued to entities) are sprite entities cloned from one prototype per
/// asset and scale; units that live partly as scene objects and partly as entities (missiles, summons) are cloned from
/// one template unit per asset and scale. Both are known by the source key "path_scale×100". Nothing is evicted during
/// a battle; `ClearAll` at its end releases everything.
///
/// A prototype from `TryCreateSpriteEntity` is shared by every caller of that picture and must not be changed. A caller
/// that marks its prototype (a monster factory adds the monster's components) takes its own with
/// `CreateOwnSpriteEntity`, so that two kinds of monster that share a picture keep their own marks. Main thread only.
class BattleResource final : public BehaviourSingleton<BattleResource> {
    ENGINE_TYPE(BattleResource, BehaviourSingleton<BattleResource>);

public:
    /// The error of a copy asked of an entity that is no sprite.
    static constexpr std::string_view kNotASpriteLine = "当前资源不是sprite类型";
    static constexpr const char* BODY = "body";
    static constexpr const char* PHYSICS = "physics";
    static constexpr const char* COLLIDER = "collider";

    /// "{path}_{scale × 100 truncated}".
    static std::string GetSoureceEntityKey(std::string_view path, float scale);
    /// Writes the same key over `key`, in its own storage, for look-ups made often.
    static void WriteSoureceEntityKey(std::string& key, std::string_view path, float scale);

    /// A cached synchronous load; null for an empty path or an asset that is not there, which is not cached, so a later
    /// call tries again.
    static HandleRef<AssetReference> TryGetAsset(std::string_view path, const Type& type);
    template <class T>
    static HandleRef<AssetReference> TryGetAsset(std::string_view path)
    {
        return TryGetAsset(path, TypeOf<T>());
    }

    void Init();
    /// Builds the sprite prototype of every battlefield item, so that drops never find one missing.
    void CacheAllDropItemEntity();
    void ClearAll();
    void UnInit() { ClearAll(); }

    /// The shared sprite prototype of the template at `path`, built on first use at that scale; the null entity when
    /// the asset is missing or has no sprite at its root.
    Entity TryCreateSpriteEntity(std::string_view path, float scale);
    /// The same from a template at hand, under the key of `path` and `scale`.
    Entity TryCreateSpriteEntity(std::string_view path, float scale, Ref<SceneObject> sceneTemplate);
    /// A prototype of that picture that belongs to the caller alone: a copy of the shared one, never handed out again.
    Entity CreateOwnSpriteEntity(std::string_view path, float scale);
    /// A clone of a prototype already built; never builds one.
    Entity GetNewSpriteEntity(std::string_view path, float scale) const;
    /// The same for a battlefield item's picture, at the size in percent that its row gives: a drop, and the room made
    /// ahead for drops, find the one prototype by it.
    Entity TryCreateItemEntity(const DBConfig::BattlefieldItem& item);
    Entity GetNewItemEntity(const DBConfig::BattlefieldItem& item) const;
    /// A drawn sprite with its own slot in its sheet; the null entity for a prototype that is no sprite.
    static Entity CloneSpriteEntity(Entity prototype);

    /// The template unit of `path` at `scale`, built on first use; null when the template lacks "body" or "physics",
    /// or the stored unit is not a T.
    template <class T>
    Shared<T> GetOrCreateUnitEntity(std::string_view path, float scale, int32_t cfgId, bool updatePositionByEcs)
    {
        return std::dynamic_pointer_cast<T>(
            GetOrCreateUnit(path, scale, cfgId, updatePositionByEcs, [] { return MakeShared<T>(); }));
    }

    /// A new unit cloned from a template unit: the template's entities stay disabled and its object inactive.
    template <class T>
    static Shared<T> CloneUnitEntity(const Shared<T>& src, int32_t cfgId)
    {
        return std::dynamic_pointer_cast<T>(CloneUnit(src, cfgId, [] { return MakeShared<T>(); }));
    }
    /// The same, into `ahead` when it holds a clone made ahead from that template, which it then no longer holds.
    template <class T>
    static Shared<T> CloneUnitEntity(const Shared<T>& src, int32_t cfgId, UnitAhead& ahead)
    {
        return std::dynamic_pointer_cast<T>(CloneUnit(src, cfgId, [] { return MakeShared<T>(); }, &ahead));
    }
    /// A clone of the template unit made ahead, its unit a T; empty without a template.
    template <class T>
    static UnitAhead CloneUnitAhead(const Shared<T>& src)
    {
        return CloneAhead(src, [] { return MakeShared<T>(); });
    }
    /// Ends a clone made ahead that no kind came for, its model with it.
    static void LetGo(UnitAhead& ahead);

    /// Builds a unit from the template at `path`; see `GetOrCreateUnitEntity`.
    template <class T>
    Shared<T> SpawnUnit(std::string_view path, float scale, int32_t cfgId, bool updatePositionByEcs)
    {
        return std::dynamic_pointer_cast<T>(
            SpawnUnit(path, scale, cfgId, updatePositionByEcs, [] { return MakeShared<T>(); }));
    }

    using UnitMaker = std::function<Shared<Unit>()>;
    Shared<Unit> GetOrCreateUnit(std::string_view path, float scale, int32_t cfgId, bool updatePositionByEcs,
                                 const UnitMaker& make);
    Shared<Unit> SpawnUnit(std::string_view path, float scale, int32_t cfgId, bool updatePositionByEcs,
                           const UnitMaker& make);
    static Shared<Unit> CloneUnit(const Shared<Unit>& src, int32_t cfgId, const UnitMaker& make,
                                  UnitAhead* ahead = nullptr);
    static UnitAhead CloneAhead(const Shared<Unit>& src, const UnitMaker& make);

    int32_t prototypeCount() const { return m_soureceEntity.Count(); }
    int32_t templateUnitCount() const { return m_soureceUnitEntity.Count(); }

protected:
    void OnUninitialize() override { ClearAll(); }

private:
    static Dictionary<std::string, HandleRef<AssetReference>>& assetCache();

    Dictionary<std::string, Entity> m_soureceEntity;
    /// The key of the last lookup, kept so that finding a prototype that exists allocates nothing.
    mutable std::string m_lookupKey;
    Dictionary<std::string, Shared<Unit>> m_soureceUnitEntity;
};

} // namespace TansyGame
