#include "game/ui/shell/LoadingWindow.h"

#include "engine/core/Arithmetic.h"
#include "game/ui/UI.h"
#include "kit/base/logging/LogFile.h"

#include <cmath>

namespace TansyGame {

namespace {

constexpr int32_t kComplete = 100;

} // namespace

ENGINE_REGISTER(LoadingWindow)
{
    ENGINE_FIELDS(m_TxtProgressValue, m_ImgProgressValue);
}

void LoadingWindow::OnAwake()
{
    SetProgress(0, false);
}

void LoadingWindow::OnEnabled()
{
    m_sparsePictures.Ask(true);
}

void LoadingWindow::OnDisabled()
{
    m_sparsePictures.Ask(false);
    ULogFile::sharedInstance().Log("LoadingWindow close.");
}

void LoadingWindow::SetProgress(float progress, bool autoClose)
{
    const float scaled = progress * kComplete;
    const int32_t percent = std::isfinite(scaled) ? std::clamp(ToInt32(scaled), 0, kComplete) : 0;
    if (std::exchange(m_ProgressValue, percent) != percent) {
        m_TxtProgressValue->SetText(StringUtils::FormatFast("{0}%", percent));
        m_ImgProgressValue->SetFillAmount(progress);
    }
    if (autoClose && percent == kComplete) {
        Close();
    }
}

} // namespace TansyGame
