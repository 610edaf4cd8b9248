/*
 * Loads the assets of one bundle and keeps one record for each entry asked for, so that a second
 * Load gives the same objects. A new record is filled by LoadEntry, which first tries to adopt an
 * orphan of an earlier opening and otherwise decodes the stored bytes. Both ways follow references
 * into other assets and so come back to LoadEntry, in this store or another; the record's
 * isLoading flag is what ends a circle. Scenes skip the records and are decoded anew for each
 * call. Close passes living objects to the library and must settle the postponed reads before the
 * reader closes.
 */
#include "engine/assets/decoding/AssetStore.h"

#include "engine/assets/decoding/AssetLibrary.h"
#include "engine/assets/decoding/ObjectReader.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/scene/Component.h"

#include <algorithm>

#include <fmt/format.h>

namespace Engine {
namespace {

// Depth is counted in the library, so a chain that runs through several bundles adds up: the 64th
// load inside the others still runs, the 65th throws.
constexpr int32_t kMaxLoadDepth = 64;

bool IsScene(std::string_view path)
{
    return Text::EndsWithIgnoreCase(path, BundleFormat::kSceneExtension);
}

// An empty list counts as dead, though all_of alone would pass it. A load that failed leaves such
// a list, and it must not become an orphan.
bool AreAlive(const std::vector<Ref<Object>>& objects)
{
    return !objects.empty() && std::ranges::all_of(objects, [](Ref<Object> object) { return bool(object); });
}

// The list is emptied before the first object is destroyed, so whatever looks at it meanwhile
// finds no half-destroyed set.
void DestroyEach(std::vector<Ref<Object>>& objects)
{
    std::ranges::for_each(std::exchange(objects, {}), DestroyNow);
}

} // namespace

AssetStore::AssetStore(std::unique_ptr<BundleReader> reader) : m_reader(std::move(reader))
{
    // The parameter has been moved from by now, hence the member.
    for (const Entry& entry : m_reader->entries()) {
        (IsScene(entry.path) ? m_scenePaths : m_assetPaths).push_back(entry.path);
    }
}

// Zero for an unknown path, and for an entry that already has a record.
size_t AssetStore::CostOf(std::string_view path) const
{
    const Entry* entry = m_reader->Find(path);
    return entry && !m_loaded.contains(entry) ? entry->size : 0;
}

std::vector<Ref<Object>> AssetStore::Load(std::string_view path, const Type& type)
{
    const Entry* entry = m_reader->Find(path);
    if (!entry || IsScene(path)) {
        return {};
    }
    std::vector<Ref<Object>> matches;
    // The list may hold objects destroyed since, which are left out, and in a circle of references
    // it holds just what has been made so far. The matches are a copy, so later loads cannot
    // disturb a caller that walks them.
    for (const Ref<Object> object : LoadEntry(*entry).objects) {
        const Ref<SceneObject> root = object.As<SceneObject>();
        if (object && object->GetType().IsA(type)) {
            matches.push_back(object);
        } else if (Component* component = root ? root->FindComponent(type) : nullptr) {
            matches.emplace_back(component);
        }
    }
    return matches;
}

std::optional<std::vector<Ref<SceneObject>>> AssetStore::BuildScene(std::string_view path)
{
    // A record of its own, outside m_loaded: a second call builds new objects, and neither
    // DestroyLoaded nor Close touches them.
    Loaded scene;
    if (!Contains(path) || !Decode(*m_reader->Find(path), scene)) {
        return std::nullopt;
    }
    std::vector<Ref<SceneObject>> roots;
    for (const Ref<Object> object : scene.objects) {
        if (const Ref<SceneObject> root = object.As<SceneObject>()) {
            roots.push_back(root);
        }
    }
    return roots;
}

void AssetStore::DestroyLoaded()
{
    for (auto& [entry, loaded] : m_loaded) {
        // Adopted objects are passed over, since users from the earlier opening may still hold
        // them. The lists emptied here no longer count as alive, so a Close that follows hands on
        // the adopted ones alone.
        if (!loaded.isAdopted) {
            DestroyEach(loaded.objects);
        }
    }
}

void AssetStore::Close()
{
    // What lives on goes to the orphans as it is, without a copy, unless a load that is still under way holds it.
    for (auto& [entry, loaded] : m_loaded) {
        if (!AreAlive(loaded.objects)) {
            continue;
        }
        AssetLibrary::Orphan& orphan = Service<AssetLibrary>().KeepOrphan(entry->path, entry->checksum);
        // The decoding under way still appends to these very lists through references, so they are
        // copied and stay in place.
        if (loaded.isLoading) {
            orphan = {loaded.objects, loaded.references};
        } else {
            orphan = {std::move(loaded.objects), std::move(loaded.references)};
        }
    }
    // This has to come before the reader closes. A record whose decoder has dropped its reader has
    // expired and costs no read.
    for (const std::weak_ptr<LaterRead>& handed : std::exchange(m_laterReads, {})) {
        if (const std::shared_ptr<LaterRead> later = handed.lock(); later && !later->kept) {
            later->kept = ReadPayloadOf(*later->entry, later->index);
        }
    }
    m_reader->Close();
}

ReadPayload AssetStore::ReadLater(const Entry& entry, size_t index)
{
    // The list is pruned as it grows, so that it holds about as many as are waiting.
    if (m_laterReads.size() == m_laterReads.capacity()) {
        // Runs just when the next push would reallocate. With room for 8 and 5 of them expired, 3
        // stay and five more fit before the next pruning.
        std::erase_if(m_laterReads, [](const std::weak_ptr<LaterRead>& handed) { return handed.expired(); });
    }
    // The returned function owns the record and the list merely watches it, so the record goes
    // when the decoder lets go of the function.
    auto later = std::make_shared<LaterRead>(LaterRead{weak_from_this(), &entry, entry.path, index, std::nullopt});
    m_laterReads.push_back(later);
    return [later = std::move(later)] {
        // Bytes kept by Close are moved out, so they serve one call.
        if (later->kept) {
            Bytes bytes = std::move(*later->kept);
            later->kept.reset();
            return bytes;
        }
        const std::shared_ptr<AssetStore> store = later->store.lock();
        if (!store) {
            Log::Error(fmt::format("Cannot read '{}' again: its bundle is gone.", later->path));
            return Bytes();
        }
        return store->ReadPayloadOf(*later->entry, later->index);
    };
}

// Nothing is thrown on a read error, so one bad payload does not keep Close from reading the rest.
Bytes AssetStore::ReadPayloadOf(const Entry& entry, size_t index)
{
    try {
        return m_reader->ReadPayload(entry, index);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("Cannot read '{}' again from the bundle '{}': {}", entry.path, name(), error.what()));
        return {};
    }
}

