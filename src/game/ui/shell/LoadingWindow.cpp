/*
 * Turns a progress from 0 to 1 into a whole percentage and a bar, and asks for sparse pictures
 * while enabled.
 */
#include "game/ui/shell/LoadingWindow.h"

#include "engine/core/Arithmetic.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UIValues.h"
#include "kit/base/logging/LogFile.h"

#include <cmath>

namespace TansyGame {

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
    const float scaled = progress * UIValues::kPercent;
    // 0.5 gives 50; NaN and infinity count as 0, and the rest is clamped.
    const int32_t percent = std::isfinite(scaled) ? std::clamp(ToInt32(scaled), 0, UIValues::kPercent) : 0;
    // The field starts at -1, so even the first 0 is written. Later calls touch the widgets only
    // when the whole percentage changes.
    if (std::exchange(m_ProgressValue, percent) != percent) {
        m_TxtProgressValue->SetText(StringUtils::FormatFast("{0}%", percent));
        m_ImgProgressValue->SetFillAmount(progress);
    }
    if (autoClose && percent == UIValues::kPercent) {
        Close();
    }
}

} // namespace TansyGame
