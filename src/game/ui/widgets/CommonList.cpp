/*
 * Shows a counted list by handing the children of its own transform to a callback, one per index,
 * reusing cells and cloning new ones when they run out. A fill runs at once or spread over time,
 * and takes a number from BeginFill; a newer fill raises that number, which stops the older loop.
 */
#include "game/ui/widgets/CommonList.h"

#include "engine/core/types/Fields.h"
#include "engine/ui/controls/Toggle.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

namespace TansyGame {

ENGINE_REGISTER(CommonList)
{
    ENGINE_OPTIONAL_FIELDS(m_Item);
}

void CommonList::SetListData(int32_t count, Fill refresh, bool isAsync, float waitTime)
{
    m_Count = count;
    m_Refresh = std::move(refresh);
    m_WaitTime = waitTime;
    try {
        // An inactive list is filled at once, even when asked to take its time.
        if (isAsync && isActiveAndEnabled()) {
            StartRoutine(FillOverTime());
        } else {
            Refresh();
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError("commonlist error:{0},StackTrace:{1}", error, UDebug::GetCallStack());
    }
}

void CommonList::SetItemListData(const List<Shared<Msg::Item>>& items)
{
    // The callback is stored and may run after this call returns, so it holds its own list value
    // and not a reference to the parameter.
    SetListData(items.Count(), [items = List<Shared<Msg::Item>>(items)](int32_t index, Ref<Transform> cell) {
        if (const Ref<EquipItem> shown = cell->GetComponent<EquipItem>()) {
            shown->SetData(items[index], false);
        }
    });
}

void CommonList::Refresh()
{
    const uint32_t fill = BeginFill();
    for (int32_t index = 0; index < m_Count && fill == m_fill; ++index) {
        if (!FillCell(index)) {
            return;
        }
    }
}

Routine CommonList::FillOverTime()
{
    const uint32_t fill = BeginFill();
    for (int32_t index = 0; index < m_Count && fill == m_fill && FillCell(index); ++index) {
        co_await Seconds(m_WaitTime);
    }
}

uint32_t CommonList::BeginFill()
{
    ClearList();
    // Spare cells are hidden, not destroyed: with 5 children and a count of 3, children 3 and 4
    // wait for a longer list.
    HideCellsFrom(m_Count);
    return ++m_fill;
}

bool CommonList::FillCell(int32_t index)
{
    const Ref<Transform> cell = GetItem(index);
    if (!cell) {
        return false;
    }
    // The callback may fill the list anew, which replaces the callback and perhaps the count.
    if (const Fill refresh = m_Refresh) {
        refresh(index, cell);
    }
    // If the callback shortened the list, the new fill has hidden this cell and it must stay
    // hidden.
    if (cell && index < m_Count) {
        cell->sceneObject()->SetActive(true);
    }
    // The callback may destroy the list itself; false ends the loop before it touches a member
    // again.
    return isAlive();
}

void CommonList::HideCellsFrom(int32_t index)
{
    for (index = std::max(index, 0); index < transform()->childCount(); ++index) {
        transform()->child(index)->sceneObject()->SetActive(false);
    }
}

Ref<Transform> CommonList::GetItem(int32_t index)
{
    if (index < transform()->childCount()) {
        return transform()->child(index);
    }
    Ref<SceneObject> source = m_Item;
    if (m_ItemRender) {
        const Ref<Transform> chosen = m_ItemRender(index);
        if (!chosen) {
            ULogFile::sharedInstance().LogError(kNoTemplateLine, index);
            return nullptr;
        }
        source = chosen->sceneObject();
    } else if (!source) {
        ULogFile::sharedInstance().LogError("renderer item 没有设置,{0}", name());
        return nullptr;
    }
    return source->CloneUnder(transform())->transform();
}

void CommonList::MakeCells(int32_t count)
{
    // A chooser's cells are destroyed at the next fill, so making them ahead would gain nothing.
    if (m_ItemRender || !m_Item) {
        return;
    }
    for (int32_t index = transform()->childCount(); index < count; ++index) {
        m_Item->CloneUnder(transform())->SetActive(false);
    }
}

void CommonList::SelectIndex(int32_t index)
{
    if (!GetComponent<ToggleGroup>()) {
        Log::Error("没有找到ToggleGroup,无法选中索引");
    } else if (index < 0 || index >= transform()->childCount()) {
        Log::Error(kBadIndexLine);
    } else if (const Ref<Toggle> toggle = transform()->child(index)->GetComponent<Toggle>()) {
        // Switching off first makes the value change even when the toggle was already on.
        toggle->SetOn(false);
        toggle->SetOn(true);
    }
}

void CommonList::SetRendererItem(std::function<Ref<Transform>(int32_t index)> itemRender)
{
    m_ItemRender = std::move(itemRender);
}

void CommonList::ClearList()
{
    // A chooser may give an index another template next time, so its old cells cannot be reused.
    if (m_ItemRender) {
        for (const Ref<Transform> cell : transform()->children()) {
            DestroyNow(cell ? cell->sceneObject() : nullptr);
        }
    }
}

void CommonList::OnDisabled()
{
    // The chooser lasts until the list is disabled and must be set again before a later fill that
    // needs it.
    m_ItemRender = nullptr;
    if (m_WaitTime != 0) {
        HideCellsFrom(0);
        StopAllRoutines();
    }
}

} // namespace TansyGame
