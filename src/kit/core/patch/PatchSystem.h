#pragma once

#include "engine/core/Shared.h"
#include "engine/scene/Behaviour.h"
#include "kit/core/patch/AssetsVersionManifest.h"
#include "kit/core/patch/RemoteVersionInfo.h"

#include <functional>
#include <mutex>

namespace OrvenKit {

/// Brings the content up to the version that the content server announces.
///
/// The local manifest is replaced last, and in one step. So a run that is cut short anywhere leaves the old version
/// number, and the next run fetches what is still missing.
class PatchSystem final : public Behaviour {
    ENGINE_TYPE(PatchSystem, Behaviour);

public:
    static constexpr std::string_view GroupName = "@PatchSystem";
    static constexpr std::string_view PrefsKey_PatchSystem_SelfValidation = "PATCHSYSTEM_SELF_VALIDATION";

    /// `Break`: the content may be out of date. `Finished`: it went through, with no new version to record.
    enum class Status : int32_t { None, Start, Break, Successed, Finished };

    /// The host's loading screen. A slot that the host leaves alone does nothing.
    struct UIApi {
        struct FilesInfo {
            int32_t fileCount = 0;
            int64_t totalBytes = 0;
            std::string fileName;
        };

        using SpaceCheck = std::function<bool(int32_t fileCount, int64_t totalBytes)>;

        /// The status line and the detail line.
        std::function<void(std::string_view text, bool log)> SetText = [](std::string_view, bool) {};
        std::function<void(std::string_view text, bool log)> SetRawText = [](std::string_view, bool) {};
        std::function<void(std::string_view text, bool log)> AppendRawText = [](std::string_view, bool) {};
        std::function<void(std::string_view appVersion, int32_t resVersion)> SetVersion = [](auto, auto) {};
        std::function<void(float value)> SetProgress = [](float) {};
        std::function<float()> GetProgressValue = [] { return 0.0f; };
        std::function<FilesInfo()> GetFilesInfo = [] { return FilesInfo(); };

        /// For the host's own use.
        std::function<void()> Reset;
        std::function<void()> Open;
        std::function<bool()> IsOpened;

        /// Whether the package's default bundles hold this one, so that it need not be fetched.
        std::function<bool(std::string_view name, std::string_view md5)> IsBuiltinAssetBundle;
        /// Runs on a worker. It must write the manifest last, since that marks the unpacking as done.
        std::function<void(const std::string& dataPath, const std::string& outPath, std::mutex& syncObject,
                           const SpaceCheck& diskSpaceRequire)>
            Android_UnpackFromAPK;

        /// What the unpacking is given to lock while it writes the screen's values.
        std::mutex syncObject;
    };

    /// The address of "RemoteVersioning.json". To be set before the component is added.
    static std::string Default_RemoteVersioningURL();
    static void SetDefault_RemoteVersioningURL(std::string url);

    static bool IsEnabled();
    /// Has the next start check every file, even when the version is current.
    static void EnableSelfValidation();
    /// Whether a file is deleted once the server no longer lists it.
    static bool IsStrictDirectory(std::string_view relativePath);

    /// Always three numbers.
    static std::string GetAppVersion();
    static std::string GetFixedAppVersion(std::string_view version);

    /// The whole flow, for the host to run; `status` tells the outcome. Stopping it stops its downloads.
    Routine StartTask(Shared<UIApi> ui = nullptr);
    void ClearManifests();

    Status status = Status::None;
    std::optional<AssetsVersionManifest> localManifest;
    std::optional<AssetsVersionManifest> remoteManifest;
    std::optional<RemoteVersionInfo> remoteVersionInfo;

private:
    void OnCreate() override;
};

} // namespace OrvenKit