const AssetStore::Loaded& AssetStore::LoadEntry(const Entry& entry)
{
    // References into a std::map survive insertions, so this one holds while nested loads add
    // records of their own.
    Loaded& loaded = m_loaded[&entry];
    // An asset that is asked for in the middle of its own load, by way of a circle of references, is given as it is.
    if (!loaded.isLoading && (loaded.objects.empty() || !loaded.objects.front())) {
        // The main object is gone or was never made, so what is left of its sub-objects goes too
        // and the entry is loaded from the start. A failed load is thus tried again at the next
        // request.
        DestroyEach(loaded.objects);
        loaded = {};
        if (!Adopt(entry, loaded)) {
            Decode(entry, loaded);
        }
    }
    return loaded;
}

bool AssetStore::Adopt(const Entry& entry, Loaded& loaded)
{
    std::optional<AssetLibrary::Orphan> orphan = Service<AssetLibrary>().TakeOrphan(entry.path, entry.checksum);
    if (!orphan) {
        return false;
    }
    AssetLibrary::Orphan& stale = *orphan;
    // What it refers to is loaded first, as the decoding would, and the asset itself counts as loading meanwhile.
    loaded.isLoading = true;
    // Say A and B refer to each other. Checking A's reference loads B, whose own check finds A
    // marked as loading and accepts it, so the recursion ends.
    const bool isWhole = AreAlive(stale.objects) &&
                         std::ranges::all_of(stale.references, [&](const auto& each) { return IsCurrent(each); });
    loaded.isLoading = false;
    if (!isWhole) {
        // Broken by what was destroyed since, and nothing can load it again: a fresh copy takes its place.
        DestroyEach(stale.objects);
        return false;
    }
    // Assigning a whole new record also puts isLoading back to false.
    loaded = {.objects = std::move(stale.objects), .references = std::move(stale.references), .isAdopted = true};
    return true;
}

