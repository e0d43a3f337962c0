#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/core/Mathf.h"

namespace platform {

namespace {

// Around a round primitive at each detail level; a sphere has half as many rings. 32 is smooth
// on a phone screen up close; the coarser ones are for things small on screen.
// Whole quarters, so that every level reaches the same bounds and has whole rings for a
// capsule's ends and a sphere's half.
constexpr int kSegmentsAt[kMeshDetailLevels] = {32, 28, 24, 20, 16, 12, 8};
static_assert(kSegmentsAt[0] % 4 == 0 && kSegmentsAt[1] % 4 == 0 && kSegmentsAt[2] % 4 == 0 && kSegmentsAt[3] % 4 == 0 &&
              kSegmentsAt[4] % 4 == 0 && kSegmentsAt[5] % 4 == 0 && kSegmentsAt[6] % 4 == 0);

// Latitude rings over a quarter turn: as far apart as the segments around.
int QuarterRings(int segments) { return segments / 4; }

class Builder {
public:
    std::uint16_t Vertex(Vector3 p, Vector3 n) {
        data_.vertices.push_back({p, n.normalized()});
        return static_cast<std::uint16_t>(data_.vertices.size() - 1);
    }
    // Adds a triangle, flipping it if needed so that it faces the way its vertex normals point.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& v = data_.vertices;
        Vector3 faceNormal = Vector3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
        Vector3 outward = v[a].normal + v[b].normal + v[c].normal;
        if (Vector3::Dot(faceNormal, outward) < 0) std::swap(b, c);
        data_.indices.insert(data_.indices.end(), {a, b, c});
    }
    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshData Finish() {
        data_.boundsMin = data_.boundsMax = data_.vertices.front().position;
        for (const auto& v : data_.vertices) {
            data_.boundsMin = Vector3::Min(data_.boundsMin, v.position);
            data_.boundsMax = Vector3::Max(data_.boundsMax, v.position);
        }
        return std::move(data_);
    }

private:
    MeshData data_;
};

Vector3 Ring(int i, int segments, float radius, float y) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / segments;
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

MeshData Cube() {
    Builder b;
    const std::array<Vector3, 6> normals = {Vector3::right(), Vector3::left(), Vector3::up(),
                                            Vector3::down(), Vector3::forward(), Vector3::back()};
    for (Vector3 n : normals) {
        // Two axes spanning the face.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        Vector3 w = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        b.Quad(b.Vertex(c - u * 0.5f - w * 0.5f, n), b.Vertex(c + u * 0.5f - w * 0.5f, n),
               b.Vertex(c + u * 0.5f + w * 0.5f, n), b.Vertex(c - u * 0.5f + w * 0.5f, n));
    }
    return b.Finish();
}

// A disc cap at height y facing `up` (+1) or down (-1).
void Cap(Builder& b, int segments, float radius, float y, float facing) {
    Vector3 n{0, facing, 0};
    std::uint16_t centre = b.Vertex({0, y, 0}, n);
    std::uint16_t first = b.Vertex(Ring(0, segments, radius, y), n);
    std::uint16_t prev = first;
    for (int i = 1; i <= segments; ++i) {
        std::uint16_t cur = i == segments ? first : b.Vertex(Ring(i, segments, radius, y), n);
        b.Triangle(centre, prev, cur);
        prev = cur;
    }
}

// Latitude rings of a sphere of `radius`, from `fromLat` to `toLat` (radians, -pi/2 south pole),
// with its centre lifted by `yOffset`.
void SphereBand(Builder& b, int segments, float radius, float fromLat, float toLat, int rings, float yOffset) {
    std::vector<std::uint16_t> prevRow;
    for (int r = 0; r <= rings; ++r) {
        float lat = fromLat + (toLat - fromLat) * static_cast<float>(r) / rings;
        std::vector<std::uint16_t> row;
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * Mathf::PI * static_cast<float>(i) / segments;
            Vector3 n{std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a)};
            row.push_back(b.Vertex(n * radius + Vector3{0, yOffset, 0}, n));
        }
        if (!prevRow.empty())
            for (int i = 0; i < segments; ++i) {
                // Skip the degenerate triangle at a pole.
                bool southPole = r == 1 && fromLat <= -Mathf::PI / 2 + 1e-4f;
                bool northPole = r == rings && toLat >= Mathf::PI / 2 - 1e-4f;
                if (!southPole) b.Triangle(prevRow[i], prevRow[i + 1], row[i + 1]);
                if (!northPole) b.Triangle(prevRow[i], row[i + 1], row[i]);
            }
        prevRow = std::move(row);
    }
}

