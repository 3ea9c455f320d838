/*
 * Turns the host's slice outlines into integer Clipper polygons and judges whether uniting them
 * fits the rebuild's limits. Drawn, CountTaken, FindExcess and Collect all walk the taken slices
 * through ForEachTakenSlice, so counts and limits match the polygons that are built later.
 * FindExcess runs first: it measures crossings with EdgeSweep and adds the union work to the
 * caller's tally. Collect then unites each slice by itself, or all of them together when
 * mergeShapesOn is set. With no screens at all, Collect gives the viewport rectangle instead.
 */
#include "OutlinePolygons.h"
#include "EdgeSweep.h"
#include "RebuildBudget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

bool OutlinePolygons::ToPixel(float coordinate, ClipperLib::cInt& result) noexcept
{
    // A NaN has no pixel, so MakePolygon leaves that point out.
    if (std::isnan(coordinate))
        return false;

    // Clamping before the integer conversion keeps values such as 1e30 or inf
    // from the host's files out of undefined territory.
    auto rounded = std::round(coordinate);

    // For example, 3.5 rounds to 4 and -2.5 to -3, since std::round rounds halves away from zero.
    // Anything beyond the limit in either direction lands on it.
    if (rounded > coordinateLimit)
        rounded = coordinateLimit;
    else if (rounded < -coordinateLimit)
        rounded = -coordinateLimit;

    result = static_cast<ClipperLib::cInt>(static_cast<int32_t>(rounded));
    return true;
}

ClipperLib::Path OutlinePolygons::MakePolygon(const std::vector<juce::Point<float>>& points)
{
    ClipperLib::Path polygon;
    polygon.reserve(points.size());

    for (auto& p : points)
    {
        ClipperLib::IntPoint point;

        if (ToPixel(p.x, point.X) && ToPixel(p.y, point.Y))
            polygon.push_back(point);
    }

    // Reversing makes every polygon positively oriented, so the pftPositive unions in Collect keep
    // its area.
    if (!ClipperLib::Orientation(polygon))
        ClipperLib::ReversePath(polygon);

    return polygon;
}

bool OutlinePolygons::IsScreenTaken(const ScreenInfo& screen, int index, const Switches& switches) noexcept
{
    // screenSelection 0 takes every screen; otherwise it counts from 1, so selection 2 takes only
    // index 1. Disabled screens count only with hiddenScreensOn.
    return (screen.enabled || switches.hiddenScreensOn) &&
           (switches.screenSelection == 0 || switches.screenSelection == index + 1);
}

bool OutlinePolygons::DrawnLayout::operator==(const DrawnLayout& other) const noexcept
{
    // Compares bit patterns rather than float values: a NaN point equals itself, and 0.0 differs
    // from -0.0. The empty check keeps a possibly null data() out of memcmp.
    const auto sameBits = [](const std::vector<juce::Point<float>>& a, const std::vector<juce::Point<float>>& b)
    { return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0); };

    return noScreens == other.noScreens &&
           std::equal(slices.begin(), slices.end(), other.slices.begin(), other.slices.end(), sameBits);
}

OutlinePolygons::DrawnLayout OutlinePolygons::Drawn(const std::vector<ScreenInfo>& screens, const Switches& switches)
{
    DrawnLayout drawn;
    // No screens at all draws the viewport rectangle, while screens that are all filtered out draw
    // nothing, so these two layouts must compare unequal.
    drawn.noScreens = screens.empty();

    ForEachTakenSlice(screens, switches,
                      [&](const SliceInfo& slice)
                      {
                          drawn.slices.push_back(slice.points);
                          return true;
                      });

    return drawn;
}

OutlinePolygons::Taken OutlinePolygons::CountTaken(const std::vector<ScreenInfo>& screens,
                                                   const Switches& switches) noexcept
{
    Taken taken;

    ForEachTakenSlice(screens, switches,
                      [&](const SliceInfo& slice)
                      {
                          ++taken.slices;
                          taken.points += slice.points.size();
                          return true;
                      });

    return taken;
}

