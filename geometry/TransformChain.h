// CTransformChain: the products a group applies to a row (its vertex, texture-vertex or position
// transforms, in their order), prepared once for the many rows of a pass. A product leaves out the
// terms of the matrix's zero elements while the row is finite: each such term is a zero, and adding a
// zero to a sum that starts at +0.0 (and so is never -0.0) changes nothing. What is left takes one of
// two shapes the transforms have (a diagonal with a last row: scale, translation, position; a 3 x 3
// block: rotation), each worked out without a loop. A row holding an infinity or a NaN, or a matrix of
// another shape or with such an element, takes every term as CTransformGroup does, so the result is
// the same bit for bit (also the NaN a finite row may end in: inf - inf gives the one default NaN).
#pragma once

#include "geometry/TransformGroup.h"

#include <array>
#include <cmath>

class CTransformChain {
public:
    using Row = CTransformGroup::Row;

    // Nothing applied.
    CTransformChain() = default;
    // CTransformGroup::ApplyVertexTransforms, ApplyTextureTransforms and the transform of
    // CTransformGroup::TransformPosition, in that order. The group must outlive the chain.
    static CTransformChain Vertex(const CTransformGroup& group);
    static CTransformChain TextureVertex(const CTransformGroup& group);
    static CTransformChain Position(const CTransformGroup& group);

    void Apply(Row& p) const;
    // The group's box test (IsInRange, IsInTRange) and, inside the box, Apply; false, with p as it was,
    // outside. A chain without a box (positions) takes every row.
    bool ApplyInBox(Row& p) const {
        if (!(m_low[0] <= p[0] && p[0] <= m_high[0] && m_low[1] <= p[1] && p[1] <= m_high[1] &&
              m_low[2] <= p[2] && p[2] <= m_high[2])) {
            return false;
        }
        Apply(p);
        return true;
    }

private:
    enum class Shape { Any, DiagonalAndLastRow, Block3x3 };
    // One product p x M; elements as CMatrix stores them (row k, column j at j + 4 k).
    struct Product {
        const CMatrix* matrix = nullptr;
        Shape shape = Shape::Any;
        std::array<double, 16> e{};
    };

    void Add(const CMatrix& matrix);
    // Scale, rotation and translation of the vertices, those that are not the identity.
    void AddVertexTransforms(const CTransformGroup& group);
    // The box from minimum and maximum (3 x 1 matrices).
    void SetBox(const CMatrix& minimum, const CMatrix& maximum);

    std::array<Product, 3> m_products;
    int m_nProducts = 0;
    std::array<double, 3> m_low{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    std::array<double, 3> m_high{HUGE_VAL, HUGE_VAL, HUGE_VAL};
};
