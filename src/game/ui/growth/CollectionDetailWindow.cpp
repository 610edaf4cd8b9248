/*
 * Shows one collection's quality, base property, star effects and the price of its next step, and
 * sends the requests to activate it or raise its level or star. The first window argument is the
 * collection's row; a queue as the second turns the window into a notice without price or upgrade
 * buttons. OnBeforeOpen picks the mode in m_CurType, and RefreshInfo redraws the view from that
 * mode and the current NetCollection record, so tabs and result signals change state first and
 * then call it. A notice that closes with ids left in its queue opens the window again for the
 * next one.
 */
#include "game/features/growth/NetCollection.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/CondType.h"
#include "game/messages/CollectionMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/signals/CollectionSignals.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/CollectionEffect.h"
#include "game/tables/CollectionLv.h"
#include "game/tables/CollectionStar.h"
#include "game/tables/Item.h"
#include "game/tables/growth/Collection.h"
#include "game/ui/UI.h"
#include "game/ui/growth/CollectionWindow.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/growth/CollectionWidgets.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

#include "game/guides/RedPointBadges.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "game/ui/framework/UIEffects.h"
#include "game/units/UnitPropType.h"
#include <algorithm>
#include <map>

namespace TansyGame {

namespace {

// Language ids: the first two captions take the place of the price at the level or star cap, and
// the third is a tip for a button pressed without enough materials.
constexpr int32_t kTextLevelCap = 1010170;
constexpr int32_t kTextStarCap = 1010171;
constexpr int32_t kTextMaterialsShort = 1010172;

/// Effects name their counts: 1 the steps and the most, 2 the steps alone.
constexpr int32_t kCountWithMax = 1;
constexpr int32_t kCountAlone = 2;

constexpr float kNoticeDelay = 0.1f;

/// What the step from `lv` to the next costs, item by item; empty without a row.
std::vector<std::pair<int32_t, int32_t>> LevelCost(const DBConfig::Collection& row, int32_t lv)
{
    // A cost slot counts only when both its id and its number are above zero. A free level and a
    // missing row both come back empty, so callers that must tell them apart look the level row up
    // themselves.
    std::vector<std::pair<int32_t, int32_t>> costs;
    const Row<DBConfig::CollectionLv> level = DBConfig::Collection::GetLevelCfg(row.GroupLv, lv);
    if (!level) {
        return costs;
    }
    if (level->CostId1 > 0 && level->CostNum1 > 0) {
        costs.emplace_back(level->CostId1, level->CostNum1);
    }
    if (level->CostId2 > 0 && level->CostNum2 > 0) {
        costs.emplace_back(level->CostId2, level->CostNum2);
    }
    return costs;
}

/// The highest level that the level table knows, whatever the group.
int32_t HighestConfiguredLevel()
{
    // The level comes from the row with the largest id, so the table must give its highest level
    // the largest id. An empty table counts as level 1.
    Row<DBConfig::CollectionLv> highest;
    for (const Row<DBConfig::CollectionLv> row : DBConfig::CollectionLv::All()) {
        if (!highest || row->id > highest->id) {
            highest = row;
        }
    }
    return highest ? highest->Lv : 1;
}

using UIExtension::Show;

} // namespace

ENGINE_REGISTER(CollectionDetailWindow)
{
    ENGINE_FIELDS(m_CollectionInfo, m_TxtCollectionName, m_TxtDesc, m_Quality, m_QualityName, m_ImgBasePropertyIcon,
                  m_TxtBaseProperty, m_NextStarPropertyNode, m_NextStarProperty, m_NextStarColor, m_ObjMax,
                  m_ListProperty, m_CostList, m_CommonCostObj, m_CommonCostIcon, m_CommonCostNum, m_MaxLvDesc,
                  m_ToggleGroup, m_TogUpLv, m_TogUpStar, m_BtnActive, m_BtnUpLv, m_BtnQueckUpLv, m_BtnUpStar,
                  m_ShowPropertyNode, m_BtnShowPropertySkip, m_BtnShowPropertyNext, m_BtnShowPropertyClose);
}

// Plays the level steps through without spending anything and returns the level that the held
// items pay for. 0 means that the configuration is missing, and `lv` itself that not even the
// first step is affordable. With 25 of an item held and steps of 10 each from level 3, the running
// totals are 10, 20 and 30, so the result is 5 if the cap and kQuickLevels reach that far.
int32_t CollectionDetailWindow::QuickLevelTarget(int32_t cid, int32_t lv, int32_t cap)
{
    const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cid);
    if (!row) {
        return 0;
    }
    // With a cap at or below `lv` the loop makes no pass and `lv` comes back unchanged.
    const int32_t target = std::min(cap, lv + kQuickLevels);
    std::map<int32_t, int32_t> total;
    int32_t reached = lv;
    for (int32_t level = lv; level < target; ++level) {
        // A gap in the table voids the whole result, even if earlier steps were affordable.
        // Without this test the gap would pass as a free level, since LevelCost is empty for it.
        if (!DBConfig::Collection::GetLevelCfg(row->GroupLv, level)) {
            OrvenKit::ULogFile::sharedInstance().LogError("藏品升级消耗配置不正确id:{0},lv:{1}", cid, level);
            return 0;
        }
        bool isHeld = true;
        // The stock is compared with the sum of the steps so far, not with the single step,
        // because nothing is taken from it in between. Two slots that name the same item add up in
        // the same way.
        for (const auto& [item, num] : LevelCost(*row, level)) {
            total[item] += num;
            isHeld = isHeld && CommonUtils::GetItemNum(item) >= total[item];
        }
        if (!isHeld) {
            break;
        }
        // Moves on only after the step's whole cost is covered, so a step with one of its two
        // items short does not count.
        reached = level + 1;
    }
    return reached;
}