const char* OutlinePolygons::FindExcess(const std::vector<ScreenInfo>& screens, const Switches& switches,
                                        uint64_t* crossingWork)
{
    // Unmerged, each slice is united by itself, so only its own crossings count;
    // merged, all of them are united in one go.
    ClipperLib::Paths polygons;
    EdgeSweep::Counts sum;

    auto excess = [&]() -> const char*
    {
        if (sum.pairsTested > maxTestedPairs)
            return "the slices' edges lie over one another too much (more than 50 million pairs to test for "
                   "crossings)";

        if (sum.crossings > maxCrossings)
            return switches.mergeShapesOn
                       ? "the slices to merge cross themselves and one another more than 100000 times"
                       : "a taken slice crosses itself more than 100000 times";

        return nullptr;
    };

    // Unmerged, a slice's crossings are counted as soon as it is taken, and the count
    // stops at the first slice beyond a limit.
    auto take = [&](const SliceInfo& slice)
    {
        polygons.push_back(MakePolygon(slice.points));

        if (switches.mergeShapesOn)
            return true;

        // The pair limit passed is what remains of the total, so each later slice gets less room.
        auto counts = EdgeSweep::Measure(polygons, maxCrossings, maxTestedPairs - sum.pairsTested);
        sum.crossings = counts.crossings; // each slice is united by itself
        sum.pairsTested += counts.pairsTested;
        polygons.clear();

        // Adds to *crossingWork rather than setting it, so the caller must start it at zero.
        if (crossingWork != nullptr)
            *crossingWork += RebuildBudget::UniteWork(counts.crossings);

        return excess() == nullptr;
    };

    // Returning false from take ends the walk at the first slice over a limit, and that slice's
    // reason is returned at once.
    if (!ForEachTakenSlice(screens, switches, take))
        return excess();

    if (switches.mergeShapesOn)
    {
        // Merged, every polygon goes to one sweep, so crossings between different slices count
        // too.
        sum = EdgeSweep::Measure(polygons, maxCrossings, maxTestedPairs);

        if (crossingWork != nullptr)
            *crossingWork += RebuildBudget::UniteWork(sum.crossings);
    }

    return excess();
}

ClipperLib::Paths OutlinePolygons::Collect(const std::vector<ScreenInfo>& screens, int viewportWidth,
                                           int viewportHeight, const Switches& switches)
{
    ClipperLib::Clipper clipper;
    ClipperLib::Paths polygons;

    if (screens.empty())
    {
        ClipperLib::cInt w = 0, h = 0;
        // ToPixel clamps the viewport size the same way it clamps slice points.
        ToPixel(static_cast<float>(viewportWidth), w);
        ToPixel(static_cast<float>(viewportHeight), h);
        polygons.push_back({ { 0, 0 }, { w, 0 }, { w, h }, { 0, h } });
    }
    else
    {
        auto take = [&](const SliceInfo& slice)
        {
            auto polygon = MakePolygon(slice.points);

            if (switches.mergeShapesOn)
            {
                polygons.push_back(std::move(polygon));
                return true;
            }

            // Unmerged slices are each cleaned by themselves; of a slice that
            // falls apart into several pieces only the first piece is kept.
            ClipperLib::Paths cleaned;
            clipper.Clear();
            clipper.AddPath(polygon, ClipperLib::ptSubject, true);
            // A self-crossing slice can come out of the union as several pieces.
            clipper.Execute(ClipperLib::ctUnion, cleaned, ClipperLib::pftPositive, ClipperLib::pftPositive);

            if (!cleaned.empty())
                polygons.push_back(std::move(cleaned.front()));

            return true;
        };

        ForEachTakenSlice(screens, switches, take);
    }

    // Unmerged slices get no common union, so overlapping slices stay separate polygons.
    if (!switches.mergeShapesOn)
        return polygons;

    ClipperLib::Paths merged;
    clipper.Clear();
    clipper.AddPaths(polygons, ClipperLib::ptSubject, true);
    // The merged union reuses the clipper after Clear, keeping only areas with positive winding.
    clipper.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftPositive, ClipperLib::pftPositive);
    return merged;
}
