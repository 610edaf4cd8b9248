/*
 * Sums gains of score that come close together and shows each sum as a banner that plays its entry
 * and then fades. Banners wait in a queue: `ShowScore` takes one from its head or clones a new
 * one, and the completion given to `Show` puts it back when the fade ends. `InitScore` fills the
 * queue ahead and plays each banner through once unseen. `Hold` and then `Rest` lend the banners
 * to the canvas for its measuring in between.
 */
#include "game/ui/battle/hud/BattleScorePopUps.h"

#include "engine/animation/Sequencer.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/canvas/Canvases.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/ui/UI.h"
#include "game/ui/battle/hud/TextsAhead.h"

#include <cmath>
#include <utility>

namespace TansyGame {

namespace {

constexpr int32_t kTextKill = 1000321;
constexpr int32_t kTextBoss = 1000322;
constexpr int32_t kTextEvent = 1000323;
constexpr int32_t kTextItem = 1000320;

} // namespace

ENGINE_REGISTER(BattleScoreAnimaController)
{
    ENGINE_FIELDS(m_AnimIn, m_TxtScore, m_CanvasGroup, m_RectTransform);
}

void BattleScoreAnimaController::Show(std::string_view score, std::function<void()> onComplete)
{
    // A fade still running from an earlier show would go on lowering the alpha under the new
    // entry.
    m_fade.SetPaused(true);
    m_TxtScore->SetText(score);
    m_RectTransform->SetAnchoredPosition(Vector2());
    m_CanvasGroup->SetAlpha(0);
    m_onShown = std::move(onComplete);
    // `m_onShown` is set only while the entry plays. It is emptied as it passes to `Hide`, which
    // is how `PutAway` tells an entry from a fade.
    m_AnimIn->Replay([this] { Hide(std::exchange(m_onShown, nullptr)); });
}

float BattleScoreAnimaController::length() const
{
    return (m_AnimIn ? m_AnimIn->length() : 0) + kFadeSeconds;
}

void BattleScoreAnimaController::Prepare(std::span<const std::string> longest)
{
    if (m_TxtScore) {
        MakeRoomForTexts(*m_TxtScore, longest);
    }
    if (!m_AnimIn || !m_CanvasGroup) {
        return;
    }
    // No completion is passed, so this trial run puts nothing into the queue. The order matters:
    // completing the entry runs `Hide`, which makes `m_fade`, and only then is there a fade to
    // complete.
    m_AnimIn->Replay([this] { Hide(nullptr); });
    m_AnimIn->Complete();
    m_fade.Complete();
    m_CanvasGroup->SetAlpha(0);
}

void BattleScoreAnimaController::Hold(std::string_view text)
{
    if (!m_TxtScore || !m_CanvasGroup) {
        return;
    }
    // Only the first `Hold` saves the state. `MakeRoomForEveryBannerAtOnce` holds a banner once
    // per text, and a later save would keep a trial text as the banner's own.
    if (!m_held) {
        m_held = Held{m_TxtScore->text(), m_CanvasGroup->alpha(), sceneObject()->activeSelf()};
    }
    sceneObject()->SetActive(true);
    m_CanvasGroup->SetAlpha(1);
    m_TxtScore->SetText(text);
}

void BattleScoreAnimaController::Rest()
{
    if (std::optional<Held> held = std::exchange(m_held, std::nullopt)) {
        m_TxtScore->SetText(held->text);
        m_CanvasGroup->SetAlpha(held->alpha);
        sceneObject()->SetActive(held->isActive);
    }
}

void BattleScoreAnimaController::PutAway()
{
    // During the entry both steps run: completing it calls `Hide`, which moves the completion into
    // `m_onHidden`, and the next test then ends that new fade too. During the fade only the second
    // step applies.
    if (m_onShown && m_AnimIn) {
        m_AnimIn->Complete();
    }
    if (m_onHidden) {
        m_fade.Complete();
    }
    if (m_CanvasGroup) {
        m_CanvasGroup->SetAlpha(0);
    }
}

void BattleScoreAnimaController::Hide(std::function<void()> onComplete)
{
    m_onHidden = std::move(onComplete);
    m_fadeFrom = m_CanvasGroup->alpha();
    if (m_fade.Restart()) {
        return;
    }
    // The callbacks read `m_fadeFrom` and `m_onHidden` when they run, so the kept tween serves
    // each later show with its own values. From an alpha of 0.8, a quarter of the way gives 0.75 *
    // 0.8 = 0.6.
    m_fade = Tween::Progress(this, kFadeSeconds, [this](float t) { m_CanvasGroup->SetAlpha((1 - t) * m_fadeFrom); })
                 .SetUnscaled()
                 .SetKept()
                 .OnComplete([this] {
                     // Emptied before the call, so that a completion which starts another fade
                     // does not have its own completion wiped.
                     if (const std::function<void()> done = std::exchange(m_onHidden, nullptr)) {
                         done();
                     }
                 });
}

ENGINE_REGISTER(BattleScorePopUps)
{
    ENGINE_FIELDS(m_scoreShowNode, m_scoreItem);
}

std::optional<BattleScorePopUps::Banners> BattleScorePopUps::InitScore()
{
    // The queue is rebuilt from the node's children, which include the clones of earlier calls, so
    // opening again reuses them.
    m_scoreQueue.Clear();
    m_scoreShowing = {};
    for (const Ref<Transform>& child : m_scoreShowNode->children()) {
        if (const Ref<RectTransform> rect = child->As<RectTransform>()) {
            m_scoreQueue.Enqueue(rect);
        }
    }
    // As many banners as can show at once, made now rather than in the battle: one starts at most every `cd` seconds,
    // and each shows for its length and the frame in which it ends.
    const Ref<BattleScoreAnimaController> banner =
        m_scoreItem ? m_scoreItem->GetComponent<BattleScoreAnimaController>() : nullptr;
    const float showing = banner ? banner->length() + kScoreFrameSlack : 0;
    // The division and the cast below need a finite length and a gap above 0.
    if (!std::isfinite(showing) || !(cd > 0)) {
        return std::nullopt;
    }
    // With an entry of 0.5 s, `showing` is 0.5 + 0.3 + 0.1 = 0.9, and 0.9 / 0.2 = 4.5 is cut to 4,
    // plus 1 makes 5 banners.
    for (int32_t banners = static_cast<int32_t>(showing / cd) + 1; m_scoreQueue.Count() < banners;) {
        const Ref<RectTransform> made = m_scoreItem->CloneUnder(m_scoreShowNode)->GetComponent<RectTransform>();
        // Without this exit the count would never grow and the loop would not end.
        if (!made) {
            break;
        }
        m_scoreQueue.Enqueue(made);
    }
    // Each banner has the room of the longest form of each kind of score.
    Banners made;
    for (const int32_t text : {kTextKill, kTextBoss, kTextEvent, kTextItem}) {
        made.longest.push_back(DBConfig::Language::GetStringFormat(text, kEveryDigit));
    }
    // Each turn takes one from the head and returns it to the tail, so a full round leaves the
    // count and the order unchanged.
    for (int32_t i = 0; i < m_scoreQueue.Count(); ++i) {
        const Ref<RectTransform> popUp = m_scoreQueue.Dequeue();
        if (const Ref<BattleScoreAnimaController> ready = popUp->GetComponent<BattleScoreAnimaController>()) {
            ready->Prepare(made.longest);
            made.banners.push_back(ready);
        }
        m_scoreQueue.Enqueue(popUp);
    }
    return made;
}

void BattleScorePopUps::MakeRoomForEveryBannerAtOnce(const Banners& made)
{
    for (const std::string& text : made.longest) {
        for (const Ref<BattleScoreAnimaController>& banner : made.banners) {
            banner->Hold(text);
        }
        Engine::Service<Engine::Canvases>().MakeRoomForWhatShows();
    }
}

void BattleScorePopUps::Rest(const Banners& made)
{
    for (const Ref<BattleScoreAnimaController>& banner : made.banners) {
        banner->Rest();
    }
}

void BattleScorePopUps::AddGain(ScoreType scoreType, int32_t score)
{
    // After a pop-up at 10.0 s, a gain of 5 at 10.1 is kept, and a gain of 3 at 10.25 shows 8
    // under its own kind. No timer shows a kept sum; it waits for the next gain.
    score += totalScore;
    if (Time::unscaledNow() - lastShowScoreTime < cd) {
        totalScore = score;
        return;
    }
    // Cleared ahead of the tests below, so a sum that they turn down is not carried on.
    totalScore = 0;
    if (score <= 0) {
        return;
    }
    int32_t text = 0;
    switch (scoreType) {
    case ScoreType::kill:
        text = kTextKill;
        break;
    case ScoreType::Boss:
        text = kTextBoss;
        break;
    case ScoreType::Event:
        text = kTextEvent;
        break;
    case ScoreType::Item:
        text = kTextItem;
        break;
    default:
        return;
    }
    ShowScore(DBConfig::Language::GetStringFormat(text, score));
}

void BattleScorePopUps::ShowScore(std::string_view text)
{
    // Each pop-up rises to where the one before it ends and fades: one still showing there is put away as the next
    // comes, so that no two are ever drawn over each other.
    if (const Ref<RectTransform> shown = std::exchange(m_scoreShowing, {})) {
        if (const Ref<BattleScoreAnimaController> banner = shown->GetComponent<BattleScoreAnimaController>()) {
            banner->PutAway();
        }
    }
    Ref<RectTransform> popUp;
    // A banner put away just above is already back in the queue, because `PutAway` runs its
    // completion at once.
    if (m_scoreQueue.Count() > 0) {
        popUp = m_scoreQueue.Dequeue();
    } else {
        popUp = m_scoreItem->CloneUnder(m_scoreShowNode)->GetComponent<RectTransform>();
    }
    // Set even when no pop-up could be made, so a failed clone also starts the gap.
    lastShowScoreTime = Time::unscaledNow();
    if (!popUp) {
        return;
    }
    popUp->sceneObject()->SetActive(true);
    if (const Ref<BattleScoreAnimaController> banner = popUp->GetComponent<BattleScoreAnimaController>()) {
        const Ref<RectTransform> back = popUp;
        m_scoreShowing = popUp;
        banner->Show(text, [this, back] {
            // By the time the fade ends, the field may be empty or name another banner, which must
            // stay noted.
            if (m_scoreShowing == back) {
                m_scoreShowing = {};
            }
            m_scoreQueue.Enqueue(back);
        });
    }
}

} // namespace TansyGame
