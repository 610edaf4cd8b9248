#pragma once

#include "engine/scene/Behaviour.h"

#include <deque>
#include <string>

namespace Engine {

class Button;
class InputField;
class Label;
struct LogEntry;

/// The console on the screen: a small button in a corner that opens a panel of the log's last lines, a line to type a
/// command into and a button that runs it. While it lives, what the main thread logs is kept for the panel.
class DebugConsoleWindow final : public Behaviour {
    ENGINE_TYPE(DebugConsoleWindow, Behaviour);

public:
    static constexpr size_t kKeptLines = 400;
    static constexpr size_t kShownLines = 30;
    static constexpr size_t kShownColumns = 84;

    bool isOpen() const;
    void SetOpen(bool open);
    /// Runs a line as the button would.
    void Submit(std::string_view line);
    /// What the panel shows, last line last.
    std::string shownText() const;
    /// Every line that it keeps, whole.
    std::string keptText() const;

    Ref<Button> m_toggle;
    Ref<SceneObject> m_panel;
    Ref<Label> m_output;
    Ref<InputField> m_input;
    Ref<Button> m_run;
    Ref<Button> m_clear;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Keep(const LogEntry& entry);
    void RunTyped();

    std::deque<std::string> m_lines;
    bool m_dirty = true;
};

/// A frame-time and memory monitor: its label shows the frames a second, the frame's milliseconds and the heap in use,
/// twice a second.
class ProfilerOverlay final : public Behaviour {
    ENGINE_TYPE(ProfilerOverlay, Behaviour);

public:
    static constexpr float kRefreshSeconds = 0.5F;

    Ref<Label> m_text;

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    void Show();

    float m_since = 0;
    int32_t m_frames = 0;
};

} // namespace Engine
