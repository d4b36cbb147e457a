// What a transform group does, in a few plain lines for the preview's legend: the transforms in force in
// the order they apply, those skipped as within 0.0001 of the identity, the boxes, the bitmap and the
// position. Values are shown as the shortest text that reads back as the value.
#pragma once

#include "geometry/TransformGroup.h"

#include <string>
#include <vector>

std::vector<std::string> DescribeGroup(const CTransformGroup& group);
