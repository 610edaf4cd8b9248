#pragma once

namespace Journey {

/// The life of a client process: it runs the real client on the driven clock, one frame for each request of the runner.
///
/// Requests are `{"verb": ..., ...}`, the first of them "start". Each is answered by `{"result": ...}` or
/// `{"failure": reason}`; entries of the log go out at any time as `{"log": text, "isError": ...}`, and the windows as
/// they open as `{"window": id, "cause": "tap"}` (see Sightings).
int RunPuppet();

} // namespace Journey