bool AssetStore::IsCurrent(const AssetLibrary::Reference& reference)
{
    if (!reference.object) {
        return false;
    }
    // This bundle comes before the library's order, as it does in Follow, so both judge a path by
    // the same store.
    const std::shared_ptr<AssetStore> store =
        Contains(reference.path) ? shared_from_this() : Service<AssetLibrary>().StoreOf(reference.path);
    const Entry* entry = store ? store->m_reader->Find(reference.path) : nullptr;
    if (!entry) {
        // No open bundle has the asset, so nothing newer could replace the living object.
        return true;
    }
    // Looked up with find, since operator[] would add an empty record.
    const auto loading = store->m_loaded.find(entry);
    if (loading != store->m_loaded.end() && loading->second.isLoading) {
        // A circle of references: the asset at its other end is being judged already.
        return true;
    }
    // A reference to a template's component is kept by its object.
    Component* component = reference.object->As<Component>();
    const Ref<Object> kept = component ? Ref<Object>(component->sceneObject()) : reference.object;
    // This loads the other asset if need be. If that made new objects, the old one is not among
    // them and the orphan that refers to it is given up.
    const std::vector<Ref<Object>>& objects = store->LoadEntry(*entry).objects;
    return std::ranges::find(objects, kept) != objects.end();
}

bool AssetStore::Decode(const Entry& entry, Loaded& loaded)
{
    int32_t& depth = Service<AssetLibrary>().loadDepth;
    ++depth;
    loaded.isLoading = true;
    bool isWhole = false;
    try {
        // Thrown inside the try, so that the depth is counted down again on this path too.
        if (depth > kMaxLoadDepth) {
            throw BundleFormat::Damaged("its chain of references is too long");
        }
        ObjectReader reader(
            loaded.objects,
            [&](const Value& reference) {
                const Ref<Object> found = Follow(reference, entry);
                const std::string& path = reference[ObjectFormat::kAsset].AsString();
                // References within the asset are not recorded, as they live and die with it. A
                // null result is passed on and does not fail the load.
                if (found && !Text::EqualsIgnoreCase(path, entry.path)) {
                    loaded.references.push_back({path, found});
                }
                return found;
            },
            [&](size_t index) { return ReadLater(entry, index); });
        reader.Read(m_reader->Read(entry));
        isWhole = true;
    } catch (const std::exception& error) {
        Log::Error(fmt::format("Cannot load '{}' from the bundle '{}': {}", entry.path, name(), error.what()));
        DestroyEach(loaded.objects);
    }
    loaded.isLoading = false;
    --depth;
    return isWhole;
}

Ref<Object> AssetStore::Follow(const Value& reference, const Entry& from)
{
    const std::string& path = reference[ObjectFormat::kAsset].AsString();
    const std::shared_ptr<AssetStore> store =
        Contains(path) ? shared_from_this() : Service<AssetLibrary>().StoreOf(path);
    const Value& typeName = reference[ObjectFormat::kType];
    const Value& objectName = reference[ObjectFormat::kName];
    // The other asset's objects are all registered, not just the one referred to; the set takes
    // repeats without growing.
    if (store && path != from.path) {
        const std::vector<Ref<Object>> objects = store->Load(path, TypeOf<Object>());
        Service<AssetLibrary>().referenced().insert(objects.begin(), objects.end());
    }
    if (store) {
        const Type& type = typeName.isNull() ? TypeOf<Object>() : ObjectFormat::StoredType(typeName.AsString());
        // Without a stored name the first object of the type is taken, which for a reference with
        // neither type nor name is the asset's first living object.
        for (const Ref<Object> object : store->Load(path, type)) {
            if (objectName.isNull() || object->name() == objectName.AsString()) {
                return object;
            }
        }
    }
    Log::Error(fmt::format("'{}' refers to '{}{}{}', which {}.", from.path, path, objectName.isNull() ? "" : "#",
                           objectName.StringOr(""), store ? "cannot be loaded" : "is in no open bundle"));
    return nullptr;
}

} // namespace Engine
