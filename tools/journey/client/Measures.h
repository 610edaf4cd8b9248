#pragma once

#include <chrono>

namespace Journey {

/// Counts the real time that one frame of the client took, from its start to the picture handed to the window.
void RecordFrameTime(std::chrono::steady_clock::duration time);

} // namespace Journey
