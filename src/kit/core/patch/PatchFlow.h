#pragma once

#include "kit/core/patch/PatchSystem.h"
#include "kit/core/patch/download/DownloadRequestBatch.h"

namespace OrvenKit {

/// One run of `PatchSystem::StartTask`. Each step that cannot go on sets the system's status, and so ends the run.
class PatchFlow {
public:
    PatchFlow(Ref<PatchSystem> system, Shared<PatchSystem::UIApi> ui) : m_system(system), m_ui(std::move(ui)) {}
    PatchFlow(const PatchFlow&) = delete;
    PatchFlow& operator=(const PatchFlow&) = delete;
    ~PatchFlow();

    Routine Run();

private:
    using Asset = AssetsVersionManifest::Asset;
    using Status = PatchSystem::Status;

    // PatchFlow.cpp: which version to install, and recording it.
    void Begin();
    void ReadLocalManifest();
    /// An answer longer than `maxBytes` is not asked for again.
    Routine Fetch(std::string url, std::string_view announcement, uint64_t maxBytes);
    Routine ChooseVersion();
    Routine FetchRemoteManifest();
    Routine Conclude();
    void SaveManifest();

    // PatchFlowFiles.cpp: the files.
    Routine TransferPackage();
    Routine UnpackPackage();
    Routine CopyPackage();
    Routine UpdateFiles();
    void FindChanges();
    bool IsAlreadyHere(const Asset& asset, const AssetsVersionManifest& packaged) const;
    void DeleteWithdrawnFiles() const;
    Routine Download();
    Routine DownloadOnce();
    Routine Install();

    void Show(std::string_view text) const { m_ui->SetText(text, true); }
    void End(Status status, std::string_view text);

    Ref<PatchSystem> m_system;
    Shared<PatchSystem::UIApi> m_ui;
    ClientIdentity m_client;
    /// The local manifest came from the writable folder, not from the package.
    bool m_localManifestIsWritable = false;
    /// The answer to the last `Fetch`; empty when it failed.
    std::string m_fetched;

    std::vector<Asset> m_wanted;
    std::vector<Asset> m_withdrawn;
    /// Its contents are those of `m_wanted`, in that order.
    Shared<Downloads::DownloadRequestBatch> m_batch;
};

} // namespace OrvenKit
