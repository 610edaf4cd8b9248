/*
 * Drives one loading screen through free functions that reach it by way of screen(), which Open
 * fills and Close empties. Reported progress comes in through SetProgress. OnFrame fills the
 * pauses between reports by stepping the ending of a waiting line and letting the bar creep, and
 * it judges a pause by the time and frame that NoteProgress stored. A waiting line carries three
 * extra characters, which PadEnding adds, AdvanceEnding steps and TrimEnding takes off again.
 */
#include "launcher/screen/SimpleProgressUI.h"

#include "engine/assets/Resources.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/patch/PatchSystem.h"
#include "launcher/env/BuildbotInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Launcher::SimpleProgressUI {

namespace {

// A line that waits ends in three places, each a dot or a blank that is not shown.
constexpr char32_t kBlank = U'\0';
constexpr size_t kEndingLength = 3;
// The length is given because the set contains a null character, at which a plain literal would
// end.
constexpr std::u32string_view kEllipsisCharacters(U".\0…", 3);

constexpr float kDotsAfterSeconds = 0.1F;
constexpr float kCreepSeconds = 1.25F;

// For a text made up of ending characters alone, the search gives npos, and npos + 1 is 0, so the
// whole text goes.
std::u32string TrimEnding(std::u32string text)
{
    text.erase(text.find_last_not_of(kEllipsisCharacters) + 1);
    return text;
}

// "Loading…" becomes "Loading" and three blanks. An empty text gets no ending, so no dots appear
// on an empty line.
std::u32string PadEnding(std::string_view text)
{
    return text.empty() ? U"" : TrimEnding(Text::Decode(text)).append(kEndingLength, kBlank);
}

/// Steps the ending through no dot, one and two. False for a line that has no such ending.
bool AdvanceEnding(std::u32string& line)
{
    // The line must hold at least three characters, or this subtraction wraps; OnFrame checks that
    // first.
    const size_t start = line.size() - kEndingLength;
    size_t dots = 0;
    for (size_t i = line.size(); i-- > start;) {
        if (kEllipsisCharacters.find(line[i]) == std::u32string_view::npos) {
            return false;
        }
        dots += std::exchange(line[i], kBlank) == U'.' ? 1 : 0;
    }
    // The loop has blanked the ending, so just the new dots are written: none gives one, one gives
    // two, and two gives (2 + 1) % 3 = 0.
    std::fill_n(&line[start], (dots + 1) % kEndingLength, U'.');
    return true;
}

/// A step that shrinks as the bar fills, so that it never gets there by itself.
float Crept(float fill)
{
    // A bar at 0 first takes the smallest positive float, which shows nothing yet. The next step
    // adds almost 0.25, and the one after that 0.25 * 2^-2.5, about 0.044.
    return fill > 0 ? fill + 0.25F * std::exp2(-10 * fill) : std::numeric_limits<float>::denorm_min();
}

std::string Localized(std::string_view key)
{
    return ApplicationStreamingAssetsLoader::SimpleText::GetLocalizedText(key, Locale::curLanguage()).second;
}

/// The screen's elements, any of which its template may lack.
class LoadingScreen final : public Behaviour {
    ENGINE_TYPE(LoadingScreen, Behaviour);

public:
    // Sets the bar directly, so unlike Advance it can also lower it. It does not count as progress
    // for the timing in OnFrame.
    void ActiveElements(ElementMask mask, float progress, std::string_view textKey)
    {
        EngineUtils::SetSceneObjectActive(m_textGroup, HasFlag(mask, ElementMask::Text));
        EngineUtils::SetSceneObjectActive(m_background, HasFlag(mask, ElementMask::Background));
        EngineUtils::SetSceneObjectActive(m_logo, HasFlag(mask, ElementMask::Logo));
        if (m_bar) {
            m_bar->sceneObject()->SetActive(HasFlag(mask, ElementMask::ProgressBar));
        }
        if (m_version) {
            m_version->sceneObject()->SetActive(HasFlag(mask, ElementMask::Version));
        }
        ShowLine(Text::Decode(Localized(textKey)));
        ShowProgress(progress);
    }

    void Reset()
    {
        NoteProgress();
        // Starts the creeping interval afresh, together with that of the progress.
        m_lastCreepTime = m_lastProgressTime;
        ShowProgress(0);
        ShowLine({});
    }

