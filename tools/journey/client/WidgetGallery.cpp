/*
 * Connects the controls of a widget scene to small handlers, so that clicks, drags and typing have
 * visible results. Wire is the entry point, registered by name; it finds nodes by path, so the
 * scene has to be loaded first. The handlers keep what state there is in their captures, and a
 * second call would add them all again.
 */
#include "engine/core/types/Register.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "engine/ui/text/Label.h"
#include "journey/client/Nodes.h"

#include <fmt/format.h>

namespace Journey {

using namespace Engine;

namespace {

constexpr int32_t kRankedHeroes = 1000;
constexpr int32_t kPointsPerRank = 37;
constexpr int32_t kGoldPerClaim = 100;
constexpr std::array kHeroNames{"Rowan the Bold", "月光骑士", "นักรบแสงจันทร์", "Mira", "疾风剑客", "จอมเวทน้อย"};

template <class T>
Ref<T> At(std::string_view path)
{
    return FindNode(path)->GetComponent<T>();
}

void WireTabs()
{
    const Ref<Transform> stories = FindNode("Stories");
    // Tabs and stories are paired by position: the third tab shows the third child of Stories, so
    // both need the same order.
    for (const Ref<Transform> tab : FindNode("Tabs")->children()) {
        const Ref<SceneObject> story = stories->child(tab->siblingIndex())->sceneObject();
        tab->GetComponent<Toggle>()->onValueChanged.Add([story](bool isOn) { story->SetActive(isOn); });
    }
}

void WireDialog()
{
    const Ref<SceneObject> dialog = FindNode("Gallery")->Find("Help")->sceneObject();
    At<Button>("BtnHelp")->onClick.Add([dialog] { dialog->SetActive(true); });
    // Every button inside the dialog closes it. Inactive ones are included because the dialog may
    // be hidden while it is wired.
    for (const Ref<Button> button : dialog->GetComponentsInChildren<Button>(Inactive::Include)) {
        button->onClick.Add([dialog] { dialog->SetActive(false); });
    }
}

void WireRanking()
{
    const Ref<RecyclingScrollView> view = At<RecyclingScrollView>("Ranking");
    const Ref<Transform> spares = FindNode("Board")->Find("Spares");
    // Child 0 of Spares is the template: it is only cloned, never handed out, so Spares must not
    // be empty. Rows given back are parented there and reused before another is cloned.
    const auto take = [view, spares](int32_t) {
        return spares->childCount() > 1 ? spares->child(1)
                                        : spares->child(0)->sceneObject()->CloneUnder(view->content())->transform();
    };
    const auto fill = [](Ref<Transform> row, int32_t index) {
        const auto write = [row](std::string_view name, std::string_view text) {
            row->Find(name)->GetComponent<Label>()->SetText(text);
        };
        write("Rank", std::to_string(index + 1));
        write("Hero", kHeroNames.at(index % kHeroNames.size()));
        // Scores fall by 37 a row: index 0 shows rank 1 with 37000, index 999 shows rank 1000 with
        // 37.
        write("Score", std::to_string((kRankedHeroes - index) * kPointsPerRank));
    };
    view->SetSource({take, [spares](Ref<Transform> row) { row->SetParent(spares, KeepWorld::No); }, fill});
    view->SetCount(kRankedHeroes);
    view->Refill();
}

} // namespace

/// What a window's class would do for the scene "Widgets", which holds nothing but the engine's components.
struct WidgetGallery {
    ENGINE_STRUCT(WidgetGallery);

    static void Wire()
    {
        At<Button>("BtnClaim")->onClick.Add([gold = 0]() mutable {
            gold += kGoldPerClaim;
            At<Label>("GoldText")->SetText(std::to_string(gold));
        });
        // The value is written unscaled: 0.5 reads "0.5%".
        At<Slider>("Volume")->onValueChanged.Add(
            [](float volume) { At<Label>("VolumeText")->SetText(fmt::format("{}%", volume)); });
        At<InputField>("Name")->onEndEdit.Add([](const std::string& name) { At<Label>("Player")->SetText(name); });
        WireTabs();
        WireDialog();
        WireRanking();
    }
};

ENGINE_REGISTER(WidgetGallery)
{
    type.Method("Wire", &WidgetGallery::Wire);
}

} // namespace Journey
