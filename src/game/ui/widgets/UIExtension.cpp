#include "game/ui/widgets/UIExtension.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "game/tools/SFX.h"
#include "game/ui/widgets/UIText.h"

namespace TansyGame::UIExtension {

namespace {

void PlayClickSound()
{
    // TODO(GOA_PlaySFX): Play the control's own, added when missing (not automatic), with this name if it has none.
    SFX::PostUI("click_select");
}

void ShowLabels(const Toggle& toggle, bool isOn, std::string_view des)
{
    if (const Ref<Transform> on = toggle.transform()->Find("LabelOn")) {
        on->sceneObject()->SetActive(isOn);
        if (!des.empty()) {
            on->GetComponent<UIText>()->SetText(des);
        }
    }
    if (const Ref<Transform> off = toggle.transform()->Find("LabelOff")) {
        off->sceneObject()->SetActive(!isOn);
    }
}

} // namespace

// A handler is owned by its control. Those that other components have added, such as the template's, stay.

void OnClickSet(Ref<Button> btn, Delegate<> onClick)
{
    btn->onClick.RemoveAll(btn);
    btn->onClick.Add(btn, [onClick = std::move(onClick)] {
        PlayClickSound();
        onClick();
    });
}

void OnValueChangeSet(Ref<Toggle> toggle, Delegate<bool> onClick, std::string_view des)
{
    toggle->onValueChanged.RemoveAll(toggle);
    toggle->onValueChanged.Add(toggle, [toggle, onClick = std::move(onClick), des = std::string(des)](bool isOn) {
        if (isOn || !toggle->group()) {
            PlayClickSound();
        }
        onClick(isOn);
        if (toggle) {
            ShowLabels(*toggle, isOn, des);
        }
    });
}

} // namespace TansyGame::UIExtension
