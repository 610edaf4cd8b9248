/*
 * Moves weighted picks from a pool of rows to an offer, so a picked row leaves the pool and cannot
 * come up twice in one offer. RandomEffect rebuilds the pool for a wave and draws; RefreshEffect
 * returns the offer to that same pool and draws again, without checking wave or limit anew. Init
 * has to run at the start, since a new wave's offer leaves the refresh count as it was.
 */
#include "game/units/skills/WarGameEffectHelper.h"

#include "engine/core/Random.h"
#include "game/features/stages/NetWarGame.h"
#include "game/tables/WarGameEffect.h"

namespace TansyGame {

using DBConfig::WarGameEffect;

void WarGameEffectHelper::Init()
{
    m_RefreshCount = 0;
    m_EffectPool.Clear();
    m_RandomWeight.Clear();
    m_RandomResult.Clear();
}

void WarGameEffectHelper::UnInit()
{
    m_EffectPool = {};
    m_RandomWeight = {};
    m_RandomResult = {};
}

void WarGameEffectHelper::RandomEffect(int32_t wave)
{
    InitPool(wave);
    GetEffectList();
}

void WarGameEffectHelper::RefreshEffect()
{
    for (const Row<WarGameEffect>& effect : m_RandomResult) {
        m_EffectPool.Add(effect);
    }
    m_RandomResult.Clear();
    GetEffectList();
    ++m_RefreshCount;
}

void WarGameEffectHelper::InitPool(int32_t wave)
{
    m_EffectPool.Clear();
    m_RandomWeight.Clear();
    m_RandomResult.Clear();
    const NetWarGame& warGame = NetWarGame::sharedInstance();
    for (const Row<WarGameEffect> effect : WarGameEffect::All()) {
        if (warGame.GetEffectCount(effect->id) < effect->Max && wave >= effect->Wava) {
            m_EffectPool.Add(effect);
        }
    }
}

int32_t WarGameEffectHelper::GetWeight()
{
    // Rebuilt for every draw, because the last pick shifted the pool's indices. Weights 10, 30 and
    // 60 become 10, 40 and 100.
    m_RandomWeight.Clear();
    int32_t total = 0;
    for (const Row<WarGameEffect>& effect : m_EffectPool) {
        total += effect->Weight;
        m_RandomWeight.Add(total);
    }
    return total;
}

Row<WarGameEffect> WarGameEffectHelper::GetEffect()
{
    const int32_t total = GetWeight();
    // The total itself may be drawn, and then no effect is: the offer comes out short.
    const int32_t a = Engine::Random::Global().Range(0, total + 1);
    for (int32_t i = 0; i < m_RandomWeight.Count(); ++i) {
        // The first running sum above the draw wins: with sums 10, 40 and 100, a draw of 10 picks
        // the second row. A row of weight 0 repeats the sum before it and is never picked.
        if (m_RandomWeight[i] > a) {
            const Row<WarGameEffect> effect = m_EffectPool[i];
            m_EffectPool.RemoveAt(i);
            return effect;
        }
    }
    return {};
}

void WarGameEffectHelper::GetEffectList()
{
    // Fixed before the loop, as each pick shrinks the pool.
    const int32_t draws = std::min(m_EffectPool.Count(), kOfferSize);
    for (int32_t i = 0; i < draws; ++i) {
        if (const Row<WarGameEffect> effect = GetEffect()) {
            m_RandomResult.Add(effect);
        }
    }
}

} // namespace TansyGame
