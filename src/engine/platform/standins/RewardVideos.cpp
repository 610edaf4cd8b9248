#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/standins/StandIns.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Label.h"

#include <fmt/format.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Rewarded videos: the server fills a unit with an advert or with nothing, and the video is a page of our own with a
// countdown. As with a real mediation, the notices come from a thread of the service's.

namespace Engine::StandIns {

namespace {

constexpr int32_t kNoFill = 204;
constexpr float kVideoSeconds = 5;

/// Hands notices to the listener in order, on a thread of its own.
class Notifier {
public:
    Notifier() : m_thread([this](std::stop_token stop) { Run(stop); }) {}

    void SetListener(Adverts::Listener listener)
    {
        const std::scoped_lock lock(m_mutex);
        m_listener = std::move(listener);
    }

    void Send(Adverts::Notice notice)
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_queue.push_back(std::move(notice));
        }
        m_wake.notify_one();
    }

    void SendFinished(std::function<void(bool)> finished)
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_finished = std::move(finished);
        }
        m_wake.notify_one();
    }

    void CancelFinished()
    {
        const std::scoped_lock lock(m_mutex);
        m_finished = nullptr;
    }

private:
    void Run(const std::stop_token& stop)
    {
        std::unique_lock lock(m_mutex);
        while (!stop.stop_requested()) {
            m_wake.wait(lock, stop, [this] { return !m_queue.empty() || m_finished; });
            if (std::function<void(bool)> finished = std::exchange(m_finished, nullptr)) {
                lock.unlock();
                // The bridge's handler blocks here until the main thread has registered its listener.
                finished(true);
                lock.lock();
            }
            while (!m_queue.empty()) {
                Adverts::Notice notice = std::move(m_queue.front());
                m_queue.pop_front();
                const Adverts::Listener listener = m_listener;
                lock.unlock();
                if (listener) {
                    listener(notice);
                }
                lock.lock();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Adverts::Notice> m_queue;
    Adverts::Listener m_listener;
    std::function<void(bool)> m_finished;
    /// Last, so that it stops before what it uses goes.
    std::jthread m_thread;
};

} // namespace

/// The advert's own page over the game: a countdown to the reward, and Close, which earns nothing before the end.
/// `rewarded` is told when the countdown ends, `closed` whether it had.
class RewardVideoPage final : public Behaviour {
    ENGINE_TYPE(RewardVideoPage, Behaviour);

public:
    using Finished = std::function<void(bool rewarded)>;

    void Play(Finished rewarded, Finished closed)
    {
        m_rewarded = std::move(rewarded);
        m_closed = std::move(closed);
    }

protected:
    void OnCreate() override
    {
        m_countdown = Child<Label>("Countdown");
        m_earned = FindNode(transform(), "Earned");
        if (m_countdown) {
            m_format = m_countdown->text();
        }
        if (const Ref<Button> close = Child<Button>("Close")) {
            close->onClick.Add(this, &RewardVideoPage::Close);
        }
        if (m_earned) {
            m_earned->sceneObject()->SetActive(false);
        }
        ShowCountdown();
    }

    void OnFrame() override
    {
        if (m_hasEarned) {
            return;
        }
        m_remaining -= Time::unscaledDelta();
        ShowCountdown();
        if (m_remaining <= 0) {
            m_hasEarned = true;
            if (m_countdown) {
                m_countdown->sceneObject()->SetActive(false);
            }
            if (m_earned) {
                m_earned->sceneObject()->SetActive(true);
            }
            if (m_rewarded) {
                m_rewarded(true);
            }
        }
    }

private:
    template <class T>
    Ref<T> Child(std::string_view name) const
    {
        const Ref<Transform> found = FindNode(transform(), name);
        return found ? found->sceneObject()->GetComponent<T>() : nullptr;
    }

    void ShowCountdown()
    {
        if (m_countdown && !m_format.empty()) {
            const int32_t seconds = std::max(CeilToInt(m_remaining), 0);
            m_countdown->SetText(Text::Replace(m_format, "{0}", std::to_string(seconds)));
        }
    }

    void Close()
    {
        if (const Finished closed = std::exchange(m_closed, nullptr)) {
            closed(m_hasEarned);
        }
        Destroy(sceneObject());
    }

    Ref<Label> m_countdown;
    Ref<Transform> m_earned;
    std::string m_format;
    float m_remaining = kVideoSeconds;
    bool m_hasEarned = false;
    Finished m_rewarded;
    Finished m_closed;
};

ENGINE_REGISTER(RewardVideoPage) {}

namespace {

/// What the service's calls and the answers that come later share, so that an answer outlives a replaced service.
struct VideoState {
    std::string unit;
    Value info;
    bool isReady = false;
    bool isLoading = false;
    Ref<RewardVideoPage> page;
    Notifier notifier;

    void Notify(std::string name, std::string_view unitName, Value info = {}, Value error = {})
    {
        notifier.Send({.name = std::move(name),
                       .unit = std::string(unitName),
                       .info = std::move(info),
                       .error = std::move(error)});
    }

    static void Load(const std::shared_ptr<VideoState>& state, std::string_view unit)
    {
        if (state->isLoading || (state->isReady && unit == state->unit)) {
            state->Notify("OnRewardVideoIsLoading", unit);
            return;
        }
        state->isLoading = true;
        state->isReady = false;
        state->unit = unit;
        state->Notify("OnRewardVideoStartLoad", unit);
        Fetch("/services/ad?unit=" + std::string(unit), {},
              [weak = std::weak_ptr(state), unit = std::string(unit)](int32_t status, const std::string& body) {
                  if (const std::shared_ptr<VideoState> state = weak.lock()) {
                      state->Loaded(unit, status, body);
                  }
              });
    }

    void Loaded(const std::string& loaded, int32_t status, const std::string& body)
    {
        isLoading = false;
        std::optional<Value> advert = status == 200 ? Json::TryParse(body) : std::nullopt;
        if (advert && advert->isMap()) {
            isReady = true;
            info = std::move(*advert);
            Notify("OnRewardVideoLoaded", loaded, info);
        } else {
            const std::string_view reason = status == kNoFill ? "no fill" : status == 0 ? "no server" : "refused";
            Notify("OnRewardVideoLoadFailed", loaded, {},
                   Value::Map{{"code", Value(status)}, {"message", Value(reason)}});
        }
    }

    static void Show(const std::shared_ptr<VideoState>& state, std::string_view unit)
    {
        if (!state->isReady || unit != state->unit || state->page) {
            state->Notify("OnRewardVideoShowFailed", unit, state->info,
                          Value::Map{{"message", Value("no advert is ready")}});
            return;
        }
        state->isReady = false;
        const Ref<SceneObject> page = OpenPage("RewardVideoPage");
        if (!page) {
            state->Notify("OnRewardVideoShowFailed", unit, state->info,
                          Value::Map{{"message", Value("the page is missing")}});
            return;
        }
        state->page = page->AddComponent<RewardVideoPage>();
        const std::string shown(unit);
        const Value info = state->info;
        const std::weak_ptr weak(state);
        // The reward comes as the page closes, so that the game goes on only once the player is back.
        state->page->Play(
            [weak, shown, info](bool) {
                if (const std::shared_ptr<VideoState> state = weak.lock()) {
                    state->Notify("OnRewardVideoPlayEnd", shown, info);
                }
            },
            [weak, shown, info](bool rewarded) {
                if (const std::shared_ptr<VideoState> state = weak.lock()) {
                    state->page = nullptr;
                    if (rewarded) {
                        state->Notify("OnRewardVideoReward", shown, info);
                    }
                    state->Notify("OnRewardVideoClosed", shown, info);
                    // As a mediation does, it readies the next video at once.
                    Load(state, shown);
                }
            });
        state->Notify("OnRewardVideoImpression", shown, info);
        state->Notify("OnRewardVideoPlayStart", shown, info);
    }
};

class StandInAdverts final : public Adverts {
public:
    bool isAvailable() const override { return hasServer(); }

    void Initialize(std::string_view, std::function<void(bool success)> finished) override
    {
        m_state->notifier.SendFinished(std::move(finished));
    }
    void CancelInitialize() override { m_state->notifier.CancelFinished(); }

    void SetListener(Listener listener) override { m_state->notifier.SetListener(std::move(listener)); }

    bool IsRewardVideoReady(std::string_view unit) override { return m_state->isReady && unit == m_state->unit; }
    void LoadRewardVideo(std::string_view unit) override { VideoState::Load(m_state, unit); }
    void ShowRewardVideo(std::string_view unit, std::string_view) override { VideoState::Show(m_state, unit); }

private:
    std::shared_ptr<VideoState> m_state = std::make_shared<VideoState>();
};

} // namespace

void InstallRewardVideos()
{
    Adverts::Install(std::make_unique<StandInAdverts>());
}

} // namespace Engine::StandIns