void CollectionDetailWindow::OnAwake() {}

void CollectionDetailWindow::OnBeforeOpen()
{
    m_CollectionCfg = GetArg<Row<DBConfig::Collection>>(0);
    if (!m_CollectionCfg) {
        Close();
        return;
    }
    // A null queue means an ordinary opening. An empty queue still means a notice, the last of its
    // run, which is why the pointer is tested here and the count separately.
    m_ChangedQueue = GetArg<Notices>(1);
    const bool isNotice = static_cast<bool>(m_ChangedQueue);
    if (isNotice) {
        m_CurType = WindowType::ShowProperty;
        const bool hasMore = m_ChangedQueue->Count() > 0;
        Show(m_BtnShowPropertySkip, hasMore);
        Show(m_BtnShowPropertyNext, hasMore);
        Show(m_BtnShowPropertyClose, !hasMore);
        // The queue is emptied before closing, because OnAfterClose opens the next notice for as
        // long as ids remain in it.
        UIExtension::OnClickSet(m_BtnShowPropertySkip, [this] {
            m_ChangedQueue->Clear();
            Close();
        });
    }
    Show(m_ShowPropertyNode, isNotice);
    // Subscribed before the notice branch returns, so a notice redraws on these signals too.
    WhileOpen(Sig().Collection.CollectionUpStar.Subscribe(this, &CollectionDetailWindow::OnUpStarChanged));
    WhileOpen(Sig().Collection.CollectionUpLevel.Subscribe(this, &CollectionDetailWindow::OnUpLevelChanged));
    // A purchase can change how many materials are held, which the price cells and the
    // substitute's count depend on.
    WhileOpen(Sig().Shop.ShopGoodsInfoBuyResult.Subscribe(
        this, [this](const Msg::G2U_ShopGoodsInfoBuyResult&) { RefreshInfo(); }));
    m_TxtCollectionName->SetTextById(m_CollectionCfg->Name);
    m_TxtDesc->SetTextById(m_CollectionCfg->Des);
    BindButtons();
    // A notice has no tabs, so it returns before the toggles get their handlers and its mode stays
    // ShowProperty.
    if (isNotice) {
        Show(m_ToggleGroup, false);
        Show(m_CommonCostObj, false);
        RefreshInfo();
        return;
    }
    const NetCollection& collections = NetCollection::sharedInstance();
    // An owned collection opens on the star tab if a star can be raised now, otherwise on the
    // level tab. One not yet owned gets the activation view, for which RefreshInfo hides the tabs.
    if (collections.GetCollectionInfo(m_CollectionCfg->id)) {
        SetType(collections.CanUpStarCollection(m_CollectionCfg->id) ? WindowType::UpStar : WindowType::UpLevel);
    } else {
        m_CurType = WindowType::Active;
    }
    RefreshInfo();
    // Only the switch to on is handled: the tab being left must not select its own mode again. The
    // handlers are set for an unowned collection as well, so the tabs work as soon as it is
    // activated in the open window.
    UIExtension::OnValueChangeSet(m_TogUpLv, [this](bool isOn) {
        if (isOn) {
            m_CurType = WindowType::UpLevel;
            RefreshInfo();
        }
    });
    UIExtension::OnValueChangeSet(m_TogUpStar, [this](bool isOn) {
        if (isOn) {
            m_CurType = WindowType::UpStar;
            RefreshInfo();
        }
    });
}

