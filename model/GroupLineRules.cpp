/*
 * Prepares a group's vertex, texture and position chains once. It fixes the position outcome:
 * Placed when a position is set, otherwise Kept when the vertex transforms are identity, otherwise
 * Moved.
 */
#include "model/GroupLineRules.h"

CGroupLineRules::CGroupLineRules(const CTransformGroup& group)
    : m_pGroup(&group), m_vertex(CTransformChain::Vertex(group)),
      m_texture(CTransformChain::TextureVertex(group)), m_position(CTransformChain::Position(group)),
      m_bMovesVertices(!group.AreVertexTransformsIdentity()),
      m_bMovesTextureVertices(!group.AreTextureTransformsIdentity()),
      m_positionOutcome(!group.m_bPositionUnset               ? EPositionLine::Placed
                        : group.AreVertexTransformsIdentity() ? EPositionLine::Kept
                                                              : EPositionLine::Moved) {}
