/*
 * Keeps a debug record of the messages sent and handled, in the log and in two lists, newest
 * first. Init puts one instance under the root object when debugging is on, and enabling it
 * subscribes to the Networker's two hooks. Each hook call filters the message by its id and the
 * exclude patterns, writes it to the log, then stores an entry and counts it. The patterns and the
 * serialize buffer come from OnCreate, which has to run first.
 */
#include "game/net/debug/NetMessageLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/net/Networker.h"
#include "game/net/messages/MessageValues.h"
#include "game/net/reconnect/NetReconnector.h"
#include "kit/base/data/FastestBinaryWriter.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/time/DateTime.h"

#include <filesystem>
#include <sstream>

namespace TansyGame::Network {

using namespace OrvenKit;

ENGINE_REGISTER(NetMessageLog)
{
    type.Field("logPostMessage", &NetMessageLog::logPostMessage);
    type.Field("logRecvMessage", &NetMessageLog::logRecvMessage);
    type.Field("MaxPostMessageContentCacheCount", &NetMessageLog::MaxPostMessageContentCacheCount);
    type.Field("MaxRecvMessageContentCacheCount", &NetMessageLog::MaxRecvMessageContentCacheCount);
    type.Field("postCount", &NetMessageLog::postCount);
    type.Field("recvCount", &NetMessageLog::recvCount);
    type.Method("Clear", &NetMessageLog::Clear);
    type.Method("Disconnect", &NetMessageLog::Disconnect);
}

namespace {

// Removes each MSG_, searching from the start again after every cut: MSG_U2G_Heart becomes
// U2G_Heart. The exclude patterns are matched against this short form, so a pattern that begins
// with MSG_ matches nothing.
std::string NetMessageLogNameOf(MessageType id)
{
    std::string name(EnumName(id));
    for (size_t found = name.find("MSG_"); found != std::string::npos; found = name.find("MSG_")) {
        name.erase(found, 4);
    }
    return name;
}

} // namespace

std::string NetMessageLog::Msg::name() const
{
    return NetMessageLogNameOf(id);
}

std::string NetMessageLog::Msg::date() const
{
    return Utils::UnixTimeMSToDateTime(time).ToString("[HH:mm:ss]");
}

// Does nothing when debugging is off, there is no root or the host is there already, so repeated
// calls do not add a second instance.
void NetMessageLog::Init()
{
    if (!UDebug::enabled() || !Root::root() || Root::Child(kHostName)) {
        return;
    }
    const Ref<SceneObject> host = SceneObject::Create(std::string(kHostName));
    host->transform()->SetParent(Root::root());
    host->AddComponent<NetMessageLog>();
}

std::string NetMessageLog::LogExcludeListFilePath()
{
    return ProjectPath::GetAssetRoot() + "/" + std::string(kExcludeListFile);
}

bool NetMessageLog::IsNetworkReconnecting()
{
    return NetReconnector::valid() && NetReconnector::sharedInstance()->isReconnecting();
}

// Grey without a Networker, red while connected, green while not.
Engine::Color NetMessageLog::GUIColor_Disconnect() const
{
    if (!Networker::valid()) {
        return {0.5F, 0.5F, 0.5F, 1};
    }
    return Networker::sharedInstance().isConnected() ? Engine::Color{1, 0, 0, 1} : Engine::Color{0, 1, 0, 1};
}

void NetMessageLog::Disconnect()
{
    if (Networker::valid()) {
        Networker::sharedInstance().Disconnect(true, false);
    }
}

// The counts are reset along with the lists. Keep drops old entries without lowering them, so
// between clears they may exceed the lists' lengths.
void NetMessageLog::Clear()
{
    m_postList.clear();
    m_recvList.clear();
    postCount = 0;
    recvCount = 0;
}

void NetMessageLog::OnCreate()
{
    InitLogInfo();
    m_buffer.assign(BaseMessage::BYTE_BUFFER_SIZE, 0);
}

void NetMessageLog::OnEnabled()
{
    if (!Networker::valid()) {
        return;
    }
    Networker& net = Networker::sharedInstance();
    m_hooks.push_back(net.postMessageHook.Subscribe(this, &NetMessageLog::OnLogPostMessage));
    m_hooks.push_back(net.handleMessageHook.Subscribe(this, &NetMessageLog::OnLogRecvMessage));
}

void NetMessageLog::OnDisabled()
{
    m_hooks.clear();
}

void NetMessageLog::OnAppQuit()
{
    Clear();
}

void NetMessageLog::OnTeardown()
{
    Clear();
    m_buffer = {};
}

// A file under the asset root comes before the packaged list. An existing but empty file clears
// the patterns, so nothing is excluded; an empty packaged text leaves them as they were.
void NetMessageLog::InitLogInfo()
{
    const std::string path = LogExcludeListFilePath();
    std::string text;
    if (std::filesystem::exists(path)) {
        text = Engine::Files::ReadText(path);
    } else {
        // Not yet copied out of the package: the packaged list serves.
        bool builtin = false;
        text = StreamingAssetsLoader::LoadText(kExcludeListFile, builtin, true, false);
        if (text.empty()) {
            return;
        }
    }
    m_excludeList.clear();
    try {
        std::istringstream lines{std::string(Engine::Text::FromFileBytes(text))};
        for (std::string line; std::getline(lines, line);) {
            // Blank lines give no pattern, and indentation is cut along with the CR of a CRLF
            // ending: two spaces, G2U_* and a CR give G2U_*. Trailing spaces stay part of the
            // pattern.
            const size_t start = line.find_first_not_of(" \t\r\v\f");
            if (start != std::string::npos) {
                std::string pattern = line.substr(start);
                if (pattern.ends_with('\r')) {
                    pattern.pop_back();
                }
                m_excludeList.push_back(std::move(pattern));
            }
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
}

bool NetMessageLog::NeedLogMessage(const BaseMessage& msg) const
{
    const std::string name = NetMessageLogNameOf(msg.GetId());
    return std::ranges::none_of(
        m_excludeList, [&](const std::string& pattern) { return StringUtils::MatchWildcard(name, pattern, true); });
}

std::string NetMessageLog::Log(std::string_view type, const BaseMessage& msg, int32_t size) const
{
    // A size of 0 leaves the body empty; the receiving side passes -1 to have the message
    // described without knowing its size.
    const std::string json = size == 0 ? std::string() : Engine::Json::Write(TansyGame::Msg::DescribeMessage(msg));
    std::string text = StringUtils::Format("[{0}]: '{1}'\n{2}\n", type, NetMessageLogNameOf(msg.GetId()), json);
    ULogFile::sharedInstance().GLog(type, text);
    return text;
}

// Makes room before adding: with a limit of 3 and 5 entries held, three are dropped from the back
// and the new one makes 3 again. A limit below 1 works as 1, and a lowered limit takes effect with
// the next entry.
void NetMessageLog::Keep(std::deque<Msg>& list, int32_t most, Msg entry)
{
    while (std::ssize(list) >= std::max(most, 1)) {
        list.pop_back();
    }
    list.push_front(std::move(entry));
}

// Failed sends are recorded too, as the result is ignored.
void NetMessageLog::OnLogPostMessage(ID32 /*msgInstanceId*/, const BaseMessage& msg, bool /*succeeded*/)
{
    if (!logPostMessage || !NeedLogMessage(msg) || msg.GetId() == MessageType::MSG_U2G_Heart) {
        return;
    }
    FastestBinaryWriter writer{std::span(m_buffer)};
    // Serialized just for the size; the bytes in m_buffer are not read here.
    const int32_t size = msg.Serialize(writer);
    Log(kPostGroup, msg, size);
    Msg entry{msg.GetId(), Engine::Clock::UnixMilliseconds(), {}, 0};
    if (size >= 1) {
        // Described at once, because a shared request is reset after the hook has run.
        entry.data = TansyGame::Msg::DescribeMessage(msg);
    }
    Keep(m_postList, MaxPostMessageContentCacheCount, std::move(entry));
    ++postCount;
}

void NetMessageLog::OnLogRecvMessage(const BaseMessage& msg, int32_t status, int32_t instanceId)
{
    // Dispatch offers a waiting message again on later updates, with a status of 1; taking just
    // status 0 gives it one entry.
    if (status != 0 || !logRecvMessage || !NeedLogMessage(msg) || msg.GetId() == MessageType::MSG_G2U_Heart) {
        return;
    }
    Log(kRecvGroup, msg, -1);
    Keep(m_recvList, MaxRecvMessageContentCacheCount,
         {msg.GetId(), Engine::Clock::UnixMilliseconds(), TansyGame::Msg::DescribeMessage(msg), instanceId});
    ++recvCount;
}

// Writes a map as {id:5, name:abc}, and an empty map as null. Lists go to BuildListLogString,
// which calls back here for each item, so a list with one such map gives [{id:5, name:abc}].
void NetMessageLog::BuildLogString(const Engine::Value& value, std::string& output)
{
    if (!value.isMap() || value.AsMap().empty()) {
        output += "null";
        return;
    }
    output += '{';
    bool first = true;
    for (const Engine::Value::Entry& field : value.AsMap()) {
        output += std::exchange(first, false) ? "" : ", ";
        output += field.key;
        output += ':';
        if (field.value.isList()) {
            BuildListLogString(field.value, output);
        } else if (field.value.isNull()) {
            output += "null";
        } else {
            output += field.value.isString() ? field.value.AsString() : field.value.ToString();
        }
    }
    output += '}';
}

void NetMessageLog::BuildListLogString(const Engine::Value& value, std::string& output)
{
    if (!value.isList() || value.AsList().empty()) {
        output += "null";
        return;
    }
    output += '[';
    bool first = true;
    for (const Engine::Value& item : value.AsList()) {
        output += std::exchange(first, false) ? "" : ", ";
        BuildLogString(item, output);
    }
    output += ']';
}

} // namespace TansyGame::Network