// Sets the mode and the matching tab but redraws nothing; callers follow it with RefreshInfo.
// Types other than UpStar select the level tab.
void CollectionDetailWindow::SetType(WindowType type)
{
    m_CurType = type;
    Show(m_ToggleGroup, true);
    (type == WindowType::UpStar ? m_TogUpStar : m_TogUpLv)->SetOnSilently(true);
}

// Continues a run of notices, or ends it by refreshing the condition history. For the ids A, B and
// C, A opens with B and C queued; closing A opens B with C queued, closing B opens C with an empty
// queue, and closing C reaches RefreshCondHistory. An ordinary closing refreshes the history at
// once.
void CollectionDetailWindow::OnAfterClose()
{
    if (!m_ChangedQueue || m_ChangedQueue->Count() == 0) {
        NetCollection::sharedInstance().RefreshCondHistory();
        return;
    }
    // The action keeps its own handle to the queue, so it does not depend on m_ChangedQueue, which
    // the next opening assigns anew.
    const Notices queue = m_ChangedQueue;
    // Drops an action still waiting from an earlier closing, so that two of them cannot each take
    // an id from the same queue.
    OrvenKit::DeferredActionQueue::Cancel(m_nextNotice);
    m_nextNotice = OrvenKit::DeferredActionQueue::PostSmoothAction(
        this,
        [queue] {
            // The queue is shared and may have been emptied during the delay, so it is counted
            // again before Dequeue.
            if (queue->Count() == 0) {
                return;
            }
            // The id leaves the queue before the window opens, so the count that the window sees
            // is the number of notices still to follow.
            const Row<DBConfig::Collection> next = DBConfig::Collection::Get(queue->Dequeue());
            WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::CollectionDetailWindow(),
                                                     {SValue::Ctor(next), SValue::Ctor(queue)});
        },
        kNoticeDelay);
}

// A notice still waiting is dropped with the window, and the rest of its run with it.
void CollectionDetailWindow::OnDispose()
{
    OrvenKit::DeferredActionQueue::Cancel(m_nextNotice);
}

void CollectionDetailWindow::BindButtons()
{
    UIExtension::OnClickSet(m_BtnActive, {this, &CollectionDetailWindow::OnActive});
    UIExtension::OnClickSet(m_BtnUpLv, {this, &CollectionDetailWindow::OnUpLevel});
    UIExtension::OnClickSet(m_BtnQueckUpLv, {this, &CollectionDetailWindow::OnQuickUpLevel});
    UIExtension::OnClickSet(m_BtnUpStar, {this, &CollectionDetailWindow::OnUpStar});
}

