/*
 * Lists the effects that NetWarGame holds, one row each with icon, quality and count, and opens an
 * info window for a tapped row. The battle scene, if there is one, is paused after the list is set
 * and resumed before the window closes.
 */
#include "game/ui/battle/WarEffectWindow.h"

#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetWarGame.h"
#include "game/tables/WarGameEffect.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "kit/base/logging/LogFile.h"

#include <vector>

namespace TansyGame {

using namespace BattleCells;

ENGINE_REGISTER(WarEffectWindow)
{
    ENGINE_FIELDS(m_EffectList);
}

void WarEffectWindow::OnBeforeOpen()
{
    std::vector<std::pair<int32_t, int32_t>> effects;
    for (const auto& [id, count] : NetWarGame::sharedInstance().GetEffects()) {
        effects.emplace_back(id, count);
    }
    // The pairs are copied out, since rows are filled by index, and captured by value, so that the
    // callback does not lean on this method's locals.
    m_EffectList->SetListData(static_cast<int32_t>(effects.size()), [this, effects](int32_t i, Ref<Transform> row) {
        const auto [id, count] = effects[i];
        const Row<DBConfig::WarGameEffect> effect = DBConfig::WarGameEffect::Get(id);
        if (!effect) {
            // An id without a table row is logged and ends the fill with an exception;
            // ShowEffectInfo, asked for such an id, just returns.
            OrvenKit::ULogFile::sharedInstance().LogError("war game effect not found config,id = {0}", id);
            throw std::out_of_range("war game effect without a row");
        }
        SetConfigSprite(ImageOf(row, "Icon"), effect->Icon);
        // Quality 3 picks the sprite ItemQuality_3.
        UISprites::SetSprite(ImageOf(row, "qual"), "@Common", StringUtils::Format("ItemQuality_{0}", effect->Quality));
        SetText(row, "Lv", StringUtils::Format("x{0}", count));
        if (const Ref<Button> button = row->GetComponent<Button>()) {
            UIExtension::OnClickSet(button, [this, row, id] { ShowEffectInfo(row, id); });
        }
    });
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->Pause();
    }
}

void WarEffectWindow::ShowEffectInfo(Ref<Transform> target, int32_t effectId)
{
    const Row<DBConfig::WarGameEffect> effect = DBConfig::WarGameEffect::Get(effectId);
    if (!effect) {
        return;
    }
    WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::ItemInfoWindow(),
                                             {SValue::Ctor(target),
                                              SValue::Ctor(DBConfig::Language::GetString(effect->Name)),
                                              SValue::Ctor(DBConfig::Language::GetString(effect->Des))});
}

void WarEffectWindow::OnBeforeClose()
{
    // Looked up anew, so that nothing happens when the battle has gone.
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->Resume();
    }
}

} // namespace TansyGame
