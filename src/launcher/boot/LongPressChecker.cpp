/*
 * Watches for three fingers held in place and writes a numbered marker to the log when the hold
 * has lasted long enough. `m_press` carries the start of the hold from one `Update` to the next
 * and is empty while none is running.
 */
#include "launcher/boot/LongPressChecker.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "kit/base/logging/LogFile.h"

namespace Launcher {

namespace {

constexpr int32_t kFingers = 3;
constexpr float kSlackPixels = 8;
constexpr int32_t kLongPressCheckerLeastFrames = 10;
constexpr size_t kRuleLength = 128;

} // namespace

void LongPressChecker::Update()
{
    if (Check()) {
        const std::string rule(kRuleLength, '=');
        ULogFile::sharedInstance().GLog("@Console", "[{0}]\n{1}\n{2}\n{3}", m_consoleLogIndex++, rule, "......", rule);
    }
}

bool LongPressChecker::Check()
{
    if (Input::IsAnyKeyHeld() || Input::touchCount() != kFingers) {
        m_press.reset();
        return false;
    }
    if (Input::WasPointerPressed()) {
        m_press = Press{Time::realNow(), Time::frameCount(), Input::pointerPosition()};
        return false;
    }
    // Measured from where the press began, so slow drift adds up: 8 pixels pass, 9 end the hold
    // until a new press.
    if (m_press && Distance(m_press->position, Input::pointerPosition()) > kSlackPixels) {
        m_press.reset();
    }
    // The frame count keeps a stall from passing for a hold: 5 seconds that span 4 frames are not
    // enough.
    if (!m_press || Time::realNow() - m_press->time < KLongTouchTime ||
        Time::frameCount() - m_press->frame < kLongPressCheckerLeastFrames) {
        return false;
    }
    // Forgotten once reported, so a hold that goes on writes a single marker.
    m_press.reset();
    return true;
}

} // namespace Launcher
