// The preview picture of one (source, group) pair as SVG: three orthographic views of the vertices in
// each node's own coordinates (x-y from above, x-z from the front, y-z from the side) with the faces as
// a wireframe, before in grey and after in colour, the vertices inside the box marked and the box
// clipped to the view; the node positions and their moves; a u-v view when the group changes texture
// vertices; the legend, the group and the counts. Same model and group, same bytes.
#pragma once

#include "geometry/TransformGroup.h"
#include "preview/PreviewModel.h"

#include <string>

struct CPreviewCaption {
    std::string m_strSource; // as given
    std::string m_strOutput; // the output path the run forms
    int m_nGroup = 0;        // the section's number: s0, s1, ...
};

std::string RenderPreviewPicture(const CPreviewModel& model, const CTransformGroup& group,
                                 const CPreviewCaption& caption);
