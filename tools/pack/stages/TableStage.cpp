/*
 * Compiles tables and texts into dataset files and checks that the assets named in their cells
 * exist. All sources are read into memory, with the folder each came from, and compiled together;
 * every region then gets the same files under its own folder. The compiler also collects the asset
 * names it meets. Their check is put off with `Later`, and then looks each name up among the
 * build's assets and the declared sounds.
 */
#include "engine/assets/format/BundleFormat.h"
#include "engine/render/textures/Sprite.h"
#include "pack/Build.h"
#include "pack/output/Settings.h"
#include "pack/stages/Stages.h"
#include "tables/compiler/ContentError.h"
#include "tables/compiler/TableCompiler.h"

#include <algorithm>
#include <memory>
#include <set>

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

namespace {

/// What the client loads for a cell of each kind, or why there is nothing to look for.
class AssetFinder {
public:
    // Gathers sound names and regions once, but assets are looked up in the build on each call, so
    // the build must outlive the finder and already hold the assets.
    explicit AssetFinder(Build& build) : m_build(build)
    {
        for (const Declaration* sound : build.Declared("sound")) {
            m_sounds.insert(SoundName(*sound));
        }
        m_regions = Settings::Read(build).regions;
    }

    /// Empty when it is there.
    std::string Fault(const AssetName& cell) const
    {
        const std::string_view kind = cell.kind;
        const std::string& name = cell.name;
        if (kind == "sprite") {
            return FindSprite(name);
        }
        if (kind == "sound") {
            return m_sounds.contains(name) ? "" : fmt::format("there is no sound '{}' in the sound list", name);
        }
        if (kind == "scene") {
            return FindScene(name);
        }
        // Whatever kind was not handled above ends here, and one that is neither `effect` nor
        // `data` is taken for a prefab. An effect `hit` is looked for as `VFX/hit.prefab`, a data
        // asset `hit` as `hit.asset`.
        const std::string path = kind == "effect" ? FullPath("VFX/" + name + ".prefab")
                                 : kind == "data" ? FullPath(name + ".asset")
                                                  : FullPath(name + ".prefab");
        return Has(path) ? ""
                         : fmt::format("there is no {} '{}': nothing makes {}", kind == "data" ? "data asset" : kind,
                                       name, path);
    }

private:
    bool Has(const std::string& path) const { return m_build.assets().contains(path); }

    /// "atlas/sprite", as interface images take it.
    std::string FindSprite(const std::string& name) const
    {
        // Exactly one slash is accepted: `main/ok` splits into the atlas `main` and the sprite
        // `ok`, while `ok` and `a/b/c` are refused.
        const size_t slash = name.find('/');
        if (slash == std::string::npos || name.find('/', slash + 1) != std::string::npos) {
            return fmt::format("the sprite '{}' is not \"atlas/sprite\"", name);
        }
        const auto atlas = m_build.assets().find(AtlasPath(name.substr(0, slash)));
        if (atlas == m_build.assets().end()) {
            return fmt::format("there is no atlas '{}'", name.substr(0, slash));
        }
        const std::string sprite = name.substr(slash + 1);
        // The name alone is not enough: an atlas also holds its texture, under the atlas's own
        // name, so `main/main` would otherwise find the texture.
        const bool found = std::ranges::any_of(atlas->second.objects, [&](const Asset::Object& object) {
            return object.name == sprite && *object.type == TypeOf<Engine::Sprite>();
        });
        return found ? "" : fmt::format("the atlas '{}' has no sprite '{}'", name.substr(0, slash), sprite);
    }

    /// A level may have a version for each region in place of, or beside, its plain one.
    std::string FindScene(const std::string& name) const
    {
        const auto pathOf = [&](std::string_view suffix) {
            return fmt::format("Assets/Scenes/output/{}{}{}", name, suffix, BundleFormat::kSceneExtension);
        };
        if (Has(pathOf(""))) {
            return "";
        }
        // One region's version is enough: with a region `eu`, the scene `town` passes when
        // `town_eu` exists, even if the other regions have none.
        for (const std::string& region : m_regions) {
            if (Has(pathOf("_" + region))) {
                return "";
            }
        }
        return fmt::format("there is no scene '{}': nothing makes {}", name, pathOf(""));
    }

    Build& m_build;
    std::set<std::string> m_sounds;
    std::vector<std::string> m_regions;
};

void CheckAssetNames(Build& build, const std::vector<AssetName>& cells)
{
    const AssetFinder finder(build);
    for (const AssetName& cell : cells) {
        if (const std::string fault = finder.Fault(cell); !fault.empty()) {
            // Thrown inside an attempt of its own, so that each bad cell is reported and not just
            // the first.
            build.Attempt([&] { throw ContentError(cell.where, fmt::format("{}: {}", cell.column, fault)); });
        }
    }
}

} // namespace

void MakeTables(Build& build)
{
    TextFiles sources;
    std::map<std::string, std::string> folders;
    for (const std::string_view folder : {"tables/", "texts/"}) {
        for (const std::string& file : build.sources().List(folder)) {
            sources.emplace(file, build.sources().ReadText(file));
            folders.emplace(file, build.sources().FolderOf(file));
        }
    }
    // Shared, because the check runs after this function has returned: its lambda holds a copy of
    // the pointer, which keeps the names alive. The compiler only needs the plain pointer during
    // its call.
    auto assetNames = std::make_shared<std::vector<AssetName>>();
    const TextFiles datasets =
        CompileTables(sources, {.precompiled = true, .assetNames = assetNames.get(), .folders = &folders});
    // The client reads the folder of its distribution region.
    for (const std::string& region : Settings::Read(build).regions) {
        for (const auto& [name, content] : datasets) {
            build.AddFile("Database/" + region + "/" + name, ToBytes(content), "tables/");
        }
    }
    build.AddFile("DBList.cfg", ToBytes(MakeLoadList()), "tables/");
    // Most of what the tables name is made by the stages after this one.
    build.Later([&build, assetNames] { CheckAssetNames(build, *assetNames); });
}

} // namespace Pack
