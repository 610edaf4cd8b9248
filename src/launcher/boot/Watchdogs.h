#pragma once

/// Threads that end a process which has stopped making progress. They go by the wall clock, and end with the run.
namespace Launcher::Watchdogs {

/// Crashes the process, so that it leaves a report, unless `ReportAwake` comes within 30 seconds.
void WatchBoot();
void ReportAwake();

/// Aborts the process unless the run ends within five seconds. With `kill` it does not wait for that.
void WatchQuit(bool kill);

} // namespace Launcher::Watchdogs
