/*
 * Holds plays back until their delay has run out and, for vital ones, their files are loaded. A
 * stopped or started post is blanked in place and stays in the vector until the outermost Advance
 * erases it, so indexes hold while listeners run.
 */
#include "kit/core/sound/PostQueue.h"

#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace OrvenKit {

namespace {

/// Takes the listener by value, since its call may move the node.
void CallNotify(SoundFXListener listener, SFXCallbackMsgType type, bool manually)
{
    Utils::PCall(listener, nullptr, type, SoundFXNotifyInfo{manually});
}

} // namespace

PostSFXNode* PostQueue::Find(int32_t instId)
{
    const auto found = std::ranges::find_if(
        m_nodes, [instId](const PostSFXNode& node) { return node.valid() && node.settings.reuseInstId == instId; });
    return found != m_nodes.end() ? &*found : nullptr;
}

void PostQueue::Stop(const Match& match, bool manually)
{
    // The count is taken once, so posts that a listener adds during the loop are not visited.
    for (size_t i = 0, count = m_nodes.size(); i < std::min(count, m_nodes.size()); ++i) {
        if (m_nodes[i].valid() && match(m_nodes[i].settings)) {
            // The node is emptied before the call, so a listener that stops the same sounds does
            // not meet it again.
            CallNotify(std::exchange(m_nodes[i], {}).settings.callback, SFXCallbackMsgType::Stop, manually);
        }
    }
}

void PostQueue::SetPaused(const Match& match, bool pause, bool manually)
{
    for (size_t i = 0, count = m_nodes.size(); i < std::min(count, m_nodes.size()); ++i) {
        PostSFXNode& node = m_nodes[i];
        if (!node.valid() || !match(node.settings)) {
            continue;
        }
        node.paused += pause ? 1 : -1;
        // Two pauses and two resumes take the count through 1, 2, 1, 0, and only the first and
        // last step notify. `node` must not be used after the call, which may add posts and move
        // it.
        if (node.paused == (pause ? 1 : 0)) {
            CallNotify(node.settings.callback, pause ? SFXCallbackMsgType::Pause : SFXCallbackMsgType::Resume,
                       manually);
        }
    }
}

void PostQueue::Advance(float deltaTime, const std::function<bool(int32_t soundId)>& isLoaded,
                        const std::function<void(const PostSFXNode&)>& play)
{
    const auto advance = [&](PostSFXNode& node) {
        if (node.delay > 0) {
            // A delay that reaches 0 here plays on the next Advance, not this one.
            node.delay -= node.delaySpeed * deltaTime;
        } else if (!node.vital || isLoaded(node.soundId)) {
            // It leaves the queue first, so that its listener finds the playing sound under its id.
            play(std::exchange(node, {}));
        }
    };
    // Add does not test the lock, so callers must ask isLocked first; growth would invalidate this
    // loop.
    ++m_locker;
    for (PostSFXNode& node : m_nodes) {
        if (node.valid() && node.paused <= 0) {
            Utils::PCall(advance, node);
        }
    }
    if (--m_locker == 0) {
        std::erase_if(m_nodes, [](const PostSFXNode& node) { return !node.valid(); });
    }
}

} // namespace OrvenKit
