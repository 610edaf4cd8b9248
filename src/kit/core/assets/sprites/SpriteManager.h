#pragma once

#include "engine/core/Event.h"
#include "kit/base/runtime/singletons/Singleton.h"
#include "kit/core/assets/sprites/SpriteBank.h"
#include "kit/core/assets/sprites/SpriteKey.h"

#include <array>
#include <optional>

namespace OrvenKit {

/// Finds the sheet that holds a sprite, in the sprite bank or the atlas bank. Each bank may have a patch for each asset
/// variant, and the current variant's is searched first. It also counts the sprites in use, to report leaks at the end.
class SpriteManager final : public Singleton<SpriteManager> {
public:
    using SpriteKey = OrvenKit::SpriteKey;

    /// For the run.
    struct Options {
        /// Only patches whose variant begins so are read. It must be set before the manager is created.
        std::string variantGroup;
        /// Makes searches of any bank, and of groups, look at the atlas bank alone.
        bool atlasSpriteEnabled = false;
    };

    static Options& options();
    static std::string GetSpriteDatabaseCfgFullPath();
    static std::string GetAtlasSpriteDatabaseCfgFullPath();

    /// A sheet goes by its asset path, and a group as "@name". `kAtlasBank` searches that bank alone, and the others
    /// both. The key is empty when there is no such sprite.
    SpriteKey GetSprite(std::string_view name, std::string_view assetPathOrGroupName,
                        int32_t bankId = SpriteKey::kAnyBank, std::string_view patchName = {}) const;
    SpriteKey FindSpriteFromGroup(std::string_view name, std::string_view groupName) const;

    /// These return the new count; -1 for a key that names no sprite.
    int32_t Sprite_AddRef(const SpriteKey& key, Ref<Sprite> sprite);
    int32_t Sprite_Release(const SpriteKey& key);

    /// Reads both banks, the first from that file if it exists. Throws when one is invalid.
    bool Reload(const std::string& spriteDatabasePath = {});
    /// Drops the sheets that the bundles lack. Without a white list they are reported only in debug mode; with one, all
    /// but those whose path begins with one of its entries.
    void ValidateAssets(int32_t bankId, bool report, bool asError, std::span<const std::string> whiteList = {});
    void OnAssetVariantChange(const std::string& newVariant, const std::string& oldVariant);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    struct Database {
        void Load(const std::string& fullPath);

        SpriteBank main;
        Dictionary<std::string, SpriteBank> patches;
    };

    struct SpriteRef {
        Ref<Sprite> sprite;
        int32_t refCount = 0;
    };

    /// `find` gives a bank's sheet index, or -1.
    template <class Find>
    SpriteKey Search(std::string_view name, bool isAtlasOnly, std::string_view patchName, Find&& find) const;
    SpriteKey Resolve(const SpriteKey& key) const;

    /// By bank number.
    std::array<Database, 2> m_databases;
    /// Taken from the global status at the first lookup, unless a change comes first.
    mutable std::optional<std::string> m_curVariant;
    Dictionary<SpriteKey, SpriteRef> m_spriteCache;
    Engine::Subscription m_variantChanged;
};

} // namespace OrvenKit
