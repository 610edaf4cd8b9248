#include "game/ui/widgets/PopSafeBorderController.h"

#include "engine/core/types/Fields.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/WindowsManager.h"

namespace TansyGame {

namespace {

constexpr Vector3 kOutOfSight{-10000, 0, 0};

} // namespace

ENGINE_REGISTER(PopSafeBorderController)
{
    ENGINE_FIELDS(m_PopBg);
}

void PopSafeBorderController::SetPopPosition(float x, float y)
{
    transform()->SetPosition({x, y, 0});
    const float anchor = rectTransform()->anchoredPosition().x;
    const float edge = CommonUtils::GetWindowManager()->canvasRect()->size().x / 2;
    const float left = m_PopBg->pivot().x * m_PopBg->size().x;
    const float right = m_PopBg->size().x - left;
    const float shift = anchor > 0 ? std::min(edge - anchor - right, 0.0F) : std::max(left - edge - anchor, 0.0F);
    m_PopBg->SetLocalPosition({shift, m_PopBg->localPosition().y, 0});
}

void PopSafeBorderController::MoveOutOfSight()
{
    transform()->SetPosition(kOutOfSight);
}

} // namespace TansyGame
