#include "launcher/net/SimpleDownloader.h"

#include "engine/platform/net/Http.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace OrvenKit::SimpleDownloader {

namespace {

void Conclude(const HttpRequest& request, const Callback& callback, int32_t retry)
{
    LogFile& log = ULogFile::sharedInstance();
    const std::string& url = request.options().url;
    const HttpResponse& response = request.response();
    if (response.succeeded()) {
        log.GLog(GroupName, "EngineWebRequest( '{0}' ) -> result = 'Success'", url);
        Utils::PCall(callback, url, response.body);
        return;
    }
    log.GLog(GroupName, "EngineWebRequest( '{0}' ) -> result = '{1}', error = '{2}', retry = {3}", url,
             ToString(response.result), response.error, retry);
    if (response.tooLarge) {
        // It would be as long again.
        log.LogError("'{0}' is longer than the {1} bytes that are taken of it at most, so it is not read.", url,
                     request.options().maxBytes);
        retry = 0;
    }
    if (retry > 0) {
        DownloadFileAsync(url, callback, retry - 1, request.options().maxBytes);
    } else {
        Utils::PCall(callback, url, std::nullopt);
    }
}

} // namespace

Shared<HttpRequest> StartDownloadFile(const std::string& url, int32_t timeout, uint64_t maxBytes)
{
    ULogFile::sharedInstance().GLog(GroupName, "EngineWebRequest.Get( '{0}' ), timeout = {1}", url, timeout);
    return MakeShared<HttpRequest>(
        HttpOptions{.url = url, .timeoutSeconds = static_cast<float>(std::max(timeout, 0)), .maxBytes = maxBytes});
}

void DownloadFileAsync(const std::string& url, Callback callback, int32_t retry, uint64_t maxBytes)
{
    const Shared<HttpRequest> request = StartDownloadFile(url, kAttemptSeconds, maxBytes);
    DeferredActionQueue::PostTask([request, callback = std::move(callback), retry] {
        if (!request->isDone()) {
            return false;
        }
        Conclude(*request, callback, retry);
        return true;
    });
}

} // namespace OrvenKit::SimpleDownloader
