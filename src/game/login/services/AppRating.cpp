/*
 * Runs a request for a store rating from LaunchReviewFlow to its single answer. The request is
 * posted to the deferred queue, then RateAndReview starts the LaunchReview routine, which prepares
 * the prompt through InitReview unless OnFirstFrame already got it ready, shows it, and falls back
 * to the store's web page. Whether a new request is refused depends on two marks: flowLock covers
 * the time in the queue, and m_isProcessing the time in the routine.
 */
#include "game/login/services/AppRating.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/platform/OnlineServices.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/EngineAPIWrapper.h"

#include <memory>

namespace OrvenKit::SDK {

using Engine::Ref;
using Engine::Routine;
using Engine::StoreReview;

ENGINE_REGISTER(AppRating)
{
    type.Method("LaunchReviewFlow", +[] { return AppRating::LaunchReviewFlow(); });
}

namespace {

/// The store's web address, before the page of an application.
constexpr std::string_view kStoreAddress = "https://play.google.com";
constexpr int32_t kNoError = 0;

struct Shared {
    Ref<AppRating> instance;
    /// A request is posted and its routine has not begun.
    bool flowLock = false;
};

Shared& shared()
{
    return Engine::Service<Shared>();
}

/// Waits for one answer of the store.
struct StoreAnswer {
    std::optional<int32_t> error;
};

/// Its creation makes it the shared instance.
void MakeInstance()
{
    const Ref<Engine::SceneObject> holder = Engine::SceneObject::Create("[AppRating]");
    holder->AddComponent<AppRating>();
}

} // namespace

Ref<AppRating> AppRating::sharedInstance()
{
    return shared().instance;
}

bool AppRating::LaunchReviewFlow(ResultCallback resultCallback)
{
    ULogFile::sharedInstance().Log("[AppRating] LaunchReviewFlow");
    if (EngineUtils::isEditor()) {
        DirectlyOpen();
        PCall(resultCallback, true);
        return true;
    }
    if (!shared().instance) {
        MakeInstance();
        // OnCreate has to store the instance during AddComponent; if it did not, the request is
        // refused below.
        UDebug::Ensure(static_cast<bool>(shared().instance), "LaunchReviewFlow");
    } else if (shared().flowLock || shared().instance->m_isProcessing > 0) {
        PCall(resultCallback, false);
        return false;
    }
    if (!shared().instance) {
        PCall(resultCallback, false);
        return false;
    }
    shared().flowLock = true;
    DeferredActionQueue::PostAction(
        [resultCallback]() mutable {
            shared().flowLock = false;
            // The component belongs to a scene and can be torn down while the action waits, so it
            // is looked up again and not captured.
            if (const Ref<AppRating> instance = shared().instance) {
                instance->RateAndReview(std::move(resultCallback));
            } else {
                PCall(resultCallback, false);
            }
        },
        1, UpdateType::LateUpdate);
    return true;
}

void AppRating::Prepare()
{
    if (!EngineUtils::isEditor() && !shared().instance) {
        MakeInstance();
    }
}

void AppRating::DirectlyOpen()
{
    EngineAPIWrapper::Application::OpenURL(std::string(kStoreAddress) +
                                           "/store/apps/details?id=" + Engine::Application::info().identifier);
}

void AppRating::RateAndReview(ResultCallback resultCallback)
{
    StartRoutine(LaunchReview(std::move(resultCallback)));
}

void AppRating::OnCreate()
{
    // The first component wins and a second leaves it in place. OnTeardown likewise clears the
    // pointer only when it holds the component going away.
    if (!shared().instance) {
        shared().instance = this;
    }
}

void AppRating::OnFirstFrame()
{
    // The handle is kept so that LaunchReview can stop a preparation still under way.
    m_coroutine = StartRoutine(InitReview());
}

void AppRating::OnTeardown()
{
    if (shared().instance == Ref<AppRating>(this)) {
        shared().instance = nullptr;
    }
}

Routine AppRating::InitReview()
{
    if (!m_hasReviewManager) {
        try {
            if (!StoreReview::current().isAvailable()) {
                throw std::runtime_error("[AppRating] the store has no review prompt");
            }
            m_hasReviewManager = true;
        } catch (const std::exception& error) {
            ULogFile::sharedInstance().LogException(error);
        }
    }
    if (!m_hasReviewManager) {
        co_return;
    }
    // Shared with the store's callback, so that an answer arriving after the routine was stopped
    // still writes to live memory.
    const auto answer = std::make_shared<StoreAnswer>();
    StoreReview::current().RequestFlow([answer](int32_t error) { answer->error = error; });
    co_await Engine::Until([answer] { return answer->error.has_value(); });
    if (*answer->error == kNoError) {
        m_hasReviewInfo = true;
    }
}

Routine AppRating::LaunchReview(ResultCallback resultCallback)
{
    ++m_isProcessing;
    // Runs at the end, also when the routine is stopped or fails on the way.
    struct Final {
        AppRating& self;
        ResultCallback& callback;
        ~Final()
        {
            // Does nothing when the callback was already told true, since PCall has emptied it.
            // The count drops afterwards, so a new request made from inside the callback is still
            // refused.
            PCall(callback, false);
            --self.m_isProcessing;
        }
    } const final{*this, resultCallback};

    if (!m_hasReviewInfo) {
        // A preparation still waiting is stopped first, or two would be asking the store at once.
        if (m_coroutine) {
            m_coroutine.Stop();
        }
        m_coroutine = {};
        co_await InitReview();
    }
    if (m_hasReviewManager && m_hasReviewInfo) {
        const auto answer = std::make_shared<StoreAnswer>();
        StoreReview::current().LaunchFlow([answer](int32_t error) { answer->error = error; });
        co_await Engine::Until([answer] { return answer->error.has_value(); });
        // Spent whatever the answer is, so the next request prepares a new one.
        m_hasReviewInfo = false;
        if (*answer->error == kNoError) {
            PCall(resultCallback, true);
        } else {
            // The callback is left to Final, which reports false.
            DirectlyOpen();
        }
    } else {
        DirectlyOpen();
    }
}

void AppRating::PCall(ResultCallback& resultCallback, bool value)
{
    if (ResultCallback callback = std::exchange(resultCallback, nullptr)) {
        Utils::PCall(callback, value);
    }
}

} // namespace OrvenKit::SDK
