#pragma once

/// Threads that end a process which has stopped making progress, and end with the run. The boot's goes by the engine's
/// clock, which is the machine's unless a test drives it; the quit's by the machine's alone, since a driven clock
/// stands still once the frames have stopped.
namespace Launcher::Watchdogs {

/// Crashes the process, so that it leaves a report, unless `ReportAwake` comes within 30 seconds.
void WatchBoot();
void ReportAwake();

/// Aborts the process unless the run ends within five seconds. With `kill` it does not wait for that.
void WatchQuit(bool kill);

} // namespace Launcher::Watchdogs
