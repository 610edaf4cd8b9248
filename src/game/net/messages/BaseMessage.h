#pragma once

#include "engine/core/Shared.h"
#include "game/messages/MessageType.h"

#include <string>

namespace OrvenKit {
class FastestBinaryReader;
class FastestBinaryWriter;
} // namespace OrvenKit

namespace TansyGame {

/// What has a wire form: a message, or a record inside one. The classes are generated from schema/messages/.
class SerializeAble {
public:
    virtual ~SerializeAble() = default;

    /// Both return the number of bytes, and throw when the buffer ends too soon.
    virtual int32_t Serialize(OrvenKit::FastestBinaryWriter& s) const = 0;
    virtual int32_t Deserialize(OrvenKit::FastestBinaryReader& s) = 0;

    /// Numbers become 0, texts and lists empty, records null.
    virtual void DoReset() {}
};

/// A request (`U2G_`), which is only written, or a message of the server (`G2U_`), which is only read. The other
/// operation throws. A request is filled in its class's `sharedInstance()`, which the sender resets; its records must
/// not be null.
class BaseMessage : public SerializeAble {
public:
    /// The most that a client's frame may take, header included.
    static constexpr int32_t BYTE_BUFFER_SIZE = 40960;

    int32_t Serialize(OrvenKit::FastestBinaryWriter& s) const override;
    int32_t Deserialize(OrvenKit::FastestBinaryReader& s) override;
    virtual MessageType GetId() const = 0;

    /// Of a request: a copy that shares no record with it, to send again later.
    virtual Engine::Shared<BaseMessage> Clone() const;
};

} // namespace TansyGame
