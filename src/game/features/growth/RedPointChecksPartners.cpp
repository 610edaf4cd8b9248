/*
 * Answers whether a partner can gain a level, a star or a challenge stage, and whether a partner
 * bond can be activated or raised. The partner checks share EachPartner, which applies a
 * single-partner test to the bound partner or to the player's partners until one gives 1. Those
 * tests turn down locked partners first. The bond checks follow the same pattern over the bond
 * groups, with PartnerTrammalData deciding.
 */
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/growth/RedPointGrowthCosts.h"
#include "game/guides/RedPointChecks.h"
#include "game/messages/RoleMessages.h"
#include "game/tables/PartnerChange.h"
#include "game/tables/PartnerLevel.h"
#include "game/tables/PartnerStars.h"
#include "game/tables/PartnerTrammels.h"

namespace TansyGame::RedPointChecks {

namespace {

/// Walks every partner, or tests the bound one.
template <class Test>
int32_t EachPartner(const SValue& para, Test test)
{
    // A bound but empty pointer gives 0 and does not start the walk.
    if (const auto partner = Bound<Engine::Shared<PartnerData>>(para)) {
        return *partner ? test(**partner) : 0;
    }
    for (const auto& [id, partner] : NetRole::sharedInstance().partners()) {
        if (test(*partner) == 1) {
            return 1;
        }
    }
    return 0;
}

} // namespace

int32_t CheckOnePartnerUpLevel(PartnerData& partner)
{
    const Row<DBConfig::PartnerLevel> current = partner.partnerLevelCfg();
    if (!partner.IsUnlocked() || !current) {
        return 0;
    }
    // Levels follow each other by row id, so ids must run without gaps: a missing id reads as the
    // last level. The next row sets the star level needed, while the current row holds the cost.
    const Row<DBConfig::PartnerLevel> next = DBConfig::PartnerLevel::Get(current->id + 1);
    return next && partner.starLv() >= next->StarLevel && NamedCostsAffordable(*current) ? 1 : 0;
}

int32_t CheckOnePartnerUpStar(PartnerData& partner)
{
    if (!partner.IsUnlocked()) {
        return 0;
    }
    // Here the cost is on the row of the star to be reached, unlike levels, whose cost is on the
    // row being left.
    const Row<DBConfig::PartnerStars> next = DBConfig::PartnerStars::GetWithLevel(partner.id(), partner.starLv() + 1);
    return next && NamedCostsAffordable(*next) ? 1 : 0;
}

int32_t CheckOnePartnerChallenge(PartnerData& partner)
{
    if (!partner.IsUnlocked()) {
        return 0;
    }
    const Row<DBConfig::PartnerChange> passed = partner.partnerChallenge();
    // With no stage passed, the first id of the partner's own group is built: if a group had 100
    // ids, partner 3 would start at 301. After that the next stage is the passed id plus one, so
    // 304 leads to 305.
    const int32_t nextId = passed ? passed->id + 1 : partner.id() * DBConfig::PartnerChange::kIdsPerGroup + 1;
    const Row<DBConfig::PartnerChange> next = DBConfig::PartnerChange::Get(nextId);
    return next && partner.level() >= next->Unlocklv ? 1 : 0;
}

int32_t CheckPartnerUpLevel(const SValue& para)
{
    return EachPartner(para, CheckOnePartnerUpLevel);
}

int32_t CheckPartnerUpStar(const SValue& para)
{
    return EachPartner(para, CheckOnePartnerUpStar);
}

int32_t CheckPartnerChallenge(const SValue& para)
{
    return EachPartner(para, CheckOnePartnerChallenge);
}

int32_t CheckPartnerHeadRed(const SValue& para)
{
    // Needs a bound partner, since the dot belongs to one portrait; with none bound there is no
    // walk over the others.
    const auto partner = Bound<Engine::Shared<PartnerData>>(para);
    if (!partner || !*partner) {
        return 0;
    }
    PartnerData& bound = **partner;
    return CheckOnePartnerUpLevel(bound) == 1 || CheckOnePartnerUpStar(bound) == 1 ||
                   CheckOnePartnerChallenge(bound) == 1
               ? 1
               : 0;
}

int32_t CheckPartnerTrammalActive(const SValue& para)
{
    if (const auto set = Bound<Engine::Shared<PartnerTrammalData>>(para)) {
        return *set && (*set)->CheckActive() ? 1 : 0;
    }
    NetRole& roles = NetRole::sharedInstance();
    for (const int32_t group : DBConfig::PartnerTrammels::GetAllGroup()) {
        // A group may have no data, in which case it is skipped and the walk goes on.
        const Engine::Shared<PartnerTrammalData> set = roles.GetTrammalData(group);
        if (set && set->CheckActive()) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckPartnerTrammalUpLevel(const SValue& para)
{
    if (const auto set = Bound<Engine::Shared<PartnerTrammalData>>(para)) {
        return *set && (*set)->CheckLevelUp() ? 1 : 0;
    }
    NetRole& roles = NetRole::sharedInstance();
    for (const int32_t group : DBConfig::PartnerTrammels::GetAllGroup()) {
        const Engine::Shared<PartnerTrammalData> set = roles.GetTrammalData(group);
        if (set && set->CheckLevelUp()) {
            return 1;
        }
    }
    return 0;
}

} // namespace TansyGame::RedPointChecks