// Redraws the view for the current mode. It reads star and level from NetCollection on each call
// instead of keeping them, so it is enough to call it after a change of mode or a server result.
void CollectionDetailWindow::RefreshInfo()
{
    const DBConfig::Collection& cfg = *m_CollectionCfg;
    RedPointBadges::BindIfBadged(m_BtnActive, CondType::CollectionActive, SValue::Ctor(m_CollectionCfg));
    RedPointBadges::BindIfBadged(m_BtnUpLv, CondType::CollectionUpLevel, SValue::Ctor(m_CollectionCfg));
    RedPointBadges::BindIfBadged(m_BtnQueckUpLv, CondType::CollectionUpLevel, SValue::Ctor(m_CollectionCfg));
    RedPointBadges::BindIfBadged(m_TogUpLv, CondType::CollectionUpLevel, SValue::Ctor(m_CollectionCfg));
    RedPointBadges::BindIfBadged(m_BtnUpStar, CondType::CollectionUpStar, SValue::Ctor(m_CollectionCfg));
    RedPointBadges::BindIfBadged(m_TogUpStar, CondType::CollectionUpStar, SValue::Ctor(m_CollectionCfg));

    const NetCollection& collections = NetCollection::sharedInstance();
    const NetCollection::Info info = collections.GetCollectionInfo(cfg.id);
    const bool isOwned = static_cast<bool>(info);
    // Without a record, star and level count as 1. The activation view passes its own figures for
    // the base property instead.
    const int32_t star = isOwned ? int32_t{info->m_star} : 1;
    const int32_t lv = isOwned ? int32_t{info->m_level} : 1;
    // The preview of the next star belongs to the star tab of an owned collection below its last
    // star. It drives the info panel, the second property figure and the colour of the new
    // effects.
    const bool isNextStar = isOwned && star < cfg.MaxStar && m_CurType == WindowType::UpStar;
    if (!isOwned) {
        Show(m_ToggleGroup, false);
    }
    m_CollectionInfo->SetData(m_CollectionCfg, isNextStar);
    // Held at MaxStar, so a finished collection does not ask for a star beyond its table.
    const int32_t nextStar = std::min(star + 1, cfg.MaxStar);

    // Sprites count tiers from 0 and name texts from 1: a quality of twice kQualitiesPerTier gives
    // sprite quality_1 and the text id kBeforeQualityNames + 2. The quality must be at least one
    // full tier, or the sprite's number turns negative.
    UISprites::SetSprite(m_Quality, "@Setting",
                         fmt::format("quality_{}", cfg.Quality / CommonUtils::kQualitiesPerTier - 1));
    m_QualityName->SetTextById(UITexts::kBeforeQualityNames + cfg.Quality / CommonUtils::kQualitiesPerTier);

    const int32_t cap = collections.GetMaxLv(cfg.id);
    m_ObjMax->SetActive(m_CurType == WindowType::Active);
    // Fills in the price and the property figures for the mode. Whether the price is visible is
    // settled by the second switch below.
    switch (m_CurType) {
    case WindowType::Active:
        m_CostList->SetListData(1, [&cfg](int32_t, Ref<Transform> cell) {
            cell->GetComponent<BtnCost>()->SetCostInfoAndMax(cfg.ActivateItem, cfg.ActivateNum, 0);
        });
        Show(m_CommonCostObj, false);
        // Before activation the figure advertises the end state, at the last star and the highest
        // level, and m_ObjMax is shown along with it.
        ShowBaseProperty(cfg.MaxStar, HighestConfiguredLevel(), false);
        break;
    case WindowType::UpStar:
        SetUpStarCost(star);
        ShowBaseProperty(star, lv, false);
        if (isNextStar) {
            ShowBaseProperty(nextStar, lv, true);
        }
        break;
    case WindowType::UpLevel:
        SetUpLevelCost(lv, cap);
        ShowBaseProperty(star, lv, false);
        break;
    case WindowType::ShowProperty:
        ShowBaseProperty(star, lv, false);
        break;
    }

    // The caption's parent is switched instead of the caption, so whatever surrounds the text goes
    // with it.
    const Ref<SceneObject> maxText = m_MaxLvDesc->transform()->parent()->sceneObject();
    bool isPriceShown = false;
    bool isMaxShown = false;
    // On the two upgrade tabs the price and the cap caption exclude each other; activation has
    // just the price, and a notice neither.
    switch (m_CurType) {
    case WindowType::Active:
        isPriceShown = true;
        break;
    case WindowType::UpLevel:
        isPriceShown = lv < cap;
        isMaxShown = !isPriceShown;
        m_MaxLvDesc->SetTextById(kTextLevelCap);
        break;
    case WindowType::UpStar:
        isPriceShown = star < cfg.MaxStar;
        isMaxShown = !isPriceShown;
        m_MaxLvDesc->SetTextById(kTextStarCap);
        break;
    case WindowType::ShowProperty:
        break;
    }
    Show(m_CostList, isPriceShown);
    maxText->SetActive(isMaxShown);
    // SetUpStarCost returns early at the last star and leaves the substitute's display as it was.
    // Hiding it here clears what the previous star showed.
    if (!isPriceShown) {
        Show(m_CommonCostObj, false);
    }

    const bool isNotice = m_CurType == WindowType::ShowProperty;
    Show(m_BtnActive, !isOwned && !isNotice);
    const bool canLevel = isOwned && m_CurType == WindowType::UpLevel && lv < cap;
    Show(m_BtnUpLv, canLevel);
    Show(m_BtnQueckUpLv, canLevel);
    Show(m_BtnUpStar, isOwned && m_CurType == WindowType::UpStar && star < cfg.MaxStar);
    Show(m_NextStarPropertyNode, isNextStar);

    // While previewing, the effects are drawn as if the next star were already reached, so the
    // ones it brings appear unlocked and coloured.
    ShowEffects(isNextStar ? nextStar : star, nextStar, isNextStar);
}

