#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace OrvenKit {

/// A malformed format, or a specifier that its argument rejects.
class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Numbers under a format specifier, always with a point as the decimal separator.
///
/// A specifier is a letter with an optional count (D digits, E exponent, F decimals, G significant digits, N grouped,
/// P percent, R round trip, X hexadecimal), or a digit pattern such as "000.00", "0.##" or "#,0".
/// A float counts as 7 decimal digits and a double as 15, and those round half away from zero: 2.675f gives "2.68".
namespace NumberFormat {

/// `bytes` is the width of the value's type, which bounds the hexadecimal text of a negative value.
void AppendSigned(std::string& out, int64_t value, size_t bytes, std::string_view specifier);
void AppendUnsigned(std::string& out, uint64_t value, std::string_view specifier);
void AppendReal(std::string& out, float value, std::string_view specifier);
void AppendReal(std::string& out, double value, std::string_view specifier);

} // namespace NumberFormat
} // namespace OrvenKit
