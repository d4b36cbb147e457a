#include "platform/FormatFixed7.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr std::uint64_t kScale = 10'000'000; // 10^7: seven decimals
// Below this magnitude round(|value| * 10^7) fits comfortably in 64 bits.
constexpr double kDirectLimit = 1e11;
// Below this magnitude |value| * 10^7 < 2^33, where the product in double is within 2^-21 of the exact
// one (half its unit in the last place), so it rounds alike unless it lies that near a tie.
constexpr double kQuickLimit = 858.0;
constexpr double kQuickMargin = 0x1p-20;
// Added to a double in [0, 2^52), it leaves the nearest integer (ties to even) in the mantissa.
constexpr double kTwoTo52 = 0x1p52;

// round(magnitude * 10^7), ties to even, for 0 <= magnitude < kQuickLimit, from the product in double;
// false when that product lies too near a tie to tell which way the exact one rounds. Rounding by an
// addition keeps the work short: a conversion to an integer and back takes far longer.
bool QuickScaledMagnitude(double magnitude, std::uint64_t& scaled) {
    const double product = magnitude * 1e7;
    const double shifted = product + kTwoTo52;
    if (std::fabs(product - (shifted - kTwoTo52)) >= 0.5 - kQuickMargin) {
        return false;
    }
    scaled = std::bit_cast<std::uint64_t>(shifted) & ((std::uint64_t{1} << 52) - 1);
    return true;
}

// round(|value| * 10^7), ties to even, for a finite |value| < kDirectLimit.
std::uint64_t ScaledMagnitude(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // |value| = mantissa * 2^exponent, and exponent < 0 since |value| < 2^52.
    const int shift = -exponent;
    // mantissa * 10^7 < 2^77, so from a shift of 78 on the product is below half a unit.
    if (shift > 77) {
        return 0;
    }
    const Uint128 product = static_cast<Uint128>(mantissa) * kScale;
    // Rounding to nearest with ties to even, without a branch: adding just under half a unit, plus one
    // when the truncated quotient is odd, carries into the quotient exactly when it must round up.
    const Uint128 halfBelow = (static_cast<Uint128>(1) << (shift - 1)) - 1;
    const Uint128 odd = (product >> shift) & 1;
    return static_cast<std::uint64_t>((product + halfBelow + odd) >> shift);
}

// The digits are gathered in a register and stored in one piece: bytes stored one by one and then read
// back together (as the line is copied on) would stall the read until the stores are done.
static_assert(std::endian::native == std::endian::little);

// The text of each integer below 1000 without leading zeros, as the bytes of a little-endian word:
// the digits from the lowest byte on, the length in the highest.
constexpr auto kSmallIntegers = [] {
    std::array<std::uint32_t, 1000> texts{};
    for (std::uint32_t i = 0; i < 1000; ++i) {
        const std::uint32_t digits[3] = {i / 100, i / 10 % 10, i % 10};
        const std::uint32_t length = i >= 100 ? 3 : i >= 10 ? 2 : 1;
        std::uint32_t text = length << 24;
        for (std::uint32_t d = 0; d < length; ++d) {
            text |= ('0' + digits[3 - length + d]) << (8 * d);
        }
        texts[i] = text;
    }
    return texts;
}();

// The integer part without leading zeros; out has room for 20 digits.
char* WriteInteger(char* out, std::uint64_t integer) {
    if (integer >= 1000) {
        return std::to_chars(out, out + 20, integer).ptr;
    }
    const std::uint32_t text = kSmallIntegers[integer];
    std::memcpy(out, &text, sizeof text);
    return out + (text >> 24);
}

// The digits of every number below 10^count, leading zeros included, as the bytes of a little-endian
// word, the first digit lowest: a seven-digit fraction is one of three digits and one of four.
template <std::uint32_t count> constexpr auto DigitTable() {
    std::array<std::uint32_t, count == 3 ? 1000 : 10000> texts{};
    for (std::uint32_t i = 0; i < texts.size(); ++i) {
        std::uint32_t text = 0;
        for (std::uint32_t d = 0, rest = i; d < count; ++d, rest /= 10) {
            text |= ('0' + rest % 10) << (8 * (count - 1 - d));
        }
        texts[i] = text;
    }
    return texts;
}
constexpr auto kThreeDigits = DigitTable<3>();
constexpr auto kFourDigits = DigitTable<4>();

// Seven digits for fraction < 10^7, and one byte more that the caller writes over.
void WriteFraction(char* out, std::uint32_t fraction) {
    const std::uint64_t word = kThreeDigits[fraction / 10'000] | std::uint64_t{kFourDigits[fraction % 10'000]}
                                                                     << 24;
    std::memcpy(out, &word, sizeof word);
}

} // namespace

char* FormatFixed7(char* first, double value) {
    const double magnitude = std::fabs(value);
    std::uint64_t scaled = 0;
    if (!(magnitude < kQuickLimit) || !QuickScaledMagnitude(magnitude, scaled)) {
        if (!(magnitude < kDirectLimit)) {
            return FormatFixed(first, value, 7);
        }
        scaled = ScaledMagnitude(value);
    }
    char* out = first;
    *out = '-';
    out += std::signbit(value) ? 1 : 0;
    out = WriteInteger(out, scaled / kScale);
    *out++ = '.';
    WriteFraction(out, static_cast<std::uint32_t>(scaled % kScale));
    return out + 7;
}
