/*
 * Reduces a set of support differences to the part nearest the origin, one added vertex at a time.
 * After each AddAndSolve the first m_count slots hold that part, with weights that sum to 1 up to
 * rounding, and the search direction, closest point and witness points are read from them. Three
 * remaining vertices mean that the origin is enclosed and the distance is 0.
 */
#include "fix2d/queries/Simplex.h"

#include <algorithm>

namespace Rook::Fix2D {

int32_t DistanceProxy::GetSupport(Vector2 direction) const
{
    const auto farthest = std::ranges::max_element(Vertices, {}, [&](Vector2 v) { return Dot(v, direction); });
    return static_cast<int32_t>(farthest - Vertices.begin());
}

bool Simplex::Contains(const Vertex& vertex) const
{
    // Indices are compared, not positions, so rounding cannot hide a vertex pair that comes up
    // again.
    return std::any_of(m_vertices.begin(), m_vertices.begin() + m_count,
                       [&](const Vertex& own) { return own.IndexA == vertex.IndexA && own.IndexB == vertex.IndexB; });
}

void Simplex::AddAndSolve(const Vertex& vertex)
{
    // A lone vertex needs no solving, as its default weight of 1 already fits. A fourth one makes
    // `at` throw.
    m_vertices.at(m_count++) = vertex;
    if (m_count == 2) {
        Solve2();
    } else if (m_count == 3) {
        Solve3();
    }
}

Vector2 Simplex::GetSearchDirection() const
{
    const Vector2 w1 = m_vertices[0].W();
    if (m_count == 1) {
        return -w1;
    }
    const Vector2 edge = m_vertices[1].W() - w1;
    // The perpendicular on the origin's side. Negating the closest point instead would lose its
    // direction to rounding when the origin is almost on the edge.
    return Cross(w1, edge) > 0 ? Perpendicular(edge) : -Perpendicular(edge);
}

Vector2 Simplex::GetClosestPoint() const
{
    Vector2 point;
    for (int32_t i = 0; i < m_count && !EnclosesOrigin(); ++i) {
        point += m_vertices[i].W() * m_vertices[i].Weight;
    }
    return point;
}

std::pair<Vector2, Vector2> Simplex::GetWitnessPoints() const
{
    Vector2 onA;
    Vector2 onB;
    for (int32_t i = 0; i < m_count; ++i) {
        onA += m_vertices[i].SupportA * m_vertices[i].Weight;
        onB += m_vertices[i].SupportB * m_vertices[i].Weight;
    }
    // Returning one point twice makes the distance exactly 0, whatever the rounding in the
    // weights.
    return {onA, EnclosesOrigin() ? onA : onB};
}

void Simplex::Solve2()
{
    Vertex& v1 = m_vertices[0];
    Vertex& v2 = m_vertices[1];
    const Vector2 edge = v2.W() - v1.W();
    // For W values (-1, 2) and (3, 2) the shares are 12 and 4, so the weights are 0.75 and 0.25
    // and the closest point is (0, 2).
    const float share1 = Dot(v2.W(), edge);
    const float share2 = -Dot(v1.W(), edge);
    // Coinciding points give two zero shares and end here, before the division.
    if (share2 <= 0) {
        Keep(v1);
    } else if (share1 <= 0) {
        Keep(v2);
    } else {
        // Scaled by the reciprocal of the sum, which rounds otherwise than a division.
        const float scale = 1 / (share1 + share2);
        v1.Weight = share1 * scale;
        v2.Weight = share2 * scale;
    }
}

// dIJ_k is the unnormalised weight of the k-th vertex of edge IJ in the origin's projection on that edge.
void Simplex::Solve3()
{
    auto& [v1, v2, v3] = m_vertices;
    const Vector2 w1 = v1.W();
    const Vector2 w2 = v2.W();
    const Vector2 w3 = v3.W();
    const float d12_1 = Dot(w2, w2 - w1);
    const float d12_2 = -Dot(w1, w2 - w1);
    const float d13_1 = Dot(w3, w3 - w1);
    const float d13_2 = -Dot(w1, w3 - w1);
    const float d23_1 = Dot(w3, w3 - w2);
    const float d23_2 = -Dot(w2, w3 - w2);
    const float winding = Cross(w2 - w1, w3 - w1);
    // Multiplying by the winding makes the signs independent of the vertex order: each is positive
    // when the origin is on the inner side of the opposite edge.
    const float d123_1 = winding * Cross(w2, w3);
    const float d123_2 = winding * Cross(w3, w1);
    const float d123_3 = winding * Cross(w1, w2);

    if (d12_2 <= 0 && d13_2 <= 0) {
        Keep(v1);
    } else if (d12_1 > 0 && d12_2 > 0 && d123_3 <= 0) {
        Keep(v1, d12_1, v2, d12_2);
    } else if (d13_1 > 0 && d13_2 > 0 && d123_2 <= 0) {
        Keep(v1, d13_1, v3, d13_2);
    } else if (d12_1 <= 0 && d23_2 <= 0) {
        Keep(v2);
    } else if (d13_1 <= 0 && d23_1 <= 0) {
        Keep(v3);
    } else if (d23_1 > 0 && d23_2 > 0 && d123_1 <= 0) {
        // In d23 the suffix 1 belongs to v2 and 2 to v3, hence the crossed shares.
        Keep(v3, d23_2, v2, d23_1);
    } else {
        // The origin is inside, so m_count stays 3. The sum equals the winding squared.
        const float scale = 1 / (d123_1 + d123_2 + d123_3);
        v1.Weight = d123_1 * scale;
        v2.Weight = d123_2 * scale;
        v3.Weight = d123_3 * scale;
    }
}

void Simplex::Keep(Vertex vertex)
{
    vertex.Weight = 1;
    m_vertices[0] = vertex;
    m_count = 1;
}

void Simplex::Keep(Vertex first, float firstShare, Vertex second, float secondShare)
{
    first.Weight = firstShare / (firstShare + secondShare);
    second.Weight = secondShare / (firstShare + secondShare);
    m_vertices[0] = first;
    m_vertices[1] = second;
    m_count = 2;
}

} // namespace Rook::Fix2D
