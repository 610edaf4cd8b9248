#pragma once

#include "engine/core/Dispatcher.h"
#include "engine/core/types/Type.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class Reachability : int32_t { NotReachable, ViaCarrier, ViaLocalNetwork };

/// The small services of the machine that the game runs on. This class is the desktop's; a port or a test derives from
/// it and installs its own. Main thread only.
class Device {
public:
    ENGINE_STRUCT(Device);

    virtual ~Device();

    static Device& current();
    /// Replaces the device for the rest of the run.
    static void Install(std::unique_ptr<Device> device);

    /// Loopback counts as a local network, since the servers may be on this machine.
    virtual Reachability reachability() const;

    /// Without a desktop, the clipboard is the game's own.
    virtual std::string clipboard() const;
    virtual void SetClipboard(std::string_view text);

    /// Whether the system showed an address, told on the main thread at a later frame.
    using OpenAnswer = std::function<void(bool isOpened)>;

    /// Shows a web or mail address in the system's program for it. Any other kind of address is refused, because
    /// addresses come from servers and the system would as readily start a program. The system's word may take
    /// seconds, and the game goes on meanwhile: `answered` hears it, false when nothing was opened, so that the game
    /// can say so.
    void OpenUrl(std::string_view url, OpenAnswer answered = {});
    /// The last address that the game asked to show, whether or not anything showed it.
    const std::string& lastOpenedUrl() const { return m_lastOpenedUrl; }

    /// A vibration that the device was asked to play.
    struct Vibration {
        std::vector<int64_t> milliseconds;
        std::vector<int32_t> amplitudes;
    };

    /// Plays segments of the given lengths at amplitudes from 0 to 255. False when there is no vibrator. This one has
    /// none: it keeps the latest that it was asked to play, and counts them, for a tester to read. Keeping them all
    /// would grow without end in a battle, where every hurt of the hero vibrates.
    virtual bool Vibrate(std::span<const int64_t> milliseconds, std::span<const int32_t> amplitudes);
    /// Empty before the first vibration.
    const Vibration& lastVibration() const { return m_lastVibration; }
    int64_t vibrationCount() const { return m_vibrationCount; }

protected:
    /// The desktop's: hands the address to its opener, which the user's settings lead to the browser or the mail
    /// program, and waits a moment for its word. Without an opener, or when it finds nothing to show the address with,
    /// nothing was opened. Runs on a worker, which it may block; the device outlives it.
    virtual bool Launch(const std::string& url);

private:
    /// Ends the wait for openers that have ended; one that runs the browser itself is left to run.
    void ReapOpeners();

    /// Openers still running, which are waited for once they end. Workers add to them.
    std::mutex m_openersMutex;
    std::vector<int32_t> m_openers;
    /// The launches still waiting for their opener's word, which the device's end waits for.
    std::vector<WorkerTask> m_launches;
    std::string m_clipboard;
    std::string m_lastOpenedUrl;
    Vibration m_lastVibration;
    int64_t m_vibrationCount = 0;
};

} // namespace Engine