// Writes the base property for a star and level, either as the current figure with its icon or,
// with `isNext`, as the preview beside it.
void CollectionDetailWindow::ShowBaseProperty(int32_t star, int32_t lv, bool isNext)
{
    DBConfig::PropertySums properties;
    DBConfig::Collection::GetBaseProperty(m_CollectionCfg->id, star, lv, properties);
    // Without a property the current figure falls back to "0"; the preview and the icon are not
    // touched.
    if (properties.Count() == 0) {
        if (!isNext) {
            m_TxtBaseProperty->SetText("0");
        }
        return;
    }
    // The first property that the star's row names.
    const auto& [property, value] = *properties.begin();
    // The cast cuts off a fraction instead of rounding it: 12.9 would show as 12.
    const std::string shown = std::to_string(static_cast<int64_t>(value));
    if (isNext) {
        m_NextStarProperty->SetText(shown);
        return;
    }
    m_TxtBaseProperty->SetText(shown);
    // ATK has its own icon; every other property gets the HP one.
    UISprites::SetSprite(m_ImgBasePropertyIcon, "@Common",
                         property == static_cast<int32_t>(UnitPropTypeCfgId::ATK) ? "ATK" : "HP");
}

// Shows the price of leaving `star`, which stands in the row of that star, not of the next. At the
// last star or without a row it changes nothing.
void CollectionDetailWindow::SetUpStarCost(int32_t star)
{
    const Row<DBConfig::CollectionStar> row = DBConfig::Collection::GetStarCfg(m_CollectionCfg->id, star);
    if (star >= m_CollectionCfg->MaxStar || !row) {
        return;
    }
    m_CostList->SetListData(1, [row](int32_t, Ref<Transform> cell) {
        cell->GetComponent<BtnCost>()->SetCostInfoAndMax(row->CostId1, row->CostNum1, 0);
    });
    // A ReplaceId below 1 means no substitute, and so does an id without an item row. The number
    // shown beside the icon is how many substitutes are held, not a price.
    const Row<DBConfig::Item> substitute = row->ReplaceId >= 1 ? DBConfig::Item::Get(row->ReplaceId) : nullptr;
    Show(m_CommonCostObj, static_cast<bool>(substitute));
    if (substitute) {
        CommonUtils::SetSpriteByConfigPath(m_CommonCostIcon, substitute->Icon);
        m_CommonCostNum->SetText(std::to_string(CommonUtils::GetItemNum(row->ReplaceId)));
    }
}

