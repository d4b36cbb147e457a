/*
 * Reads a number key's value with the pattern for its count, then passes the numbers to that key's
 * CTransformGroup setter.
 */
#include "transformfile/TransformFileKeys.h"

#include "platform/NumberText.h"

namespace {

// Indexed by how many numbers a key takes; index 0 is never used for any key in the table.
constexpr std::string_view kPatterns[] = {"", "( %lf )", "( %lf , %lf )", "( %lf , %lf , %lf )"};

} // namespace

bool ReadNumbers(std::string_view value, const NumberKey& key, std::array<double, 3>& numbers) {
    // Zeroing first makes the slots a pattern does not fill hold 0.
    numbers = {};
    // The read succeeds only if the scan filled every number the key needs.
    return ScanDoubles(value, kPatterns[key.count], numbers.data(), key.count) >= key.count;
}

void ApplyNumbers(CTransformGroup& group, const NumberKey& key, const std::array<double, 3>& numbers) {
    switch (key.count) {
    case 1:
        // The one-number key is the texture rotation, an angle about the third axis.
        (group.*key.setter)(0.0, 0.0, numbers[0]);
        break;
    case 2:
        (group.*key.setter)(numbers[0], numbers[1], 0.0);
        break;
    default:
        (group.*key.setter)(numbers[0], numbers[1], numbers[2]);
        break;
    }
}
