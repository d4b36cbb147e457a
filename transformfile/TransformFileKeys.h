// The keys of a transformation file: their names, defaults, and how a number value is read and passed
// to the transform group. The loader and the job check both read values through these, so the check
// accepts exactly what a load accepts.
#pragma once

#include "geometry/TransformGroup.h"

#include <array>
#include <string_view>

inline constexpr std::string_view kGlobalSection = "Global";
inline constexpr std::string_view kSourceDirKey = "SourceDir";
inline constexpr std::string_view kDestDirKey = "DestDir";
inline constexpr std::string_view kTransformCountKey = "nTransforms";
inline constexpr std::string_view kLogFileNameKey = "LogFileName";
inline constexpr std::string_view kLogLevelKey = "LogLevel";

inline constexpr std::string_view kMatchKey = "match";
inline constexpr std::string_view kSubstituteKey = "substitute";
inline constexpr std::string_view kTBitmapKey = "tbitmap";

struct NumberKey {
    std::string_view key;
    std::string_view defaultValue;
    // How many numbers the value must hold: 3, 2 or 1.
    int count;
    bool (CTransformGroup::*setter)(double, double, double);
};

// In the order they are read; a rejection stops at the first bad one, so the order is visible.
inline constexpr std::array<NumberKey, 10> kNumberKeys = {{
    {"scale", "( 1.0 , 1.0 , 1.0 )", 3, &CTransformGroup::SetScale},
    {"rotate", "( 0.0 , 0.0 , 0.0 )", 3, &CTransformGroup::SetRotate},
    {"translate", "( 0.0 , 0.0 , 0.0 )", 3, &CTransformGroup::SetTranslate},
    {"minimum", "( -999.0 , -999.0 , -999.0 )", 3, &CTransformGroup::SetMinimum},
    {"maximum", "( 999.0 , 999.0 , 999.0 )", 3, &CTransformGroup::SetMaximum},
    {"tscale", "( 1.0 , 1.0 )", 2, &CTransformGroup::SetTScale},
    {"trotate", "( 0.0 )", 1, &CTransformGroup::SetTRotate},
    {"ttranslate", "( 0.0 , 0.0 )", 2, &CTransformGroup::SetTTranslate},
    {"tminimum", "( -999.0 , -999.0 )", 2, &CTransformGroup::SetTMinimum},
    {"tmaximum", "( 999.0 , 999.0 )", 2, &CTransformGroup::SetTMaximum},
}};
// Read after tbitmap, the last key of a group.
inline constexpr NumberKey kPositionKey = {"position", "( -999.0 , -999.0 , -999.0 )", 3,
                                           &CTransformGroup::SetPosition};

// The numbers of value under key's pattern ("( %lf , %lf , %lf )" and shorter); false when it holds
// fewer than key.count, and the group is then rejected.
bool ReadNumbers(std::string_view value, const NumberKey& key, std::array<double, 3>& numbers);

// Calls key's setter: three numbers as they are, two as (a, b, 0), the one angle as (0, 0, a).
void ApplyNumbers(CTransformGroup& group, const NumberKey& key, const std::array<double, 3>& numbers);
