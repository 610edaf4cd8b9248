/*
 * Lays out bundle files and a manifest on disk and starts the bundle library over them. Adding a
 * bundle saves its file at once but only gathers its manifest entries in memory; the manifest is
 * written at the start, so bundles are added before that. Starting also hooks the library into the
 * frame, after which asset loading advances as frames run.
 */
#pragma once

#include "dynamo/Setup.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/frame/BehaviourCallType.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "support/engine/TestBundle.h"

#include <fmt/format.h>

namespace Testing {

/// Puts bundles and their manifest where the bundle library looks for them. It needs a started kit.
class BundleShelf {
public:
    struct Options {
        std::vector<uint64_t> deps;
        OrvenKit::BundleFlags flags = OrvenKit::BundleFlags::None;
        OrvenKit::AssetType type = OrvenKit::AssetType::Mix;
    };

    static std::string FullPath(std::string_view name) { return fmt::format("Assets/Resources/{}", name); }
    static std::string TextPath(uint64_t guid) { return FullPath(fmt::format("{}.txt", guid)); }
    static std::string Folder()
    {
        // The bundles and the manifest share this folder.
        return OrvenKit::ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles";
    }
    static std::string FileOf(uint64_t guid) { return fmt::format("{}/{}.ab", Folder(), IdOf(guid)); }

    /// The manifest lists that one asset of the bundle.
    void Add(uint64_t guid, const std::string& assetPath, const TestBundle& bundle, const Options& options)
    {
        using Engine::Value;
        // The file is named by the same id that the entries below use, which is how an asset's
        // path leads to its bundle.
        bundle.Save(FileOf(guid));
        Value::List deps;
        std::ranges::transform(options.deps, std::back_inserter(deps), &IdOf);
        m_assets.push_back({assetPath, IdOf(guid)});
        m_bundles.push_back({IdOf(guid), Value::Map{{"deps", deps},
                                                    {"flags", Engine::BitsOf(options.flags)},
                                                    {"etype", Engine::BitsOf(options.type)}}});
    }

    /// A bundle with the text asset `TextPath(guid)`.
    void AddText(uint64_t guid, const Options& options)
    {
        Add(guid, TextPath(guid), TestBundle(IdOf(guid)).Text(TextPath(guid), fmt::format("text {}", guid)), options);
    }

    /// Writes the manifest, starts the library over it, and has each frame drive the library as the game does.
    bool Start() const
    {
        using namespace OrvenKit;
        // Built from the gathered entries without changing them.
        const Value manifest =
            Value::Map{{"header", Value::Map{{"target", "Android"}}}, {"assets", m_assets}, {"bundles", m_bundles}};
        Files::WriteText(Folder() + "/AssetBundleManifest.json", Json::Write(manifest));
        Files::WriteText(ProjectPath::assetsTransferredTagFilePath(), "{}");
        return StartOverInstalledFiles();
    }

    // Skips the writing, for a test whose files are in place already.
    static bool StartOverInstalledFiles()
    {
        using namespace OrvenKit;
        Dynamo::Setup::Initialize();
        ABMApi::Create();
        // Loading is ticked twice a frame, once in each phase, and the library itself is updated
        // after the second tick.
        EngineUtils::RegisterGlobalUpdate([] { Pump(BehaviourCallType::Update); });
        EngineUtils::RegisterGlobalLateUpdate([] {
            Pump(BehaviourCallType::LateUpdate);
            ABMApi::Update();
        });
        return ABMApi::LoadManifest();
    }

private:
    // Sixteen hexadecimal digits with leading zeros, so guid 10 becomes 000000000000000a. The text
    // path keeps the decimal form: 10.txt.
    static std::string IdOf(uint64_t guid) { return fmt::format("{:016x}", guid); }

    static void Pump(OrvenKit::BehaviourCallType phase)
    {
        // Marks the phase for as long as the tick below runs.
        const OrvenKit::BehaviourCallTypeGuard guard(phase);
        OrvenKit::AssetLoader::TickAsyncLoading();
    }

    Engine::Value::Map m_assets;
    Engine::Value::Map m_bundles;
};

} // namespace Testing
