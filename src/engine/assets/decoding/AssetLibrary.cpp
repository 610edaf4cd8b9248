#include "engine/assets/decoding/AssetLibrary.h"

#include "engine/assets/decoding/AssetStore.h"
#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

namespace Engine {
namespace {

std::unique_ptr<BundleReader> ReadBuiltIn(const std::filesystem::path& package)
{
    if (Files::Exists(package)) {
        const ZipReader archive(package);
        const ZipEntry* entry = archive.Find(BundleFormat::kBuiltInEntry);
        return entry ? BundleReader::FromMemory(archive.Read(*entry)) : nullptr;
    }
    const std::filesystem::path file = package / BundleFormat::kBuiltInEntry;
    return !package.empty() && Files::Exists(file) ? BundleReader::FromFile(file) : nullptr;
}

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
    m_open.insert(m_open.begin(), std::move(store));
}

void AssetLibrary::Remove(const AssetStore& store)
{
    std::erase_if(m_open, [&](const auto& each) { return each.get() == &store; });
}

std::shared_ptr<AssetStore> AssetLibrary::builtIn()
{
    if (!m_builtIn) {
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
    m_builtIn = std::move(store);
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

void AssetLibrary::ForgetDestroyedOrphans()
{
    std::erase_if(m_orphans, [](const auto& orphan) { return !orphan.second.objects.front(); });
    std::erase_if(m_referenced, [](Ref<Object> object) { return !object; });
}

} // namespace Engine
