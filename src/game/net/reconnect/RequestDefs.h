#pragma once

#include "engine/core/Shared.h"
#include "engine/core/Value.h"
#include "game/messages/MessageType.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace TansyGame {

/// How one type of request is tracked.
struct RequestDef {
    MessageType type = MessageType::MSG_Undefined;
    /// Any of them completes it.
    std::vector<MessageType> responses;
    /// Seconds without an answer until the link is made anew, and until the waiting indicator shows.
    int32_t timeout = 8;
    int32_t blockUIDelay = 4;
    /// How often it may be replayed.
    int32_t retry = 3;
    /// Sends while one is pending merge into one record.
    bool overlapAble = false;
    bool vital = false;
};

/// The tracked requests: those of the section "net_request_cfg" in "Global.cfg", and then the catalogue's.
class RequestDefs {
public:
    /// Takes the name with or without its "MSG_".
    static std::optional<MessageType> TryParse_MessageType(std::string_view name);

    /// Takes the whole file. Without the section nothing changes, so that at first nothing is tracked.
    void Reload(const Engine::Value& cfg);

    Engine::Shared<const RequestDef> FindByRequest(MessageType type) const;
    /// A response that several list belongs to the last of them.
    Engine::Shared<const RequestDef> FindByResponse(MessageType type) const;

private:
    using Index = std::unordered_map<MessageType, Engine::Shared<const RequestDef>>;

    void AddConfigured(MessageType type, const Engine::Value& entry);
    void Add(RequestDef def, bool tracksRequest);

    Index m_byRequest;
    Index m_byResponse;
};

} // namespace TansyGame
