/*
 * Builds and applies one transform group. Each setter fills a 4 x 4 matrix through SetRows and
 * sets a near-identity flag; a flagged product is skipped by the Apply functions. The Transform
 * functions test the untransformed point against the group's box before applying. Every product
 * goes through MultiplyRow, which sums from +0.0 over ascending k. The MovesAs comparisons decide
 * whether two groups write a line identically by comparing flags and the raw bits of each matrix
 * and box that line passes through.
 */
#include "geometry/TransformGroup.h"

#include "platform/TextUtil.h"
#include "support/RunLog.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// Fills all sixteen elements, so a matrix means exactly what its rows say.
void SetRows(CMatrix& m, const double (&rows)[4][4]) {
    // SetAt takes the column first and then the row, so rows[3] lands in the last row;
    // GetTranslate and GetPosition read it back with GetAt(i, 3).
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            m.SetAt(col, row, rows[row][col]);
        }
    }
}

// Rotation about z by gamma radians, counter-clockwise in the x-y plane.
CMatrix RotationZ(double gamma) {
    // For a row [x y z 1] this gives x' = x cos - y sin and y' = x sin + y cos; at 90 degrees, [1
    // 0 0 1] becomes about [0 1 0 1].
    CMatrix rz(4, 4);
    SetRows(rz, {{std::cos(gamma), std::sin(gamma), 0, 0},
                 {-std::sin(gamma), std::cos(gamma), 0, 0},
                 {0, 0, 1, 0},
                 {0, 0, 0, 1}});
    return rz;
}

// A value within 0.0001 of the target counts as exact, so a scale of 1.00005 is never applied at
// all; a NaN never counts.
bool NearOne(double v) {
    return 0.9999 < v && v < 1.0001;
}
bool NearZero(double v) {
    return -0.0001 < v && v < 0.0001;
}

// The same size and the same bits in every element (a NaN equals itself, 0 differs from -0).
bool SameBits(const CMatrix& a, const CMatrix& b) {
    // memcmp compares raw doubles, so two NaN with the same bits match while 0.0 and -0.0 do not;
    // the && has already checked that both sizes agree before the compare.
    return a.GetCols() == b.GetCols() && a.GetRows() == b.GetRows() &&
           std::memcmp(a.GetData(), b.GetData(),
                       sizeof(double) * static_cast<std::size_t>(a.GetCols()) *
                           static_cast<std::size_t>(a.GetRows())) == 0;
}

// One transform of the chain: flagged identity in both (then never applied), or the same matrix.
bool SameStep(bool identity, const CMatrix& m, bool otherIdentity, const CMatrix& otherM) {
    // Two flagged steps match even when their matrices differ (scales 1.00002 and 0.99998), since
    // neither is ever applied.
    return identity == otherIdentity && (identity || SameBits(m, otherM));
}

// i is the row of a 3 x 1 box matrix; a NaN v fails both comparisons and so lies outside.
bool Between(const CMatrix& low, const CMatrix& high, int i, double v) {
    return low.GetAt(i, 0) <= v && v <= high.GetAt(i, 0);
}

} // namespace

CTransformGroup::CTransformGroup()
    : m_mScale(4, 4), m_mRotateAngles(4, 1), m_mRotate(4, 4), m_mTranslate(4, 4), m_mMinimum(3, 1),
      m_mMaximum(3, 1), m_mTScale(4, 4), m_mTRotateAngles(4, 1), m_mTRotate(4, 4), m_mTTranslate(4, 4),
      m_mTMinimum(3, 1), m_mTMaximum(3, 1), m_mPosition(4, 4) {}

// With every identity flag false afterwards, any transform whose setter is not called again is
// applied with whatever its matrix still holds; the boxes are kept as well.
void CTransformGroup::Reset() {
    m_strMatch.clear();
    m_strSubstitute.clear();
    m_strTBitmap.clear();
    m_bScaleIdentity = m_bRotateIdentity = m_bTranslateIdentity = false;
    m_bTScaleIdentity = m_bTRotateIdentity = m_bTTranslateIdentity = false;
    m_bHasTBitmap = false;
    m_bPositionUnset = true;
}