void CollectionDetailWindow::SetUpLevelCost(int32_t lv, int32_t cap)
{
    Show(m_CommonCostObj, false);
    std::vector<std::pair<int32_t, int32_t>> costs;
    // A level outside 1 to `cap` leaves the cost empty, which also empties the list. At the cap
    // itself the list may be filled, but RefreshInfo then hides it.
    if (lv >= 1 && lv <= cap) {
        costs = LevelCost(*m_CollectionCfg, lv);
    }
    // The callback holds a copy of the costs, so it does not rely on the local vector, which ends
    // with this call.
    m_CostList->SetListData(static_cast<int32_t>(costs.size()), [costs](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<BtnCost>()->SetCostInfoAndMax(costs.at(i).first, costs.at(i).second, 0);
    });
}

// Lists the effects of a star row, each with its lock state, text and star mark. `shownStar`
// decides what is unlocked; `nextStar` matters only for the colour, while `isNextStar` is set.
void CollectionDetailWindow::ShowEffects(int32_t shownStar, int32_t nextStar, bool isNextStar)
{
    const DBConfig::Collection& cfg = *m_CollectionCfg;
    // The row is never taken from below GroupStar. With GroupStar 5 and star 2, the effects of
    // star 5's row are listed, while the lock test still uses 2.
    const Row<DBConfig::CollectionStar> row =
        DBConfig::Collection::GetStarCfg(cfg.id, std::max(shownStar, cfg.GroupStar));
    // The list is emptied rather than left alone, so effects from an earlier drawing do not stay
    // on screen.
    if (!row) {
        m_ListProperty->SetListData(0, [](int32_t, Ref<Transform>) {});
        return;
    }
    // The cells read StarShow at each index of StarEffect, so it must be at least as long. Extra
    // entries in StarShow do no harm and are ignored.
    if (row->StarShow.Length() < row->StarEffect.Length()) {
        OrvenKit::ULogFile::sharedInstance().LogError(
            "藏品星级效果配置错误,星级等级长度与效果长度不匹配 CollectionStar id : {0}", row->id);
        m_ListProperty->SetListData(0, [](int32_t, Ref<Transform>) {});
        return;
    }
    const bool isOwned = static_cast<bool>(NetCollection::sharedInstance().GetCollectionInfo(cfg.id));
    const int32_t count = NetCollection::sharedInstance().GetCollectionCondCount(cfg.id);
    // Held at 1 or more, because the cells divide by it.
    const int32_t starsATier = std::max(cfg.GroupStar, 1);
    const bool isNotice = m_CurType == WindowType::ShowProperty;
    const Engine::Color nextColor = m_NextStarColor;
    m_ListProperty->SetListData(
        static_cast<int32_t>(row->StarEffect.Length()), [=, this](int32_t i, Ref<Transform> cell) {
            const Row<DBConfig::CollectionEffect> effect = DBConfig::CollectionEffect::Get(row->StarEffect[i]);
            if (!effect) {
                return;
            }
            const int32_t unlockStar = row->StarShow[i];
            const bool isUnlocked = isOwned && shownStar >= unlockStar;
            // With 23 counted and a CondStep of 10 the effect has 2 steps; 70 counted gives 7, cut
            // to 5 if that is MaxStep. A CondStep of 0 or less yields no steps and avoids the
            // division.
            const int32_t steps = effect->CondStep > 0 ? std::min(count / effect->CondStep, effect->MaxStep) : 0;
            std::string text;
            if (effect->CountShow == kCountAlone) {
                text = DBConfig::Language::GetStringFormat(effect->Des, steps);
            } else if (effect->CountShow == kCountWithMax) {
                text = DBConfig::Language::GetStringFormat(effect->Des, steps, effect->MaxStep);
            } else {
                text = DBConfig::Language::GetString(effect->Des);
            }
            const Ref<Transform> label = cell->Find("Text");
            const Ref<UIText> effectText = label->GetComponent<UIText>();
            effectText->SetText(text);
            label->Find("lock")->sceneObject()->SetActive(!isUnlocked);
            // The flourish marks what the collection already grants, so locked effects go without
            // it even in a notice.
            if (isNotice && isUnlocked) {
                PlayUIEffect(vfxPlayer(), "UI/collection_skillup", label);
            }
            // Rounds up to the tier that the star falls in. With 5 stars a tier, star 5 gives (5 +
            // 4) / 5 = 1 and star 6 gives 10 / 5 = 2. The mark below counts within the tier, so
            // these read x5 and x1.
            const int32_t tier = (unlockStar + starsATier - 1) / starsATier;
            const std::string sprite = fmt::format("collection_star_{}", tier);
            UISprites::SetSprite(label->Find("unlock")->GetComponent<Image>(), UISprites::kCollectionAtlas, sprite);
            UISprites::SetSprite(label->Find("lock/lock")->GetComponent<Image>(), UISprites::kCollectionAtlas, sprite);
            const Ref<UIText> starText = label->Find("unlock/star")->GetComponent<UIText>();
            starText->SetText(fmt::format("x{}", unlockStar - (tier - 1) * starsATier));
            // White is set explicitly, so that a cell coloured for a preview loses the colour when
            // it is filled again.
            const Engine::Color color = isNextStar && unlockStar == nextStar ? nextColor : Engine::Color::White();
            starText->SetColor(color);
            effectText->SetColor(color);
        });
}

