#include "RebuildBudget.h"

#include "DistanceRings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// Weights in units of about 10 ns of CPU time, fitted against the rebuild's CPU
// time over the benchmark's budget layouts, measured ring by ring on one thread.
constexpr uint64_t perSlice = 1000;          // a union call of its own, or its share of one
constexpr uint64_t perPoint = 200;           // a point of a slice through its union
constexpr uint64_t crossingsSquaredPer = 16; // a unit per this much of a union's crossings squared
constexpr uint64_t rawRowsPer = 25;          // a unit per this many rows spanned by raw edges
constexpr uint64_t perRawCrossing = 4;       // a crossing of raw edges, which the union resolves
constexpr uint64_t denseCrossingsPer = 4;    // a unit per this much of crossings times crossings per raw edge
constexpr uint64_t stackedCornersPer = 34;   // a unit per this much of the 4th power of stacked corners
constexpr uint64_t perResultPoint = 380;     // a point of a ring: made, joined up and filled
constexpr uint64_t perRowCovered = 1;        // an edge in one row of an edge table, collected and filled

// The estimate of a raw offset at distance d scales with |d|, the length of its
// spokes, but not below this: near the outline what is there anyway dominates.
constexpr double distanceFloor = 50.0;

uint64_t Add(uint64_t a, uint64_t b) noexcept
{
    return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

uint64_t Times(uint64_t a, uint64_t b) noexcept
{
    return a != 0 && b > std::numeric_limits<uint64_t>::max() / a ? std::numeric_limits<uint64_t>::max() : a * b;
}

double Reach(int n) noexcept
{
    return std::max(std::fabs(DistanceRings::GetDistance(n)), distanceFloor);
}
} // namespace

bool RebuildBudget::Spend(uint64_t units) noexcept
{
    charged = Add(charged, units);

    if (exceeded || units > remaining)
    {
        exceeded = true;
        remaining = 0;
        return false;
    }

    remaining -= units;
    return true;
}

uint64_t RebuildBudget::CollectWork(uint64_t slices, uint64_t points, uint64_t crossingWork) noexcept
{
    return Add(Add(Times(slices, perSlice), Times(points, perPoint)), crossingWork);
}

uint64_t RebuildBudget::UniteWork(uint64_t crossings) noexcept
{
    return Times(crossings, crossings) / crossingsSquaredPer;
}

uint64_t RebuildBudget::SweepWork(const EdgeSweep::Counts& counts) noexcept
{
    return Add(counts.pairsTested, Times(counts.edges, 16));
}

uint64_t RebuildBudget::StackedWork(const EdgeSweep::Counts& source) noexcept
{
    return source.stackedCorners / stackedCornersPer;
}

uint64_t RebuildBudget::RawWork(const EdgeSweep::Counts& raw, uint64_t rows) noexcept
{
    if (raw.reachedLimit)
        return std::numeric_limits<uint64_t>::max();

    // Where raw edges cross many others each, every crossing costs more to order:
    // jagged outlines at deep offsets, whose spokes cross dozens of others.
    auto work = Add(rows / rawRowsPer, Times(raw.crossings, perRawCrossing));
    auto dense = Times(raw.crossings, raw.crossings) / std::max<uint64_t>(raw.edges, 1);
    return Add(work, dense / denseCrossingsPer);
}

uint64_t RebuildBudget::RowsSpanned(const ClipperLib::Paths& polygons) noexcept
{
    uint64_t rows = 0;

    for (auto& polygon : polygons)
        for (size_t k = 0; k < polygon.size(); ++k)
            rows += static_cast<uint64_t>(std::llabs(polygon[(k + 1) % polygon.size()].Y - polygon[k].Y));

    return rows;
}

uint64_t RebuildBudget::RingWork(const ClipperLib::Paths& ring, int imageHeight) noexcept
{
    uint64_t points = 0, rows = 0;
    const ClipperLib::cInt bottom = std::max(imageHeight, 0);

    for (auto& polygon : ring)
    {
        points += polygon.size();

        for (size_t k = 0; k < polygon.size(); ++k)
        {
            auto& p = polygon[k];
            auto& q = polygon[(k + 1) % polygon.size()];
            auto top = std::max<ClipperLib::cInt>(std::min(p.Y, q.Y), 0);
            auto end = std::min(std::max(p.Y, q.Y), bottom);

            if (end > top)
                rows += static_cast<uint64_t>(end - top);
        }
    }

    return Add(Times(points, perResultPoint), Times(rows, perRowCovered));
}

int RebuildBudget::LastRing(const ClipperLib::Paths& source) noexcept
{
    // Holes only make a shape thinner; the offset's rounding may reach a pixel further.
    double largestArea = 0;

    for (auto& polygon : source)
        largestArea = std::max(largestArea, ClipperLib::Area(polygon));

    auto thickness = std::sqrt(largestArea / 3.14159265358979) + 2.0;
    auto last = DistanceRings::outermostDistance + static_cast<int>(std::ceil(thickness));
    return std::min(last, DistanceRings::maxNumRings - 1);
}

bool RebuildBudget::SpendRing(int n, bool measured, uint64_t rawWork, uint64_t fixedWork, uint64_t resultWork) noexcept
{
    if (!Spend(Add(Add(rawWork, fixedWork), resultWork)))
        return false;

    const auto distance = DistanceRings::GetDistance(n);
    const auto raw = static_cast<double>(rawWork);

    if (measured && distance > 0)
        rawPerDistance = std::max(rawPerDistance, raw / Reach(n));
    else if (measured)
    {
        // Inside the outline the raw offsets grow with the depth as far as two
        // measured rings show: not at all for copies of one slice, fast for a
        // jagged outline whose spokes lengthen.
        const auto depth = std::max(-distance, 1.0);

        if (lastInnerDepth > 0 && depth > lastInnerDepth && lastInnerRaw > 0 && raw > 0)
            innerGrowth = std::clamp(std::log(raw / lastInnerRaw) / std::log(depth / lastInnerDepth), 0.0, 2.0);

        lastInnerDepth = depth;
        lastInnerRaw = raw;
    }

    // The rings to come: their raw offsets as estimated, never below this ring's;
    // the rest as this ring's.
    const auto rest = static_cast<double>(fixedWork) + static_cast<double>(resultWork);
    double toCome = 0;

    for (int m = n + 1; m <= expectedLastRing; ++m)
    {
        auto estimate = rawPerDistance * Reach(m);

        if (innerGrowth >= 0)
            estimate =
                lastInnerRaw * std::pow(std::max(-DistanceRings::GetDistance(m), 1.0) / lastInnerDepth, innerGrowth);

        toCome += std::max(estimate, raw) + rest;
    }

    if (toCome > static_cast<double>(remaining))
    {
        exceeded = true;
        remaining = 0;
        return false;
    }

    return true;
}