bool CTransformGroup::SetMatch(const std::string& match) {
    m_strMatch = ToLower(match);
    return true;
}

bool CTransformGroup::SetSubstitute(const std::string& substitute) {
    m_strSubstitute = ToLower(substitute);
    return true;
}

bool CTransformGroup::SetTBitmap(const std::string& bitmap) {
    m_bHasTBitmap = true;
    m_strTBitmap = ToLower(bitmap);
    return true;
}

bool CTransformGroup::SetScale(double sx, double sy, double sz) {
    m_bScaleIdentity = false;
    SetRows(m_mScale, {{sx, 0, 0, 0}, {0, sy, 0, 0}, {0, 0, sz, 0}, {0, 0, 0, 1}});
    m_bScaleIdentity = NearOne(sx) && NearOne(sy) && NearOne(sz);
    theLog.WriteMatrix(2, "Setting scale matrix ", m_mScale, m_strMatch);
    return true;
}

bool CTransformGroup::SetRotate(double ax, double ay, double az) {
    m_bRotateIdentity = false;
    m_mRotateAngles.SetAt(0, 0, ax);
    m_mRotateAngles.SetAt(1, 0, ay);
    m_mRotateAngles.SetAt(2, 0, az);
    m_mRotateAngles.SetAt(3, 0, 1.0);
    // The x and y angles are negated before their matrices are built; the z angle is not.
    const double alpha = -ax * kDegreesToRadians;
    const double beta = -ay * kDegreesToRadians;
    const double gamma = az * kDegreesToRadians;
    SetRows(m_mRotate, {{1, 0, 0, 0},
                        {0, std::cos(alpha), std::sin(alpha), 0},
                        {0, -std::sin(alpha), std::cos(alpha), 0},
                        {0, 0, 0, 1}});
    CMatrix ry(4, 4);
    SetRows(ry, {{std::cos(beta), 0, -std::sin(beta), 0},
                 {0, 1, 0, 0},
                 {std::sin(beta), 0, std::cos(beta), 0},
                 {0, 0, 0, 1}});
    m_mRotate.MultiplyBy(ry);
    m_mRotate.MultiplyBy(RotationZ(gamma));
    // The flag comes from the angles, not the matrix: 360 degrees about any axis is not near zero,
    // so its nearly identical matrix is still applied.
    m_bRotateIdentity = NearZero(ax) && NearZero(ay) && NearZero(az);
    theLog.WriteMatrix(2, "Setting rotate matrix ", m_mRotate, m_strMatch);
    return true;
}

bool CTransformGroup::SetTranslate(double tx, double ty, double tz) {
    m_bTranslateIdentity = false;
    SetRows(m_mTranslate, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {tx, ty, tz, 1}});
    m_bTranslateIdentity = NearZero(tx) && NearZero(ty) && NearZero(tz);
    theLog.WriteMatrix(2, "Setting translate matrix ", m_mTranslate, m_strMatch);
    return true;
}

bool CTransformGroup::SetMinimum(double x, double y, double z) {
    m_mMinimum.SetAt(0, 0, x);
    m_mMinimum.SetAt(1, 0, y);
    m_mMinimum.SetAt(2, 0, z);
    return true;
}

bool CTransformGroup::SetMaximum(double x, double y, double z) {
    m_mMaximum.SetAt(0, 0, x);
    m_mMaximum.SetAt(1, 0, y);
    m_mMaximum.SetAt(2, 0, z);
    return true;
}