    void Advance(float progress)
    {
        // The bar may have crept past the reported value. Such a report is ignored and does not
        // count as progress, so the creeping goes on until the real value overtakes it. Without a
        // bar there is nothing to compare with, and the value goes straight to the digits.
        if (!m_bar || std::min(progress, 1.0F) > m_bar->fillAmount()) {
            NoteProgress();
            ShowProgress(progress);
        }
    }

    const std::u32string& line() const { return m_line; }

    void ShowLine(std::u32string line)
    {
        // The stored line keeps its blanks, because AdvanceEnding needs the fixed length. They are
        // removed from the copy that the label gets.
        m_line = line;
        if (m_text) {
            std::erase(line, kBlank);
            m_text->SetText(Text::Encode(line));
        }
    }

    void ShowVersion(std::string_view text) const
    {
        if (m_version) {
            m_version->SetText(text);
        }
    }

protected:
    void OnCreate() override
    {
        m_background = Element("BG");
        m_logo = Element("Logo");
        m_textGroup = Element("Text");
        m_text = ComponentOf<Label>("Text/Value");
        m_version = ComponentOf<Label>("Version");
        // Two layouts are supported: a bar inside the text group, or a "Progress" group with its
        // own bar and digits. The group is looked at only when the first bar is missing, so digits
        // go with the second layout alone.
        m_bar = ComponentOf<Image>("Text/Progressor");
        if (const Ref<Transform> progress = Element("Progress"); progress && !m_bar) {
            m_bar = ComponentOf<Image>("Progress/Fill");
            m_percentages = progress->GetComponentsInChildren<Label>(Inactive::Include);
        }
        ShowVersion(StringUtils::Format("Version: {0}-{1}", PatchSystem::GetAppVersion(), "?"));
        Reset();
    }

    // Its pictures change in every frame while the line waits, but a few a second show it as well.
    void OnEnabled() override { m_sparsePictures.Ask(true); }
    void OnDisabled() override { m_sparsePictures.Ask(false); }

    void OnFrame() override
    {
        const float now = Time::unscaledNow();
        if (now - m_lastProgressTime >= kDotsAfterSeconds && m_line.size() > kEndingLength) {
            const bool isWaiting = AdvanceEnding(m_line);
            ShowLine(m_line);
            // A line that does not wait also stops the bar from creeping in this frame.
            if (!isWaiting) {
                return;
            }
        }
        // The frame count keeps one long frame from passing for a standstill: if loading blocks
        // for 2 seconds right after a report, the next frame is only 1 further on. Counting from
        // the later of the two times spaces the steps 1.25 seconds apart.
        const bool isStill = Time::frameCount() - m_lastProgressFrame > 1 &&
                             now - std::max(m_lastProgressTime, m_lastCreepTime) >= kCreepSeconds;
        if (isStill && m_bar && m_bar->fillAmount() < 1) {
            m_lastCreepTime = now;
            // The digits are not touched here, so they keep the last reported value while the bar
            // moves on.
            m_bar->SetFillAmount(Crept(m_bar->fillAmount()));
        }
    }

private:
    Ref<Transform> Element(std::string_view path) const
    {
        return transform()->Find("DefaultLoadingUI/" + std::string(path));
    }

    // Null when the element is missing as well as when it lacks the component, so callers need one
    // test.
    template <class T>
    Ref<T> ComponentOf(std::string_view path) const
    {
        const Ref<Transform> element = Element(path);
        return element ? element->GetComponent<T>() : nullptr;
    }

    void NoteProgress()
    {
        m_lastProgressTime = Time::unscaledNow();
        m_lastProgressFrame = Time::frameCount();
    }

    void ShowProgress(float progress) const
    {
        if (m_bar) {
            m_bar->SetFillAmount(progress);
        }
        for (const Ref<Label> label : m_percentages) {
            label->SetText(GetMeshText(progress));
        }
    }

    Ref<Transform> m_background;
    Ref<Transform> m_logo;
    Ref<Transform> m_textGroup;
    Ref<Label> m_text;
    Ref<Label> m_version;
    Ref<Image> m_bar;
    std::vector<Ref<Label>> m_percentages;
    SparsePictures m_sparsePictures;

