/*
 * Shows the log and simple performance figures on the screen. Log entries and submitted commands
 * are split or echoed into one list of lines; each change only sets a dirty flag, and the late
 * frame writes the text into the label once, while the panel is open. The overlay works apart from
 * this: it sums time and frames and turns them into averages whenever its interval is full.
 */
#include "engine/ui/console/DebugConsoleWindow.h"

#include "engine/core/Log.h"
#include "engine/core/MemoryFigures.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Label.h"

#include <fmt/format.h>

namespace Engine {

ENGINE_REGISTER(DebugConsoleWindow)
{
    type.Field("m_toggle", &DebugConsoleWindow::m_toggle);
    type.Field("m_panel", &DebugConsoleWindow::m_panel);
    type.Field("m_output", &DebugConsoleWindow::m_output);
    type.Field("m_input", &DebugConsoleWindow::m_input);
    type.Field("m_run", &DebugConsoleWindow::m_run);
    type.Field("m_clear", &DebugConsoleWindow::m_clear).Optional();
    type.Property("isOpen", &DebugConsoleWindow::isOpen);
    type.Property("shownText", &DebugConsoleWindow::shownText);
    type.Property("keptText", &DebugConsoleWindow::keptText);
    type.Method("Submit", &DebugConsoleWindow::Submit);
}

ENGINE_REGISTER(ProfilerOverlay)
{
    type.Field("m_text", &ProfilerOverlay::m_text);
}

bool DebugConsoleWindow::isOpen() const
{
    return m_panel && m_panel->activeSelf();
}

void DebugConsoleWindow::SetOpen(bool open)
{
    if (m_panel) {
        m_panel->SetActive(open);
    }
    // Lines that came while the panel was closed are written at the next late frame after it
    // opens.
    m_dirty = true;
}

void DebugConsoleWindow::Submit(std::string_view line)
{
    line = Text::Trim(line);
    if (line.empty()) {
        return;
    }
    // Echoed before it runs, so that the command stands above what it logs.
    m_lines.push_back(fmt::format("> {}", line));
    DebugConsole::Run(line);
    m_dirty = true;
}

std::string DebugConsoleWindow::shownText() const
{
    // With 35 lines kept, the first shown is index 5; with 30 or fewer it is 0, and the
    // subtraction cannot wrap below zero.
    const size_t first = m_lines.size() > kShownLines ? m_lines.size() - kShownLines : 0;
    std::string text;
    for (size_t i = first; i < m_lines.size(); ++i) {
        if (!text.empty()) {
            text += '\n';
        }
        const std::string& line = m_lines[i];
        // Cut for the panel only; keptText still gives the whole line.
        text += Text::Length16(line) > kShownColumns ? std::string(Text::Substring16(line, 0, kShownColumns)) : line;
    }
    return text;
}

std::string DebugConsoleWindow::keptText() const
{
    std::string text;
    for (const std::string& line : m_lines) {
        text.append(line).append("\n");
    }
    return text;
}

void DebugConsoleWindow::OnCreate()
{
    // Listens whether or not the widgets are set, so lines are kept even with no panel to show
    // them.
    Log::onMainThread().Add(this, &DebugConsoleWindow::Keep);
    if (m_toggle) {
        m_toggle->onClick.Add(this, [this] { SetOpen(!isOpen()); });
    }
    if (m_run) {
        m_run->onClick.Add(this, [this] { RunTyped(); });
    }
    if (m_clear) {
        m_clear->onClick.Add(this, [this] {
            m_lines.clear();
            m_dirty = true;
        });
    }
}

void DebugConsoleWindow::OnLateFrame()
{
    // The flag stays set while the panel is closed, so no text is put together for a label that
    // nobody sees.
    if (m_dirty && m_output && isOpen()) {
        m_output->SetText(shownText());
        m_dirty = false;
    }
}

namespace {

/// The call stacks that debug output adds to its lines crowd out what a tester reads here.
bool IsStackFrame(std::string_view line)
{
    // Takes a line such as "Run () (at Main:12)" for a frame; one that merely ends with a bracket
    // is kept.
    return line == "..." || (line.ends_with(")") && Text::Contains(line, "(at "));
}

} // namespace

void DebugConsoleWindow::Keep(const LogEntry& entry)
{
    // Each line of an entry is stored by itself, with its own mark, so the limits count lines and
    // not entries.
    for (std::string& line : Text::SplitLines(entry.message)) {
        if (IsStackFrame(line)) {
            continue;
        }
        const std::string_view prefix = entry.level == LogLevel::Info ? "" : "! ";
        m_lines.push_back(fmt::format("{}{}", prefix, line));
    }
    while (m_lines.size() > kKeptLines) {
        m_lines.pop_front();
    }
    m_dirty = true;
}

void DebugConsoleWindow::RunTyped()
{
    if (!m_input) {
        return;
    }
    // A copy, because Submit takes a view and the field is emptied before the command runs.
    const std::string line = m_input->text();
    m_input->SetTextSilently("");
    Submit(line);
}

void ProfilerOverlay::OnEnabled()
{
    m_since = 0;
    m_frames = 0;
    Show();
}

void ProfilerOverlay::OnFrame()
{
    // Unscaled, so that slowing or pausing the game's time does not bend the figures.
    m_since += Time::unscaledDelta();
    ++m_frames;
    if (m_since >= kRefreshSeconds) {
        Show();
        // Reset after Show, which reads both sums.
        m_since = 0;
        m_frames = 0;
    }
}

void ProfilerOverlay::Show()
{
    if (!m_text) {
        return;
    }
    // So it is just after enabling, until the first interval is full.
    if (m_frames == 0) {
        m_text->SetText("FPS --");
        return;
    }
    // 30 frames in 0.5 seconds give 60 FPS and 16.7 ms: averages over the interval, not the last
    // frame's figures.
    const float fps = m_since > 0 ? static_cast<float>(m_frames) / m_since : 0;
    const float milliseconds = m_frames > 0 ? m_since * 1000 / static_cast<float>(m_frames) : 0;
    const double heapMb = static_cast<double>(MemoryFigures::Measure().usedHeapSize) / (1024.0 * 1024.0);
    m_text->SetText(fmt::format("FPS {:.0f}  {:.1f} ms  heap {:.1f} MB", fps, milliseconds, heapMb));
}

} // namespace Engine
