// The battle window's notices: the map events' start, end and count-down, the warning before a wave, the narrowed
// sight and the arrows to what is off the screen.

#include "engine/core/Service.h"
#include "engine/render/materials/Material.h"
#include "engine/ui/canvas/Canvases.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/tables/MapsEvent.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/combat/BattlefieldItem.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleWindow.h"

#include <algorithm>
#include <vector>

namespace TansyGame {

namespace {

constexpr int32_t kTextEventCountDown = 1000355;
constexpr float kEventNoticeSeconds = 6;
constexpr float kViewSeconds = 0.5F;
constexpr std::string_view kViewMaterial = "ViewMask";
constexpr std::string_view kViewRadius = "_ViewRadius";
constexpr std::string_view kWarningSound = "alert_elite";

} // namespace

// The start and a successful end share the success node: here its active part is on and its
// finished part off, and OnMapEventFinished swaps them. Every part is set explicitly, because the
// event before may have left any of them on.
void BattleWindow::OnMapEventActived(int32_t /*unitId*/, int32_t eventId)
{
    m_warning_eventNode->SetActive(true);
    m_event_success_node->SetActive(true);
    m_warning_event_active_Node->SetActive(true);
    m_event_failed_node->SetActive(false);
    m_warning_event_finished_Node->SetActive(false);
    if (const Row<DBConfig::MapsEvent> row = DBConfig::MapsEvent::Get(eventId)) {
        m_event_name->SetTextById(row->Name);
        m_event_desc->SetTextById(row->Des);
    }
    HideLater(m_eventStart, m_warning_eventNode, kEventNoticeSeconds, false);
}

void BattleWindow::OnMapEventFinished(int32_t /*unitId*/, int32_t eventId, bool success)
{
    // The count-down has no timer of its own to hide it: OnMapEventFailedCountDown switches it on
    // with each report, and the end of the event takes it away.
    m_event_time_node->SetActive(false);
    m_warning_eventNode->SetActive(true);
    m_event_success_node->SetActive(success);
    m_event_failed_node->SetActive(!success);
    const Row<DBConfig::MapsEvent> row = DBConfig::MapsEvent::Get(eventId);
    if (success) {
        m_warning_event_active_Node->SetActive(false);
        m_warning_event_finished_Node->SetActive(true);
        if (row) {
            m_event_finished_text->SetTextById(row->Complete);
        }
    } else if (row) {
        m_event_failed_text->SetTextById(row->Fail);
    }
    HideLater(m_eventEnd, m_warning_eventNode, kNoticeSeconds, false);
}

void BattleWindow::OnMapEventFailedCountDown(int32_t /*eventId*/, int32_t seconds)
{
    m_event_time_node->SetActive(true);
    m_event_time_text->SetText(DBConfig::Language::GetStringFormat(kTextEventCountDown, seconds));
}

// Here typeId is the id of the text to show, and anything below 1 means that there is no warning.
void BattleWindow::ShowWarning(int32_t typeId, int32_t countDown)
{
    if (typeId < 1) {
        return;
    }
    // A routine still running from the warning before would go on sounding, and would hide the
    // node in the middle of the new warning.
    m_warning.Stop();
    m_warning_text->SetTextById(typeId);
    m_warning = StartRoutine(WarningRoutine(countDown));
}

// Shows each text once within a single call, so that the room for it is made before the fight
// needs it. The node's own text and state are put back before the call returns.
void BattleWindow::ShowWarningsAhead(std::span<const int32_t> texts)
{
    if (!m_warning_1 || !m_warning_text || texts.empty()) {
        return;
    }
    const bool shown = m_warning_1->activeSelf();
    // Copied into a string of its own, since the loop replaces the text that it is read from.
    const std::string own(m_warning_text->text());
    m_warning_1->SetActive(true);
    for (const int32_t text : texts) {
        m_warning_text->SetTextById(text);
        Engine::Service<Engine::Canvases>().MakeRoomForWhatShows();
    }
    m_warning_text->SetText(own);
    m_warning_1->SetActive(shown);
}

void BattleWindow::ShowNoticeAhead(const Ref<SceneObject>& notice)
{
    // Its text is read as it first wakes, and shaped as it is first drawn: in the frame that first shows it.
    if (!notice || notice->activeSelf()) {
        // A notice already on the screen is left alone, because the switch-off below would hide
        // it.
        return;
    }
    notice->SetActive(true);
    Engine::Service<Engine::Canvases>().MakeRoomForWhatShows();
    notice->SetActive(false);
}

// The last step hides the warning instead of waiting, so it shows for one second less than
// countDown. With 3, it sounds and waits at steps 0 and 1 and is hidden at step 2, after two
// seconds; with 1, it is hidden at once.
Routine BattleWindow::WarningRoutine(int32_t countDown)
{
    for (int32_t i = 0; i < countDown; ++i) {
        if (i < countDown - 1) {
            if (!m_warning_1->activeSelf()) {
                m_warning_1->SetActive(true);
            }
            SFX::PostUI(kWarningSound);
            co_await Seconds(1);
        } else {
            m_warning_1->SetActive(false);
        }
    }
}

// Finds the mask's material on first use and keeps it. A material of another name is not kept, so
// the result can be null and the next call looks again; both callers check for that.
Ref<Material> BattleWindow::viewMat()
{
    if (m_ViewMaskMat || !m_ViewMaskNode) {
        return m_ViewMaskMat;
    }
    m_ViewMaskNode->sceneObject()->SetActive(true);
    const Ref<Material> material = m_ViewMaskNode->material();
    if (material && material->name() == kViewMaterial) {
        // The mask starts from radius 1, the same value that HideViewMask returns it to.
        material->SetFloat(PropertyIdOf(kViewRadius), 1);
        m_ViewMaskMat = material;
    }
    return m_ViewMaskMat;
}

void BattleWindow::OnViewChanged(float size, bool back, bool show)
{
    if (show) {
        ShowViewMask(size, back);
    } else {
        HideViewMask();
    }
}

void BattleWindow::ShowViewMask(float size, bool back)
{
    if (m_ViewMaskNode) {
        m_ViewMaskNode->sceneObject()->SetActive(true);
    }
    const Ref<Material> material = viewMat();
    if (!material) {
        return;
    }
    // Going back swaps the two sizes, so the old one must be read before m_lastViewSize is
    // overwritten. From radius 1, a change to 0.4 remembers 1; going back then aims for 1 and
    // remembers 0.4. When a tween is still under way, the radius it has got to is what is
    // remembered.
    if (back) {
        size = m_lastViewSize;
    }
    const PropertyId radius = PropertyIdOf(kViewRadius);
    m_lastViewSize = material->GetFloat(radius);
    // Two tweens at once would both write the same radius.
    m_viewTween.Kill();
    m_viewTween = Tween::Between(this, m_lastViewSize, size, kViewSeconds,
                                 [material, radius](float value) { material->SetFloat(radius, value); });
}

void BattleWindow::HideViewMask()
{
    const Ref<Material> material = viewMat();
    if (!material) {
        return;
    }
    const PropertyId radius = PropertyIdOf(kViewRadius);
    // The callback holds its own reference and tests it, as the node may be gone when the tween
    // ends.
    const Ref<Image> node = m_ViewMaskNode;
    m_viewTween.Kill();
    // The mask is widened to 1 first and switched off only at the end, so that the sight opens
    // smoothly. m_lastViewSize is left as it was.
    m_viewTween = Tween::Between(this, material->GetFloat(radius), 1.0F, kViewSeconds, [material, radius](float value) {
                      material->SetFloat(radius, value);
                  }).OnComplete([node] {
        if (node) {
            node->sceneObject()->SetActive(false);
        }
    });
}

void BattleWindow::OnShowMonsterArrow(Entity entity, int32_t id, int32_t limit)
{
    m_tipsArrowCache.Add(m_TipsNode, m_TipsRoot, m_topTrans, entity, ArrowType::Monster, id, limit);
}

void BattleWindow::PrepareArrows()
{
    // An elite's, the shrine's and the boss's first arrow, each a copy of the window's with the kind's mark, made and
    // loaded in the frame that the monster came in: some 60 allocations each.
    const Ref<BattleScene> scene = battleScene();
    const Ref<TimeLineController> timeLine = scene && scene->mapCtr() ? scene->mapCtr()->curTimeLine() : nullptr;
    if (!timeLine) {
        return;
    }
    // And a marked item's, a chest that an elite or the boss drops: as many as the kind shows at once, once for each
    // kind that the rows drop.
    std::vector<int32_t> itemsMade;
    // Makes an item's arrows once, however many rows drop it: an id that was made is remembered,
    // and one without a row or a mark is passed over.
    const auto makeForItem = [&](int32_t id) {
        const Row<DBConfig::BattlefieldItem> item = DBConfig::BattlefieldItem::Get(id);
        if (!item || item->UiMark <= 0 || std::ranges::find(itemsMade, id) != itemsMade.end()) {
            return;
        }
        itemsMade.push_back(id);
        m_tipsArrowCache.MakeAhead(m_TipsNode, m_TipsRoot, ArrowType::Item, id, item->UiMark, item->UiMark,
                                   sceneObject());
    };
    for (const Shared<MonsterFactory>& factory : timeLine->factories()) {
        const Row<DBConfig::Monster> monster = factory->monsterCfg();
        if (monster && monster->UiMark > 0) {
            // Monsters are not checked for repeats as items are: two factories of one monster make
            // two calls, each with its own spawn size.
            m_tipsArrowCache.MakeAhead(m_TipsNode, m_TipsRoot, ArrowType::Monster, monster->id, monster->UiMark,
                                       factory->spawnSize(), sceneObject());
        }
        if (const Row<DBConfig::MapsTimeline> row = factory->cfg()) {
            for (const TArrayView<int32_t> drop : row->ItemDropAnd) {
                // The first number of a drop is the item's id; an empty drop has none and is
                // skipped.
                if (drop.Length() > 0) {
                    makeForItem(drop[0]);
                }
            }
            for (const TArrayView<int32_t> drop : row->ItemDropOr) {
                if (drop.Length() > 0) {
                    makeForItem(drop[0]);
                }
            }
        }
    }
}

void BattleWindow::OnShowItemArrow(Entity entity, int32_t id, int32_t limit)
{
    m_tipsArrowCache.Add(m_TipsNode, m_TipsRoot, m_topTrans, entity, ArrowType::Item, id, limit);
}

// Arrows of both kinds are in one cache and are found by the entity alone.
void BattleWindow::OnArrowDelete(Entity entity)
{
    m_tipsArrowCache.Delete(entity);
}

} // namespace TansyGame
