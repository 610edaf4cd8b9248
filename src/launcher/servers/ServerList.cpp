/*
 * Reads the server list from JSON into server entries and their translated names and notes, and
 * looks these up by server name. Parse fills the fields that the lookups read, so it has to come
 * first. Items without the required keys and those beyond kMaxServers are left out without failing
 * the rest. Texts are tied to servers by name alone, so a text may exist for a server that is not
 * in the list, and the reverse.
 */
#include "launcher/servers/ServerList.h"

#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/types/EnumInt32.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/patch/PatchSystem.h"

#include <algorithm>
#include <tuple>

namespace Launcher {

namespace {

constexpr int32_t kGoodPingMS = 100;
constexpr int32_t kFairPingMS = 500;
// An item also may have "id" and "default", but is accepted without them. The test is for
// presence, not for a usable value.
constexpr std::string_view kRequiredKeys[] = {"name", "type", "status", "enable", "ip", "port"};

bool IsServer(const Value& item)
{
    return std::ranges::all_of(kRequiredKeys, [&item](std::string_view key) { return item.Find(key) != nullptr; });
}

/// Null for an item that lacks a required key.
Shared<ServerInfo> ReadServer(const Value& item)
{
    if (!IsServer(item)) {
        return nullptr;
    }
    // A status that cannot be parsed becomes Normal, and such a type becomes Verify, so an
    // unfamiliar word does not cost the list a server.
    return MakeShared<ServerInfo>(
        ServerInfo{.name = item["name"].StringOr(""),
                   .id = static_cast<int32_t>(item["id"].IntegerOr(0)),
                   .enable = item["enable"].BoolOr(true),
                   .isDefault = item["default"].BoolOr(false),
                   .status = ParseEnum<ServerStatus>(item["status"].StringOr("")).value_or(ServerStatus::Normal),
                   .type = ParseEnum<ServerType>(item["type"].StringOr("")).value_or(ServerType::Verify),
                   .ip = item["ip"].StringOr(""),
                   .port = static_cast<int32_t>(item["port"].IntegerOr(0))});
}

std::optional<std::string> ReadDisplayName(const Value& value)
{
    const std::string name = value.StringOr("");
    // An empty name is dropped, so that the lookup goes on to the neutral text or the plain server
    // name. ReadNote, in contrast, keeps an empty note, which then hides the neutral one.
    return name.empty() ? std::nullopt : std::optional(name);
}

/// A text, or a list of lines.
std::optional<std::string> ReadNote(const Value& value)
{
    if (!value.isList()) {
        return value.StringOr("");
    }
    std::vector<std::string> lines;
    for (const Value& line : value.AsList()) {
        // Within a list, a backslash followed by an n also breaks the line. A note given as a
        // single text is taken unchanged.
        lines.push_back(Text::Replace(line.StringOr(""), "\\n", "\n"));
    }
    return Text::Join(lines, "\n");
}

// Empty for anything but a map, so a section of the wrong kind reads as one without entries. The
// span borrows from the value, which must outlive it.
std::span<const Value::Entry> MembersOf(const Value& value)
{
    return value.isMap() ? std::span(value.AsMap()) : std::span<const Value::Entry>();
}

/// Reads {server: {language: text}}, for the first servers only; the others are counted into `leftOut`.
std::vector<ServerText> ReadTexts(const Value& section, std::optional<std::string> (*readText)(const Value&),
                                  size_t& leftOut)
{
    const std::span<const Value::Entry> members = MembersOf(section);
    // Taking the smaller number keeps the unsigned subtraction from wrapping: a section within the
    // limit adds 0, and one with 3 too many adds 3.
    leftOut += members.size() - std::min(members.size(), ServerList::kMaxServers);
    std::vector<ServerText> servers;
    for (const auto& [name, translations] : members.first(std::min(members.size(), ServerList::kMaxServers))) {
        // The reference holds until the next emplace_back, which comes in the next round. The
        // entry stays even if none of its texts can be used.
        ServerText& server = servers.emplace_back(ServerText{.name = name});
        for (const auto& [languageName, value] : MembersOf(translations)) {
            Language language{};
            const std::optional<std::string> text = readText(value);
            // A language name that is not known is skipped along with its text.
            if (text && EnumInt32<Language>::TryParse(languageName, language, TextComparison::IgnoreCase)) {
                server.texts.push_back({language, *text});
            }
        }
    }
    return servers;
}

} // namespace

int32_t ServerInfo::CompareTo(const ServerInfo& other) const
{
    // As an unsigned number, an unknown ping is the slowest.
    const auto order = [](const ServerInfo& s) {
        // False sorts before true, so the negations put enabled servers first and, within the same
        // status, default ones. The ping decides only between servers that are equal in everything
        // before it; -1 becomes 4294967295.
        return std::tuple(!s.enable, s.status, !s.isDefault, s.type, static_cast<uint32_t>(s.ping));
    };
    return order(*this) < order(other) ? -1 : order(other) < order(*this) ? 1 : 0;
}

std::string ServerInfo::ToString() const
{
    std::string text = StringUtils::Format("[{0}{1}]", enable ? "" : "-", type);
    if (!ip.empty()) {
        text += StringUtils::Format(" {0}:{1}", ip, port);
    }
    if (status != ServerStatus::Normal) {
        text += StringUtils::Format(" <{0}>", status);
    }
    if (!name.empty()) {
        text += StringUtils::Format(" <{0}>", name);
    }
    return text;
}

Color ServerInfo::GUIColor_Ping() const
{
    constexpr Color kGrey{0.5F, 0.5F, 0.5F, 1};
    constexpr Color kGreen{0, 1, 0, 1};
    constexpr Color kYellow{1, 0.92156863F, 0.015686275F, 1};
    constexpr Color kRed{1, 0, 0, 1};
    if (ping < 0) {
        return kGrey;
    }
    // Both limits are inclusive: 100 is green, 101 and 500 are yellow, 501 is red.
    return ping <= kGoodPingMS ? kGreen : ping <= kFairPingMS ? kYellow : kRed;
}

std::optional<std::string> ServerText::ForCurrentLanguage() const
{
    // The texts under NotSet serve as the neutral ones, tried when the current language has none.
    // If a language occurs twice, the first text wins.
    for (const Language language : {Locale::curLanguage(), Language::NotSet}) {
        if (const auto found = std::ranges::find(texts, language, &LocalizedText::language); found != texts.end()) {
            return found->text;
        }
    }
    return std::nullopt;
}

bool ServerList::Parse(std::string_view text)
{
    Value root;
    if (text.empty() || !Utils::PCall([&] { root = Json::Parse(text); })) {
        return false;
    }
    // No field has been written up to here, so a text that is empty, malformed or without the list
    // leaves the earlier content in place.
    if (!root["serverList"].isList()) {
        ULogFile::sharedInstance().LogError("ServerList: there is no \"serverList\".");
        return false;
    }
    appVersion = root["appVersion"].StringOr(PatchSystem::GetAppVersion());
    UDebug::Ensure(root.Find("status"), "ServerList: game server version status is notset.");
    EnumInt32<VersionStatus>::TryParse(root["status"].StringOr(""), status, TextComparison::IgnoreCase);
    log = root["log"].StringOr("");

    serverList.clear();
    size_t serversLeftOut = 0;
    for (const Value& item : root["serverList"].AsList()) {
        // Counts accepted servers only, so faulty items take up no room. Once the list is full,
        // further items are merely counted, and only those that would have been accepted.
        if (serverList.size() == kMaxServers) {
            serversLeftOut += IsServer(item) ? 1 : 0;
        } else if (Shared<ServerInfo> server = ReadServer(item)) {
            serverList.push_back(std::move(server));
        }
    }
    size_t textsLeftOut = 0;
    serverDisplayNames = ReadTexts(root["serverDisplayNames"], ReadDisplayName, textsLeftOut);
    serverNotes = ReadTexts(root["serverNotes"], ReadNote, textsLeftOut);
    if (serversLeftOut > 0 || textsLeftOut > 0) {
        ULogFile::sharedInstance().LogError(
            "ServerList: the list names more than {0} servers; {1} servers and {2} of their names and notes are "
            "left out.",
            kMaxServers, serversLeftOut, textsLeftOut);
    }
    // Also false when the list held no usable server, but by then the earlier content has been
    // replaced.
    return !serverList.empty();
}

Shared<ServerInfo> ServerList::Find(std::string_view name) const
{
    // Of several servers with the same name, the first is found.
    const auto found = std::ranges::find(serverList, name, &ServerInfo::name);
    return found == serverList.end() ? nullptr : *found;
}

std::vector<std::string> ServerList::GetServerNameList() const
{
    std::vector<std::string> names;
    for (const Shared<ServerInfo>& server : serverList) {
        // Nameless servers are skipped, so a position in the result need not match one in
        // serverList.
        if (!server->name.empty()) {
            names.push_back(server->name);
        }
    }
    return names;
}

std::string ServerList::GetDisplayServerName(std::string_view name) const
{
    return FindText(serverDisplayNames, name).value_or(std::string(name));
}

std::optional<std::string> ServerList::FindText(const std::vector<ServerText>& texts, std::string_view name)
{
    const auto found = std::ranges::find(texts, name, &ServerText::name);
    // Empty both for an unknown server and for one without a fitting language;
    // GetDisplayServerName falls back to the given name in either case.
    return found == texts.end() ? std::nullopt : found->ForCurrentLanguage();
}

} // namespace Launcher
