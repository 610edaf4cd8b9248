/*
 * Shows each change set in its own tip, taken from a pool of tip objects that live under the
 * window. ShowTips fills the tip's list with a power line and the property lines, shows it and
 * plays its animation, whose end hides the tip and puts it back in the pool. Sets come in through
 * the open argument or through SetProperties, and either way the closing timer starts again from
 * zero. Closing hides the tips still on screen and takes them back, so the next opening starts
 * with a full pool.
 */
#include "game/ui/growth/PropertyChangeTipsWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/tables/BattleProp.h"
#include "game/ui/UI.h"
#include "kit/base/data/Dataset.h"

#include <algorithm>
#include <utility>

namespace TansyGame {

namespace {

constexpr int32_t kTextPower = 1000780;
constexpr std::string_view kPowerIcon = "Common/fighting";
constexpr int32_t kGainQuality = 20;
constexpr int32_t kLossQuality = 60;

void ShowPower(Ref<Transform> cell)
{
    CommonUtils::SetSpriteByConfigPath(cell->Find("icon")->GetComponent<Image>(), kPowerIcon);
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    const int32_t gain = Engine::FloorToInt(player.power - player.oldPower);
    // The next tip counts from here.
    player.oldPower = player.power;
    cell->Find("propertyName")->GetComponent<UIText>()->SetTextById(kTextPower);
    cell->Find("propertyValue")
        ->GetComponent<UIText>()
        ->SetText(fmt::format("<color=#FFD92E><size=80>+{}</size></color>", gain));
}

void ShowProperty(Ref<Transform> cell, int32_t property, int32_t change)
{
    // An id without a table row leaves the cell as it was.
    const Row<DBConfig::BattleProp> row = DBConfig::BattleProp::Get(property);
    if (!row) {
        return;
    }
    CommonUtils::SetSpriteByConfigPath(cell->Find("icon")->GetComponent<Image>(), row->PropRes);
    // A gain needs its plus sign written out, while a loss brings its own minus: 5 gives " +5" and
    // -3 gives "-3". A change of 0 falls on the loss side.
    const std::string value = change >= 1
                                  ? CommonUtils::SetTextFormatColorByQuality(fmt::format(" +{}", change), kGainQuality)
                                  : CommonUtils::SetTextFormatColorByQuality(change, kLossQuality);
    cell->Find("propertyValue")->GetComponent<UIText>()->SetText("<size=44>" + value + "</size>");
    cell->Find("propertyName")->GetComponent<UIText>()->SetText(DBConfig::Language::GetString(row->Name));
}

} // namespace

ENGINE_REGISTER(PropertyChangeTipsWindow)
{
    ENGINE_FIELDS(m_Obj, m_AutoCloseWaitTime);
}

void PropertyChangeTipsWindow::OnAwake()
{
    UIWindow::OnAwake();
    for (int32_t i = 0; i < transform()->childCount(); ++i) {
        if (const Ref<RectTransform> tip = transform()->child(i)->As<RectTransform>()) {
            ReturnTipsObj(tip);
        }
    }
}

void PropertyChangeTipsWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    const Changes changes = GetArg<Changes>(0);
    // An empty set closes the window before a tip is taken from the pool.
    if (changes.empty()) {
        Close();
        return;
    }
    ShowTips(GetTipsObj(), changes);
    // The count may still stand at the limit from the last showing, and the next frame would then
    // close the window at once.
    m_ShowTime = 0;
}

// Adds a further tip to the window. Missing arguments, or a first value that is not a change set,
// are ignored and leave the timer running.
void PropertyChangeTipsWindow::SetProperties(HandleRef<Dataset> args)
{
    if (!args) {
        return;
    }
    const SValue value = args->RawGet(0).ToSValue();
    const std::optional<Changes> changes = value.HasValue() ? value.Find<Changes>() : std::nullopt;
    if (!changes) {
        return;
    }
    ShowTips(GetTipsObj(), *changes);
    m_ShowTime = 0;
}

void PropertyChangeTipsWindow::OnFrame()
{
    if (!IsOpen()) {
        return;
    }
    // With the default wait of 2 seconds, a set that arrives at 1.5 puts the count back to 0, so
    // the window closes 3.5 seconds after the first one.
    m_ShowTime += Time::delta();
    if (m_ShowTime >= m_AutoCloseWaitTime) {
        Close();
    }
}

void PropertyChangeTipsWindow::OnBeforeClose()
{
    UIWindow::OnBeforeClose();
    for (int32_t i = 0; i < transform()->childCount(); ++i) {
        if (const Ref<RectTransform> tip = transform()->child(i)->As<RectTransform>()) {
            // A tip may be in the middle of its animation here, so it is hidden now instead of at
            // the animation's end.
            tip->sceneObject()->SetActive(false);
            ReturnTipsObj(tip);
        }
    }
}

Ref<RectTransform> PropertyChangeTipsWindow::GetTipsObj()
{
    if (!m_ListTipsObj.empty()) {
        const Ref<RectTransform> tip = m_ListTipsObj.back();
        m_ListTipsObj.pop_back();
        return tip;
    }
    // With the pool empty, a new tip is cloned under the window itself, where the loop in
    // OnBeforeClose finds it. The pool thus grows to the largest number of tips shown at once.
    return m_Obj->sceneObject()->CloneUnder(transform())->transform()->As<RectTransform>();
}

void PropertyChangeTipsWindow::ReturnTipsObj(Ref<RectTransform> tip)
{
    // A tip can come back twice, from OnBeforeClose and from the end of its animation. Listed
    // twice, it would be handed to two change sets at the same time.
    if (std::find(m_ListTipsObj.begin(), m_ListTipsObj.end(), tip) == m_ListTipsObj.end()) {
        m_ListTipsObj.push_back(tip);
    }
}

void PropertyChangeTipsWindow::ShowTips(Ref<RectTransform> obj, const Changes& propertys)
{
    const int32_t n = propertys.Count();
    // A pooled tip can still have the alpha and position its last run left, so both are reset
    // before it is shown.
    if (const Ref<CanvasGroup> group = obj->GetComponent<CanvasGroup>()) {
        group->SetAlpha(1);
    }
    obj->SetAnchoredPosition({0, 0});
    // The tip keeps a copy: the caller may change its set before the tip has drawn its cells.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const auto& [property, change] : propertys) {
        pairs.emplace_back(property, change);
    }
    // The extra cell is the power line, which shifts the properties by one: three changes make
    // four cells, and cell 3 shows pairs[2].
    obj->GetComponent<CommonList>()->SetListData(n + 1, [pairs](int32_t i, Ref<Transform> cell) {
        if (i == 0) {
            ShowPower(cell);
        } else {
            ShowProperty(cell, pairs.at(static_cast<size_t>(i - 1)).first, pairs.at(static_cast<size_t>(i - 1)).second);
        }
    });
    obj->sceneObject()->SetActive(true);
    if (const Ref<Sequencer> anima = obj->GetComponent<Sequencer>()) {
        const Ref<PropertyChangeTipsWindow> self = this;
        // The animation ends well after this call, so the callback checks the window and the tip
        // before it uses them. A tip without a Sequencer stays visible until the window closes.
        anima->Replay([self, obj] {
            if (self && obj) {
                obj->sceneObject()->SetActive(false);
                self->ReturnTipsObj(obj);
            }
        });
    }
}

} // namespace TansyGame
