/*
 * Turns numbers into text by way of decimal digits: a finite value becomes a row of digits with a
 * point position, and rounding, scaling and layout then work on those digits instead of on binary
 * arithmetic. A specifier made of a letter and at most two digits picks a set layout, and anything
 * else is walked as a digit pattern. Integers settle D and X before sharing the other letters with
 * reals, while reals settle R and non-finite values themselves. Functions that round or scale take
 * the digits by value, so the caller's number stays intact.
 */
#include "kit/base/runtime/text/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace OrvenKit::NumberFormat {
namespace {

constexpr int kFloatDigits = 7;
constexpr int kNumberFormatDoubleDigits = 15;
// The largest uint64_t has 20 digits, so G without a count never rounds an integer.
constexpr int kIntegerDigits = 20;
constexpr int kDefaultDecimals = 2;
constexpr int kDefaultExponentDecimals = 6;
// Compared with `point`, which is one above the printed exponent: 0.0001 has point -3 and stays
// plain, 0.00001 has point -4 and becomes 1E-05.
constexpr int kSmallestPlainExponent = -4;

/// A number in decimal: 0.d1d2d3... times ten to the power of `point`. Zero has no digits and no sign.
class NumberFormatDigits {
public:
    static NumberFormatDigits OfInteger(uint64_t magnitude, bool negative)
    {
        NumberFormatDigits number;
        number.m_count = static_cast<int>(std::to_chars(number.begin(), number.end(), magnitude).ptr - number.begin());
        // Taken before the closing zeros go, so that trimming leaves the value alone: 1200 becomes
        // "12" with point 4.
        number.m_point = number.m_count;
        number.m_negative = negative;
        number.TrimZeros();
        return number;
    }

    /// Without a count: as few digits as read back to the same value.
    template <class Real>
    static NumberFormatDigits OfReal(Real value, std::optional<int> significant)
    {
        std::array<char, 40> buffer{};
        char* const first = buffer.data();
        char* const last = first + buffer.size() - 1;
        constexpr auto kForm = std::chars_format::scientific;
        // The precision counts only digits after the point, and the scientific form has one before
        // it, hence the minus one.
        const char* const end = significant ? std::to_chars(first, last, std::abs(value), kForm, *significant - 1).ptr
                                            : std::to_chars(first, last, std::abs(value), kForm).ptr;
        NumberFormatDigits number;
        const char* c = first;
        // Stops only at the 'e', so the value must be finite; AppendRealOf deals with infinities
        // and NaN beforehand.
        for (; *c != 'e'; ++c) {
            if (*c != '.') {
                number.m_digits[static_cast<size_t>(number.m_count++)] = *c;
            }
        }
        // from_chars accepts a minus but not a plus, so a plus is stepped over.
        std::from_chars(c + (c[1] == '+' ? 2 : 1), end, number.m_point);
        // The text reads d.ddd but the digits here read 0.dddd, so the point lies one higher:
        // 2.675e+00 gives "2675" with point 1.
        ++number.m_point;
        number.m_negative = value < 0;
        number.TrimZeros();
        return number;
    }

    int count() const { return m_count; }
    int point() const { return m_point; }
    bool negative() const { return m_negative; }
    // An index outside the stored digits reads as '0'. Leading zeros, padded decimals and the end
    // of the loop in Increment all rely on this.
    char At(int index) const { return index >= 0 && index < m_count ? m_digits[static_cast<size_t>(index)] : '0'; }

    void Scale(int powerOfTen) { m_point += m_count > 0 ? powerOfTen : 0; }
    void RoundToDecimals(int decimals) { RoundToDigits(m_point + decimals); }

    // Looks only at the first dropped digit. `kept` may be zero or negative for small numbers: 0.6
    // without decimals keeps 0 digits, sees the '6' and becomes 1, while 0.04 keeps -1, reads '0'
    // there and becomes zero.
    void RoundToDigits(int kept)
    {
        if (kept >= m_count) {
            return;
        }
        const bool up = At(kept) >= '5';
        m_count = std::max(kept, 0);
        if (up) {
            Increment();
        }
        TrimZeros();
    }

private:
    char* begin() { return m_digits.data(); }
    char* end() { return m_digits.data() + m_digits.size(); }

