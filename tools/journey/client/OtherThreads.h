#pragma once

#include <chrono>

namespace Journey {

/// Waits until every other thread of this process and of its parent, which hosts the development server, is asleep,
/// or for `limit` of real time. The driven clock would otherwise race ahead of sockets, files and workers, and every
/// time-out in the game would expire.
void WaitForOtherThreads(std::chrono::milliseconds limit);

/// How long the last wait lasted, of real time: a frame with nothing to wait for waits only as long as the look takes.
std::chrono::nanoseconds LastWaitForOtherThreads();

} // namespace Journey
