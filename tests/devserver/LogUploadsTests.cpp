#include "devserver/http/LogUploads.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "support/engine/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using namespace DevServer;

namespace {

constexpr std::string_view kKey = "0123456789abcdef";
constexpr std::string_view kBoundary = "brightmoorBoundary";

/// A part of a form: what its disposition says after "form-data", and what it holds.
struct Part {
    std::string disposition;
    std::string content;
};

WebRequest Post(const std::vector<Part>& parts)
{
    WebRequest request{.method = "POST", .path = "/debug-log/upload/log"};
    request.headers["content-type"] = "multipart/form-data; boundary=" + std::string(kBoundary);
    for (const Part& part : parts) {
        request.body += "--" + std::string(kBoundary) + "\r\nContent-Disposition: form-data" + part.disposition +
                        "\r\n\r\n" + part.content + "\r\n";
    }
    request.body += "--" + std::string(kBoundary) + "--\r\n";
    return request;
}

using LogUploadsTest = Testing::EngineTest;

// A client posts its uid, the time, the token that signs both with the package's key, and one file; the file is kept
// under the uid. A form that is not whole, a name that would leave the uid's folder and a token of another key are
// refused, and keep nothing.
TEST_F(LogUploadsTest, AFileIsKeptOnlyFromAWholeFormSignedWithTheKey)
{
    const Part uid{"; name=\"uid\"", "player7"};
    const Part time{"; name=\"time\"", "1700000000"};
    const Part token{"; name=\"token\"", Engine::Md5::Hex("player7_" + std::string(kKey) + "_1700000000")};
    const Part forged{"; name=\"token\"", Engine::Md5::Hex("player7_fedcba9876543210_1700000000")};
    struct Case {
        std::string_view what;
        Part file;
        const Part& token;
        int32_t status;
        std::string_view part = "";
    };
    const Case cases[] = {
        {"a log", {"; name=\"PlainText\"; filename=\"run.log\"", "the boss froze"}, token, 200, "PlainText"},
        {"a crash report", {"; name=\"CrashReport\"; filename=\"crash.txt\"", "a stack"}, token, 200, "CrashReport"},
        {"a file name whose quote is never closed", {"; name=\"PlainText\"; filename=\"left.log", "x"}, token, 400},
        {"a file part without a file name", {"; name=\"PlainText\"", "x"}, token, 400},
        {"a file name that climbs out", {"; name=\"PlainText\"; filename=\"../up.log\"", "x"}, token, 400},
        {"a token of another key", {"; name=\"PlainText\"; filename=\"other.log\"", "x"}, forged, 403},
    };
    const std::filesystem::path kept = std::filesystem::path(folder / "kept");
    LogUploads uploads{std::string(kKey), kept};
    size_t accepted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(uploads.Answer(Post({uid, time, c.token, c.file})).status, c.status);
        const std::vector<LogUploads::Upload> all = uploads.uploads();
        if (c.status != 200) {
            EXPECT_EQ(all.size(), accepted);
            continue;
        }
        ASSERT_EQ(all.size(), ++accepted);
        EXPECT_EQ(all.back().uid, "player7");
        EXPECT_EQ(all.back().part, c.part);
        EXPECT_EQ(Engine::Files::ReadText(kept / "player7" / all.back().file), c.file.content);
    }
    EXPECT_FALSE(Engine::Files::Exists(kept / "player7" / "left.log"));
}

} // namespace
