/*
 * Switches optional nodes on and off, and wires buttons and toggles to one handler with a click
 * sound. Both setters fetch the sound through ClickSound while wiring and capture it, so a click
 * only has to play it. The control itself is the owner key of its handler, which is how setting a
 * new one replaces the former. The setters need a control that is set, unlike Show, which accepts
 * null.
 */
#include "game/ui/widgets/UIExtension.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "game/ui/widgets/UIText.h"
#include "objects/actions/GOA_PlaySFX.h"

namespace TansyGame::UIExtension {

void Show(const Ref<SceneObject>& node, bool shown)
{
    if (node) {
        node->SetActive(shown);
    }
}

void Show(const Ref<Component>& control, bool shown)
{
    if (control) {
        control->sceneObject()->SetActive(shown);
    }
}

void ShowChild(const Ref<Transform>& parent, std::string_view path, bool shown)
{
    // Only the node that is looked up may be missing; the parent must be set.
    Show(parent->Find(path), shown);
}

void ShowParent(const Ref<Component>& control, bool shown)
{
    if (control && control->transform()->parent()) {
        control->transform()->parent()->sceneObject()->SetActive(shown);
    }
}

Ref<GOUtility::GOA_PlaySFX> ClickSound(const Component& control)
{
    Ref<GOUtility::GOA_PlaySFX> sound = control.GetComponent<GOUtility::GOA_PlaySFX>();
    if (!sound) {
        sound = control.sceneObject()->AddComponent<GOUtility::GOA_PlaySFX>();
        sound->m_playAutomatically = false;
    }
    if (sound->m_name.empty()) {
        sound->m_name = "click_select";
    }
    return sound;
}

namespace {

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
    btn->onClick.Add(btn, [sound = ClickSound(*btn), onClick = std::move(onClick)] {
        if (sound) {
            sound->Play();
        }
        onClick();
    });
}

void OnValueChangeSet(Ref<Toggle> toggle, Delegate<bool> onClick, std::string_view des)
{
    toggle->onValueChanged.RemoveAll(toggle);
    toggle->onValueChanged.Add(
        toggle, [toggle, sound = ClickSound(*toggle), onClick = std::move(onClick), des = std::string(des)](bool isOn) {
            // In a group, picking one toggle also switches another off. Only the one going on
            // sounds, so a pick is heard once.
            if (sound && (isOn || !toggle->group())) {
                sound->Play();
            }
            onClick(isOn);
            // Tested after the handler has run, since that may have destroyed the toggle.
            if (toggle) {
                ShowLabels(*toggle, isOn, des);
            }
        });
}

} // namespace TansyGame::UIExtension
