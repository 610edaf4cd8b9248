#include "kit/core/patch/download/DownloadRequest.h"

#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/native/NativeAPI.h"
#include "kit/core/patch/download/Assets.h"
#include "kit/core/patch/download/Downloader.h"

#include <algorithm>
#include <map>
#include <thread>

namespace OrvenKit::Downloads {
namespace {

constexpr int64_t kSampleMS = 1000;

struct ContentCache {
    std::map<std::string, Shared<DownloadContent>> byUrl;
};

} // namespace

Shared<DownloadContent> DownloadContent::Get(std::string url, std::string savePath, std::string hash, uint64_t size,
                                             bool useCache)
{
    const auto content = MakeShared<DownloadContent>(
        DownloadContent{.url = std::move(url), .savePath = std::move(savePath), .hash = std::move(hash), .size = size});
    return useCache ? Service<ContentCache>().byUrl.try_emplace(content->url, content).first->second : content;
}

uint64_t DownloadContent::GetDownloadedBytes()
{
    downloadedBytes = Files::Size(savePath).value_or(0);
    return downloadedBytes;
}

void DownloadContent::Clear()
{
    NativeAPI::DeleteFile(savePath);
    downloadedBytes = 0;
    status = Status::Default;
}

float DownloadRequestBase::progress() const
{
    if (m_downloadSize == 0) {
        return m_result == Result::Success ? 1 : 0;
    }
    return std::min(static_cast<float>(m_downloadedBytes) / static_cast<float>(m_downloadSize), 1.0f);
}

void DownloadRequestBase::SetResult(Result value, std::string_view message)
{
    m_result = value;
    m_error = message;
    m_status = value == Result::Default ? Status::Wait : Status::Completed;
}

void DownloadRequestBase::Pause()
{
    if (m_status != Status::Paused && !isDone()) {
        m_bandwidth = 0;
        m_status = Status::Paused;
        OnPause(true);
    }
}

void DownloadRequestBase::UnPause()
{
    if (m_status == Status::Paused) {
        m_status = Status::Progressing;
        OnPause(false);
    }
}

void DownloadRequestBase::Cancel()
{
    if (!isDone()) {
        SetResult(Result::Cancelled, DownloadErrors::UserCancel);
        OnCancel();
    }
}

void DownloadRequest::SendRequest()
{
    Downloader::Enqueue(shared_from_this());
}

void DownloadRequest::Retry()
{
    m_handler.reset();
    SetResult(Result::Default);
    SendRequest();
}

void DownloadRequest::Clear()
{
    Cancel();
    m_downloadedBytes = 0;
    m_bandwidth = 0;
    m_content->Clear();
}

void DownloadRequest::WaitForCompletion()
{
    if (!isDone() && Assets::IsWebGLPlatform()) {
        SetResult(Result::Failed, "WaitForCompletion is not supported on WebGL.");
    }
    m_isWaitedFor = true;
    while (!isDone()) {
        UnPause();
        Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_isWaitedFor = false;
}

void DownloadRequest::Update()
{
    if (m_status == Status::Wait) {
        Start();
    }
    if (m_status == Status::Progressing) {
        m_handler->Update();
        updated.Raise(*this);
    }
    if (isDone()) {
        m_handler.reset();
    }
}

void DownloadRequest::Complete()
{
    m_content->downloadedBytes = m_downloadedBytes;
    std::exchange(completed, {}).Raise(*this);
}

void DownloadRequest::OnGetDownloadSize(uint64_t size)
{
    m_downloadSize = size;
    m_content->size = size;
}

void DownloadRequest::OnReceiveBytes(uint64_t count)
{
    m_sampleBytes += count;
    m_downloadedBytes += count;
    const int64_t elapsed = Clock::Milliseconds() - m_sampleBeginMS;
    if (elapsed > kSampleMS) {
        BeganSample();
    } else if (elapsed > 0) {
        m_bandwidth = m_sampleBytes / static_cast<uint64_t>(elapsed) * 1000;
    }
}

void DownloadRequest::VerifyContent(std::string_view transferError)
{
    const std::string fault = transferError.empty() ? FindFault() : std::string(transferError);
    m_downloadedBytes = m_content->GetDownloadedBytes();
    if (fault.empty()) {
        Succeed();
    } else {
        SetResult(Result::Failed, fault);
    }
}

void DownloadRequest::Start()
{
    m_downloadSize = m_content->size;
    // What an earlier run left is trusted no more than what has just arrived.
    const bool looksWhole = m_content->isSizeKnown() && m_content->GetDownloadedBytes() >= m_content->size;
    const bool isWhole = looksWhole && FindFault().empty();
    m_downloadedBytes = m_content->GetDownloadedBytes();
    if (isWhole) {
        Succeed(DownloadErrors::NothingToDownload);
        return;
    }
    m_content->status = DownloadContent::Status::Downloading;
    m_handler = Downloader::MakeHandler(*this);
    m_status = Status::Progressing;
    BeganSample();
}

void DownloadRequest::OnPause(bool paused)
{
    if (paused) {
        m_handler.reset();
    } else {
        m_status = Status::Wait;
    }
}

void DownloadRequest::OnCancel()
{
    m_handler.reset();
}

void DownloadRequest::BeganSample()
{
    m_bandwidth = 0;
    m_sampleBytes = 0;
    m_sampleBeginMS = Clock::Milliseconds();
}

std::string DownloadRequest::FindFault()
{
    DownloadContent& content = *m_content;
    const std::optional<uint64_t> length = Files::Size(content.savePath);
    if (!length) {
        return std::string(DownloadErrors::FileNotExist);
    }
    if (content.isSizeKnown() && *length != content.size) {
        if (*length > content.size) {
            content.Clear();
        }
        return StringUtils::Format(DownloadErrors::DownloadSizeMismatch, *length, content.size);
    }
    const std::string hash = content.hash.empty() ? std::string() : NativeAPI::HashFileMD5(content.savePath);
    if (!Text::EqualsIgnoreCase(hash, content.hash)) {
        content.Clear();
        return StringUtils::Format(DownloadErrors::DownloadHashMismatch, hash, content.hash);
    }
    return {};
}

void DownloadRequest::Succeed(std::string_view message)
{
    m_content->status = DownloadContent::Status::Downloaded;
    SetResult(Result::Success, message);
}

} // namespace OrvenKit::Downloads
