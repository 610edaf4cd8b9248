#pragma once

#include <stdexcept>
#include <string>

namespace Pack {

/// Something wrong with the content. Reads "file:line: reason", a line for each fault.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& where, const std::string& reason) : runtime_error(where + ": " + reason) {}
    explicit ContentError(const std::string& report) : runtime_error(report) {}
};

} // namespace Pack