MeshData Sphere(int segments) {
    Builder b;
    SphereBand(b, segments, 0.5f, -Mathf::PI / 2, Mathf::PI / 2, 2 * QuarterRings(segments), 0);
    return b.Finish();
}

// The half above the equator, pole up, open below.
MeshData SphereCap(int segments) {
    Builder b;
    SphereBand(b, segments, 0.5f, 0, Mathf::PI / 2, QuarterRings(segments), 0);
    return b.Finish();
}

// The open side of a cylinder of `radius` between heights y0 and y1.
void Side(Builder& b, int segments, float radius, float y0, float y1) {
    for (int i = 0; i < segments; ++i) {
        Vector3 n0 = Ring(i, segments, 1, 0), n1 = Ring(i + 1, segments, 1, 0);
        b.Quad(b.Vertex(Ring(i, segments, radius, y0), n0), b.Vertex(Ring(i + 1, segments, radius, y0), n1),
               b.Vertex(Ring(i + 1, segments, radius, y1), n1), b.Vertex(Ring(i, segments, radius, y1), n0));
    }
}

MeshData Capsule(int segments) {
    Builder b;
    SphereBand(b, segments, 0.5f, -Mathf::PI / 2, 0, QuarterRings(segments), -0.5f);
    Side(b, segments, 0.5f, -0.5f, 0.5f);
    SphereBand(b, segments, 0.5f, 0, Mathf::PI / 2, QuarterRings(segments), 0.5f);
    return b.Finish();
}

MeshData Cylinder(int segments) {
    Builder b;
    Side(b, segments, 0.5f, -1, 1);
    Cap(b, segments, 0.5f, 1, 1);
    Cap(b, segments, 0.5f, -1, -1);
    return b.Finish();
}

MeshData Plane() {
    Builder b;
    Vector3 n = Vector3::up();
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, 0.5f}, n),
           b.Vertex({-0.5f, 0, 0.5f}, n));
    return b.Finish();
}

MeshData Cone(int segments) {
    Builder b;
    // Side normals lean up by the slope: height 1 over radius 0.5.
    const float rise = 0.5f;
    for (int i = 0; i < segments; ++i) {
        Vector3 n0 = Ring(i, segments, 1, rise), n1 = Ring(i + 1, segments, 1, rise);
        Vector3 mid = (Ring(i, segments, 1, 0) + Ring(i + 1, segments, 1, 0)).normalized();
        Vector3 nTip{mid.x, rise, mid.z};
        b.Triangle(b.Vertex(Ring(i, segments, 0.5f, -0.5f), n0), b.Vertex(Ring(i + 1, segments, 0.5f, -0.5f), n1),
                   b.Vertex({0, 0.5f, 0}, nTip));
    }
    Cap(b, segments, 0.5f, -0.5f, -1);
    return b.Finish();
}

