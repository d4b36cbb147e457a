// CLineNumbers: the three numbers of one vertex, texture-vertex or position line, read the first time
// they are asked for, so that every group of a pass that needs them shares one reading (and a group
// that needs none leaves the line unread).
#pragma once

#include "geometry/TransformGroup.h"
#include "model/ModelLineRules.h"

#include <string_view>

class CLineNumbers {
public:
    using Row = CTransformGroup::Row;

    // text: where the numbers are read (for a position line, PositionNumbersText).
    explicit CLineNumbers(std::string_view text) : m_text(text) {}

    // p = [x y z 1] as ReadThreeNumbers reads them; false (p unspecified) when the text holds fewer.
    bool Get(Row& p) {
        if (!m_bRead) {
            m_bRead = true;
            m_bValid = ReadThreeNumbers(m_text, m_values);
        }
        for (int i = 0; i < 4; ++i) {
            p[i] = m_values[i];
        }
        return m_bValid;
    }

private:
    std::string_view m_text;
    Row m_values{};
    bool m_bRead = false;
    bool m_bValid = false;
};
