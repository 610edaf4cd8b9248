#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>
#include <optional>

namespace OrvenKit::SDK {

/// Asks the player to rate the game in the store's own prompt, and opens the store's page of the game when the prompt
/// cannot be shown. One at a time: a request while another is under way is refused. Its one component is made on the
/// first request and belongs to the scene of that moment. Main thread only.
class AppRating final : public Engine::Behaviour {
    ENGINE_TYPE(AppRating, Behaviour);

public:
    /// Told once whether the prompt was shown.
    using ResultCallback = std::function<void(bool shown)>;

    /// False, and the callback told false, when it is refused.
    static bool LaunchReviewFlow(ResultCallback resultCallback = {});
    /// Makes the component, where there is none, ahead of a request, so that its start prepares the prompt and the
    /// request that follows shows it at once. Nothing in the editor, where a request opens the store's page.
    static void Prepare();
    static void DirectlyOpen();
    static Engine::Ref<AppRating> sharedInstance();

    void RateAndReview(ResultCallback resultCallback);
    int32_t processingCount() const { return m_isProcessing; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTeardown() override;

private:
    Engine::Routine InitReview();
    Engine::Routine LaunchReview(ResultCallback resultCallback);

    /// Clears the callback before it runs, so that it runs once.
    static void PCall(ResultCallback& resultCallback, bool value);

    bool m_hasReviewManager = false;
    /// The prepared prompt, which one launch uses up.
    bool m_hasReviewInfo = false;
    Engine::RoutineHandle m_coroutine;
    int32_t m_isProcessing = 0;
};

} // namespace OrvenKit::SDK
