#pragma once

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/decoding/AssetLibrary.h"
#include "engine/assets/format/BundleReader.h"
#include "engine/core/Value.h"
#include "engine/scene/SceneObject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Turns the entries of one bundle file into engine objects, and remembers them. Faults are logged, never thrown.
class AssetStore : public std::enable_shared_from_this<AssetStore> {
public:
    explicit AssetStore(std::unique_ptr<BundleReader> reader);

    const std::string& name() const { return m_reader->name(); }
    const std::vector<std::string>& assetPaths() const { return m_assetPaths; }
    const std::vector<std::string>& scenePaths() const { return m_scenePaths; }
    bool Contains(std::string_view path) const { return m_reader->Find(path) != nullptr; }

    /// The stored bytes that a load would have to read.
    size_t CostOf(std::string_view path) const;

    /// The asset's objects of that type; for a component type, those on a template's root.
    std::vector<Ref<Object>> Load(std::string_view path, const Type& type);

    /// A fresh set of the scene's roots, asleep as templates.
    std::optional<std::vector<Ref<SceneObject>>> BuildScene(std::string_view path);

    void DestroyLoaded();

    /// Lets go of the file, and leaves what was loaded to the library's orphans. A payload that a decoder has put off
    /// reading is read first and kept for it.
    void Close();

private:
    using Entry = BundleReader::Entry;

    struct Loaded {
        std::vector<Ref<Object>> objects;
        bool isLoading = false;
        /// What it refers to in other assets: it is whole only while these are what those assets load as.
        std::vector<AssetLibrary::Reference> references;
        bool isAdopted = false; ///< It comes from an earlier opening of the bundle, whose users may still hold it.
    };

    const Loaded& LoadEntry(const Entry& entry);
    bool Adopt(const Entry& entry, Loaded& loaded);
    /// The object is what the asset at that path loads as now, or lives on after its bundle has closed.
    bool IsCurrent(const AssetLibrary::Reference& reference);
    bool Decode(const Entry& entry, Loaded& loaded);
    Ref<Object> Follow(const Value& reference, const Entry& from);

    /// A payload that its decoder reads again when it needs it.
    struct LaterRead {
        std::weak_ptr<AssetStore> store;
        const Entry* entry = nullptr; ///< The store's, so good only while it lives.
        std::string path;
        size_t index = 0;
        std::optional<Bytes> kept; ///< Read as the store closed.
    };
    ReadPayload ReadLater(const Entry& entry, size_t index);
    /// Empty, and logged, when it cannot be read.
    Bytes ReadPayloadOf(const Entry& entry, size_t index);

    std::unique_ptr<BundleReader> m_reader;
    std::vector<std::string> m_assetPaths;
    std::vector<std::string> m_scenePaths;
    std::map<const Entry*, Loaded> m_loaded;
    /// Those whose readers have not been called yet, or have gone.
    std::vector<std::weak_ptr<LaterRead>> m_laterReads;
};

} // namespace Engine
