#pragma once

#include "engine/core/Shared.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/net/messages/FlagWords.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <cstdint>

namespace TansyGame {

/// What the player holds of the funds of one feature, each of which pays its steps as their conditions are met: the
/// funds bought, each with a word of the steps claimed, and the counts of the steps' conditions that the server keeps.
/// `Info` is the message of a fund held (`m_cfgId`, `m_reward`), `CondInfo` that of a step's count (`m_cfgId`,
/// `m_count`), and `Step` the table of the steps (`FundId`, `Index`, `CondId`); a step's index counts from 1.
template <class Info, class CondInfo, class Step>
class FundSteps {
public:
    /// Whether the step of that index of the fund is claimed; a fund not bought has claimed none.
    bool IsClaimed(int32_t fund, int32_t index) const
    {
        const Engine::Shared<Info>* held = m_funds.Find(fund);
        if (held == nullptr || index < 1 || index > FlagWords::kFlagsInWord) {
            return false;
        }
        return ((static_cast<uint64_t>((*held)->m_reward) >> (index - 1)) & 1U) != 0;
    }

    /// How far the step's condition has come: as the server counts it, or else as the player's records measure it.
    int32_t Progress(int32_t step) const
    {
        if (const Engine::Shared<CondInfo>* cond = m_counts.Find(step)) {
            return (*cond)->m_count;
        }
        const DBConfig::Row<Step> row = Step::Get(step);
        return row ? TaskCondChecker::GetTaskProgress(row->CondId) : 0;
    }

    void Clear()
    {
        m_funds.Clear();
        m_counts.Clear();
    }

    /// The funds that the player holds, in place of those held before.
    void Hold(const OrvenKit::List<Engine::Shared<Info>>& funds)
    {
        m_funds.Clear();
        for (const Engine::Shared<Info>& fund : funds) {
            m_funds.Set(fund->m_cfgId, fund);
        }
    }

    /// The counts of the steps that the server names, beside those that it does not.
    void Count(const OrvenKit::List<Engine::Shared<CondInfo>>& counts)
    {
        for (const Engine::Shared<CondInfo>& count : counts) {
            m_counts.Set(count->m_cfgId, count);
        }
    }

    /// A step's count as the server tells of its change; a change that names no step changes nothing.
    void Recount(const Engine::Shared<CondInfo>& count)
    {
        if (!count) {
            return;
        }
        if (Engine::Shared<CondInfo>* held = m_counts.Find(count->m_cfgId)) {
            (*held)->m_count = count->m_count;
        } else {
            m_counts.Add(count->m_cfgId, count);
        }
    }

    /// The fund bought, with none of its steps claimed unless it was held already.
    void Buy(int32_t fund)
    {
        Engine::Shared<Info>& held = m_funds.GetOrAdd(fund);
        if (!held) {
            held = Engine::MakeShared<Info>();
            held->m_cfgId = fund;
        }
    }

    /// The step of that row claimed: its fund holds it from now on, bought if it was not. False where the table has no
    /// such step.
    bool Claim(int32_t step)
    {
        const DBConfig::Row<Step> row = Step::Get(step);
        if (!row) {
            return false;
        }
        if (row->Index >= 1 && row->Index <= FlagWords::kFlagsInWord) {
            Buy(row->FundId);
            Engine::Shared<Info>& held = m_funds.GetOrAdd(row->FundId);
            held->m_reward =
                static_cast<int64_t>(static_cast<uint64_t>(held->m_reward) | (uint64_t{1} << (row->Index - 1)));
        }
        return true;
    }

private:
    OrvenKit::Dictionary<int32_t, Engine::Shared<Info>> m_funds;
    OrvenKit::Dictionary<int32_t, Engine::Shared<CondInfo>> m_counts;
};

} // namespace TansyGame
