#pragma once

#include "kit/base/Kit.h"
#include "kit/core/locale/Language.h"

#include <functional>
#include <string>

namespace Engine {
class Value;
}

namespace OrvenKit {

/// What came of a post. The status is 0 when nothing was posted or no server answered.
struct PostResult {
    /// The answer comes later.
    static constexpr int32_t kProcessing = 102;
    static constexpr int32_t kOk = 200;

    bool isOk() const { return status == kOk; }

    int32_t status = 0;
    std::string text;
};

/// Hears the answer to an asynchronous post, on the main thread. It is not called for one that never ends.
using PostCallback = std::function<void(const PostResult&)>;

struct PostOptions {
    /// Stores the action as the last accepted one.
    bool record = false;

    /// In seconds; below 1 means none.
    int32_t timeout = 0;

    /// Returns at once, on the main thread. Elsewhere, and otherwise, the post blocks.
    bool useEngineWebRequest = false;
    PostCallback asyncCallback;
};

/// One beacon: a description of the device, and the posting of it together with an action code.
struct WebGamePost {
    static constexpr std::string_view kLastActionKey = "WebGameProgressor.LastAction";
    static constexpr std::string_view ResultOK = "ok";

    // These are the settings "internalURL" and "httpsOnly" in the section "beacons" of "Global.cfg".
    static std::string URLDefault();
    static bool HttpsOnly();

    /// Reads the settings, so that other threads have them. Main thread only.
    static void LoadSettings();

    /// A failure is logged, and gives status 0.
    PostResult Post(const std::string& url, int32_t action, const PostOptions& options = {}) const;

    /// Throws when a blocking post fails, or is answered with an error status.
    PostResult PostOrThrow(const std::string& url, int32_t action, const PostOptions& options) const;

    static void RecordAction(bool record, int32_t code, int32_t action);

    /// What is sent, before it is encoded.
    Value ToJson(int32_t action) const;

    std::string DeviceId;
    Language language = Language::NotSet;
    std::string Version;
    int32_t AccountType = 0;
    std::string SubChannelName;
    std::string DeviceModel;
    int32_t CPUCount = 0;

    /// In gibibytes.
    int32_t RAMSize = 0;
    int32_t Rank = 0;
};

} // namespace OrvenKit
