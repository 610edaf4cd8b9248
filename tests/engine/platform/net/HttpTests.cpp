/*
 * Runs the HTTP client and the ping against a content server living in the same process. The
 * fixture serves a temporary directory holding one file of ten digits, so expected lengths, ranges
 * and offsets can be read off the digits themselves. Tests shape the server's behaviour by
 * queueing faults or adding routes, then fetch and compare the response, the saved file and, at
 * times, the requests the server recorded. Local file and archive URLs go through the same client.
 */
#include "devserver/http/ContentServer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "engine/platform/net/Http.h"
#include "engine/platform/net/Ping.h"
#include "support/engine/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

using namespace DevServer;
using namespace Engine;
using namespace testing;
using Fault = HttpFault::Kind;

namespace {

// Blocks until the request has ended. The response is returned by value, since the request itself
// is a temporary that is gone after this line.
HttpResponse Fetch(HttpOptions options)
{
    return HttpRequest(std::move(options)).Wait();
}

// Tries for at least ten seconds, 10,000 waits of 1 ms. The condition is called once more after
// the loop even if it has just held, so it must stay true once it is true.
template <typename Condition>
bool Eventually(Condition condition)
{
    for (int attempt = 0; attempt < 10'000 && !condition(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

class Http : public Test {
protected:
    static constexpr std::string_view kDigits = "0123456789";

    // The server is already up when the body of the constructor writes the file, which works
    // because nothing is fetched before then.
    Http() { Files::WriteText(m_root / "some digits", kDigits); }

    HttpResponse Resume() { return Fetch({.url = m_url, .saveTo = m_saved, .resume = true}); }
    std::string saved() const { return Files::ReadText(m_saved); }

    // The order of these members matters: the paths derive from the directory, the server needs
    // the root, and the URL needs the server's port. Destruction runs backwards, so the server
    // goes before the directory it serves.
    Testing::TempDir m_dir;
    const std::filesystem::path m_root = m_dir / "root";
    const std::filesystem::path m_saved = m_dir / "downloads/saved";
    ContentServer m_server{m_root};
    const std::string m_url = m_server.Url("some digits");
};

} // namespace

TEST_F(Http, FetchesFilesAndRanges)
{
    const HttpResponse whole = Fetch({m_url + "?v=1"});
    EXPECT_TRUE(whole.succeeded());
    EXPECT_EQ(whole.text(), kDigits);
    EXPECT_EQ(whole.Header("content-length"), "10");

    struct Case {
        std::string range;
        int32_t status;
        std::string_view text;
    };
    // Both ends of a range are inclusive, so 2-4 is three bytes, and -2 means the last two. An end
    // past the file is clipped. A start at 10 is just beyond the last index, 9, and gives 416,
    // while the backward 4-2 is ignored and the whole file comes with 200.
    for (const Case& c : {Case{"bytes=2-4", 206, "234"}, Case{"bytes=7-", 206, "789"}, Case{"bytes=-2", 206, "89"},
                          Case{"bytes=8-99", 206, "89"}, Case{"bytes=10-", 416, ""}, Case{"bytes=4-2", 200, kDigits}}) {
        const HttpResponse part = Fetch({m_url, {{"Range", c.range}}});
        EXPECT_EQ(part.status, c.status) << c.range;
        EXPECT_EQ(part.text(), c.text) << c.range;
    }
}

TEST_F(Http, ServesNothingOutsideItsRoot)
{
    // The file lies one level above the root, beside it, where only a path that climbs out would
    // find it.
    Files::WriteText(m_dir / "secret", "secret");
    // The empty path names the root directory itself, which gets a 404 and no listing.
    for (const std::string_view path : {"missing", "", "..%2Fsecret", "%2e%2e/secret"}) {
        const HttpResponse response = Fetch({m_server.Url(path)});
        EXPECT_EQ(response.result, HttpResult::ProtocolError) << path;
        EXPECT_EQ(response.status, 404) << path;
    }
}

TEST_F(Http, ResumesACutDownloadThroughAnErrorPage)
{
    // Each fault strikes once, in the order added: the first request is cut after four bytes, the
    // second gets the error status, and the third meets no fault.
    m_server.AddFault({.kind = Fault::Cut, .afterBytes = 4});
    m_server.AddFault({.kind = Fault::ErrorStatus});
    EXPECT_EQ(Resume().result, HttpResult::ConnectionError);
    EXPECT_EQ(saved(), "0123");
    const HttpResponse refused = Resume();
    EXPECT_EQ(refused.status, 503);
    // The error page is no part of the download, on disk or in memory.
    EXPECT_TRUE(refused.body.empty());
    EXPECT_EQ(saved(), "0123");

    EXPECT_TRUE(Resume().succeeded());
    EXPECT_EQ(saved(), kDigits);
    // The offset is the size of the partial file. It is still 4 after the refused attempt, so the
    // six missing bytes complete the ten.
    EXPECT_EQ(m_server.TakeRequests().back().Header("range"), "bytes=4-");
}

TEST_F(Http, AppendsOnlyTheRangeItAskedFor)
{
    Files::WriteText(m_saved, "0123");
    // The server answers a range request with 200 and the whole file. That has to replace the
    // partial file; appending would leave "01230123456789".
    m_server.AddFault({.kind = Fault::IgnoreRange});
    EXPECT_EQ(Resume().status, 200);
    EXPECT_EQ(saved(), kDigits);

    // The file now holds ten bytes, so the resume asks from offset 10. A 206 that starts at 1 does
    // not fit there and must leave the file as it is.
    m_server.Route("/some digits",
                   [](const WebRequest&) { return WebReply{206, "1", {{"Content-Range", "bytes 1-1/20"}}}; });
    EXPECT_EQ(Resume().result, HttpResult::ProtocolError);
    EXPECT_EQ(saved(), kDigits);
}

TEST_F(Http, FaultsStrikeOnlyTheirPathsAndOnlySoOften)
{
    // This fault stands first in the queue and never runs out, yet its path does not match, so it
    // must neither strike nor hold back the one behind it.
    m_server.AddFault({.kind = Fault::ErrorStatus, .pathPart = "other", .times = HttpFault::kAlways});
    m_server.AddFault({.kind = Fault::WrongBytes, .pathPart = "digits"});
    // The length is right and only the content is wrong, so a check of the size alone would not
    // notice this fault.
    EXPECT_THAT(Fetch({m_url}).body, AllOf(SizeIs(10), Ne(ToBytes(kDigits))));
    EXPECT_EQ(Fetch({m_url}).text(), kDigits);
}

TEST_F(Http, AStalledRequestShowsProgressAndEndsByAbortOrTimeOut)
{
    // Two strikes are needed: one for the request aborted below, the other for the one that times
    // out. The slow route after them is then free of faults.
    m_server.AddFault({.kind = Fault::Stall, .times = 2, .afterBytes = 5});
    HttpRequest request({.url = m_url, .saveTo = m_saved});
    ASSERT_TRUE(Eventually([&] { return request.downloadedBytes() == 5; }));
    // Five of the ten announced bytes have come.
    EXPECT_EQ(request.progress(), 0.5f);
    EXPECT_EQ(request.response().result, HttpResult::InProgress);
    EXPECT_EQ(HttpRequest::runningCount(), 1);

    request.Abort();
    EXPECT_EQ(request.response().result, HttpResult::ConnectionError);
    // Aborting keeps the bytes already written, so a later request could resume from them.
    EXPECT_EQ(saved(), "01234");
    EXPECT_EQ(HttpRequest::runningCount(), 0);

    EXPECT_TRUE(Fetch({.url = m_url, .timeoutSeconds = 0.05f}).timedOut);
    // A slow answer that comes within the time allowed is whole.
    m_server.Route("/slow", [](const WebRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return WebReply{.body = "late"};
    });
    const HttpResponse slow = Fetch({.url = m_server.Url("slow"), .timeoutSeconds = 2});
    EXPECT_FALSE(slow.timedOut);
    EXPECT_EQ(slow.text(), "late");
}

TEST_F(Http, StoresAnEmptyAnswerAndReportsAFullDisk)
{
    // On Linux every write to this device fails for lack of space, so the error comes from storing
    // the answer and not from the connection.
    EXPECT_EQ(Fetch({.url = m_url, .saveTo = "/dev/full"}).result, HttpResult::DataProcessingError);

    // Old content must vanish even though no byte of the answer arrives to overwrite it.
    Files::WriteText(m_saved, "stale");
    Files::WriteText(m_root / "empty", "");
    HttpRequest empty({.url = m_server.Url("empty"), .saveTo = m_saved});
    EXPECT_TRUE(empty.Wait().succeeded());
    EXPECT_EQ(saved(), "");
    // Nothing was expected and nothing came: the download is whole.
    EXPECT_EQ(empty.progress(), 1);
}

TEST_F(Http, RefusesAnAnswerLongerThanItsBound)
{
    // The server's answer says its length; a local file's does not, so its bytes are counted as they come.
    const std::string local = "file://" + (m_root / "some digits").string();
    struct Case {
        std::string url;
        std::filesystem::path saveTo;
        uint64_t maxBytes;
        bool taken;
    };
    // The bound is inclusive: ten bytes pass a bound of 10 and fail one of 9. A bound of 0 means
    // no bound.
    for (const Case& c : {Case{m_url, {}, 10, true}, Case{m_url, {}, 9, false}, Case{m_url, m_saved, 9, false},
                          Case{local, {}, 10, true}, Case{local, {}, 9, false}, Case{m_url, {}, 0, true}}) {
        SCOPED_TRACE(c.url + " " + std::to_string(c.maxBytes));
        Files::WriteText(m_saved, "kept");
        const HttpResponse response = Fetch({.url = c.url, .saveTo = c.saveTo, .maxBytes = c.maxBytes});
        EXPECT_EQ(response.succeeded(), c.taken);
        EXPECT_EQ(response.tooLarge, !c.taken);
        EXPECT_EQ(response.result, c.taken ? HttpResult::Success : HttpResult::DataProcessingError);
        EXPECT_EQ(response.text(), c.taken && c.saveTo.empty() ? kDigits : "");
        // A file is not touched by an answer refused for its announced length.
        EXPECT_EQ(saved(), "kept");
    }
    // An error page is no answer, whatever its length.
    m_server.AddFault({.kind = Fault::ErrorStatus});
    EXPECT_FALSE(Fetch({.url = m_url, .maxBytes = 1}).tooLarge);
}

TEST_F(Http, PostsAForm)
{
    m_server.Route("/echo", [](const WebRequest& request) { return WebReply{.body = request.body}; });
    HttpForm form;
    form.AddField("uid", "7");
    form.AddFile("log", "a\".txt", AsBytes("text"), "text/plain");
    const HttpResponse echo = Fetch(form.PostTo(m_server.Url("echo")));

    const WebRequest request = m_server.TakeRequests().at(0);
    const std::string type = request.Header("content-type");
    // The boundary is made up by the client, so it is read back from the content type. Each part
    // opens with two dashes and the boundary, and the last line adds two more dashes.
    const std::string rule = "--" + type.substr(type.find('=') + 1);
    EXPECT_EQ(request.method, "POST");
    // The quote in the file name is sent as %22, since a bare one would end the quoted name early.
    EXPECT_EQ(echo.text(), rule + "\r\nContent-Disposition: form-data; name=\"uid\"\r\n\r\n7\r\n" + rule +
                               "\r\nContent-Disposition: form-data; name=\"log\"; filename=\"a%22.txt\"\r\n"
                               "Content-Type: text/plain\r\n\r\ntext\r\n" +
                               rule + "--\r\n");
}

TEST_F(Http, FollowsRedirectsButNotToLocalFilesAndRefusesForgedHeaders)
{
    // Redirects to whatever the query holds, so each request below picks its own target.
    m_server.Route("/go",
                   [](const WebRequest& request) { return WebReply{302, "moved", {{"Location", request.query}}}; });
    const HttpResponse moved = Fetch({m_server.Url("go?/some%20digits")});
    EXPECT_EQ(moved.text(), kDigits);
    // The headers are the last answer's alone, not the redirect's.
    EXPECT_EQ(moved.Header("Content-Length"), "10");
    EXPECT_EQ(moved.Header("Location"), std::nullopt);
    EXPECT_FALSE(Fetch({m_server.Url("go?file:///proc/self/status")}).succeeded());
    // A line break inside a value would start a second header, so the request fails.
    EXPECT_FALSE(Fetch({m_url, {{"Name", "value\r\nOther: forged"}}}).succeeded());
}

TEST_F(Http, ReadsLocalFilesAndArchiveEntries)
{
    ZipWriter package;
    package.AddText("assets/a.txt", "\xEF\xBB\xBFpacked");
    package.Save(m_root / "100%20.zip");
    // The archive's name really contains "%20", and the jar path is taken literally. The plain
    // file URL further down is decoded instead: its "some%20digits" finds the file with a space.
    const std::string archive = "jar:file://" + (m_root / "100%20.zip").string();
    // The entry starts with a UTF-8 byte order mark, which text() leaves out.
    EXPECT_EQ(Fetch({archive + "!/assets/a.txt"}).text(), "packed");
    EXPECT_EQ(Fetch({"file://" + (m_root / "some%20digits").string()}).text(), kDigits);

    // An absent entry, an archive URL that names no entry and an absent file all give 404, and
    // none may leave an empty file at the save path.
    for (const std::string& missing : {archive + "!/b.txt", archive, "file://" + (m_root / "missing").string()}) {
        EXPECT_EQ(Fetch({.url = missing, .saveTo = m_saved}).status, 404) << missing;
        EXPECT_FALSE(Files::Exists(m_saved));
    }
}

TEST_F(Http, AClosedPortFailsARequestButAnswersAPing)
{
    // The temporary server is destroyed at the end of this statement, which leaves a port with
    // nobody listening.
    const uint16_t closedPort = ContentServer(m_root).port();
    const HttpResponse refused = Fetch({"http://127.0.0.1:" + std::to_string(closedPort)});
    EXPECT_EQ(refused.result, HttpResult::ConnectionError);
    EXPECT_EQ(refused.status, 0);

    Ping open("127.0.0.1:" + std::to_string(m_server.port()));
    Ping closed("127.0.0.1", closedPort);
    // A refusal counts as an answer too, because it shows that the host is there. The second ping
    // is polled only once the first has been answered.
    EXPECT_TRUE(Eventually([&] { return open.Poll() && closed.Poll(); }));
    EXPECT_FALSE(Ping("").Poll());
}

TEST(Ping, TakesThePortFromTheAddressWhenItNamesOne)
{
    struct Case {
        std::string_view address;
        int32_t port;
        std::string_view url;
    };
    // A port in the address beats the one passed in. The colons of a bare ::1 are part of the
    // address, so it needs brackets to carry a port.
    for (const Case& c : {Case{"10.0.0.7", 9001, "http://10.0.0.7:9001"},
                          Case{"10.0.0.7:8080", 9001, "http://10.0.0.7:8080"}, Case{"::1", 9001, "http://[::1]:9001"},
                          Case{"[::1]", 9001, "http://[::1]:9001"}, Case{"[::1]:8080", 9001, "http://[::1]:8080"}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Ping::UrlOf(c.address, c.port), c.url);
    }
}

TEST_F(Http, APingGoesStraightToItsHostWhateverProxyTheSystemNames)
{
    // A socket that listens in the proxy's place: a probe sent through it would wait in its queue.
    const int proxy = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free one, and getsockname below reads back which it was.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(proxy, reinterpret_cast<const sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(proxy, 4), 0);
    ASSERT_EQ(getsockname(proxy, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const char* const before = std::getenv("http_proxy");
    // Copied, because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port))).c_str(), 1);

    // Loopback, but not an address that every request already keeps from proxies; refused, which answers the ping.
    Ping ping("127.0.0.2", m_server.port());
    EXPECT_TRUE(Eventually([&] { return ping.Poll(); }));
    // A listening socket becomes readable when a connection is queued, so a poll that returns 0 at
    // once shows that nobody has connected.
    pollfd waiting{.fd = proxy, .events = POLLIN};
    EXPECT_EQ(poll(&waiting, 1, 0), 0) << "the probe went through the proxy";

    // The environment belongs to the whole process, so later tests would otherwise be sent to this
    // proxy. A variable that was unset is removed again, not left empty.
    if (kept) {
        setenv("http_proxy", kept->c_str(), 1);
    } else {
        unsetenv("http_proxy");
    }
    close(proxy);
}
