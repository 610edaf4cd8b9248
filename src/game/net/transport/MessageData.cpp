/*
 * Installs the pool's callbacks that create, prepare and clean frame records. It must run before
 * the inbox first allocates from the pool.
 */
#include "game/net/transport/MessageData.h"

#include "kit/base/pools/SimplePool.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

ID32Generator g_ids;

/// Keeps the payload's memory for the next frame.
void Empty(MessageData& record)
{
    record.id = MessageType::MSG_Undefined;
    record.data.clear();
    record.timeStamp = 0;
    record.wasParsed = false;
    record.wasOffered = false;
}

} // namespace

void MessageData::SetUpPool()
{
    using Pool = SimplePool<MessageData>;
    Pool::CreateInstance = [] { return MakeShared<MessageData>(); };
    Pool::CtorFunc = [](MessageData& record) {
        // Sets the flags back, so a reused record is parsed and offered afresh.
        Empty(record);
        record.instanceId = g_ids.GenerateUUID();
    };
    Pool::DtorFunc = [](MessageData& record) {
        Empty(record);
        // A record at rest in the pool thus carries no live id.
        record.instanceId = ID32::Zero;
    };
}

} // namespace TansyGame
