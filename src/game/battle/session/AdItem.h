#pragma once

#include "engine/core/Event.h"
#include "game/Game.h"
#include "game/battle/session/CoolDownAction.h"
#include "kit/base/collections/Closure.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace TansyGame {

/// A battle item that the player earns by watching a reward video: a few uses, each granted at once when the video
/// has been watched, then a cool-down counted in battle ticks. The battle scene makes one per entry of the map and
/// supplies the grant; the battle window draws its button from what the item's events tell it. Held as `Shared`.
class AdItem : public std::enable_shared_from_this<AdItem> {
public:
    /// `id` is the battlefield item granted.
    AdItem(int32_t id, int32_t adCount, std::optional<CoolDownAction> action);

    /// The button was pressed: plays a video unless the item is cooling or used up.
    void Use();
    /// The player has watched the video (or skips adverts): one use is spent and the item granted.
    void OnVideoWatched();
    /// One battle tick, while uses are left.
    void Tick(float dt);
    void ResetAdCount(int32_t count);

    int32_t id() const { return m_id; }
    int32_t adCount() const { return m_adCount; }
    void SetAdCount(int32_t count) { m_adCount = count; }
    bool isShow() const { return m_adCount > 0; }
    int32_t leftCount() const { return m_adCount; }
    float cd() const { return m_action ? m_action->cd() : 0; }
    /// Seconds of cool-down left.
    float cdTime() const { return m_action ? m_action->tick : 0; }
    float cdProgress() const { return m_action ? m_action->progress() : 0; }

    /// On every battle tick while uses are left.
    Engine::Event<> onTick;
    /// When the uses run out.
    Engine::Event<> onHide;
    /// After a use.
    Engine::Event<> onUseSuccess;

private:
    const int32_t m_id;
    int32_t m_adCount;
    std::optional<CoolDownAction> m_action;
};

} // namespace TansyGame
