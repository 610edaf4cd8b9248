#include "game/ui/battle/BattleExpWindow.h"

#include "game/battle/session/BattleScene.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/growth/RoleComexp.h"
#include "game/ui/UI.h"
#include "game/ui/framework/MeshesAhead.h"
#include "game/units/PlayerUnit.h"

namespace TansyGame {

ENGINE_REGISTER(BattleExpWindow)
{
    ENGINE_FIELDS(m_ExpProgress, m_Level, m_ReceiveExpAnim, m_MaxAnim);
}

void BattleExpWindow::OnAwake()
{
    WhileAlive(Sig().Battle.AddExp.Subscribe(this, &BattleExpWindow::AddExp));
    m_Level->SetText("1");
    m_ExpProgress->SetFillAmount(0);
    BuildGlowsAhead();
}

void BattleExpWindow::BuildGlowsAhead()
{
    // The glows of a gain and of a full bar are hidden until the first gem and the first level, a minute into a fight,
    // and a hidden picture builds no mesh: each built its first in that frame. They are shown for the moment of
    // building the window's meshes, and hidden again before anything is drawn.
    m_ReceiveExpAnim->SetActive(true);
    m_MaxAnim->SetActive(true);
    BuildMeshesAhead(*this);
    m_ReceiveExpAnim->SetActive(false);
    m_MaxAnim->SetActive(false);
}

void BattleExpWindow::OnDispose()
{
    m_Tween.Kill();
}

void BattleExpWindow::AddExp()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    const PlayerUnit* hero = scene ? scene->player() : nullptr;
    if (hero == nullptr) {
        return;
    }
    const int32_t level = hero->level();
    const int32_t need = DBConfig::RoleComexp::GetExpByLv(level + 1);
    // Without a next level the bar stays full.
    ShowExp(level, need > 0 ? static_cast<float>(hero->expValue()) / static_cast<float>(need) : 1);
}

void BattleExpWindow::ShowExp(int32_t level, float target)
{
    m_Level->SetText(std::to_string(level));
    if (m_Tween.isRunning()) {
        m_ExpProgress->SetFillAmount(m_LastTargetValue);
    }
    if (m_LastTargetValue >= 1) {
        m_ExpProgress->SetFillAmount(0);
    }
    m_MaxAnim->SetActive(false);
    m_ReceiveExpAnim->SetActive(true);
    m_LastTargetValue = target;
    // The bar fills from where it is as its tween first moves, which starts again at every gain.
    m_FillFrom.reset();
    if (m_Tween.Restart()) {
        return;
    }
    // One tween, kept and played again: the gems that a magnet draws in come dozens in a frame, and a tween made
    // for each took more states at once than the battle keeps.
    const Ref<Image> bar = m_ExpProgress;
    const Ref<SceneObject> gain = m_ReceiveExpAnim;
    const Ref<SceneObject> full = m_MaxAnim;
    m_Tween = Tween::Progress(this, kFillSeconds,
                              [this, bar](float t) {
                                  if (!m_FillFrom) {
                                      m_FillFrom = bar->fillAmount();
                                  }
                                  bar->SetFillAmount(t == 1 ? m_LastTargetValue
                                                            : *m_FillFrom + (m_LastTargetValue - *m_FillFrom) * t);
                              })
                  .SetUnscaled()
                  .SetKept()
                  .OnComplete([this, gain, full] {
                      gain->SetActive(false);
                      full->SetActive(m_LastTargetValue >= 1);
                  });
}

} // namespace TansyGame
