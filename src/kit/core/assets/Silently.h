#pragma once

#include <exception>

namespace OrvenKit {

/// Runs an optional step whose failure is of no concern to the caller or the log.
template <class Step>
void Silently(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
        return;
    }
}

} // namespace OrvenKit
