/*
 * Keeps idle particle systems as inactive children of its own transform, hands them out through
 * Alloc and takes them back through Free. The stock is judged against a water level, and twice
 * that level counts as full. Three routines run while the pool is enabled: one samples the stock
 * into a running average and raises flags, the other two react to these flags by slowly destroying
 * surplus objects or creating missing ones. Both work in small batches with random skips and
 * pauses, which spreads the cost over time. Code that changes the number of children must also
 * update the free count, since the ratios and flags are computed from it.
 */
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"

#include "engine/core/Random.h"
#include "engine/core/types/Register.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/scene/Transform.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

#include <algorithm>

namespace OrvenKit::Gfx {
namespace {

// Pauses in seconds of real time: the short one separates single objects and batches, the long one
// separates looks at the flags.
constexpr float kTick = 0.2F;
constexpr float kIdle = 2;
/// Each answer of IsRecycleAble lowers the odds of the next by this factor.
constexpr float kProbabilityDecay = 0.8F;
/// A batch of the background routines takes at most this share of the larger of water level and stock.
constexpr int32_t kBatchDivisor = 20;

float Clamp01(float value)
{
    return std::clamp(value, 0.0F, 1.0F);
}

/// A batch of at least one object, capped by the water level or the stock.
int32_t BatchSize(int32_t wanted, int32_t waterLevel, int32_t freeCount)
{
    // With a water level of 50 and 120 free, 120 / 20 allows 6, so a wish for 25 becomes 6. Below
    // 20 the division gives 0 and the outer bound lifts it to 1.
    return std::max(1, std::min(std::max(waterLevel, freeCount) / kBatchDivisor, wanted));
}

} // namespace

ENGINE_REGISTER(VFXParticleSystemPool) {}

Ref<ParticleSystem> VFXParticleSystemPool::CreateTemplate()
{
    const Ref<SceneObject> object = SceneObject::Create(DefaultPSName);
    // Switched off before the component is added, so the new system does not start out on an
    // active object. It has no parent yet; the caller places it.
    object->SetActive(false);
    return object->AddComponent<ParticleSystem>();
}

void VFXParticleSystemPool::ResetPSR(Ref<ParticleSystemRenderer> renderer)
{
    if (renderer) {
        // A renderer without a material is left so: setting none into its empty list took the heap.
        if (renderer->sharedMaterial()) {
            renderer->SetSharedMaterial(nullptr);
        }
        renderer->mesh = nullptr;
    }
}

void VFXParticleSystemPool::OnInitialize()
{
    const Value& settings = ApplicationStreamingAssetsLoader::Config::Get("Global", false);
    m_dynamicSortingOrder = settings["vfx_particle_pool_settings"]["dynamic_sorting_order"].BoolOr(false);
    // Must be set before the loop parents objects to it and before InitRecorder counts its
    // children.
    m_transform = transform();
    for (int32_t count = 0; count < InitCapacity; ++count) {
        CreateTemplate()->transform()->SetParent(m_transform, Engine::KeepWorld::No);
    }
    InitRecorder();
}

void VFXParticleSystemPool::OnEnabled()
{
    // OnDisabled stops all three, so each enabling starts a single fresh set.
    StartRoutine(SlowUpdate());
    StartRoutine(Suppling());
    StartRoutine(Recycling());
}

void VFXParticleSystemPool::OnDisabled()
{
    StopAllRoutines();
}

int32_t VFXParticleSystemPool::ChildCount() const
{
    return m_transform ? m_transform->childCount() : 0;
}

float VFXParticleSystemPool::FullStock() const
{
    // The lower bound of 1 keeps the ratios from dividing by zero when the water level is 0.
    return static_cast<float>(std::max(2 * m_waterLevelFreeCount, 1));
}

Ref<ParticleSystem> VFXParticleSystemPool::Alloc()
{
    // Takes from the end of the children. One without a particle system is destroyed and the next
    // is tried; the count is read anew each round, so the destruction has to take effect at once.
    // An empty pool creates a system instead of failing. The object is not switched on here.
    while (m_transform && m_transform->childCount() > 0) {
        const int32_t count = m_transform->childCount();
        const Ref<Transform> last = m_transform->child(count - 1);
        if (const Ref<ParticleSystem> system = last->GetComponent<ParticleSystem>()) {
            last->SetParent(nullptr, Engine::KeepWorld::No);
            m_freeCount = count - 1;
            UpdateRatio();
            return system;
        }
        DestroyNow(last->sceneObject());
    }
    return CreateTemplate();
}

void VFXParticleSystemPool::Free(Ref<ParticleSystem>& particleSystem, PoolingType poolingType)
{
    // The transform is fetched before the caller's reference is cleared, as it is the way to the
    // object afterwards.
    Ref<Transform> node = particleSystem ? particleSystem->transform() : nullptr;
    particleSystem = nullptr;
    Free(node, poolingType);
}

void VFXParticleSystemPool::Free(Ref<Transform>& node, PoolingType /*poolingType*/)
{
    // Clearing the caller's reference first makes a second Free through the same variable do
    // nothing.
    const Ref<Transform> released = std::exchange(node, nullptr);
    if (!released) {
        return;
    }
    // With no pool transform to hold it, the object is destroyed rather than left loose in the
    // scene.
    if (!m_transform) {
        DestroyNow(released->sceneObject());
        return;
    }
    ResetPSR(released->GetComponent<ParticleSystemRenderer>());
    released->sceneObject()->SetActive(false);
    released->SetParent(m_transform, Engine::KeepWorld::No);
    m_freeCount = m_transform->childCount();
    UpdateRatio();
}

void VFXParticleSystemPool::Restock(int32_t count)
{
    if (!m_transform) {
        return;
    }
    // Only adds: a stock already above the count stays as it is, and the water level does not
    // move.
    while (m_transform->childCount() < count) {
        CreateTemplate()->transform()->SetParent(m_transform, Engine::KeepWorld::No);
    }
    m_freeCount = m_transform->childCount();
    UpdateRatio();
}

bool VFXParticleSystemPool::Pop()
{
    // A missing transform also counts as 0 children, so the lines below can rely on it. Removal is
    // from the front, the opposite end from Alloc.
    if (ChildCount() == 0) {
        return false;
    }
    DestroyNow(m_transform->child(0)->sceneObject());
    m_freeCount = m_transform->childCount();
    return true;
}

bool VFXParticleSystemPool::IsRecycleAble()
{
    // With a water level of 50, a stock of 25 or more answers no. Below that a random draw
    // decides, and repeated questions fade from 1 to 0.8 to 0.64 until UpdateRatio computes the
    // probability afresh.
    if (m_freeCount >= m_waterLevelFreeCount / 2) {
        m_recycleProbability *= kProbabilityDecay;
        return false;
    }
    // At a probability of 0 even a draw of exactly 0 answers no.
    const bool recycles = m_recycleProbability > 0 && Random::Cosmetic().NextFloat() <= m_recycleProbability;
    m_recycleProbability *= kProbabilityDecay;
    return recycles;
}

void VFXParticleSystemPool::ResizePool(int32_t capacity)
{
    if (capacity < 1) {
        capacity = InitCapacity;
    }
    if (m_transform) {
        while (m_transform->childCount() < capacity) {
            CreateTemplate()->transform()->SetParent(m_transform, Engine::KeepWorld::No);
        }
        while (m_transform->childCount() > capacity) {
            DestroyNow(m_transform->child(m_transform->childCount() - 1)->sceneObject());
        }
    }
    // Makes the new stock the water level, so the background routines hold the pool near the
    // requested capacity.
    InitRecorder();
}

void VFXParticleSystemPool::ResetStatus(int32_t waterLevelFreeCount)
{
    m_freeCount = ChildCount();
    // At least 1, because the ratio below divides by it.
    m_waterLevelFreeCount = std::max(waterLevelFreeCount, 1);
    m_recordPos = 0;
    m_freeRecordSum = 0;
    m_tickForRecycle = false;
    m_tickForSupply = false;
    for (int32_t& record : m_avgFreeRecords) {
        record = m_freeCount;
        m_freeRecordSum += m_freeCount;
    }
    m_avgFreeCount = m_freeCount;
    // With 0, IsRecycleAble answers no until the next UpdateRatio.
    m_recycleProbability = 0;
    m_freeRatio = static_cast<float>(m_freeCount) / static_cast<float>(m_waterLevelFreeCount);
    m_avgFreeRatio = m_freeRatio;
}

void VFXParticleSystemPool::InitRecorder()
{
    m_freeCount = ChildCount();
    m_avgFreeCount = m_freeCount;
    m_waterLevelFreeCount = m_freeCount;
    m_avgFreeRecords.fill(m_freeCount);
    // The sum must equal the total of all records, because UpdateStatus adjusts it by differences
    // instead of adding the records up again.
    m_freeRecordSum = m_freeCount * MaxRecord;
    m_recordPos = 0;
    UpdateRatio();
}

void VFXParticleSystemPool::UpdateRatio()
{
    const float ratio = static_cast<float>(m_freeCount) / FullStock();
    m_freeRatio = Clamp01(ratio);
    // For a water level of 50, full is 100. Up to 25 free the probability is 1, at 50 it is 0.5,
    // and from 75 on it is 0.
    const float surplus = ratio < 0.25F ? 0 : (std::min(ratio, 0.75F) - 0.25F) * 2;
    m_recycleProbability = Clamp01(1 - surplus);
}

void VFXParticleSystemPool::UpdateStatus()
{
    const int32_t slot = m_recordPos;
    m_recordPos = (slot + 1) % MaxRecord;
    // The oldest sample leaves the sum before its slot is overwritten; in the other order its
    // value would be lost and the sum would drift.
    m_freeRecordSum -= m_avgFreeRecords[static_cast<size_t>(slot)];
    m_avgFreeRecords[static_cast<size_t>(slot)] = m_freeCount;
    m_freeRecordSum += m_freeCount;
    m_avgFreeCount = m_freeRecordSum / MaxRecord;
    m_avgFreeRatio = Clamp01(static_cast<float>(m_avgFreeCount) / FullStock());
    // Average and present stock must agree, so a short spike triggers nothing. With a water level
    // of 50, recycling needs an average above 75 and more than 100 free now; supply needs an
    // average below 25 and fewer than 25 free now.
    m_tickForRecycle = m_avgFreeRatio > 0.75F && m_freeCount > 2 * m_waterLevelFreeCount;
    m_tickForSupply = m_avgFreeRatio < 0.25F && m_freeCount < m_waterLevelFreeCount / 2;
}

Routine VFXParticleSystemPool::SlowUpdate()
{
    while (true) {
        UpdateStatus();
        co_await RealSeconds(kIdle);
    }
}

Routine VFXParticleSystemPool::Recycling()
{
    while (true) {
        if (!m_tickForRecycle) {
            co_await RealSeconds(kIdle);
            continue;
        }
        const float excess = m_avgFreeRatio >= 0.75F ? std::min(m_avgFreeRatio, 1.0F) - 0.75F : 0;
        // The odds rise from 0.5 at a ratio of 0.75 to 1 at a full pool. With a water level of 50
        // and a ratio of 1, the excess is 0.25 and the wish is 25 objects, which BatchSize then
        // cuts.
        const float odds = 0.5F + 0.5F * Clamp01(excess * 4);
        int32_t count = static_cast<int32_t>(excess * FullStock());
        if (count < 1) {
            m_tickForRecycle = false;
            co_await RealSeconds(kTick);
            continue;
        }
        count = BatchSize(count, m_waterLevelFreeCount, m_freeCount);
        // The flag is checked at each step because SlowUpdate may clear it during a pause. A
        // failed draw uses up a step without a pause.
        for (int32_t index = 0; index < count && m_tickForRecycle; ++index) {
            if (Random::Cosmetic().NextFloat() > odds) {
                continue;
            }
            if (!Pop()) {
                m_tickForRecycle = false;
                break;
            }
            co_await RealSeconds(kTick);
        }
        co_await RealSeconds(kTick);
    }
}

Routine VFXParticleSystemPool::Suppling()
{
    while (true) {
        if (!m_tickForSupply) {
            co_await RealSeconds(kIdle);
            continue;
        }
        const float low = m_avgFreeRatio >= 0 ? std::min(m_avgFreeRatio, 0.25F) : 0;
        // The mirror of recycling: the odds grow from 0.25 at a ratio of 0.25 to 1 when the
        // average is 0.
        const float odds = 0.25F + 0.75F * Clamp01(1 - low * 4);
        int32_t count = static_cast<int32_t>((0.25F - low) * FullStock());
        if (count < 1) {
            m_tickForSupply = false;
            co_await RealSeconds(kTick);
            continue;
        }
        count = BatchSize(count, m_waterLevelFreeCount, m_freeCount);
        for (int32_t index = 0; index < count && m_tickForSupply; ++index) {
            if (Random::Cosmetic().NextFloat() > odds) {
                continue;
            }
            Ref<ParticleSystem> made = CreateTemplate();
            // Going through Free parents the new object, counts it and refreshes the ratios as for
            // a returned one.
            Free(made, PoolingType::New);
            co_await RealSeconds(kTick);
        }
        co_await RealSeconds(kTick);
    }
}

} // namespace OrvenKit::Gfx
