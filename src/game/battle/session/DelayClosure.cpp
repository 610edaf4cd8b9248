#include "game/battle/session/DelayClosure.h"

namespace TansyGame {

const DelayClosure DelayClosure::Empty{};

bool DelayClosure::Tick(float dt)
{
    if (m_delay > 0) {
        m_delay -= dt;
    }
    if (m_done) {
        return true;
    }
    m_done = m_delay <= 0;
    if (!m_done) {
        return false;
    }
    // The action may drop the closure's owner: nothing of this object is read after it.
    m_closure.Invoke();
    return true;
}

void DelayClosureQueue::Enqueue(const DelayClosure& closure)
{
    m_tickQueue.Enqueue(closure);
    m_isEmpty = false;
}

void DelayClosureQueue::Tick(float dt)
{
    if (m_curClosure && !m_curClosure.Tick(dt)) {
        return;
    }
    if (m_tickQueue.empty()) {
        m_isEmpty = true;
        return;
    }
    m_curClosure = m_tickQueue.Dequeue();
}

} // namespace TansyGame
