/*
 * Runs one journey in a scratch folder of its own and reports whether it passed. Play hands the
 * script two tables of verbs; those for the client mostly end in Ask, which moves the game's
 * clock, passes the time to the servers, forwards the request and then checks the servers and the
 * log for errors. A client can be quit or killed and started again within a journey, while the
 * servers, the log, the seen windows and the elapsed time carry on. Failures travel as exceptions
 * up to Play, which turns them into a report.
 */
#include "journey/runner/Runner.h"

#include "engine/Runtime.h"
#include "engine/core/Arithmetic.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "journey/runner/Script.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Journey {

using namespace Engine;

namespace {

std::filesystem::path MakeScratchFolder()
{
    // mkdtemp replaces the six X characters in place with a unique ending, so the string holds the
    // real path afterwards.
    std::string path = std::filesystem::temp_directory_path() / "brightmoor-journey-XXXXXX";
    if (!mkdtemp(path.data())) {
        throw std::system_error(errno, std::generic_category(), "cannot make " + path);
    }
    return path;
}

/// The package as loose files, as an editor reads the content: once, beside the client's data.
std::filesystem::path Unpacked(const std::filesystem::path& package, const std::filesystem::path& folder)
{
    // A later editor start in the same journey reuses the files of the first.
    if (std::filesystem::exists(folder)) {
        return folder;
    }
    const ZipReader archive(package);
    for (const ZipEntry& entry : archive.entries()) {
        if (entry.isFolder()) {
            continue;
        }
        // Names are joined to the folder below, so one that leads out of it must stop the
        // unpacking before anything is written for it.
        if (!Files::IsSafeRelativeName(entry.name)) {
            throw std::runtime_error(fmt::format("the package holds an unsafe name: {}", entry.name));
        }
        const std::filesystem::path file = folder / entry.name;
        std::filesystem::create_directories(file.parent_path());
        Files::Write(file, archive.Read(entry));
    }
    return folder;
}

/// The desktop's opener of addresses, as the client finds it on its path: it notes each address and says that it has
/// opened it, unless the journey has taken the browser away.
constexpr std::string_view kBrowser = R"(#!/bin/sh
folder=$(dirname "$0")
[ -e "$folder/no-browser" ] && exit 3
printf '%s\n' "$1" >> "$folder/opened-pages"
)";

} // namespace