// Buttons.

void CollectionDetailWindow::OnActive()
{
    const DBConfig::Collection& cfg = *m_CollectionCfg;
    if (CommonUtils::CheckResEnough(cfg.ActivateItem, cfg.ActivateNum, true)) {
        NetCollection::sharedInstance().RequestCollectionActive(cfg.id);
    } else {
        CommonUtils::ShowTips(kTextMaterialsShort);
    }
}

void CollectionDetailWindow::OnUpLevel()
{
    const NetCollection::Info info = NetCollection::sharedInstance().GetCollectionInfo(m_CollectionCfg->id);
    // Checks the level's row first: LevelCost is empty without one, and the loop below would then
    // let the request through as free.
    if (!info || !DBConfig::Collection::GetLevelCfg(m_CollectionCfg->GroupLv, info->m_level)) {
        return;
    }
    // Stops at the first item that falls short and names it in the tip, so a second shortage is
    // not reported at the same time.
    for (const auto& [item, num] : LevelCost(*m_CollectionCfg, info->m_level)) {
        if (!CommonUtils::CheckResEnough(item, num, true)) {
            CommonUtils::ShowTips(UITexts::kItemShortOf, CommonUtils::GetItemName(item));
            return;
        }
    }
    // The request carries the level to reach, not the number of levels to add, as the quick
    // upgrade does too.
    NetCollection::sharedInstance().RequestCollectionUpLevel(m_CollectionCfg->id, info->m_level + 1);
}