// The third argument is ignored: w keeps a scale of 1, and the flag looks at u and v only.
bool CTransformGroup::SetTScale(double su, double sv, double) {
    m_bTScaleIdentity = false;
    SetRows(m_mTScale, {{su, 0, 0, 0}, {0, sv, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    m_bTScaleIdentity = NearOne(su) && NearOne(sv);
    theLog.WriteMatrix(2, "Setting texture scale matrix ", m_mTScale, m_strMatch);
    return true;
}

// Only the z angle is used; the stored angles become [0 0 az 1] whatever the x and y arguments
// were.
bool CTransformGroup::SetTRotate(double, double, double az) {
    m_bTRotateIdentity = false;
    m_mTRotateAngles.SetAt(0, 0, 0.0);
    m_mTRotateAngles.SetAt(1, 0, 0.0);
    m_mTRotateAngles.SetAt(2, 0, az);
    m_mTRotateAngles.SetAt(3, 0, 1.0);
    m_mTRotate = RotationZ(az * kDegreesToRadians);
    m_bTRotateIdentity = NearZero(az);
    theLog.WriteMatrix(2, "Setting vertex rotate matrix ", m_mTRotate, m_strMatch);
    return true;
}

bool CTransformGroup::SetTTranslate(double tu, double tv, double) {
    m_bTTranslateIdentity = false;
    SetRows(m_mTTranslate, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {tu, tv, 0, 1}});
    m_bTTranslateIdentity = NearZero(tu) && NearZero(tv);
    theLog.WriteMatrix(2, "Setting vertex translate matrix ", m_mTTranslate, m_strMatch);
    return true;
}

bool CTransformGroup::SetTMinimum(double u, double v, double) {
    m_mTMinimum.SetAt(0, 0, u);
    m_mTMinimum.SetAt(1, 0, v);
    // Both w bounds are 0.0, so IsInTRange takes only texture vertices whose w is 0 or -0.0; one
    // with w = 0.5 is left untouched.
    m_mTMinimum.SetAt(2, 0, 0.0);
    return true;
}

bool CTransformGroup::SetTMaximum(double u, double v, double) {
    m_mTMaximum.SetAt(0, 0, u);
    m_mTMaximum.SetAt(1, 0, v);
    m_mTMaximum.SetAt(2, 0, 0.0);
    return true;
}

bool CTransformGroup::SetPosition(double px, double py, double pz) {
    m_bPositionUnset = true;
    // Only the last row is non-zero, so [x y z w] x P is [w px, w py, w pz, w] whatever x, y and z
    // were.
    SetRows(m_mPosition, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {px, py, pz, 1}});
    // A position counts only when some coordinate is above -998: (-999, -999, -999) leaves it
    // unset, so nodes go through the vertex transforms; (-999, 0, -999) sets it. All NaN also
    // leaves it unset.
    m_bPositionUnset = !(px > -998.0 || py > -998.0 || pz > -998.0);
    theLog.WriteMatrix(2, "Setting position matrix ", m_mPosition, m_strMatch);
    return true;
}

bool CTransformGroup::IsInRange(double x, double y, double z) const {
    return Between(m_mMinimum, m_mMaximum, 0, x) && Between(m_mMinimum, m_mMaximum, 1, y) &&
           Between(m_mMinimum, m_mMaximum, 2, z);
}

bool CTransformGroup::IsInTRange(double u, double v, double w) const {
    return Between(m_mTMinimum, m_mTMaximum, 0, u) && Between(m_mTMinimum, m_mTMaximum, 1, v) &&
           Between(m_mTMinimum, m_mTMaximum, 2, w);
}

bool CTransformGroup::MovesVerticesAs(const CTransformGroup& other) const {
    // An all-identity group never rewrites a vertex line, so its box does not matter. Two such
    // groups agree, and one never agrees with a group that moves vertices.
    if (AreVertexTransformsIdentity() || other.AreVertexTransformsIdentity()) {
        return AreVertexTransformsIdentity() && other.AreVertexTransformsIdentity();
    }
    return SameStep(m_bScaleIdentity, m_mScale, other.m_bScaleIdentity, other.m_mScale) &&
           SameStep(m_bRotateIdentity, m_mRotate, other.m_bRotateIdentity, other.m_mRotate) &&
           SameStep(m_bTranslateIdentity, m_mTranslate, other.m_bTranslateIdentity, other.m_mTranslate) &&
           SameBits(m_mMinimum, other.m_mMinimum) && SameBits(m_mMaximum, other.m_mMaximum);
}

bool CTransformGroup::MovesTextureVerticesAs(const CTransformGroup& other) const {
    if (AreTextureTransformsIdentity() || other.AreTextureTransformsIdentity()) {
        return AreTextureTransformsIdentity() && other.AreTextureTransformsIdentity();
    }
    return SameStep(m_bTScaleIdentity, m_mTScale, other.m_bTScaleIdentity, other.m_mTScale) &&
           SameStep(m_bTRotateIdentity, m_mTRotate, other.m_bTRotateIdentity, other.m_mTRotate) &&
           SameStep(m_bTTranslateIdentity, m_mTTranslate, other.m_bTTranslateIdentity, other.m_mTTranslate) &&
           SameBits(m_mTMinimum, other.m_mTMinimum) && SameBits(m_mTMaximum, other.m_mTMaximum) &&
           m_bHasTBitmap == other.m_bHasTBitmap && m_strTBitmap == other.m_strTBitmap;
}

// With the position unset in both, the line goes through the vertex steps without a box test, so
// the boxes are not compared.
bool CTransformGroup::MovesPositionsAs(const CTransformGroup& other) const {
    if (m_bPositionUnset != other.m_bPositionUnset) {
        return false;
    }
    if (!m_bPositionUnset) {
        return SameBits(m_mPosition, other.m_mPosition);
    }
    return SameStep(m_bScaleIdentity, m_mScale, other.m_bScaleIdentity, other.m_mScale) &&
           SameStep(m_bRotateIdentity, m_mRotate, other.m_bRotateIdentity, other.m_mRotate) &&
           SameStep(m_bTranslateIdentity, m_mTranslate, other.m_bTranslateIdentity, other.m_mTranslate);
}

// Column j sums over k = 0 to 3 starting at 0.0. The result is built in a local array so that in
// and out may be the same row, as the Apply functions pass them.
void CTransformGroup::MultiplyRow(const Row& in, const CMatrix& m, Row& out) {
    const double* e = m.GetData();
    Row result;
    for (int j = 0; j < 4; ++j) {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) {
            sum += in[k] * e[j + k * 4];
        }
        result[j] = sum;
    }
    for (int j = 0; j < 4; ++j) {
        out[j] = result[j];
    }
}