    std::u32string m_line;
    int32_t m_lastProgressFrame = 0;
    float m_lastProgressTime = 0;
    float m_lastCreepTime = 0;
};

// Returns a reference, through which Open and Close replace the current screen.
Ref<LoadingScreen>& screen()
{
    struct Current {
        Ref<LoadingScreen> screen;
    };
    return Service<Current>().screen;
}

} // namespace

bool isOpened()
{
    return static_cast<bool>(screen());
}

void Open(ElementMask mask, float progress, std::optional<std::string_view> textOverride)
{
    if (screen()) {
        screen()->ActiveElements(mask, progress, textOverride.value_or(DefaultInstallingText));
    } else if (const Ref<SceneObject> original = Resources::Load<SceneObject>("Default/UI/DefaultLoadingUI")) {
        const Ref<SceneObject> root = Clone(original);
        root->SetName("[SimpleProgressUI]");
        Scenes::KeepAcrossLoads(root);
        screen() = root->AddComponent<LoadingScreen>();
        screen()->ActiveElements(mask, 0, DefaultInstallingText);
    }
}

void Close()
{
    // The reference is cleared before the object is destroyed, so isOpened() is already false
    // during the destruction.
    if (const Ref<LoadingScreen> closing = std::exchange(screen(), nullptr)) {
        Destroy(closing->sceneObject());
    }
}

void Reset()
{
    if (screen()) {
        screen()->Reset();
    }
}

void SetText(std::string_view key)
{
    SetRawText(key.empty() ? "" : Localized(key));
}

std::string_view StorageFaultText(Engine::Files::WriteFault fault)
{
    switch (fault) {
    case Engine::Files::WriteFault::NoSpace:
        return "手机存储空间已满，请清理空间后重新启动游戏";
    case Engine::Files::WriteFault::NoPermission:
        return "游戏无权写入手机存储，请检查存储后重新启动游戏";
    case Engine::Files::WriteFault::Damaged:
        break;
    }
    // Serves Damaged and also a value outside the enumerators.
    return "游戏资源已损坏，请重新安装游戏";
}

void SetFinalText(std::string_view key)
{
    if (screen()) {
        screen()->ShowLine(Text::Decode(Localized(key)));
    }
}

void SetRawText(std::string_view text)
{
    if (screen()) {
        screen()->ShowLine(PadEnding(text));
    }
}

std::string AppendRawText(std::string_view text)
{
    if (!screen()) {
        return {};
    }
    // The old ending is taken off first, so that its dots do not end up in the middle of the line.
    // An empty text leaves the screen alone and merely reads the line.
    const std::u32string base = TrimEnding(screen()->line());
    if (!text.empty()) {
        screen()->ShowLine(base + PadEnding(text));
    }
    return Text::Encode(base).append(text);
}

void SetVersion(std::string_view appVersion, int32_t resVersion)
{
    if (screen()) {
        // Version "1.2.0" with resources 7 and build 45 reads "Version: 1.2.0-7 (45)"; with
        // resources -1 it reads "Version: 1.2.0 (45)".
        screen()->ShowVersion(StringUtils::Format(
            "Version: {0}{1} ({2})", appVersion.empty() ? PatchSystem::GetAppVersion() : std::string(appVersion),
            resVersion < 0 ? "" : '-' + std::to_string(resVersion), BuildbotInfo::sharedInstance().buildNumber));
    }
}

void SetProgress(float value)
{
    if (screen()) {
        screen()->Advance(value);
    }
}

std::string GetMeshText(float progress)
{
    // Rounds to the nearest percent: 0.456 gives 46, and 0.996 already gives 100. Negative values
    // and NaN fail the comparison and give 0.
    const int32_t percent = progress > 0 ? static_cast<int32_t>(std::min(progress, 1.0F) * 100 + 0.5F) : 0;
    // Two digits are written in any case, so 5 percent reads 05. At 100 both are 0 and the extra
    // sprite puts the 1 in front.
    return StringUtils::Format(R"({2}<sprite name="{0}"><sprite name="{1}"><size=40%><sprite name="%"></size>)",
                               percent / 10 % 10, percent % 10, percent < 100 ? "" : R"(<sprite name="1">)");
}

} // namespace Launcher::SimpleProgressUI
