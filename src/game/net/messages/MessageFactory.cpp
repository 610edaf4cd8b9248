/*
 * Keeps two tables, one from id to creator and answers, the other from C++ type to id.
 * Registration fills them and the lookups read them. A server message has a creator while a
 * tracked request has only its answers, and that difference tells the two apart.
 */
#include "game/net/messages/MessageFactory.h"

#include <fmt/format.h>

#include <typeindex>
#include <unordered_map>

namespace TansyGame::MessageFactory {

namespace {

struct Item {
    CreateFunc create = nullptr;
    std::vector<MessageType> responses;
};

struct Registry {
    std::unordered_map<MessageType, Item> items;
    std::unordered_map<std::type_index, MessageType> types;
};

// The static is built on first use, so registration may start at any time.
Registry& registry()
{
    static Registry instance;
    return instance;
}

const Item* Find(MessageType id)
{
    const auto found = registry().items.find(id);
    return found != registry().items.end() ? &found->second : nullptr;
}

} // namespace

bool RegisterMessageId(MessageType id, const std::type_info& type, CreateFunc create)
{
    // The id is tested first, so a taken id leaves the type table untouched.
    if (Find(id) || !registry().types.emplace(type, id).second) {
        return false;
    }
    registry().items[id].create = create;
    return true;
}

bool RegisterMessageId(MessageType id, std::vector<MessageType> responses)
{
    return registry().items.emplace(id, Item{.responses = std::move(responses)}).second;
}

Engine::Shared<BaseMessage> Create(MessageType id, OrvenKit::FastestBinaryReader& s)
{
    const Item* item = Find(id);
    // An entry without a creator is a request and throws, while an unknown id gives null.
    if (item && !item->create) {
        throw std::invalid_argument(fmt::format("{} is not a message of the server", Engine::EnumName(id)));
    }
    return item ? item->create(s) : nullptr;
}

MessageType GetMessageId(const std::type_info& type)
{
    const auto found = registry().types.find(type);
    return found != registry().types.end() ? found->second : MessageType::MSG_Undefined;
}

OrvenKit::TArrayView<MessageType> GetMessageResponses(MessageType id)
{
    const Item* item = Find(id);
    return item ? OrvenKit::TArrayView<MessageType>(item->responses) : OrvenKit::TArrayView<MessageType>();
}

} // namespace TansyGame::MessageFactory
