/*
 * Runs the whole packing: the first release from the base content, then one release for each patch
 * folder, and last the packages, the server folder and an optional preview. Each release gets its
 * own Build, which scripts fill with declarations and stages turn into assets, before linking and
 * bundling. The releases share one cache, and the settings of the first serve all the output.
 */
#include "pack/Packer.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/textures/Texture.h"
#include "pack/Build.h"
#include "pack/objects/Linking.h"
#include "pack/output/Bundling.h"
#include "pack/output/ProfileRecords.h"
#include "pack/output/Publishing.h"
#include "pack/stages/Stages.h"
#include "tables/compiler/ContentError.h"

namespace Pack {

using namespace Engine;

namespace {

constexpr std::string_view kScriptFolders[] = {"art/", "sound/", "data/", "templates/", "scenes/"};

void RunScripts(Build& build)
{
    // A script may use the verbs of the settings and of every stage, so a new stage's verbs need
    // no change here.
    std::vector<std::string> verbs = Settings::kVerbs;
    for (const Stage& stage : Stages()) {
        verbs.insert(verbs.end(), stage.verbs.begin(), stage.verbs.end());
    }
    std::vector<std::string> files = {"package.lua"};
    for (const std::string_view folder : kScriptFolders) {
        std::ranges::move(build.sources().List(folder, ".lua"), std::back_inserter(files));
    }

    // Each script writes to its own slot, so the workers need no lock and the order of
    // declarations does not depend on which finishes first.
    std::vector<std::vector<Declaration>> declared(files.size());
    build.AttemptInParallel(files.size(),
                            [&](size_t index) { declared[index] = RunScript(build.sources(), files[index], verbs); });
    for (std::vector<Declaration>& ofFile : declared) {
        for (Declaration& declaration : ofFile) {
            // Declare takes no lock, so this waits until the workers are done.
            build.Declare(std::move(declaration));
        }
    }
}

void WritePreview(Build& build, const std::filesystem::path& folder)
{
    for (const auto& [path, asset] : build.assets()) {
        for (const Asset::Object& object : asset.objects) {
            if (*object.type == TypeOf<Texture>()) {
                WriteIfChanged((folder / path).replace_extension(".png"), object.payload);
            } else if (*object.type == TypeOf<AudioClip>()) {
                WriteIfChanged(folder / path, object.payload);
            }
        }
    }
}

/// A fault in one step would show again in the next as a missing asset, so each step ends the run.
Release MakeRelease(Build& build, Settings& settings)
{
    RunScripts(build);
    build.StopAtFaults();
    settings = Settings::Read(build);
    for (const Stage& stage : Stages()) {
        // A stage that fails does not keep the next from running, so the stop below reports the
        // faults of them all.
        build.Attempt([&] { stage.run(build); });
    }
    build.RunLater();
    build.StopAtFaults();
    LinkAssets(build);
    build.StopAtFaults();
    Bytes builtIn = MakeBundles(build, settings);
    AddProfileRecords(build);
    // Moves the files out of the build but leaves its assets, which Run still counts and previews.
    return {settings.resourceVersion, std::move(build.files()), std::move(builtIn)};
}

Release MakePatch(const Sources& sources, Cache& cache, const Release& installed, const Release& previous)
{
    Build build(sources, cache);
    Settings settings;
    Release patch = MakeRelease(build, settings);
    // Versions must rise from release to release: after version 7, a patch whose scripts say 5
    // becomes 8, while one that says 12 stays 12.
    patch.version = std::max(patch.version, previous.version + 1);
    for (const std::string_view file : {kDefaultManifestFile, kBundleInfoFile}) {
        // The patch carries the installed release's copies of these two files in place of its own;
        // at() throws if either release lacks one.
        patch.files.at(std::string(file)) = installed.files.at(std::string(file));
    }
    if (patch.builtIn != installed.builtIn) {
        throw ContentError("version " + std::to_string(patch.version), "a patch cannot change built-in assets");
    }
    return patch;
}

} // namespace

Report Run(const Options& options)
{
    Cache cache(options.cache.empty() ? options.output / "cache" : options.cache);
    std::vector<std::filesystem::path> folders = options.content;

    const Sources sources(folders);
    Build build(sources, cache);
    Settings settings;
    std::vector<Release> releases;
    releases.push_back(MakeRelease(build, settings));
    for (const std::filesystem::path& patch : options.patches) {
        // Folders pile up, so the second patch is built from the base content, the first patch and
        // itself.
        folders.push_back(patch);
        // MakePatch returns before the vector grows, so its references to the first and last
        // release stay valid throughout.
        releases.push_back(MakePatch(Sources(folders), cache, releases.front(), releases.back()));
    }
    if (!options.contentUrl.empty()) {
        settings.contentUrl = options.contentUrl;
    }

    // Built after the last release, so the cache count covers the patches too, whereas the asset
    // count is the first release's alone.
    const Report report{options.output / "brightmoor.zip",
                        options.output / "brightmoor-downloader.zip",
                        options.output / "server",
                        build.assets().size(),
                        cache.madeCount(),
                        releases.back().version};
    WriteIfChanged(report.package, MakePackage(releases.front(), settings));
    if (options.downloader) {
        WriteIfChanged(report.downloaderPackage, MakePackage(DownloaderRelease(releases.front(), settings), settings));
    }
    WriteFolder(report.serverFolder, MakeServerFolder(releases, settings));
    if (!options.preview.empty()) {
        WritePreview(build, options.preview);
    }
    if (options.cache.empty()) {
        // Pruning waits until every release has asked for its results, and a cache folder that the
        // caller chose is left as it is.
        cache.Prune();
    }
    return report;
}

} // namespace Pack
