#include "game/net/Send.h"

#include "game/net/Networker.h"

namespace TansyGame {

bool Detail::SendShared(BaseMessage& request, const SendOptions& options)
{
    // The send's hook hands the request to the message log before the reset.
    return Networker::sharedInstance().SendMessage(request, options.instanceId, options.delayInMS, true);
}

} // namespace TansyGame
