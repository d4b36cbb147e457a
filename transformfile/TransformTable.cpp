/*
 * Defines the transform table's globals and a view of them that stays empty while the count is
 * zero or less or no array is held.
 */
#include "transformfile/TransformTable.h"

int g_nTransforms = 0;
std::unique_ptr<CTransformGroup[]> g_pTransforms;
std::string g_strLoadedTransformFile;

std::span<CTransformGroup> TransformTable() {
    if (g_nTransforms <= 0 || !g_pTransforms) {
        return {};
    }
    return {g_pTransforms.get(), static_cast<std::size_t>(g_nTransforms)};
}

void FreeTransformTable() {
    // Leaves g_strLoadedTransformFile unchanged.
    g_pTransforms.reset();
    g_nTransforms = 0;
}
