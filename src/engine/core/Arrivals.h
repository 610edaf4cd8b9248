#pragma once

#include <cstdint>

/// What another thread hands to the main thread, such as a server's reply, a finished download or a worker's result,
/// is seen there from the next frame on when the clock is driven, never within the frame that it came in. A reply that
/// came in while the frame ran would otherwise be taken by the frame or left to the next one as the machine's speed
/// had it, and a driven run played again would part from the first. On the machine's clock it is seen at once.
namespace Engine::Arrivals {

/// Any thread, as it hands something over: the stamp to keep with it.
uint64_t Stamp();

/// Whether what was handed over with `stamp` may be seen in the frame that runs now. Another thread sees it at once,
/// and so does the main thread between frames. A frame that waits for it in place must not ask this.
bool IsDue(uint64_t stamp);

/// The frame loop, as a frame begins and as it ends.
void BeginFrame();
void EndFrame();

} // namespace Engine::Arrivals
