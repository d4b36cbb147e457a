// CScopedTransformTable: the transform table holds the given groups (none by default) for as long as
// it lives; at its end the table is empty again and no transformation file counts as loaded, whatever
// a load in between put there.
#pragma once

#include "transformfile/TransformTable.h"

#include <algorithm>
#include <memory>
#include <vector>

class CScopedTransformTable {
public:
    explicit CScopedTransformTable(const std::vector<CTransformGroup>& groups = {}) { Fill(groups); }
    ~CScopedTransformTable() {
        FreeTransformTable();
        g_strLoadedTransformFile.clear();
    }
    CScopedTransformTable(const CScopedTransformTable&) = delete;
    CScopedTransformTable& operator=(const CScopedTransformTable&) = delete;

    // The table holds these groups from now on, as a load would have left them.
    void Fill(const std::vector<CTransformGroup>& groups) {
        FreeTransformTable();
        if (!groups.empty()) {
            g_nTransforms = static_cast<int>(groups.size());
            g_pTransforms = std::make_unique<CTransformGroup[]>(groups.size());
            std::copy(groups.begin(), groups.end(), g_pTransforms.get());
        }
    }
};