// The same triangles with the corners that coincide (the same place and normal, within a
// millionth) made one vertex: a ring's seam, a pole, a capsule's or cylinder's side meeting its
// ends. The software GL shades every vertex of every instance, so fewer of them is a cheaper
// frame for the same pixels.
MeshData Welded(const MeshData& mesh) {
    constexpr float kSame = 1e-6f;
    MeshData out;
    out.boundsMin = mesh.boundsMin;
    out.boundsMax = mesh.boundsMax;
    // Candidates by a coarse cell of the position: two corners a millionth apart share one
    // unless a cell edge falls between them (then they stay two, as before).
    std::unordered_map<std::int64_t, std::vector<std::uint16_t>> cells;
    auto cell = [](Vector3 p) {
        auto q = [](float v) { return static_cast<std::int64_t>(std::lround(v * 1e4f)) & 0x1FFFFF; };
        return (q(p.x) << 42) | (q(p.y) << 21) | q(p.z);
    };
    auto same = [](Vector3 a, Vector3 b) {
        return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame && std::fabs(a.z - b.z) <= kSame;
    };
    std::vector<std::uint16_t> remap(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& v = mesh.vertices[i];
        std::vector<std::uint16_t>& candidates = cells[cell(v.position)];
        auto found = std::find_if(candidates.begin(), candidates.end(), [&](std::uint16_t k) {
            return same(out.vertices[k].position, v.position) && same(out.vertices[k].normal, v.normal);
        });
        if (found != candidates.end()) {
            remap[i] = *found;
        } else {
            remap[i] = static_cast<std::uint16_t>(out.vertices.size());
            candidates.push_back(remap[i]);
            out.vertices.push_back(v);
        }
    }
    out.indices.reserve(mesh.indices.size());
    for (std::uint16_t i : mesh.indices) out.indices.push_back(remap[i]);
    return out;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveMesh kind, int detail) {
    const int segments = SegmentsAround(detail);
    switch (kind) {
        case PrimitiveMesh::Cube: return Cube();
        case PrimitiveMesh::Sphere: return Sphere(segments);
        case PrimitiveMesh::Capsule: return Capsule(segments);
        case PrimitiveMesh::Cylinder: return Cylinder(segments);
        case PrimitiveMesh::Plane: return Plane();
        case PrimitiveMesh::Cone: return Cone(segments);
    }
    return Cube();
}

const MeshData& PrimitiveMeshData(PrimitiveMesh kind, int detail) {
    static const auto meshes = [] {
        std::array<std::array<MeshData, kMeshDetailLevels>, kPrimitiveMeshCount> all;
        for (int i = 0; i < kPrimitiveMeshCount; ++i)
            for (int d = 0; d < kMeshDetailLevels; ++d) all[i][d] = BuildPrimitive(static_cast<PrimitiveMesh>(i), d);
        return all;
    }();
    return meshes[static_cast<int>(kind)][std::clamp(detail, 0, kMeshDetailLevels - 1)];
}

const MeshData& DrawnMeshData(PrimitiveMesh kind, int detail) {
    static const auto drawn = [] {
        std::array<std::array<MeshData, kMeshDetailLevels>, kPrimitiveMeshCount> all;
        for (int i = 0; i < kPrimitiveMeshCount; ++i)
            for (int d = 0; d < kMeshDetailLevels; ++d) {
                const auto k = static_cast<PrimitiveMesh>(i);
                all[i][d] = Welded(k == PrimitiveMesh::Sphere ? SphereCap(kSegmentsAt[d]) : PrimitiveMeshData(k, d));
            }
        return all;
    }();
    return drawn[static_cast<int>(kind)][std::clamp(detail, 0, kMeshDetailLevels - 1)];
}

Matrix4x4 SphereTurnToward(Vector3 eye) {
    Matrix4x4 turn;
    const float length = eye.magnitude();
    if (!(length > 1e-6f)) return turn;
    // Columns: a right-handed frame whose y is the way to the eye (a reflection would turn the
    // triangles' winding inside out).
    const Vector3 y = eye / length;
    const Vector3 helper = std::fabs(y.x) < 0.9f ? Vector3::right() : Vector3::forward();
    const Vector3 x = Vector3::Cross(y, helper).normalized();
    const Vector3 z = Vector3::Cross(x, y);
    const Vector3 columns[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        turn.at(0, c) = columns[c].x;
        turn.at(1, c) = columns[c].y;
        turn.at(2, c) = columns[c].z;
    }
    return turn;
}

int SegmentsAround(int detail) { return kSegmentsAt[std::clamp(detail, 0, kMeshDetailLevels - 1)]; }

int DetailForRadius(float radiusPixels) {
    // A ring of n segments strays from the true circle by r (1 - cos(pi / n)): keep that under
    // half a pixel, so a coarser mesh looks the same as the full one.
    for (int d = kMeshDetailLevels - 1; d > 0; --d)
        if (radiusPixels * (1.0f - std::cos(Mathf::PI / kSegmentsAt[d])) <= 0.5f) return d;
    return 0;
}

}  // namespace platform
