#include "engine/animation/Tween.h"

#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>

namespace Engine {

struct Tween::State {
    struct Step {
        double start;
        std::shared_ptr<State> tween;
    };

    bool isLive() const { return !isKilled && !isFinished && (!owner.isSet() || owner); }
    /// Over and never to play again: a kept tween that is merely finished may be restarted.
    bool isGone() const { return isKilled || (isFinished && !isKept) || (owner.isSet() && !owner); }

    double length() const
    {
        return passes == kForever ? std::numeric_limits<double>::infinity() : delay + duration * passes;
    }

    /// Brings everything to a time since the start, which only grows.
    void Seek(double time)
    {
        if (!isLive() || time < delay) {
            return;
        }
        const bool isOver = time >= length();
        const double position = duration > 0 ? (time - delay) / duration : 0;
        const int64_t pass = isOver ? passes - 1 : static_cast<int64_t>(position);
        const double progress = isOver || duration <= 0 ? 1 : position - static_cast<double>(pass);

        if (apply) {
            const bool isBackward = loop == TweenLoop::PingPong && pass % 2 == 1;
            apply(Eased(ease, static_cast<float>(isBackward ? 1 - progress : progress)));
        } else {
            SeekSteps(pass, std::isinf(duration) ? time - delay : progress * duration);
        }
        if (isOver && isLive()) {
            isFinished = true;
            // Moved out while it runs and back after, unless it set another, for a step or a kept tween that plays
            // again: a copy took the heap.
            if (TweenCall<void()> completion = std::move(onComplete)) {
                completion();
                if (!onComplete) {
                    onComplete = std::move(completion);
                }
            }
        }
    }

    void SeekSteps(int64_t pass, double time)
    {
        if (std::exchange(currentPass, pass) != pass) {
            SeekSteps(pass, duration);
            Rewind();
            currentPass = pass;
        }
        for (size_t i = 0; i < steps.size() && isLive(); ++i) {
            const Step step = steps[i];
            // At the end each step is put at its own, whatever the sums have rounded to.
            step.tween->Seek(time >= duration ? step.tween->length() : time - step.start);
        }
    }

    /// Lets go of the callbacks and steps, its own and its steps'.
    void Release()
    {
        apply = nullptr;
        onComplete = nullptr;
        for (const Step& step : std::exchange(steps, {})) {
            step.tween->Release();
        }
    }

    void Rewind()
    {
        currentPass = 0;
        for (const Step& step : steps) {
            step.tween->isFinished = false;
            step.tween->Rewind();
        }
    }

    Ref<Object> owner;
    TweenCall<void(float)> apply;
    TweenCall<void()> onComplete;
    double duration = 0;
    double delay = 0;
    double elapsed = 0;
    int32_t passes = 1;
    Ease ease = Ease::OutQuad;
    TweenLoop loop = TweenLoop::Restart;
    bool isUnscaled = false;
    bool isPaused = false;
    bool isKilled = false;
    bool isFinished = false;
    bool isStep = false;
    bool isKept = false;
    /// The tick in which it was restarted, if it was during one: it plays from the next, as a new tween would.
    uint64_t restartedIn = 0;

    // Of a sequence.
    std::vector<Step> steps;
    double lastAppended = 0;
    int64_t currentPass = 0;
};

namespace {

/// The memory of tweens' states, each a block of one size, kept once a state is gone for the next one made: a fight
/// makes tweens all the time (the camera's, the bars', the marks'), and each took its state from the heap. A free
/// block holds the next; nothing here needs destroying, so a state let go as the program ends still finds it.
struct StateBlocks {
    static void* Take(std::size_t size)
    {
        const Locked locked;
        if (free != nullptr && size == blockSize) {
            void* block = std::exchange(free, *static_cast<void**>(free));
            --stocked;
            return block;
        }
        return ::operator new(size);
    }

