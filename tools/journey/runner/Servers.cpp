/*
 * Runs the content server and the game server of one journey and gives the script verbs to steer
 * them. Either can be stopped and started again: its options, folder and ports live outside the
 * server object, so that a new one takes over where the old one was. Both start in the
 * constructor, the game first, because the content server announces the game's ports. The game's
 * time is not the machine's but a value that SetElapsedSeconds sets and the realm's clock reads.
 * Errors that the servers log are noted as they come and thrown at the next CheckNoErrors.
 */
#include "journey/runner/Servers.h"

#include "devserver/game/services/OnlineServices.h"
#include "devserver/http/Announcement.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "journey/runner/Answers.h"
#include "pack/Packer.h"

#include <boost/asio/error.hpp>
#include <boost/system/system_error.hpp>

#include <chrono>
#include <utility>

namespace Journey {

using namespace Engine;
using DevServer::GameFault;
using DevServer::HttpFault;

namespace {

HttpFault::Kind FaultKind(const std::string& name)
{
    using enum HttpFault::Kind;
    // The names that a journey may use for a fault; another one throws instead of being ignored,
    // so a misspelt fault cannot let a journey pass untested.
    const std::map<std::string, HttpFault::Kind> kinds{
        {"cut", Cut},
        {"stall", Stall},
        {"wrong_bytes", WrongBytes},
        {"status", ErrorStatus},
        {"ignore_range", IgnoreRange},
    };
    if (!kinds.contains(name)) {
        throw std::invalid_argument("the content server knows no fault '" + name + "'");
    }
    return kinds.at(name);
}

GameFault::Kind GameFaultKind(const std::string& name)
{
    using enum GameFault::Kind;
    const std::map<std::string, GameFault::Kind> kinds{
        {"delay", Delay}, {"drop", Drop}, {"drop_answer", DropAnswer}, {"cut", Cut}, {"refuse", Refuse},
    };
    if (!kinds.contains(name)) {
        throw std::invalid_argument("the game server knows no fault '" + name + "'");
    }
    return kinds.at(name);
}

/// The owner of what all players share.
constexpr int64_t kWorld = 0;

// Journeys do not name a player: the last account in the store's list stands for the one they
// mean. Throws until there is an account.
int64_t NewestAccount(DevServer::Realm& realm)
{
    const std::vector<int64_t> accounts = realm.store().AllAccounts();
    if (accounts.empty()) {
        throw std::logic_error("nobody has logged in yet");
    }
    return accounts.back();
}

/// What the client's stand-ins have reported to the analytics and attribution services since the last call.
Value TakeServiceEvents()
{
    Value events = Value::List{};
    for (Value& event : DevServer::OnlineServices::shared().TakeEvents()) {
        events.Add(std::move(event));
    }
    return events;
}

} // namespace

// The realm's clock captures this object, so it must stay where it is for as long as a game server
// may ask for the time.
Servers::Servers(const std::filesystem::path& content, const std::filesystem::path& workFolder)
    : m_deployment(content / "brightmoor.zip", workFolder),
      m_logUploads(m_deployment.logUploadKey(), workFolder / "log-uploads"),
      m_gameOptions{
          .receiveKey = m_deployment.receiveKey(),
          .realm = {.savesFile = workFolder / "saves.sqlite", .clock = [this] { return m_unixMilliseconds.load(); }}},
      m_patchFolder(workFolder / "patches"),
      m_contentFolder(content / "server")
{
    // The time is set before the game server starts, since its realm reads the clock.
    SetElapsedSeconds(0);
    StartGame();
    StartContent({});
}

void Servers::SetElapsedSeconds(double seconds)
{
    static const int64_t start = RuntimeOptions().drivenUnixMilliseconds;
    // Counted from the fixed start each time rather than added up, so rounding does not build up:
    // 1.5 s gives the start plus 1500.
    m_unixMilliseconds = start + ToInt64(seconds * 1000);
}

void Servers::NoteError(const LogEntry& entry)
{
    // The lock lets an error be noted on one thread while CheckNoErrors runs on another.
    const std::lock_guard lock(m_errorMutex);
    // Later errors are dropped until the first has been reported, so the message thrown is the
    // earliest one.
    if (entry.level >= LogLevel::Error && m_firstError.empty()) {
        m_firstError = entry.message;
    }
}

void Servers::CheckNoErrors()
{
    const std::lock_guard lock(m_errorMutex);
    if (!m_firstError.empty()) {
        // Taking the message clears it, so one error fails one check and the next error can be
        // noted.
        throw std::runtime_error("the server logged an error: " + std::exchange(m_firstError, {}));
    }
}

void Servers::WorkFor(double seconds)
{
    // Cleared before the thread exists; afterwards it could wipe out the end of a very short piece
    // of work.
    m_worked = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    m_worker = std::jthread([this, until] {
        // Spins instead of sleeping, so a processor is kept busy for that long in real time, not
        // in the game's time.
        while (std::chrono::steady_clock::now() < until) {
        }
        m_worked = true;
    });
}

Verbs Servers::MakeVerbs()
{
    // Verbs that go through content() or game() throw while that server is stopped. The stop verbs
    // just drop the server, so stopping twice does no harm, and the port and the time can be asked
    // for at any moment. "now" is in whole seconds: 1500 ms gives 1.
    return {
        {"start_content", Action([this](const Value& folder) { StartContent(folder); })},
        {"publish_patch", Action([this](const Value& edits) { PublishPatch(edits); })},
        {"stop_content", Action([this](const Value&) { m_content.reset(); })},
        {"content_fault", Action([this](const Value& description) { AddContentFault(description); })},
        {"mend_content", Action([this](const Value&) { content().ClearFaults(); })},
        {"serve_server_list", Action([this](const Value& text) { ServeServerList(text); })},
        {"content_requests", [this](const Value&) { return TakeContentRequests(); }},
        {"start_game", Action([this](const Value&) { StartGame(); })},
        {"stop_game", Action([this](const Value&) { m_game.reset(); })},
        {"game_fault", Action([this](const Value& description) { AddGameFault(description); })},
        {"mend_game", Action([this](const Value&) { game().ClearFaults(); })},
        {"send_every_text_as", Action([this](const Value& text) { SendEveryTextAs(text); })},
        {"cut", Action([this](const Value&) { game().Cut(); })},
        {"kick", Action([this](const Value& reason) { game().Kick(static_cast<int8_t>(reason.IntegerOr(-1))); })},
        {"refresh_key", Action([this](const Value&) { game().RefreshKeys(); })},
        {"game_requests", [this](const Value&) { return TakeGameRequests(); }},
        {"game_answers", [this](const Value&) { return TakeGameAnswers(); }},
        {"game_port", [this](const Value&) { return m_gameOptions.tcpPort; }},
        {"now", [this](const Value&) { return Value(m_unixMilliseconds.load() / 1000); }},
        {"work_for", Action([this](const Value& seconds) { WorkFor(seconds.AsReal()); })},
        {"work_done", [this](const Value&) { return Value(m_worked.load()); }},
        {"saved", [this](const Value& name) { return ReadSave(name); }},
        {"account", [this](const Value&) { return ReadNewestAccount(); }},
        {"service_events", [](const Value&) { return TakeServiceEvents(); }},
        {"ad_fill",
         Action([](const Value& hasFill) { DevServer::OnlineServices::shared().SetAdFill(hasFill.BoolOr(true)); })},
        {"save", Action([this](const Value& statesByName) { WriteSaves(statesByName); })},
        {"saved_world", [this](const Value& name) { return ReadWorldSave(name); }},
        {"save_world", Action([this](const Value& statesByName) { WriteWorldSaves(statesByName); })},
        {"log_uploads", [this](const Value&) { return LogUploads(); }},
    };
}

DevServer::ContentServer& Servers::content()
{
    if (!m_content) {
        throw std::logic_error("the content server is stopped");
    }
    return *m_content;
}

void Servers::StartContent(const Value& folder)
{
    // A given folder is remembered, so that a later start without one serves the same content
    // again.
    m_contentFolder = folder.StringOr(m_contentFolder.string());
    try {
        // The first start passes port 0 and gets a free one. Later starts ask for the same port
        // again, so the address that a running client holds still works after a stop.
        m_content.emplace(m_contentFolder, m_contentPort);
    } catch (const boost::system::system_error& error) {
        // Between a stop and a start another program on this machine may take the port over; a client started after
        // this gets the new address.
        if (m_contentPort == 0 || error.code() != boost::asio::error::address_in_use) {
            throw;
        }
        // Port 0 lets the system choose a free one.
        m_content.emplace(m_contentFolder, uint16_t{0});
    }
    // Routes belong to the server object, so a new one needs them all again. Whatever
    // ServeServerList had put in place is gone after a restart.
    DevServer::AnnounceOwnAddress(*m_content, m_contentFolder);
    DevServer::AcceptBeacons(*m_content);
    m_logUploads.Serve(*m_content);
    DevServer::ServeOnlineServices(*m_content);
    // Announces the ports that StartGame stored, so the game server must have started once before.
    DevServer::AnnounceGameServer(*m_content, m_gameOptions.tcpPort, m_gameOptions.webSocketPort);
    // Stores the port really in use, which differs from the one asked for after a request for port
    // 0.
    m_contentPort = m_content->port();
    m_contentUrl = m_content->Url();
}

void Servers::ServeServerList(const Value& text)
{
    // Null brings back the list that names the real game server.
    if (text.isNull()) {
        DevServer::AnnounceGameServer(content(), m_gameOptions.tcpPort, m_gameOptions.webSocketPort);
        return;
    }
    // The route holds its own copy of the text, as it answers requests long after the verb has
    // returned.
    content().Route("*/ServerList.json", [body = text.AsString()](const DevServer::WebRequest&) {
        return DevServer::WebReply{.body = body};
    });
}

// Builds a patch from edits of the source content, each with a file, a text to find and its
// replacement, then packs it and serves the result.
void Servers::PublishPatch(const Value& edits)
{
    const std::filesystem::path content = BRIGHTMOOR_CONTENT_DIR;
    // Patches are numbered by how many came before: the first goes to "patches/0" and the second
    // to "patches/1".
    const std::filesystem::path overlay = m_patchFolder / std::to_string(m_patches.size());
    for (const Value& edit : edits.AsList()) {
        const std::string& file = edit["file"].AsString();
        const std::string text(AsText(Files::Read(content / file)));
        // An edit that would change nothing is refused, since the journey would then test a patch
        // without its change. The patch is not yet in m_patches, so a failure here does not add it
        // to later packs.
        if (!Text::Contains(text, edit["find"].AsString())) {
            throw std::invalid_argument(file + " does not hold '" + edit["find"].AsString() + "'");
        }
        std::filesystem::create_directories((overlay / file).parent_path());
        Files::Write(overlay / file, ToBytes(Text::Replace(text, edit["find"].AsString(), edit["replace"].AsString())));
    }
    m_patches.push_back(overlay);
    // The server stops before the packer writes, so no client is served from a folder that is half
    // packed.
    m_content.reset();
    // The packer gets every patch so far, in the order they were published, and not just the
    // newest.
    const Pack::Options options{
        .content = {content}, .patches = m_patches, .output = m_patchFolder / "packed", .cache = BRIGHTMOOR_PACK_CACHE};
    // The packed folder becomes the remembered one, so later starts without a folder keep serving
    // the patched content.
    StartContent(Pack::Run(options).serverFolder.string());
}

void Servers::AddContentFault(const Value& description)
{
    HttpFault fault{.kind = FaultKind(description["kind"].AsString()), .pathPart = description["path"].StringOr("")};
    // A fault that names no number of times stays until "mend_content" clears it or the server is
    // replaced.
    fault.times = static_cast<int32_t>(description["times"].IntegerOr(HttpFault::kAlways));
    fault.afterBytes = static_cast<size_t>(description["after"].IntegerOr(0));
    // Without a status of its own the fault keeps the default of HttpFault.
    fault.status = static_cast<int32_t>(description["status"].IntegerOr(fault.status));
    content().AddFault(fault);
}

Value Servers::TakeContentRequests()
{
    Value paths = Value::List{};
    for (const DevServer::WebRequest& request : content().TakeRequests()) {
        paths.Add(request.path);
    }
    return paths;
}

Value Servers::LogUploads() const
{
    Value uploads = Value::List{};
    for (const DevServer::LogUploads::Upload& upload : m_logUploads.uploads()) {
        uploads.Add(Value::Map{{"uid", upload.uid},
                               {"part", upload.part},
                               {"file", upload.file},
                               {"bytes", static_cast<int64_t>(upload.bytes)}});
    }
    return uploads;
}

DevServer::GameServer& Servers::game()
{
    if (!m_game) {
        throw std::logic_error("the game server is stopped");
    }
    return *m_game;
}

// Also serves as a restart: a running server is destroyed before the new one is made, with the
// same options and thus the same saves file.
void Servers::StartGame()
{
    m_game.emplace(m_gameOptions);
    // The ports go back into the options, so a restart asks for the ones that the server list has
    // already announced.
    m_gameOptions.tcpPort = m_game->tcpPort();
    m_gameOptions.webSocketPort = m_game->webSocketPort();
    // The override is a state of the server object, so it has to be given to each new one.
    m_game->SendEveryTextAs(m_everyText);
}

void Servers::SendEveryTextAs(const Value& text)
{
    // Stored before game() can throw, so with the server stopped the verb fails but the next start
    // still applies the text. Null ends the override.
    m_everyText = text.isNull() ? std::nullopt : std::optional(text.AsString());
    game().SendEveryTextAs(m_everyText);
}

void Servers::AddGameFault(const Value& description)
{
    const Value& request = description["request"];
    const Value& answer = description["answer"];
    // Fields left out get defaults: {kind = "delay", seconds = 2} becomes a Delay of 2 s with both
    // message ids 0, code 0 and no limit on how often. A message is given by its name, which
    // MessageIdOf turns into the id.
    game().AddFault({.kind = GameFaultKind(description["kind"].AsString()),
                     .requestId = request.isNull() ? uint16_t{0} : DevServer::MessageIdOf(request.AsString()),
                     .answerId = answer.isNull() ? uint16_t{0} : DevServer::MessageIdOf(answer.AsString()),
                     .times = static_cast<int32_t>(description["times"].IntegerOr(GameFault::kAlways)),
                     .seconds = description["seconds"].RealOr(0),
                     .code = static_cast<int8_t>(description["code"].IntegerOr(0)),
                     .reason = description["reason"].StringOr("")});
}

Value Servers::TakeGameRequests()
{
    Value names = Value::List{};
    for (const DevServer::Packet& request : game().TakeRequests()) {
        names.Add(request.name());
    }
    return names;
}

Value Servers::TakeGameAnswers()
{
    Value answers = Value::List{};
    for (const auto& [request, answer] : game().TakeAnswers()) {
        // Pairs each answer with the request it belongs to and adds its decoded fields, which are
        // null where DescribeAnswer cannot read the body.
        answers.Add(Value::Map{{"name", answer.name()}, {"request", request}, {"fields", DescribeAnswer(answer)}});
    }
    return answers;
}

Value Servers::ReadNewestAccount()
{
    int64_t userId = 0;
    // The realm is reached through Transact throughout, and results leave by a captured reference.
    // That relies on the callback having finished when Transact returns.
    game().Transact([&](DevServer::Realm& realm) { userId = NewestAccount(realm); });
    return userId;
}

Value Servers::ReadSave(const Value& name)
{
    Value state;
    game().Transact(
        [&](DevServer::Realm& realm) { state = realm.store().Load(NewestAccount(realm), name.AsString()); });
    return state;
}

Value Servers::ReadWorldSave(const Value& name)
{
    Value state;
    // World saves are kept under the owner kWorld instead of an account, so they can be read
    // before anybody has logged in.
    game().Transact([&](DevServer::Realm& realm) { state = realm.store().Load(kWorld, name.AsString()); });
    return state;
}

void Servers::WriteWorldSaves(const Value& statesByName)
{
    // One transaction spans all the names, so the game server does not work with part of the new
    // states in between.
    game().Transact([&](DevServer::Realm& realm) {
        for (const auto& [name, state] : statesByName.AsMap()) {
            realm.store().Save(kWorld, name, state);
        }
    });
}

void Servers::WriteSaves(const Value& statesByName)
{
    game().Transact([&](DevServer::Realm& realm) {
        for (const auto& [name, state] : statesByName.AsMap()) {
            // Needs an account: a journey that writes a player's saves before the first login gets
            // the error from NewestAccount.
            realm.store().Save(NewestAccount(realm), name, state);
        }
    });
}

} // namespace Journey
