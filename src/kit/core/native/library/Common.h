#pragma once

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

/// What the library's own files share.
namespace OrvenKit::NativeCore::Library {

inline constexpr int32_t kFailed = -1;

/// The border of the library: what `operation` throws becomes the C error number and the result `failure`.
template <class Result, class Operation>
Result Attempt(Result failure, Operation operation)
{
    int error = EIO;
    try {
        return operation();
    } catch (const std::system_error& thrown) {
        error = thrown.code().value();
    } catch (const std::exception&) {
        // Damaged data, which has no number of its own.
    }
    errno = error;
    return failure;
}

[[noreturn]] inline void Fail(std::errc error)
{
    throw std::system_error(std::make_error_code(error));
}

/// Throws for a size that the library's results cannot hold.
inline int32_t CheckedSize(uint64_t size)
{
    if (!std::in_range<int32_t>(size)) {
        Fail(std::errc::value_too_large);
    }
    return static_cast<int32_t>(size);
}

/// Throws when the disk-space hook refuses.
void RequireDiskSpace(int32_t usage, int32_t size, void* context);

} // namespace OrvenKit::NativeCore::Library
