/*
 * Links each group to its parent, so that clearing a group also clears every group below it.
 */
#include "game/signals/Signal.h"

namespace TansyGame {

SigGroup::SigGroup(SigGroup* parent)
{
    if (parent != nullptr) {
        // The parent keeps a bare pointer, so a child has to stay alive for as long as its parent
        // may be cleared.
        parent->m_groups.push_back(this);
    }
}

void SigGroup::Clear()
{
    for (OrvenKit::MulticastBase* signal : m_signals) {
        signal->Clear();
    }
    for (SigGroup* group : m_groups) {
        group->Clear();
    }
}

} // namespace TansyGame
