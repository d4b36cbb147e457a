// NearestName: the known name a mistyped one was most likely meant to be, for "did you mean" hints.
#pragma once

#include <optional>
#include <span>
#include <string_view>

// The first of known nearest to name without regard to ASCII case, counting a swap of two neighbours
// as one edit; none when even that one is more than a third of its length (at least one edit) away.
std::optional<std::string_view> NearestName(std::string_view name, std::span<const std::string_view> known);