Runner::Runner(RunnerOptions options)
    : m_options(std::move(options)),
      m_dataFolder(MakeScratchFolder()),
      m_servers(m_options.content, m_dataFolder / "devserver"),
      m_log(m_options.printsLog)
{
    const std::filesystem::path browser = m_dataFolder / "browser";
    std::filesystem::create_directories(browser);
    Files::WriteText(browser / "xdg-open", kBrowser);
    std::filesystem::permissions(browser / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    setenv("PATH", (browser.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

Runner::~Runner()
{
    // The client goes first because it may still be writing to its data folder, then the small
    // disk, which lies inside the scratch folder, and last the folder itself.
    m_client.reset();
    m_disk.reset();
    // With an error code the removal reports a failure instead of throwing, which a destructor
    // must not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_dataFolder, ignored);
}

bool Runner::Play()
{
    bool passed = true;
    try {
        RunScript(m_options.journey, m_options.verbsFile, MakeVerbs(), m_servers.MakeVerbs());
        // The script may leave the client running. Quitting it here makes errors of the shutdown
        // count, and expected errors are checked afterwards because they may come as late as that.
        Quit();
        m_log.CheckExpectedCame();
    } catch (const std::exception& error) {
        ReportFailure(error.what());
        passed = false;
    }
    // Also after a failure: what opened until then did open.
    if (!m_options.windows.empty()) {
        m_windows.Write(m_options.windows);
    }
    if (!passed) {
        return false;
    }
    fmt::print("{} passed, in {:.1f} s of the game's time.\n", m_options.journey.filename().string(), m_elapsedSeconds);
    return true;
}

Verbs Runner::MakeVerbs()
{
    const auto screenshot = [this](const Value& name) {
        // Drawn even when nobody keeps it, so that a journey does the same with and without --shots.
        Screenshot(m_options.shots.empty() ? m_dataFolder : m_options.shots, name.AsString());
        // Screenshot asks the client directly and so bypasses the check that Ask makes after each
        // request.
        m_log.CheckNoSurprises();
    };
    return {
        {"ask", [this](const Value& request) { return Ask(request); }},
        {"start", Action([this](const Value& given) { Start(given); })},
        {"quit", Action([this](const Value&) { Quit(); })},
        {"kill", Action([this](const Value&) { m_client.reset(); })},
        {"screenshot", Action(screenshot)},
        {"expect_error", Action([this](const Value& part) { m_log.Expect(part.AsString()); })},
        {"allow_error", Action([this](const Value& part) { m_log.Allow(part.AsString()); })},
        {"logged",
         [this](const Value& part) {
             Value::List lines;
             for (std::string& line : m_log.Lines(part.AsString())) {
                 lines.emplace_back(std::move(line));
             }
             return Value(std::move(lines));
         }},
        {"data_folder", [this](const Value&) { return clientFolder().string(); }},
        {"set_browser", Action([this](const Value& isThere) {
             const std::filesystem::path missing = m_dataFolder / "browser" / "no-browser";
             // The marker file is what the shell script looks for: while it exists, opening a page
             // exits with 3 and notes nothing.
             if (isThere.BoolOr(true)) {
                 std::filesystem::remove(missing);
             } else {
                 Files::WriteText(missing, "");
             }
         })},
        {"opened_pages",
         [this](const Value&) {
             Value::List pages;
             const std::filesystem::path opened = m_dataFolder / "browser" / "opened-pages";
             if (std::filesystem::exists(opened)) {
                 std::string text = Files::ReadText(opened);
                 for (size_t at = 0, end = 0; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
                     pages.emplace_back(text.substr(at, end - at));
                 }
             }
             return Value(std::move(pages));
         }},
        {"small_disk", Action([this](const Value& megabytes) {
             // The disk changes clientFolder, so adding it after a start would part the client
             // from the data it has already written.
             if (hasClient() || m_disk) {
                 throw std::logic_error("the small disk comes before the client's first start, once");
             }
             m_disk.emplace(m_dataFolder / "small-disk", megabytes.IntegerOr(64));
         })},
        {"fill_disk", Action([this](const Value&) { disk().Fill(); })},
        {"free_disk", Action([this](const Value&) { disk().Free(); })},
        {"disk_read_only", Action([this](const Value& isReadOnly) { disk().SetReadOnly(isReadOnly.BoolOr(true)); })},
        {"windows_seen",
         [this](const Value&) {
             Value seen = Value::Map{};
             for (const auto& [id, cause] : m_windows.causes()) {
                 seen.Set(id, cause);
             }
             return seen;
         }},
    };
}

void Runner::Start(const Value& given)
{
    if (hasClient()) {
        throw std::logic_error("the client is running already");
    }
    // Seconds that pass while no client runs: with "later" at 86400 the next run begins a day
    // after the last one ended. Without it the clock goes on where it stood.
    m_elapsedSeconds += given["later"].RealOr(0);
    Value request = Value::Map{
        {"verb", "start"},
        {"package", (m_options.content / "brightmoor.zip").string()},
        {"dataDir", clientFolder().string()},
        {"cdn", m_servers.contentUrl()},
        {"watch", m_options.watches},
        {"checkWalks", m_options.checksWalks},
        {"elapsedMilliseconds", ToInt64(m_elapsedSeconds * 1000)},
    };
    // An editor runs on a desktop and reads the content unpacked, where no package is named.
    if (given["editor"].BoolOr(false)) {
        request.Set("platform", "Linux");
        request.Set("package",
                    Unpacked(m_options.content / "brightmoor.zip", m_dataFolder / "editor-package").string());
    }
    // Comes after the defaults and the editor's settings, so that whatever the journey gives
    // replaces them, a package of its own included.
    for (const auto& [name, value] : given.AsMap()) {
        request.Set(name, value);
    }
    // A relative path is one of the packages that the packer made, such as "brightmoor-downloader.zip", or the
    // showroom's, "showroom/brightmoor.zip".
    if (const std::filesystem::path package = request["package"].AsString(); package.is_relative()) {
        // An absolute path, such as the defaults above, is left as it is.
        request.Set("package", (m_options.content / package).string());
    }
    // Replaces a client that has quit or crashed. The new process gets the same log and windows,
    // so the records span all runs of the journey.
    m_client.emplace(m_log, m_windows);
    Ask(request);
}

SmallDisk& Runner::disk()
{
    if (!m_disk) {
        throw std::logic_error("there is no small disk: ask for one first");
    }
    return *m_disk;
}

void Runner::Quit()
{
    // Without a running client this is just the check for surprises, so a journey that has already
    // quit can end through here too.
    if (hasClient()) {
        m_client->Quit();
    }
    m_log.CheckNoSurprises();
}

Value Runner::Ask(const Value& request)
{
    if (!hasClient()) {
        throw std::logic_error("the client is not running");
    }
    static const double frameSeconds = RuntimeOptions().drivenFrameSeconds;
    // A "frame" request counts as one driven frame, and another counts its own "seconds": 2.5 adds
    // 2.5 s, and a request without the field adds nothing.
    m_elapsedSeconds += request["verb"] == "frame" ? frameSeconds : request["seconds"].RealOr(0);
    // The servers get the new time before the client acts, so what it sends them during the
    // request is handled at that time.
    m_servers.SetElapsedSeconds(m_elapsedSeconds);
    Value result = m_client->Ask(request);
    // Server errors are checked first, so they are the reported reason when the client has logged
    // an error as well.
    m_servers.CheckNoErrors();
    m_log.CheckNoSurprises();
    return result;
}

std::filesystem::path Runner::Screenshot(const std::filesystem::path& folder, std::string_view name)
{
    if (!hasClient()) {
        throw std::logic_error("the client is not running");
    }
    // For a journey "mail.lua" and the name "open" the picture is "mail-open.png". A second
    // picture of the same name gets the same path.
    const std::filesystem::path file = folder / fmt::format("{}-{}.png", m_options.journey.stem().string(), name);
    m_client->Ask(Value::Map{{"verb", "screenshot"}, {"file", file.string()}});
    return file;
}

void Runner::ReportFailure(std::string_view reason)
{
    fmt::print("{} FAILED\n{}\n\nThe log ends:\n", m_options.journey.filename().string(), reason);
    for (const std::string& line : m_log.tail()) {
        fmt::print("  | {}\n", line);
    }
    // After a crash, a hang or a quit there is nobody to ask, and the end of the log is all there
    // is to show.
    if (!hasClient()) {
        return;
    }
    try {
        // Goes to the client directly, since Runner::Ask would check the log again and could throw
        // before the screen is pictured.
        fmt::print("\nOpen windows: {}\n", m_client->Ask(Value::Map{{"verb", "windows"}}).ToString());
        const auto folder = m_options.shots.empty() ? m_options.content.parent_path() / "shots" : m_options.shots;
        fmt::print("The screen: {}\n", Screenshot(folder, "failure").string());
    } catch (const std::exception& error) {
        // A client that fails while it is being questioned must not hide the first failure, which
        // has been printed by now.
        fmt::print("The screen cannot be shown: {}\n", error.what());
    }
}

} // namespace Journey