    // A nine that carries is simply dropped, since a missing digit reads as zero: "1299" becomes
    // "13" with the same point. If nothing is left, as with "999", the result is a single 1 one
    // place higher.
    void Increment()
    {
        while (At(m_count - 1) == '9') {
            --m_count;
        }
        if (m_count > 0) {
            ++m_digits[static_cast<size_t>(m_count - 1)];
            return;
        }
        m_digits[0] = '1';
        m_count = 1;
        ++m_point;
    }

    void TrimZeros()
    {
        while (m_count > 0 && At(m_count - 1) == '0') {
            --m_count;
        }
        if (m_count == 0) {
            m_point = 0;
            m_negative = false;
        }
    }

    // Holds the 20 digits of a uint64_t as well as the 17 that a double may need.
    std::array<char, 24> m_digits{};
    int m_count = 0;
    int m_point = 0;
    bool m_negative = false;
};

/// A specifier of the letter-and-count kind.
struct Standard {
    char letter = 'G';
    bool lowerCase = false;
    std::optional<int> count;
};

// Chooses between the two kinds of specifier: "f2" gives F, lower case and 2, while "0.00" or
// "F123" gives nothing and is then read as a pattern. The letter's meaning is not checked, so "Q"
// passes here and throws in AppendStandard.
std::optional<Standard> ParseStandard(std::string_view specifier)
{
    if (specifier.empty()) {
        return Standard{};
    }
    const char first = specifier.front();
    const bool lowerCase = first >= 'a' && first <= 'z';
    const std::string_view count = specifier.substr(1);
    if (!(lowerCase || (first >= 'A' && first <= 'Z')) || count.size() > 2 ||
        count.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    Standard standard{lowerCase ? static_cast<char>(first - 'a' + 'A') : first, lowerCase, std::nullopt};
    if (!count.empty()) {
        std::from_chars(count.data(), count.data() + count.size(), standard.count.emplace());
    }
    return standard;
}

void AppendSign(std::string& out, const NumberFormatDigits& number)
{
    if (number.negative()) {
        out += '-';
    }
}

/// Writes the whole digits from the place `from` down to the place `to`; the units are place 1.
void AppendPlaces(std::string& out, const NumberFormatDigits& number, int from, int to, bool grouped)
{
    for (int place = from; place >= to; --place) {
        // For 1234.5 the digits are "12345" and the point is 4: place 4 reads index 0, and place
        // 0, the first decimal, reads index 4.
        out += number.At(number.point() - place);
        if (grouped && place > 1 && place % 3 == 1) {
            out += ',';
        }
    }
}

void AppendFixed(std::string& out, NumberFormatDigits number, int decimals, bool grouped = false, int wholeDigits = 1)
{
    // Comes before the sign and the width because it can change both: 9.99 with one decimal grows
    // to 10.0, and -0.001 with two loses its minus.
    number.RoundToDecimals(decimals);
    AppendSign(out, number);
    AppendPlaces(out, number, std::max({number.point(), wholeDigits, 1}), 1, grouped);
    if (decimals > 0) {
        out += '.';
        AppendPlaces(out, number, 0, 1 - decimals, false);
    }
}

void AppendScientific(std::string& out, NumberFormatDigits number, int decimals, bool lowerCase, int exponentDigits)
{
    // The exponent is read after rounding, since a carry raises it: 9.996 with two decimals
    // becomes 1 with point 2, hence 1.00E+001.
    number.RoundToDigits(decimals + 1);
    const int exponent = number.count() > 0 ? number.point() - 1 : 0;
    number.Scale(-exponent);
    AppendFixed(out, number, decimals);
    out += lowerCase ? 'e' : 'E';
    out += exponent < 0 ? '-' : '+';
    AppendFixed(out, NumberFormatDigits::OfInteger(static_cast<uint64_t>(std::abs(exponent)), false), 0, false,
                exponentDigits);
}

void AppendGeneral(std::string& out, NumberFormatDigits number, int significant, int plainUpTo, bool lowerCase)
{
    // Rounding can push a number over the limit: 9999999.6 at seven digits gets point 8 and prints
    // as 1E+07.
    number.RoundToDigits(significant);
    if (number.point() > plainUpTo || number.point() <= kSmallestPlainExponent) {
        AppendScientific(out, number, number.count() - 1, lowerCase, 2);
    } else {
        AppendFixed(out, number, std::max(number.count() - number.point(), 0));
    }
}

void AppendStandard(std::string& out, NumberFormatDigits number, const Standard& standard, int typeDigits)
{
    switch (standard.letter) {
    case 'E':
        AppendScientific(out, number, standard.count.value_or(kDefaultExponentDecimals), standard.lowerCase, 3);
        break;
    case 'F':
    case 'N':
        AppendFixed(out, number, standard.count.value_or(kDefaultDecimals), standard.letter == 'N');
        break;
    case 'G': {
        // A count of 0 means the same as no count.
        const int significant = standard.count.value_or(0) > 0 ? *standard.count : typeDigits;
        AppendGeneral(out, number, significant, significant, standard.lowerCase);
        break;
    }
    case 'P':
        number.Scale(2);
        AppendFixed(out, number, standard.count.value_or(kDefaultDecimals), true);
        out += " %";
        break;
    default:
        // D and X for a real and R for an integer also end here, before anything has been
        // appended.
        throw FormatError("Format specifier was invalid.");
    }
}

bool IsPlaceholder(char c)
{
    return c == '0' || c == '#';
}

int CountPlaceholders(std::string_view pattern)
{
    return static_cast<int>(std::ranges::count_if(pattern, IsPlaceholder));
}

void AppendWholePattern(std::string& out, const NumberFormatDigits& number, std::string_view pattern)
{
    // From the first '0' on, each placeholder must show a digit; a '#' before it shows one only if
    // the number reaches that far.
    const size_t firstZero = std::min(pattern.find('0'), pattern.size());
    const int shown = std::max(number.point(), CountPlaceholders(pattern.substr(firstZero)));
    const bool grouped = pattern.find(',') != std::string_view::npos;

    // The first placeholder also takes the digits that have none of their own.
    int next = shown;
    int place = CountPlaceholders(pattern);
    for (const char c : pattern) {
        if (IsPlaceholder(c)) {
            // Under "#,##0", 12345 starts with `next` 5 and `place` 4, so the first '#' writes
            // "12,". For 7, `next` stays at 1 and nothing is written until `place` comes down to
            // 1.
            AppendPlaces(out, number, next, place, grouped);
            next = std::min(next, --place);
        } else if (c != ',') {
            out += c;
        }
    }
}

void AppendFractionPattern(std::string& out, const NumberFormatDigits& number, std::string_view pattern)
{
    // Decimals up to the last '0' are required. Without a '0', npos + 1 wraps to 0 and none are.
    const int required = CountPlaceholders(pattern.substr(0, pattern.rfind('0') + 1));
    const int shown = std::max(number.count() - number.point(), required);
    if (shown > 0) {
        out += '.';
    }
    int decimal = 0;
    for (const char c : pattern) {
        // Literals are written even when no decimal is: 0.5 under "0.##%" gives "50%".
        if (!IsPlaceholder(c)) {
            out += c;
        } else if (decimal < shown) {
            out += number.At(number.point() + decimal++);
        }
    }
}

void AppendPattern(std::string& out, NumberFormatDigits number, std::string_view pattern)
{
    const size_t dot = pattern.find('.');
    const std::string_view whole = pattern.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);

    // Each '%' multiplies by a hundred, and this must precede the rounding: 0.256 under "0%"
    // becomes 25.6 and then 26%.
    number.Scale(2 * static_cast<int>(std::ranges::count(pattern, '%')));
    number.RoundToDecimals(CountPlaceholders(fraction));
    AppendSign(out, number);
    AppendWholePattern(out, number, whole);
    // A pattern such as ".00" has no place for whole digits, so they go just before the point:
    // 12.5 gives "12.50".
    if (CountPlaceholders(whole) == 0 && dot != std::string_view::npos) {
        AppendPlaces(out, number, number.point(), 1, false);
    }
    AppendFractionPattern(out, number, fraction);
}

void AppendHexadecimal(std::string& out, uint64_t bits, const Standard& standard)
{
    const std::string_view alphabet = standard.lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    const auto start = static_cast<std::ptrdiff_t>(out.size());
    // Digits come out lowest first and are reversed afterwards, from `start` only, to spare the
    // text already in `out`. At least one is written, so zero gives "0".
    for (int written = 0; bits != 0 || written < std::max(standard.count.value_or(1), 1); ++written, bits >>= 4) {
        out += alphabet[bits & 0xF];
    }
    std::reverse(out.begin() + start, out.end());
}

void AppendInteger(std::string& out, const NumberFormatDigits& number, uint64_t bits, std::string_view specifier)
{
    const std::optional<Standard> standard = ParseStandard(specifier);
    if (!standard) {
        AppendPattern(out, number, specifier);
    } else if (standard->letter == 'X') {
        AppendHexadecimal(out, bits, *standard);
    } else if (standard->letter == 'D') {
        // The count is a minimum width without the sign: -42 under "D5" gives "-00042".
        AppendFixed(out, number, 0, false, standard->count.value_or(1));
    } else {
        AppendStandard(out, number, *standard, kIntegerDigits);
    }
}

template <class Real>
void AppendRealOf(std::string& out, Real value, std::string_view specifier, int typeDigits)
{
    // The specifier is not even parsed for these values, so a bad one does not throw.
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    constexpr int kAllDigits = std::numeric_limits<Real>::max_digits10;
    const std::optional<Standard> standard = ParseStandard(specifier);
    if (!standard) {
        AppendPattern(out, NumberFormatDigits::OfReal(value, typeDigits), specifier);
    } else if (standard->letter == 'R') {
        // The shortest round-trip text never exceeds `kAllDigits`, so no digit is rounded away
        // here.
        AppendGeneral(out, NumberFormatDigits::OfReal(value, std::nullopt), kAllDigits, typeDigits, false);
    } else {
        // Digits beyond the type's usual precision are read only on request, as they expose the
        // binary remainder: 2.675f lies slightly below 2.675. E compares with >= because it shows
        // one digit more than its count.
        const int asked = standard->count.value_or(0);
        const bool wantsMore =
            (standard->letter == 'G' && asked > typeDigits) || (standard->letter == 'E' && asked >= typeDigits);
        AppendStandard(out, NumberFormatDigits::OfReal(value, wantsMore ? kAllDigits : typeDigits), *standard,
                       typeDigits);
    }
}

} // namespace

void AppendSigned(std::string& out, int64_t value, size_t bytes, std::string_view specifier)
{
    const auto bits = static_cast<uint64_t>(value);
    // `bytes` must be 1 to 8, as 0 would shift by the full 64 bits. With 1, the mask is 0xFF and
    // -1 prints as "FF" under X.
    const uint64_t mask = ~uint64_t{0} >> (8 * (sizeof(uint64_t) - bytes));
    // Negating the unsigned bits also gives the right magnitude for the lowest int64_t, whose
    // signed negation would overflow.
    AppendInteger(out, NumberFormatDigits::OfInteger(value < 0 ? 0 - bits : bits, value < 0), bits & mask, specifier);
}

void AppendUnsigned(std::string& out, uint64_t value, std::string_view specifier)
{
    AppendInteger(out, NumberFormatDigits::OfInteger(value, false), value, specifier);
}

void AppendReal(std::string& out, float value, std::string_view specifier)
{
    AppendRealOf(out, value, specifier, kFloatDigits);
}

void AppendReal(std::string& out, double value, std::string_view specifier)
{
    AppendRealOf(out, value, specifier, kNumberFormatDoubleDigits);
}

} // namespace OrvenKit::NumberFormat
