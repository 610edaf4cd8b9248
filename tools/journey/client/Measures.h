#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Journey {

/// The processor time that the calling thread has used so far.
std::chrono::nanoseconds ThreadProcessorTime();

/// What kept the calling thread off a processor so far: the time it stood ready to run while others held them (the
/// scheduler's run delay), the switches away from it that it asked for by waiting (on a lock, a file, a sleep) and
/// those forced on it; and, for the whole client, the loads that met a bundle's job that a worker had begun, and the
/// time they waited for it, with those that ran the job themselves because no worker had begun it.
struct ThreadWaits {
    std::chrono::nanoseconds runnable{};
    int64_t switchesAsked = 0;
    int64_t switchesForced = 0;
    int64_t bundleJobsWaited = 0;
    std::chrono::nanoseconds bundleJobWaits{};
    int64_t bundleJobsRunHere = 0;

    static ThreadWaits Now();
    ThreadWaits operator-(const ThreadWaits& before) const;
    ThreadWaits& operator+=(const ThreadWaits& more);
};

/// Marks the start of a frame for a timed opening's waits. A frame that no opening waits for reads nothing.
void BeginFrameTime();

/// Counts the real time that one frame of the client took, from its start to the picture handed to the window, and
/// the processor time of the main thread in it, which leaves out what the journey's runner does between frames.
void RecordFrameTime(std::chrono::steady_clock::duration time, std::chrono::nanoseconds processor);

/// The bytes of the heap that those frame times hold. They are the journey's, not the game's, and grow by eight bytes
/// a frame until the next Begin, their list doubling at times: a count of what the game holds leaves them out.
size_t FrameTimeBytes();

/// Brings the canvases' meshes up to date and builds the draw lists of every camera and of the overlay, as a picture
/// for the window does.
void BuildDrawLists();

/// Times a window's opening, from the request to the draw lists of the first picture after it: the request runs
/// within the call, and the next frame ends the measure. Meant for a client without a window, which draws nothing:
/// the lists are then built after the frame as a picture builds them, and the driver's work is left out. In a window,
/// the frame's time holds the driver's drawing too.
void TimeOpening(const std::function<void()>& request);

/// The same for an opening that a frame brings about, such as a tap's or an answer's: the measure is of the first
/// frame after which `hasOpened` holds, with its picture's draw lists.
void TimeOpeningWhen(std::function<bool()> hasOpened);

} // namespace Journey
