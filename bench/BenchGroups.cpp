/*
 * Builds the transform group the benchmarks rewrite with: every model matched, fixed scale,
 * rotation and translation, and texture scale only when textured.
 */
#include "BenchGroups.h"

#include "transformfile/TransformFileLoader.h"

CTransformGroup MakeBenchGroup(const std::string& substitute, bool textured) {
    CTransformGroup group = DefaultTransformGroup("*", substitute);
    group.SetScale(1.25, 0.8, 1.5);
    group.SetRotate(10.0, 20.0, 30.0);
    group.SetTranslate(0.5, -1.0, 2.0);
    if (textured) {
        group.SetTScale(0.5, 2.0);
    }
    return group;
}
