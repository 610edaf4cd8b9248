/*
 * Eases the radius of the veil's material with one tween at a time, to a size asked for or back to
 * 1, after which the veil is switched off. `ShowViewMask` and `HideViewMask` both get the material
 * from `viewMat` and start from the radius as it stands, so a change in mid-ease does not jump.
 */
#include "game/ui/battle/hud/BattleSight.h"

#include "engine/render/materials/Material.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/ui/UI.h"

namespace TansyGame {

namespace {

constexpr std::string_view kViewMaterial = "ViewMask";
constexpr std::string_view kViewRadius = "_ViewRadius";

} // namespace

ENGINE_REGISTER(BattleSight)
{
    // A layout may leave it out.
    type.Field("m_ViewMaskNode", &Self::m_ViewMaskNode).Optional();
}

void BattleSight::Listen(UIWindow& window)
{
    window.WhileOpen(BattleUIOpt::sharedInstance()->onPlayerViewChanged.Subscribe(this, &BattleSight::OnViewChanged));
}

void BattleSight::Dispose()
{
    m_viewTween.Kill();
}

Ref<Material> BattleSight::viewMat()
{
    // A material once found is kept; a missing or differently named one is looked for again at
    // each call.
    if (m_ViewMaskMat || !m_ViewMaskNode) {
        return m_ViewMaskMat;
    }
    m_ViewMaskNode->sceneObject()->SetActive(true);
    const Ref<Material> material = m_ViewMaskNode->material();
    if (material && material->name() == kViewMaterial) {
        material->SetFloat(PropertyIdOf(kViewRadius), 1);
        m_ViewMaskMat = material;
    }
    return m_ViewMaskMat;
}

void BattleSight::OnViewChanged(float size, bool back, bool show)
{
    if (show) {
        ShowViewMask(size, back);
    } else {
        HideViewMask();
    }
}

void BattleSight::ShowViewMask(float size, bool back)
{
    if (m_ViewMaskNode) {
        m_ViewMaskNode->sceneObject()->SetActive(true);
    }
    const Ref<Material> material = viewMat();
    if (!material) {
        return;
    }
    // Must read `m_lastViewSize` before it is overwritten below. After narrowing from 1 to 0.4 it
    // holds 1, so a step back eases to 1 and stores 0.4, and a second step back returns to 0.4.
    if (back) {
        size = m_lastViewSize;
    }
    const PropertyId radius = PropertyIdOf(kViewRadius);
    m_lastViewSize = material->GetFloat(radius);
    m_viewTween.Kill();
    m_viewTween = Tween::Between(this, m_lastViewSize, size, kViewSeconds,
                                 [material, radius](float value) { material->SetFloat(radius, value); });
}

void BattleSight::HideViewMask()
{
    const Ref<Material> material = viewMat();
    if (!material) {
        return;
    }
    const PropertyId radius = PropertyIdOf(kViewRadius);
    const Ref<Image> node = m_ViewMaskNode;
    // Two live tweens would both write the same radius.
    m_viewTween.Kill();
    m_viewTween = Tween::Between(this, material->GetFloat(radius), 1.0F, kViewSeconds, [material, radius](float value) {
                      material->SetFloat(radius, value);
                  }).OnComplete([node] {
        if (node) {
            node->sceneObject()->SetActive(false);
        }
    });
}

} // namespace TansyGame
