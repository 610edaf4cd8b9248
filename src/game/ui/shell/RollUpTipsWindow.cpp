#include "game/ui/shell/RollUpTipsWindow.h"

#include "engine/animation/Tween.h"
#include "engine/core/Time.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "game/ui/UI.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr float kCloseTime = 2.5F;
constexpr float kRestTime = 0.25F;
constexpr float kScrollTime = 2;
constexpr float kScrollDistance = 200;
/// The last part of the rise, over which a tip fades. Until then it stands whole, its plate hiding what lies beneath,
/// so that its words are read on the plate alone and not through it over whatever label it passes.
constexpr float kFadeShare = 0.25F;
/// Below the middle of the screen, where a dialog has its buttons or nothing, so that a tip rises clear of the title
/// of a dialog in the middle and of the waiting box, which stands there while a request is under way; and above the
/// name of the lobby's stage, under its picture, so that the tips of a reconnection leave the name to be read.
constexpr float kTipStart = -430;

} // namespace

ENGINE_REGISTER(RollUpTipsWindow)
{
    ENGINE_FIELDS(m_Tips);
}

void RollUpTipsWindow::OnAwake()
{
    m_TextPool.push_back(m_Tips);
}

void RollUpTipsWindow::OnBeforeOpen()
{
    AddTips(GetArg<std::string>(0));
}

void RollUpTipsWindow::SetProperties(HandleRef<Dataset> properties)
{
    if (!properties) {
        return;
    }
    const std::string named = properties->Get<std::string>("AddTips");
    const std::string word = named.empty() ? properties->Get<std::string>(0) : named;
    if (!word.empty()) {
        AddTips(word);
    }
}

void RollUpTipsWindow::OnFrame()
{
    if (IsReady()) {
        m_totalTime += Time::delta();
        if (m_totalTime > kCloseTime && windowsManager()) {
            Close();
        }
    }
}

void RollUpTipsWindow::AddTips(std::string_view word)
{
    ULogFile::sharedInstance().Log("{0}{1}", kLogged, word);
    const Ref<RectTransform> item = TakeItem();
    item->Find("Mid/Desc")->GetComponent<UIText>()->SetText(word);
    item->SetAnchoredPosition({0, kTipStart});
    item->GetComponent<CanvasGroup>()->SetAlpha(1);
    item->sceneObject()->SetActive(true);
    DeferredActionQueue::PostSmoothAction(this, [this, item] { PlayScroll(item); }, kRestTime);
    m_totalTime = 0;
}

Ref<RectTransform> RollUpTipsWindow::TakeItem()
{
    if (m_TextPool.empty()) {
        return m_Tips->sceneObject()->CloneUnder(transform())->transform().As<RectTransform>();
    }
    const Ref<RectTransform> item = m_TextPool.back();
    m_TextPool.pop_back();
    item->SetAsLastSibling();
    return item;
}

void RollUpTipsWindow::PlayScroll(Ref<RectTransform> tips)
{
    const Vector2 start = tips->anchoredPosition();
    const auto rise = [tips, start](float time) {
        tips->SetAnchoredPosition(start + Vector2(0, kScrollDistance * Eased(Ease::OutQuad, time)));
        tips->GetComponent<CanvasGroup>()->SetAlpha(std::clamp((1 - time) / kFadeShare, 0.0F, 1.0F));
    };
    Tween::Progress(this, kScrollTime, rise).SetEase(Ease::Linear).OnComplete([this, tips] {
        tips->sceneObject()->SetActive(false);
        m_TextPool.push_back(tips);
    });
}

} // namespace TansyGame