void CTransformGroup::ApplyVertexTransforms(Row& p) const {
    if (!m_bScaleIdentity) {
        MultiplyRow(p, m_mScale, p);
    }
    if (!m_bRotateIdentity) {
        MultiplyRow(p, m_mRotate, p);
    }
    if (!m_bTranslateIdentity) {
        MultiplyRow(p, m_mTranslate, p);
    }
}

void CTransformGroup::ApplyTextureTransforms(Row& t) const {
    if (!m_bTScaleIdentity) {
        MultiplyRow(t, m_mTScale, t);
    }
    if (!m_bTRotateIdentity) {
        MultiplyRow(t, m_mTRotate, t);
    }
    if (!m_bTTranslateIdentity) {
        MultiplyRow(t, m_mTTranslate, t);
    }
}

bool CTransformGroup::TransformVertex(Row& p) const {
    // The box is tested on the coordinates before any transform, so a vertex is chosen by where it
    // sits in the source.
    if (!IsInRange(p[0], p[1], p[2])) {
        return false;
    }
    ApplyVertexTransforms(p);
    return true;
}

bool CTransformGroup::TransformTextureVertex(Row& t) const {
    if (!IsInTRange(t[0], t[1], t[2])) {
        return false;
    }
    ApplyTextureTransforms(t);
    return true;
}

void CTransformGroup::TransformPosition(Row& p) const {
    if (!m_bPositionUnset) {
        MultiplyRow(p, m_mPosition, p);
    } else {
        ApplyVertexTransforms(p);
    }
}
