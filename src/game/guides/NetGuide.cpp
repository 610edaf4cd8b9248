/*
 * Keeps one progress record per tutorial group, filled by the server's full list and changed by
 * single updates and by steps finished locally. A full list replaces the records and then makes
 * the guide system rebuild from them, so the refill has to come first. Finishing a step updates
 * the local record before anything is reported, and the step reported may differ from the one just
 * finished. Existing records are edited in place, so a pointer handed out earlier follows later
 * progress until the next full list.
 */
#include "game/guides/NetGuide.h"

#include "game/guides/GuideSystem.h"
#include "game/messages/GuideMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/tables/DataCollect.h"
#include "game/tables/Guide.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"
#include "launcher/net/WebGameProgressor.h"

namespace TansyGame {

using namespace OrvenKit;

void NetGuide::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetGuide::OnGuideInfoList, &NetGuide::OnGuideInfo);
}

void NetGuide::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetGuide::Init()
{
    m_GuideInfos.Clear();
}

Shared<Msg::GuideInfo> NetGuide::GetGuideInfo(int32_t group) const
{
    return m_GuideInfos.GetValueOrDefault(group);
}

bool NetGuide::CheckGuideFinished(int32_t guideCfgId) const
{
    const Row<DBConfig::Guide> step = DBConfig::Guide::Get(guideCfgId);
    if (!step) {
        return false;
    }
    const Shared<Msg::GuideInfo> info = GetGuideInfo(step->GroupId);
    // Progress is the order last reached, so a record at order 3 also counts the steps of orders 1
    // and 2 as finished.
    return info && info->m_process >= step->Order;
}

void NetGuide::SendGuidInfo(const DBConfig::Guide& cfg)
{
    if (cfg.Gastar > 0) {
        WebGameProgressor::Post(cfg.Gastar, {}, true, true);
    }
    if (const Shared<Msg::GuideInfo> info = GetGuideInfo(cfg.GroupId)) {
        info->m_process = static_cast<int8_t>(cfg.Order);
    } else {
        auto begun = Engine::MakeShared<Msg::GuideInfo>();
        begun->m_group = static_cast<int8_t>(cfg.GroupId);
        begun->m_process = static_cast<int8_t>(cfg.Order);
        m_GuideInfos.Add(cfg.GroupId, begun);
        // Runs when the group had no record yet, so the later steps of a begun group do not
        // collect again.
        CommonUtils::DataCollect(DataCollectType::Guide, cfg.id, -1);
    }
    // RecordId can name another step than the finished one. With 0, or an id that has no row, the
    // progress stays local and nothing is sent.
    const Row<DBConfig::Guide> kept = cfg.RecordId != 0 ? DBConfig::Guide::Get(cfg.RecordId) : nullptr;
    if (!kept) {
        return;
    }
    auto info = Engine::MakeShared<Msg::GuideInfo>();
    info->m_group = static_cast<int8_t>(kept->GroupId);
    info->m_process = static_cast<int8_t>(kept->Order);
    Send<Msg::U2G_GuideInfo>({.info = info});
}

Row<DBConfig::DataCollect> NetGuide::GetFB_GuideData() const
{
    constexpr int32_t kGuideMilestone = static_cast<int32_t>(DataCollectType::Guide);
    for (const int32_t id : DBConfig::DataCollect::GetKeys()) {
        const Row<DBConfig::DataCollect> milestone = DBConfig::DataCollect::Get(id);
        if (milestone->CollectType != kGuideMilestone) {
            continue;
        }
        const Row<DBConfig::Guide> step = DBConfig::Guide::Get(milestone->CollectParam);
        // Any record marks the group as begun, so its milestone is passed over even while later
        // steps are still open.
        if (step && !m_GuideInfos.ContainsKey(step->GroupId)) {
            return milestone;
        }
    }
    return nullptr;
}

void NetGuide::OnGuideInfoList(const Msg::G2U_GuideInfoList& msg)
{
    m_GuideInfos.Clear();
    for (const Shared<Msg::GuideInfo>& info : msg.m_list) {
        // A copy, since steps change it in place and the message is the other handlers' too.
        if (!m_GuideInfos.TryAdd(info->m_group, Engine::MakeShared<Msg::GuideInfo>(*info))) {
            ULogFile::sharedInstance().LogError(kRepeatedGroupLine, int32_t{info->m_group});
        }
    }
    GuideSystem::sharedInstance().GuideInit();
}

void NetGuide::OnGuideInfo(const Msg::G2U_GuideInfo& msg)
{
    if (!msg.m_info) {
        return;
    }
    if (const Shared<Msg::GuideInfo> info = GetGuideInfo(msg.m_info->m_group)) {
        info->m_process = msg.m_info->m_process;
    } else {
        m_GuideInfos.Add(msg.m_info->m_group, Engine::MakeShared<Msg::GuideInfo>(*msg.m_info));
    }
}

} // namespace TansyGame
