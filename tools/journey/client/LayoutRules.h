#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace Journey {

/// The rules of layout that hold over every frame of every journey, each broken one reported as an error of the game's,
/// once for each thing it is broken on: no tip that rises over the screen lies over the middle of a button of a window
/// under it; and once the screen that a touch brought has settled, or as the next touch comes, nothing that a window
/// shows runs off the edge of the screen, such as a card or a bubble put beside what was touched.
class LayoutRules {
public:
    explicit LayoutRules(std::function<void(std::string_view)> report) : m_report(std::move(report)) {}

    /// The player has touched the screen.
    void OnInput();
    /// Looks at the frame that has just run.
    void Look();

private:
    void LookAtTips();
    void LookAtEdges();
    void Report(std::string fault);

    std::function<void(std::string_view)> m_report;
    std::set<std::string> m_reported;
    /// The tips over buttons of the last frame.
    std::set<std::string> m_tipsOverButtons;
    /// Since the last touch; below 0 before the first.
    int32_t m_framesSinceInput = -1;
};

} // namespace Journey
