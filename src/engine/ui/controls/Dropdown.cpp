/*
 * Shows a list by copying a template button once per option, with a wide backdrop behind the
 * copies, and destroys them all on closing. The record of spawned objects doubles as the open
 * flag. A choice, by tap or by code, ends in SetValueSilently, which keeps the index within the
 * options and writes the caption.
 */
#include "engine/ui/controls/Dropdown.h"

#include "engine/core/types/Register.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"

namespace Engine {
namespace {

constexpr int32_t kListOrder = 30000;

/// Covers any screen from anywhere on it.
constexpr Vector2 kBackdropSize(20000, 20000);

// Gives the object a canvas that sorts by its own order, yet on the sorting layer of the root
// canvas. A list opened again reuses the canvas it got before.
void Lift(SceneObject& object, int32_t order)
{
    const Ref<Canvas> canvas = object.GetOrAddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayer(Canvas::RootOf(*canvas)->sortingLayer());
    canvas->SetSortingOrder(order);
}

} // namespace

ENGINE_REGISTER(Dropdown)
{
    type.Field("options", &Dropdown::m_options);
    type.Field("value", &Dropdown::m_value);
    type.Field("caption", &Dropdown::m_caption);
    type.Field("list", &Dropdown::m_list);
    type.Field("item", &Dropdown::m_item);
}

// Closes first, since open items hold indices into the old options. With value 4 and two new
// options the value becomes 1, and no event tells of it.
void Dropdown::SetOptions(std::vector<std::string> options)
{
    Close();
    m_options = std::move(options);
    SetValueSilently(m_value);
}

void Dropdown::SetValue(int32_t index)
{
    const int32_t before = m_value;
    SetValueSilently(index);
    if (m_value != before) {
        onValueChanged.Raise(m_value);
    }
}

void Dropdown::SetValueSilently(int32_t index)
{
    // With no options the upper bound is -1, and the outer max still gives 0. With three options,
    // 7 becomes 2.
    m_value = std::max(0, std::min(index, static_cast<int32_t>(m_options.size()) - 1));
    if (m_caption) {
        m_caption->SetText(m_options.empty() ? "" : m_options[m_value]);
    }
}

void Dropdown::Open()
{
    if (isOpen() || m_options.empty()) {
        return;
    }
    AddBackdrop();
    m_item->sceneObject()->SetActive(false);
    for (int32_t index = 0; index < std::ssize(m_options); ++index) {
        AddItem(index);
    }
    Lift(*m_list->sceneObject(), kListOrder);
    m_list->sceneObject()->SetActive(true);
}

void Dropdown::Close()
{
    // The record is emptied before anything is destroyed, so isOpen() is already false while the
    // objects go.
    for (const Ref<SceneObject> object : std::exchange(m_spawned, {})) {
        DestroyNow(object);
    }
    if (m_list) {
        m_list->sceneObject()->SetActive(false);
    }
}

void Dropdown::OnPointerClick(const PointerEvent&)
{
    if (isUsable()) {
        Open();
    }
}

// Close also hides a list that was left active in the scene, and the loaded value is clamped and
// shown without an event.
void Dropdown::OnEnabled()
{
    Close();
    SetValueSilently(m_value);
}

void Dropdown::OnDisabled()
{
    Control::OnDisabled();
    Close();
}

void Dropdown::AddItem(int32_t index)
{
    const Ref<SceneObject> item = m_item->sceneObject()->CloneUnder(m_item->transform()->parent());
    m_spawned.push_back(item);
    item->SetActive(true);
    // The list itself is shown only after its items are made, so the search must include inactive
    // objects.
    item->GetComponentInChildren<Label>(Inactive::Include)->SetText(m_options[index]);
    if (const Ref<Transform> mark = item->transform()->Find("Selected")) {
        mark->sceneObject()->SetActive(index == m_value);
    }
    item->GetComponent<Button>()->onClick.Add(this, [this, index] {
        Close();
        SetValue(index);
    });
}

/// An unseen button between the list and the rest, so that a tap beside the list closes it and does nothing else.
void Dropdown::AddBackdrop()
{
    const Ref<RectTransform> node = RectTransform::Create("Backdrop", transform());
    node->SetSize(kBackdropSize);
    const Ref<SceneObject> backdrop = m_spawned.emplace_back(node->sceneObject());
    backdrop->AddComponent<Image>()->SetColor(Color::Clear());
    backdrop->AddComponent<Button>()->onClick.Add(this, &Dropdown::Close);
    Lift(*backdrop, kListOrder - 1);
}

} // namespace Engine
