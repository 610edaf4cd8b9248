#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "kit/base/Kit.h"

#include <memory>
#include <string>
#include <string_view>

namespace OrvenKit::Downloads {

namespace DownloadErrors {

inline constexpr std::string_view NothingToDownload = "Nothing to download.";
inline constexpr std::string_view UserCancel = "User cancelled.";
inline constexpr std::string_view FileNotExist = "File not exist.";
inline constexpr std::string_view DownloadSizeMismatch = "Download size {0} mismatch to {1}";
inline constexpr std::string_view DownloadHashMismatch = "Download hash {0} mismatch to {1}";
inline constexpr std::string_view FailedToDownloadSomeFiles = "Failed to download {0} files.";

} // namespace DownloadErrors

/// One file to fetch.
struct DownloadContent {
    enum class Status : int32_t { Default, Downloaded, Downloading };

    /// With `useCache`, an address gives the same content for the rest of the run.
    static Shared<DownloadContent> Get(std::string url, std::string savePath, std::string hash = {}, uint64_t size = 0,
                                       bool useCache = false);

    /// Measures the file, and notes the result.
    uint64_t GetDownloadedBytes();
    uint64_t downloadSize() const { return size > downloadedBytes ? size - downloadedBytes : 0; }
    /// A file with a hash has the size it is listed with, even an empty one; without a hash a size of 0 is unknown.
    bool isSizeKnown() const { return size != 0 || !hash.empty(); }
    /// Deletes the file.
    void Clear();

    std::string url;
    std::string savePath;
    /// The MD5 and the size that the file must have. An empty hash is not checked, nor a size that is not known.
    std::string hash;
    uint64_t size = 0;
    uint64_t downloadedBytes = 0;
    Status status = Status::Default;
};

/// What a download and a batch of them have in common.
class DownloadRequestBase {
public:
    enum class Result : int32_t { Default, Success, Failed, Cancelled };
    enum class Status : int32_t { Wait, Progressing, Paused, Completed };

    virtual ~DownloadRequestBase() = default;

    Result result() const { return m_result; }
    Status status() const { return m_status; }
    bool isDone() const { return m_status == Status::Completed; }
    const std::string& error() const { return m_error; }

    uint64_t downloadedBytes() const { return m_downloadedBytes; }
    uint64_t downloadSize() const { return m_downloadSize; }
    /// From 0 to 1.
    float progress() const;
    /// Bytes a second.
    uint64_t bandwidth() const { return m_bandwidth; }

    /// `Default` puts it back to waiting.
    void SetResult(Result value, std::string_view message = {});
    /// These do nothing once it is done.
    void Pause();
    void UnPause();
    void Cancel();

protected:
    virtual void OnPause(bool paused) = 0;
    virtual void OnCancel() = 0;

    Status m_status = Status::Wait;
    uint64_t m_downloadedBytes = 0;
    uint64_t m_downloadSize = 0;
    uint64_t m_bandwidth = 0;

private:
    Result m_result = Result::Default;
    std::string m_error;
};

/// One attempt to bring a request's file up to its full length. Destroying it stops the transfer.
class IDownloadHandler {
public:
    virtual ~IDownloadHandler() = default;

    /// Tells the request what has arrived, and in the end calls its `VerifyContent`.
    virtual void Update() = 0;
};

/// Fetches one content, going on from what is on the disk. It succeeds only with a file of the right size and hash.
class DownloadRequest final : public DownloadRequestBase, public std::enable_shared_from_this<DownloadRequest> {
public:
    explicit DownloadRequest(Shared<DownloadContent> content) : m_content(std::move(content)) {}

    DownloadContent& content() const { return *m_content; }

    void SendRequest();
    void Retry();
    /// Cancels, and deletes the file.
    void Clear();
    /// Blocks until it is done.
    void WaitForCompletion();

    // For the downloader.
    void Update();
    void Complete();

    // For the handler.
    void OnGetDownloadSize(uint64_t size);
    void OnReceiveBytes(uint64_t count);
    void VerifyContent(std::string_view transferError);
    /// Whether a caller blocks in WaitForCompletion, which must see the transfer end in the frame that it ends in.
    bool isWaitedFor() const { return m_isWaitedFor; }

    /// Each callee of `completed` is called once.
    Event<DownloadRequest&> completed;
    Event<DownloadRequest&> updated;

private:
    void Start();
    void OnPause(bool paused) override;
    void OnCancel() override;
    void BeganSample();
    /// Empty when the file is right. One that more bytes cannot put right is deleted.
    std::string FindFault();
    void Succeed(std::string_view message = {});

    Shared<DownloadContent> m_content;
    std::unique_ptr<IDownloadHandler> m_handler;
    int64_t m_sampleBeginMS = 0;
    uint64_t m_sampleBytes = 0;
    bool m_isWaitedFor = false;
};

} // namespace OrvenKit::Downloads
