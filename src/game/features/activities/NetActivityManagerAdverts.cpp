/*
 * Tracks the adverts watched for rewards and finds which band of advert days the player is in. The
 * server's snapshot is kept as it came, and each granted reward then updates its count and time in
 * place. GetLoopDay reads the counted days from that same record.
 */
#include "game/features/activities/NetActivityManager.h"

#include "game/features/activities/ActivityRefusal.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ActivityTv.h"
#include "game/tables/ActivityTvTotal.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

std::tuple<int32_t, int32_t, Row<DBConfig::ActivityTvTotal>>
NetActivityManager::GetLoopDay(Row<DBConfig::ActivityTv> tvCfg) const
{
    const int32_t days = m_TvInfo ? m_TvInfo->m_days : 0;
    int32_t previous = 0;
    int32_t lastRead = 0;
    Row<DBConfig::ActivityTvTotal> lastRow;
    for (const Row<DBConfig::ActivityTvTotal>& band : DBConfig::ActivityTvTotal::All()) {
        lastRead = band->Days;
        lastRow = band;
        // Days are running totals and the rows must ascend. With bands at 3, 7 and 14, day 4 gives
        // length 4, 1 day counted and the row of 7; day 3 already opens that band with 0 counted.
        if (band->Days > days) {
            if (band->Days != previous) {
                return {band->Days - previous, days - previous, band};
            }
            break;
        }
        previous = band->Days;
    }
    const auto all = DBConfig::ActivityTvTotal::All();
    const Row<DBConfig::ActivityTvTotal> last = all.Count() > 0 ? all[all.Count() - 1] : lastRow;
    const int32_t loop = tvCfg ? tvCfg->LoopDays : 0;
    int32_t counted = days - lastRead;
    if (loop > 0) {
        // Past the last band the last row repeats every LoopDays: day 30 after 14 with a loop of 7
        // gives 16 % 7 = 2. Adding the loop before the second remainder keeps the result from
        // going negative.
        counted = ((days - lastRead) % loop + loop) % loop;
    } else if (loop == -1) {
        counted = 0;
    }
    return {loop, counted, last};
}

void NetActivityManager::OnActivityTvInfo(const Shared<Msg::G2U_ActivityTvInfo>& msg)
{
    m_TvInfo = msg;
}

void NetActivityManager::OnActivityTvRewardResult(const Msg::G2U_ActivityTvRewardResult& msg)
{
    if (msg.m_result != 0) {
        ShowActivityRefusal(Msg::ActivityTvRefusal::TipOf(msg.m_result),
                            msg.m_result != Msg::ActivityTvRefusal::kCoolingDown);
        return;
    }
    if (!m_TvInfo) {
        // A reward may be granted before any snapshot has arrived; counting then starts from a
        // fresh record.
        m_TvInfo = Engine::MakeShared<Msg::G2U_ActivityTvInfo>();
    }
    // The record is updated before the red point check and the signal, so their readers find the
    // new count.
    ++m_TvInfo->m_count;
    m_TvInfo->m_time = GameTime::GetServerTime(false);
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::TV);
    Sig().Activity.WatchTVSuccess.Raise();
}

} // namespace TansyGame