    static void GiveBack(void* block, std::size_t size) noexcept
    {
        const Locked locked;
        if (blockSize == 0) {
            blockSize = size;
        }
        if (size != blockSize) {
            ::operator delete(block);
            return;
        }
        *static_cast<void**>(block) = free;
        free = block;
        ++stocked;
    }

    class Locked {
    public:
        Locked()
        {
            while (busy.test_and_set(std::memory_order_acquire)) {
                busy.wait(true, std::memory_order_relaxed);
            }
        }
        ~Locked()
        {
            busy.clear(std::memory_order_release);
            busy.notify_one();
        }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;
    };

    static constinit inline std::atomic_flag busy;
    static constinit inline void* free = nullptr;
    static constinit inline std::size_t blockSize = 0;
    static constinit inline std::size_t stocked = 0;
};

template <class T>
struct StateAllocator {
    using value_type = T;

    StateAllocator() = default;
    template <class U>
    StateAllocator(const StateAllocator<U>& /*other*/)
    {}

    T* allocate(std::size_t count) { return static_cast<T*>(StateBlocks::Take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { StateBlocks::GiveBack(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const StateAllocator<U>& /*other*/) const
    {
        return true;
    }
};

} // namespace

std::shared_ptr<Tween::State> Tween::MakeState()
{
    return std::allocate_shared<State>(StateAllocator<State>());
}

class Tween::Player {
public:
    static void Seek(std::shared_ptr<State> tween, double time)
    {
        tween->isKilled |= !Guard([&] { tween->Seek(time); });
    }

    void MakeRoom(size_t count)
    {
        tweens.reserve(tweens.size() + count);
        m_over.reserve(count);
        // Made and let go at once, so that their memory waits in the stock.
        std::vector<std::shared_ptr<State>> made;
        made.reserve(count);
        while (made.size() < count && StateBlocks::stocked < count) {
            made.push_back(MakeState());
        }
    }

    std::vector<std::shared_ptr<State>> tweens;
    /// Ticks so far, and whether one is under way.
    uint64_t ticks = 0;
    bool isTicking = false;

private:
    void Tick()
    {
        ++ticks;
        isTicking = true;
        for (size_t i = 0, count = tweens.size(); i < count; ++i) {
            if (State& tween = *tweens[i]; !tween.isStep && !tween.isPaused && tween.restartedIn != ticks) {
                tween.elapsed += static_cast<double>(tween.isUnscaled ? Time::unscaledDelta() : Time::delta());
                Seek(tweens[i], tween.elapsed);
            }
        }
        std::erase_if(tweens, [&](const auto& tween) {
            if (!tween->isStep && tween->isGone()) {
                m_over.push_back(tween);
            }
            return tween->isStep || tween->isGone();
        });
        isTicking = false;
        // Once out of the list a tween never runs again. What its callbacks hold goes now, after the list is whole
        // again: a callback may hold a handle to its own tween, and the two would otherwise keep each other forever.
        for (const std::shared_ptr<State>& tween : m_over) {
            tween->Release();
        }
        m_over.clear();
    }

    /// Kept between frames, so that a tween's end allocates nothing.
    std::vector<std::shared_ptr<State>> m_over;

    Subscription m_tick = Frame::On(Phase::Animation).Subscribe([this] { Tick(); });
};

template <class Change>
Tween Tween::With(Change change) const
{
    if (m_state) {
        change(*m_state);
    }
    return *this;
}

Tween Tween::Start(Ref<Object> owner, float duration, TweenCall<void(float)> apply)
{
    Player& player = Service<Player>();
    Tween tween;
    tween.m_state = MakeState();
    State& state = *tween.m_state;
    state.owner = owner;
    state.apply = std::move(apply);
    state.duration = static_cast<double>(std::max(0.0F, duration));
    player.tweens.push_back(tween.m_state);
    return tween;
}

void Tween::MakeRoom(int32_t count)
{
    Service<Player>().MakeRoom(static_cast<size_t>(std::max(count, 0)));
}

Tween Tween::Move(Ref<Transform> transform, Vector3 position, float duration)
{
    return Towards(
        transform, position, duration, [=] { return transform->position(); },
        [=](Vector3 value) { transform->SetPosition(value); });
}

Tween Tween::MoveLocal(Ref<Transform> transform, Vector3 localPosition, float duration)
{
    return Towards(
        transform, localPosition, duration, [=] { return transform->localPosition(); },
        [=](Vector3 value) { transform->SetLocalPosition(value); });
}

Tween Tween::Scale(Ref<Transform> transform, Vector3 localScale, float duration)
{
    return Towards(
        transform, localScale, duration, [=] { return transform->localScale(); },
        [=](Vector3 value) { transform->SetLocalScale(value); });
}

Tween Tween::Sequence(Ref<Object> owner)
{
    return Progress(owner, 0, nullptr);
}

Tween Tween::Append(Tween step) const
{
    return With([](State& sequence) { sequence.lastAppended = sequence.duration; }).Join(step);
}

Tween Tween::Join(Tween step) const
{
    return With([&](State& sequence) {
        if (step.m_state) {
            step.m_state->isStep = true;
            sequence.steps.push_back({sequence.lastAppended, step.m_state});
            sequence.duration = std::max(sequence.duration, sequence.lastAppended + step.m_state->length());
        }
    });
}

Tween Tween::Insert(float time, Tween step) const
{
    return With([&](State& sequence) { sequence.lastAppended = static_cast<double>(time); }).Join(step);
}

Tween Tween::AppendInterval(float seconds) const
{
    return With([=](State& sequence) { sequence.duration += static_cast<double>(seconds); });
}

Tween Tween::AppendCallback(TweenCall<void()> action) const
{
    return Append(Sequence(nullptr).SetCompletion(std::move(action)));
}

Tween Tween::SetEase(Ease ease) const
{
    return With([=](State& tween) { tween.ease = ease; });
}

Tween Tween::SetDelay(float seconds) const
{
    return With([=](State& tween) { tween.delay = static_cast<double>(seconds); });
}

Tween Tween::SetLoops(int32_t passes, TweenLoop loop) const
{
    return With([=](State& tween) {
        tween.passes = passes < 0 ? kForever : std::max(passes, 1);
        tween.loop = loop;
    });
}

Tween Tween::SetUnscaled(bool unscaled) const
{
    return With([=](State& tween) { tween.isUnscaled = unscaled; });
}

Tween Tween::SetPaused(bool paused) const
{
    return With([=](State& tween) { tween.isPaused = paused; });
}

Tween Tween::SetCompletion(TweenCall<void()> action) const
{
    return With([&](State& tween) { tween.onComplete = std::move(action); });
}

Tween Tween::SetKept(bool kept) const
{
    return With([=](State& tween) { tween.isKept = kept && !tween.isStep; });
}

bool Tween::Restart() const
{
    if (!m_state || !m_state->isKept || m_state->isGone()) {
        return false;
    }
    State& tween = *m_state;
    tween.elapsed = 0;
    tween.isFinished = false;
    tween.isPaused = false;
    const Player& player = Service<Player>();
    tween.restartedIn = player.isTicking ? player.ticks : 0;
    tween.Rewind();
    return true;
}

bool Tween::isRunning() const
{
    return m_state && m_state->isLive();
}

void Tween::Kill() const
{
    With([](State& tween) { tween.isKilled = true; });
}

void Tween::Complete() const
{
    if (m_state && std::isfinite(m_state->length())) {
        Player::Seek(m_state, m_state->length());
    } else {
        Kill();
    }
}

void Tween::KillAll(Ref<Object> owner)
{
    for (const auto& tween : Service<Player>().tweens) {
        tween->isKilled |= tween->owner == owner;
    }
}

bool Tween::IsTweening(Ref<Object> owner)
{
    return std::ranges::any_of(Service<Player>().tweens,
                               [owner](const auto& tween) { return tween->owner == owner && tween->isLive(); });
}

} // namespace Engine
