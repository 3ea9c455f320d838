/*
 * Turns each source path into a closed polygon with unit normals for its edges, once; after that,
 * Make offsets the stored polygons by any distance without redoing that work. For each corner,
 * Make compares the normals of the edge before and the edge after. It then emits one point for a
 * nearly straight corner, one mitred point, two squared points, or three points that go back
 * through the source point.
 */
#include "RawOffset.h"

#include <cmath>

namespace
{
// Rounds half away from zero, since the cast truncates: 2.5 gives 3 and -2.5 gives -3.
ClipperLib::cInt Round(double value) noexcept
{
    return static_cast<ClipperLib::cInt>(value < 0 ? value - 0.5 : value + 0.5);
}
} // namespace

RawOffset::RawOffset(const ClipperLib::Paths& source)
{
    for (auto& path : source)
    {
        auto last = path.size();

        // Trailing copies of the first point are dropped, and repeats below, so no edge, the
        // closing one included, has zero length and scale stays finite.
        while (last > 1 && path[0] == path[last - 1])
            --last;

        ClipperLib::Path polygon;

        for (size_t i = 0; i < last; ++i)
            if (polygon.empty() || polygon.back() != path[i])
                polygon.push_back(path[i]);

        // Fewer than three distinct points enclose nothing, so the path gets no raw polygon.
        if (polygon.size() < 3)
            continue;

        std::vector<Normal> edgeNormals;

        for (size_t j = 0; j < polygon.size(); ++j)
        {
            auto& a = polygon[j];
            auto& b = polygon[(j + 1) % polygon.size()];
            auto dx = static_cast<double>(b.X - a.X), dy = static_cast<double>(b.Y - a.Y);
            auto scale = 1.0 / std::sqrt(dx * dx + dy * dy);
            // The unit normal (dy, -dx) of the edge from point j to point j + 1.
            edgeNormals.push_back({ dy * scale, -dx * scale });
        }

        polygons.push_back(std::move(polygon));
        normals.push_back(std::move(edgeNormals));
    }
}

ClipperLib::Paths RawOffset::Make(double delta) const
{
    ClipperLib::Paths raw;
    raw.reserve(polygons.size());

    for (size_t i = 0; i < polygons.size(); ++i)
    {
        auto& polygon = polygons[i];
        auto& normal = normals[i];
        ClipperLib::Path out;
        out.reserve(polygon.size() + polygon.size() / 2);
        // k starts at the closing edge, so point 0 joins the last edge to the first.
        auto k = polygon.size() - 1;

        for (size_t j = 0; j < polygon.size(); ++j)
        {
            auto& p = polygon[j];
            auto px = static_cast<double>(p.X), py = static_cast<double>(p.Y);
            auto& nk = normal[k];
            auto& nj = normal[j];
            auto sinA = nk.x * nj.y - nj.x * nk.y;
            auto cosA = nk.x * nj.x + nk.y * nj.y;
            auto along = [&](const Normal& n)
            { return ClipperLib::IntPoint(Round(px + n.x * delta), Round(py + n.y * delta)); };

            if (std::fabs(sinA * delta) < 1.0 && cosA > 0)
            {
                out.push_back(along(nk)); // nearly straight on: one point, and k stays
                continue;
            }

            // A corner turning against the offset links both edge offsets through the source point
            // itself.
            if (sinA * delta < 0)
            {
                out.push_back(along(nk));
                out.push_back(p);
                out.push_back(along(nj));
            }
            else if (1 + cosA >= 0.5)
            {
                // Mitred while 1 + cosA >= 0.5 (limit 2): normals (1,0) and (0,1) give cosA 0, q =
                // delta, point p + (delta, delta).
                auto q = delta / (1 + cosA);
                out.push_back({ Round(px + (nk.x + nj.x) * q), Round(py + (nk.y + nj.y) * q) });
            }
            else
            {
                // Squared off beyond the miter limit.
                auto dx = std::tan(std::atan2(sinA, cosA) / 4);
                out.push_back({ Round(px + delta * (nk.x - nk.y * dx)), Round(py + delta * (nk.y + nk.x * dx)) });
                out.push_back({ Round(px + delta * (nj.x + nj.y * dx)), Round(py + delta * (nj.y - nj.x * dx)) });
            }

            // k moves on only past a corner that was drawn; a skipped nearly straight one keeps
            // the earlier edge.
            k = j;
        }

        raw.push_back(std::move(out));
    }

    return raw;
}