void CollectionDetailWindow::OnQuickUpLevel()
{
    const NetCollection& collections = NetCollection::sharedInstance();
    const NetCollection::Info info = collections.GetCollectionInfo(m_CollectionCfg->id);
    if (!info) {
        return;
    }
    const int32_t lv = info->m_level;
    // Three outcomes follow: 0 for bad configuration, which QuickLevelTarget has logged if a level
    // row is absent; a higher level, requested in one go; or the same level, answered with a tip.
    const int32_t reached = QuickLevelTarget(m_CollectionCfg->id, lv, collections.GetMaxLv(m_CollectionCfg->id));
    if (reached == 0) {
        return;
    }
    if (reached > lv) {
        NetCollection::sharedInstance().RequestCollectionUpLevel(m_CollectionCfg->id, reached);
        return;
    }
    const std::vector<std::pair<int32_t, int32_t>> costs = LevelCost(*m_CollectionCfg, lv);
    if (!costs.empty()) {
        CommonUtils::CheckResEnough(costs.front().first, costs.front().second, true);
    }
    CommonUtils::ShowTips(kTextMaterialsShort);
}

// Raises the star with the regular material, or offers to make up a shortage with the substitute
// first.
void CollectionDetailWindow::OnUpStar()
{
    const int32_t cid = m_CollectionCfg->id;
    const NetCollection::Info info = NetCollection::sharedInstance().GetCollectionInfo(cid);
    const Row<DBConfig::CollectionStar> row = info ? DBConfig::Collection::GetStarCfg(cid, info->m_star) : nullptr;
    if (!row) {
        return;
    }
    const int32_t held = CommonUtils::GetItemNum(row->CostId1);
    const int32_t need = row->CostNum1;
    const bool hasSubstitute = row->ReplaceId >= 1 && DBConfig::Item::Get(row->ReplaceId);
    // One substitute stands for one missing item. With 10 needed and 7 held, 3 substitutes are
    // enough, and just those 3 are offered for exchange.
    if (held < need && hasSubstitute && held + CommonUtils::GetItemNum(row->ReplaceId) >= need) {
        const int32_t missing = need - held;
        // Nothing is requested until the callback runs. It captures the id alone, so it does not
        // need this window to be still open.
        CommonUtils::OpenItemChangeConfirmWindow(
            CommonUtils::MakeItem(row->ReplaceId, missing), CommonUtils::MakeItem(row->CostId1, missing), missing,
            [cid] { NetCollection::sharedInstance().RequestCollectionUpStar(cid); });
        return;
    }
    // Short with no substitute to make up for it says so, as a shortfall with too few substitutes does.
    if (!CommonUtils::CheckResEnough(row->CostId1, need, true)) {
        CommonUtils::ShowTips(kTextMaterialsShort);
        return;
    }
    NetCollection::sharedInstance().RequestCollectionUpStar(cid);
}

// Signals.

void CollectionDetailWindow::OnUpLevelChanged()
{
    if (m_CollectionInfo) {
        PlayUIEffect(vfxPlayer(), "UI/collection_levelup", m_CollectionInfo->transform());
    }
    RefreshInfo();
}

void CollectionDetailWindow::OnUpStarChanged()
{
    PlayUIEffect(vfxPlayer(), "UI/collection_rankup", transform());
    const NetCollection::Info info = NetCollection::sharedInstance().GetCollectionInfo(m_CollectionCfg->id);
    if (!info) {
        return;
    }
    // A star signal at star 1 is taken as a fresh activation, since a rise would have led to a
    // higher star. The window then leaves the activation view for the level tab, and SetType
    // brings back the tabs that were hidden. A notice keeps its mode.
    if (info->m_star == 1 && m_CurType != WindowType::ShowProperty) {
        SetType(WindowType::UpLevel);
    }
    RefreshInfo();
}

} // namespace TansyGame
