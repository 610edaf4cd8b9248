// Instances that are made before they are needed: preloading and subscriptions.
#include "engine/core/Time.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/assets/spawning/SpawnPool.h"

#include <algorithm>

namespace OrvenKit {

namespace {

// Registering and unregistering the tick pass the same order.
constexpr int32_t kPrefabPoolReservesTickerOrder = 0;

/// A tick lets a quarter of the reservations lapse, within these limits.
constexpr int32_t kMinLapsesPerTick = 4;
constexpr int32_t kMaxLapsesPerTick = 16;

struct Permission {
    SubscribeArgs::PermissionHook hook;
};

} // namespace

SubscribeArgs::PermissionHook& SubscribeArgs::CheckSubscribePermissionHook()
{
    return Service<Permission>().hook;
}

// A hook's answer is final, either way; without one, the rule below decides.
bool SubscribeArgs::CheckSubscribePermission(const PrefabPool& pool, std::optional<int32_t> countOverwrite) const
{
    std::optional<bool> answer;
    if (CheckSubscribePermissionHook()) {
        Silently([&] { answer = CheckSubscribePermissionHook()(*this, pool, countOverwrite); });
    }
    if (answer) {
        return *answer;
    }
    // An empty optional compares as less than 0, so both a missing overwrite and one of 0 or less
    // fall back to count.
    const int32_t wanted = countOverwrite > 0 ? *countOverwrite : count;
    const int32_t inReserve = pool.subscriptionCount() + pool.freeCount();
    // With a peak of 20 and 10 wanted, this is (20 + 15) / 2 = 17 in whole numbers. Permission
    // then holds up to 12 in reserve, as 12 + 4 < 17, and ends at 13. A single instance is granted
    // regardless.
    const int32_t likelyNeed = (pool.spawnedCountPeak().count + 3 * wanted / 2) / 2;
    return wanted <= 1 || inReserve < DefaultSubscribeThreshold || inReserve + DefaultSubscribeThreshold < likelyNeed;
}

void PrefabPool::PreloadInstances()
{
    // The flag is set even when there is nothing to do, so a later call does not try again until
    // Reset clears it.
    if (std::exchange(m_preloaded, true) || !m_prefab || m_settings.preloadAmount <= totalCount()) {
        return;
    }
    if (m_settings.preloadFrames == 0 && m_settings.preloadDelay <= 0) {
        PreloadAtOnce();
    } else if (const Ref<RootCoroutine> runner = Root::coro()) {
        m_preloadingCoro = runner->RunCoroutine(PreloadOverTime(this));
    }
}

void PrefabPool::PreloadAtOnce()
{
    const SpawnPool::PreloadScope preloading;
    // None goes back before all are out, or each spawn would only take the previous one again.
    std::vector<Ref<Transform>> instances;
    // For an amount of 5 with 2 free, the first two spawns take those out and three more bring the
    // total to 5. The second condition ends the loop even if spawning does not raise the total.
    while (totalCount() < m_settings.preloadAmount && std::ssize(instances) < m_settings.preloadAmount) {
        const Ref<Transform> instance = SpawnForPreload(m_loadOptions);
        if (!instance) {
            break;
        }
        instances.push_back(instance);
    }
    for (const Ref<Transform> instance : instances) {
        m_spawnPool->Despawn(instance);
    }
}

Routine PrefabPool::PreloadOverTime(HandleRef<PrefabPool> owner)
{
    // Deleting the pool stops the routine.
    co_await Timing::WaitForSeconds(owner->m_settings.preloadDelay);
    // Worked out anew at each use, since instances may come and go between frames. It is 0 once
    // the handle is empty, which also ends the loop.
    const auto missing = [&owner] { return owner ? owner->m_settings.preloadAmount - owner->totalCount() : 0; };
    if (missing() < 1) {
        co_return;
    }

    // With fewer instances than frames they are spaced out; otherwise there is one a frame.
    const int32_t frames = owner->m_settings.preloadFrames;
    // With 3 missing and 10 frames, each instance waits 3 frames; with 10 or more missing it is 0.
    // The return above rules out a division by zero.
    const int32_t spacing = missing() < frames ? frames / missing() : 0;
    while (missing() > 0) {
        for (int32_t i = 0; i < spacing; ++i) {
            co_await NextFrame();
        }
        // A spawn that fails would leave the number missing unchanged, so the routine gives up
        // instead of trying for ever.
        if (!owner->PreloadOne()) {
            co_return;
        }
        if (spacing == 0) {
            co_await NextFrame();
        }
    }
}

bool PrefabPool::PreloadOne()
{
    const SpawnPool::PreloadScope preloading;
    const Ref<Transform> instance =
        SpawnForPreload(AssetLoadOption::InstantiatePrefab | AssetLoadOption::PreloadPrefab);
    if (instance) {
        // It goes back at once, unlike in PreloadAtOnce, so the total grows only if the next spawn
        // makes a new instance instead of taking this one.
        m_spawnPool->Despawn(instance);
    }
    return static_cast<bool>(instance);
}

Ref<Transform> PrefabPool::SpawnForPreload(AssetLoadOption options)
{
    return m_spawnPool->Spawn(*m_asset, options, m_assetUsageScopeMask, {.pose = m_preloadPose}, m_poolVariant);
}

// The index just past the last reservation with that id, which is also where a new one is inserted
// to keep the list sorted.
int32_t PrefabPool::SubscriptionUpperBound(ID64 id) const
{
    const std::span<const Subscription> all = m_subscriptions;
    return static_cast<int32_t>(std::ranges::upper_bound(all, id, {}, &Subscription::id) - all.begin());
}

// For the ids 3, 5, 5, 9, looking up 5 gives index 2, the later of the two; looking up 4 lands on
// the 3 and gives -1.
int32_t PrefabPool::FindSubscription(ID64 id) const
{
    const int32_t last = SubscriptionUpperBound(id) - 1;
    return last >= 0 && m_subscriptions[last].id == id ? last : -1;
}

std::optional<PrefabPool::Subscription> PrefabPool::TryGetSubscription(ID64 id) const
{
    const int32_t index = FindSubscription(id);
    return index >= 0 ? std::optional(m_subscriptions[index]) : std::nullopt;
}

void PrefabPool::AddSubscribedInstance(const SubscribeArgs& args, Ref<Transform> instance)
{
    // The first reservation starts the ticker and locks the pool against collection;
    // StopSubscriptionTicker undoes both.
    if (!std::exchange(m_isSubscriptionTickerOn, true)) {
        EngineUtils::RegisterGlobalLateUpdate({this, &PrefabPool::SubscriptionTick}, kPrefabPoolReservesTickerOrder);
        Lock();
    }
    const float seconds = args.expireTime > 0 ? args.expireTime : SubscribeArgs::DefaultExpireTime;
    const int32_t frames = args.expireFrame > 0 ? args.expireFrame : SubscribeArgs::DefaultExpireFrame;
    m_subscriptions.Insert(SubscriptionUpperBound(args.id),
                           {args.id, instance, Time::now() + seconds, Time::frameCount() + frames});
}

// Moves a reserved instance to the free ones for a spawn to pick up. The spawn's own id is tried
// first; failing that, a generic reservation is used, but only if no free instance is listed.
void PrefabPool::Redeem(const PrefabPoolOpArgs& args)
{
    const auto redeem = [this](ID64 id) {
        const int32_t index = FindSubscription(id);
        const bool isFreed = index >= 0 && AddToFree(m_subscriptions[index].instance);
        if (index >= 0) {
            // The reservation goes even if its instance could not be freed, so a dead one is not
            // found again.
            m_subscriptions.RemoveAt(index);
        }
        return isFreed;
    };
    if (m_subscriptions.empty() || (args.subscribeArgs && redeem(args.subscribeArgs->id))) {
        return;
    }
    if (m_despawned.empty()) {
        redeem(SubscribeArgs::GenericId);
    }
}

int32_t PrefabPool::SweepSubscriptions(bool full)
{
    m_subscriptionTickCountdown -= Time::delta();
    // The tick comes each frame but does its work only when the countdown falls below 0, about
    // every 2 seconds; a full sweep does not wait for that.
    if (m_subscriptionTickCountdown >= 0 && !full) {
        return 0;
    }
    m_subscriptionTickCountdown = SubscriptionTickIntervalTime;
    if (m_subscriptions.empty()) {
        // The ticker and its lock outlast the last reservation until this next due pass.
        StopSubscriptionTicker();
        return 0;
    }
    return OnSubscriptionTick();
}

int32_t PrefabPool::OnSubscriptionTick()
{
    // Of 8 reservations 4 may lapse, of 40 there are 10, and of 100 only 16, which spreads the
    // work over several ticks.
    const int32_t limit = std::clamp(subscriptionCount() / 4, kMinLapsesPerTick, kMaxLapsesPerTick);
    int32_t lapsed = 0;
    for (int32_t index = 0; index < subscriptionCount() && lapsed < limit;) {
        // A copy, because the entry is removed before its instance is used. The index stays put
        // after a removal, as the next entry moves into its place.
        const Subscription subscription = m_subscriptions[index];
        if (Time::frameCount() <= subscription.expireFrame || Time::now() <= subscription.expireTime) {
            ++index;
            continue;
        }
        m_subscriptions.RemoveAt(index);
        ++lapsed;
        if (AddToFree(subscription.instance)) {
            // Collectable lets go only of instances recorded as despawned, so a lapsed one needs
            // this before sweeps can destroy it.
            SetInstanceInfo(subscription.instance, true, false);
        }
    }
    return lapsed;
}

void PrefabPool::StopSubscriptionTicker()
{
    // The exchange pairs each Unlock with one Lock, though both the tick and the pool's deletion
    // may call this.
    if (std::exchange(m_isSubscriptionTickerOn, false)) {
        EngineUtils::UnregisterGlobalLateUpdate({this, &PrefabPool::SubscriptionTick}, kPrefabPoolReservesTickerOrder);
        Unlock();
    }
}

} // namespace OrvenKit
