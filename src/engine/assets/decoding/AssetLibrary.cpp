/*
 * Answers which store holds a path or a scene, asking the open bundles first and the built-in
 * store last. The built-in store is opened when it is first needed, unless one was set before. The
 * library also keeps records of orphans, which are loaded objects that outlived their store, filed
 * by path and checksum until they are taken back or forgotten. These records are reused rather
 * than freed, so that keeping an orphan seldom needs the heap.
 */
#include "engine/assets/decoding/AssetLibrary.h"

#include "engine/assets/decoding/AssetStore.h"
#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"

#include <algorithm>
#include <filesystem>
#include <istream>

#include <fmt/format.h>

namespace Engine {
namespace {

/// Records of orphans made at once, with room for a path of their length: a battle lets go of a few bundles.
constexpr size_t kOrphanRecords = 32;
// Only a path longer than this makes its record allocate again.
constexpr size_t kOrphanPathRoom = 128;

// The package is either an archive that holds the entry or a directory with the entry as a file in
// it. Null means that there are no built-in resources, which is not an error.
std::unique_ptr<BundleReader> ReadBuiltIn(const std::filesystem::path& package)
{
    if (Files::Exists(package)) {
        auto archive = std::make_shared<const ZipReader>(package);
        const ZipEntry* entry = archive->Find(BundleFormat::kBuiltInEntry);
        if (!entry) {
            return nullptr;
        }
        // Packed as it is, it is read from the package as its assets are loaded, and never held whole.
        if (entry->isStored) {
            return std::make_unique<BundleReader>(ZipReader::OpenStored(archive, *entry), 0);
        }
        return BundleReader::FromMemory(archive->Read(*entry));
    }
    const std::filesystem::path file = package / BundleFormat::kBuiltInEntry;
    // With an empty package path the joined path would be relative and could pick up a file from
    // the working directory.
    return !package.empty() && Files::Exists(file) ? BundleReader::FromFile(file) : nullptr;
}

// Takes a full path or a bare name, in any letter case, and gives the path as the store spells it.
// When two scenes share a name, the first listed wins.
std::optional<std::string> FindSceneIn(const AssetStore& store, std::string_view nameOrPath)
{
    for (const std::string& path : store.scenePaths()) {
        const std::string name = std::filesystem::path(path).stem();
        if (Text::EqualsIgnoreCase(path, nameOrPath) || Text::EqualsIgnoreCase(name, nameOrPath)) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace

void AssetLibrary::Add(std::shared_ptr<AssetStore> store)
{
    // The newest goes in front, so where two open bundles hold the same path, the one opened last
    // answers.
    m_open.insert(m_open.begin(), std::move(store));
}

void AssetLibrary::Remove(const AssetStore& store)
{
    std::erase_if(m_open, [&](const auto& each) { return each.get() == &store; });
}

std::shared_ptr<AssetStore> AssetLibrary::builtIn()
{
    if (!m_builtIn) {
        // From here on the optional holds a value, if only a null one, so a package that is absent
        // or unreadable is tried and logged once and not at every call.
        m_builtIn = nullptr;
        const std::string& package = Application::info().packagePath;
        try {
            if (std::unique_ptr<BundleReader> reader = ReadBuiltIn(package)) {
                m_builtIn = std::make_shared<AssetStore>(std::move(reader));
            }
        } catch (const std::runtime_error& error) {
            Log::Error(fmt::format("Cannot read the built-in resources of '{}': {}.", package, error.what()));
        }
    }
    return *m_builtIn;
}

void AssetLibrary::SetBuiltIn(std::shared_ptr<AssetStore> store)
{
    // The store it replaces is closed as a bundle's is: what it loaded lives on as orphans, and a payload read later,
    // such as a font's file, is read now and kept for its reader.
    const std::shared_ptr<AssetStore> replaced = m_builtIn.value_or(nullptr);
    m_builtIn = std::move(store);
    // Setting the same store again must not close it.
    if (replaced && replaced != *m_builtIn) {
        replaced->Close();
    }
}

std::shared_ptr<AssetStore> AssetLibrary::StoreOf(std::string_view path)
{
    const auto open = std::ranges::find_if(m_open, [&](const auto& store) { return store->Contains(path); });
    if (open != m_open.end()) {
        return *open;
    }
    return builtIn() && builtIn()->Contains(path) ? builtIn() : nullptr;
}

std::optional<std::string> AssetLibrary::FindScene(std::string_view nameOrPath)
{
    for (const std::shared_ptr<AssetStore>& store : m_open) {
        if (std::optional<std::string> path = FindSceneIn(*store, nameOrPath)) {
            return path;
        }
    }
    return builtIn() ? FindSceneIn(*builtIn(), nameOrPath) : std::nullopt;
}

AssetLibrary::AssetLibrary()
{
    m_orphans.resize(kOrphanRecords);
    for (OrphanRecord& record : m_orphans) {
        record.path.reserve(kOrphanPathRoom);
    }
}

AssetLibrary::OrphanRecord* AssetLibrary::FindOrphan(std::string_view path, uint32_t checksum)
{
    const auto found = std::ranges::find_if(m_orphans, [&](const OrphanRecord& record) {
        return record.isKept && record.checksum == checksum && record.path == path;
    });
    return found == m_orphans.end() ? nullptr : &*found;
}

// Gives the record already kept for this path and checksum, contents included, or else an empty
// one. The caller fills it through the reference, which should not be held across another call,
// since growing the table can move the records.
AssetLibrary::Orphan& AssetLibrary::KeepOrphan(std::string_view path, uint32_t checksum)
{
    if (OrphanRecord* known = FindOrphan(path, checksum)) {
        return known->orphan;
    }
    auto free = std::ranges::find_if(m_orphans, [](const OrphanRecord& record) { return !record.isKept; });
    if (free == m_orphans.end()) {
        const size_t used = m_orphans.size();
        m_orphans.resize(used + kOrphanRecords);
        // Growing may invalidate the iterator, so it is found anew: with 32 records in use the
        // table grows to 64, and index 32 is the first free one.
        free = m_orphans.begin() + static_cast<std::ptrdiff_t>(used);
        std::for_each(free, m_orphans.end(), [](OrphanRecord& record) { record.path.reserve(kOrphanPathRoom); });
    }
    // Assigning into the old string reuses its reserved room.
    free->path.assign(path);
    free->checksum = checksum;
    free->isKept = true;
    free->orphan = {};
    return free->orphan;
}

std::optional<AssetLibrary::Orphan> AssetLibrary::TakeOrphan(std::string_view path, uint32_t checksum)
{
    OrphanRecord* record = FindOrphan(path, checksum);
    if (!record) {
        return std::nullopt;
    }
    // The path stays in the record, unused, for the sake of its memory. The orphan itself moves
    // out to the caller, so a second call for the same one gives nothing.
    record->isKept = false;
    return std::exchange(record->orphan, {});
}

int32_t AssetLibrary::orphanCount() const
{
    return static_cast<int32_t>(std::ranges::count_if(m_orphans, &OrphanRecord::isKept));
}

void AssetLibrary::ForgetDestroyedOrphans()
{
    for (OrphanRecord& record : m_orphans) {
        // The first object alone decides: while it lives, the record stays, even if others in it
        // have been destroyed.
        if (record.isKept && (record.orphan.objects.empty() || !record.orphan.objects.front())) {
            record.isKept = false;
            record.orphan = {};
        }
    }
    std::erase_if(m_referenced, [](Ref<Object> object) { return !object; });
}

} // namespace Engine
