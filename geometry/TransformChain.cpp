#include "geometry/TransformChain.h"

#include <algorithm>
#include <cmath>

CTransformChain CTransformChain::Vertex(const CTransformGroup& group) {
    CTransformChain chain;
    chain.AddVertexTransforms(group);
    chain.SetBox(group.m_mMinimum, group.m_mMaximum);
    return chain;
}

CTransformChain CTransformChain::TextureVertex(const CTransformGroup& group) {
    CTransformChain chain;
    if (!group.m_bTScaleIdentity) {
        chain.Add(group.m_mTScale);
    }
    if (!group.m_bTRotateIdentity) {
        chain.Add(group.m_mTRotate);
    }
    if (!group.m_bTTranslateIdentity) {
        chain.Add(group.m_mTTranslate);
    }
    chain.SetBox(group.m_mTMinimum, group.m_mTMaximum);
    return chain;
}

CTransformChain CTransformChain::Position(const CTransformGroup& group) {
    CTransformChain chain;
    if (!group.m_bPositionUnset) {
        chain.Add(group.m_mPosition);
    } else {
        // The vertex transforms, without the box.
        chain.AddVertexTransforms(group);
    }
    return chain;
}

void CTransformChain::AddVertexTransforms(const CTransformGroup& group) {
    if (!group.m_bScaleIdentity) {
        Add(group.m_mScale);
    }
    if (!group.m_bRotateIdentity) {
        Add(group.m_mRotate);
    }
    if (!group.m_bTranslateIdentity) {
        Add(group.m_mTranslate);
    }
}

void CTransformChain::SetBox(const CMatrix& minimum, const CMatrix& maximum) {
    for (int i = 0; i < 3; ++i) {
        m_low[static_cast<std::size_t>(i)] = minimum.GetAt(i, 0);
        m_high[static_cast<std::size_t>(i)] = maximum.GetAt(i, 0);
    }
}

void CTransformChain::Add(const CMatrix& matrix) {
    Product& product = m_products[static_cast<std::size_t>(m_nProducts++)];
    product.matrix = &matrix;
    std::copy(matrix.GetData(), matrix.GetData() + 16, product.e.begin());
    const auto zero = [&product](int row, int col) {
        return product.e[static_cast<std::size_t>(col + 4 * row)] == 0.0;
    };
    bool diagonalAndLastRow = true;
    bool block3x3 = true;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            diagonalAndLastRow = diagonalAndLastRow && (col == row || zero(row, col));
        }
        block3x3 = block3x3 && zero(row, 3) && zero(3, row);
    }
    // With an infinity or a NaN among the elements, which NaN a sum ends in would depend on the order of
    // its operands; a transformation file gives finite ones only.
    const bool finite =
        std::all_of(product.e.begin(), product.e.end(), [](double e) { return std::isfinite(e); });
    if (!finite) {
        product.shape = Shape::Any;
    } else if (diagonalAndLastRow) {
        product.shape = Shape::DiagonalAndLastRow;
    } else if (block3x3) {
        product.shape = Shape::Block3x3;
    }
}

void CTransformChain::Apply(Row& p) const {
    // The row stays in locals from product to product; memory only for the product that takes every term.
    double x0 = p[0];
    double x1 = p[1];
    double x2 = p[2];
    double x3 = p[3];
    for (int i = 0; i < m_nProducts; ++i) {
        const Product& product = m_products[static_cast<std::size_t>(i)];
        const std::array<double, 16>& e = product.e;
        // An infinity or a NaN in the row makes the sum one too (finite values that add up past the
        // largest double only send the row the long way, which gives the same bits).
        if (!std::isfinite((x0 + x1) + (x2 + x3)) || product.shape == Shape::Any) {
            Row row = {x0, x1, x2, x3};
            CTransformGroup::MultiplyRow(row, *product.matrix, row);
            x0 = row[0];
            x1 = row[1];
            x2 = row[2];
            x3 = row[3];
        } else if (product.shape == Shape::DiagonalAndLastRow) {
            // Column j < 3 keeps the terms of rows j and 3; column 3 that of row 3.
            const double r0 = (0.0 + x0 * e[0]) + x3 * e[12];
            const double r1 = (0.0 + x1 * e[5]) + x3 * e[13];
            const double r2 = (0.0 + x2 * e[10]) + x3 * e[14];
            x3 = 0.0 + x3 * e[15];
            x0 = r0;
            x1 = r1;
            x2 = r2;
        } else {
            // Column j < 3 keeps the terms of rows 0 to 2; column 3 that of row 3.
            const double r0 = ((0.0 + x0 * e[0]) + x1 * e[4]) + x2 * e[8];
            const double r1 = ((0.0 + x0 * e[1]) + x1 * e[5]) + x2 * e[9];
            const double r2 = ((0.0 + x0 * e[2]) + x1 * e[6]) + x2 * e[10];
            x3 = 0.0 + x3 * e[15];
            x0 = r0;
            x1 = r1;
            x2 = r2;
        }
    }
    p[0] = x0;
    p[1] = x1;
    p[2] = x2;
    p[3] = x3;
}
