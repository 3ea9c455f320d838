#pragma once

#include "ScreenInfo.h"

#include <clipper.hpp>

#include <cstdint>
#include <vector>

/**
    Turns the host's screens and slices into the polygons that the distance
    rings are offset from.

    The screens and slices to use are chosen by the effect's switches; each taken
    slice becomes one integer polygon with positive orientation. With merging on,
    all of them are united into one shape; otherwise each slice is cleaned up by
    itself and the polygons stay separate. When the host has no screens at all,
    the whole viewport is the shape.

    Usage:
        OutlinePolygons::Switches switches;
        switches.mergeShapesOn = false;
        auto source = OutlinePolygons::Collect (reader.screens, width, height, switches);
*/
class OutlinePolygons
{
public:
    /** The effect's cached switches that decide which slices are taken and how. */
    struct Switches
    {
        bool hiddenScreensOn = false; ///< take screens that the host has switched off too
        bool hiddenSlicesOn = false;  ///< take slices that the host has switched off too
        bool mergeShapesOn = true;    ///< unite all taken slices before the rings are made
        int screenSelection = 0;      ///< 0 = every screen, k = only the k-th screen (from 1)
    };

    /** Coordinates are clamped into +-this many pixels: far beyond any real output,
        yet small enough that offsets and the renderer's fixed-point edges never overflow.
    */
    static constexpr float coordinateLimit = 1.0e6f;

    /** Limit on the crossings of slice edges that one union may meet: the taken
        slices' own crossings each, and with merging on their crossings with one
        another too. A union sorts the crossings of each scan line, in time that grows
        faster than their number, in one library call that cannot be stopped: one
        self-crossing star of 256 points (about 32,000 crossings) takes about 0.6 s,
        one of 512 points minutes. Below this limit, what the unions cost is charged
        to the rebuild's budget (RebuildBudget::UniteWork), so that many small
        self-crossing slices pass while one huge knot does not. Real slices cross
        themselves rarely, and crowded shows a few thousand times (100 circles laid
        over one another: 6,700).
    */
    static constexpr uint64_t maxCrossings = 100000;

    /** Sanity bound on the pairs of edges the crossing count tests (those whose bounds
        overlap), which keeps the count itself within a few tenths of a second: far
        above any layout (1,000 identical slices, merged, are 7.5 million pairs).
    */
    static constexpr uint64_t maxTestedPairs = 50000000;

    /** How many slices are taken, and how many points they have in all. */
    struct Taken
    {
        uint64_t slices = 0, points = 0;
    };

    /** All of a layout that the image is drawn from under given switches: whether the
        host has no screens at all (the whole viewport is then the shape) and the points of
        each taken slice in order. Names, and the slices and screens not taken, do not count.
    */
    struct DrawnLayout
    {
        bool noScreens = true;
        std::vector<std::vector<juce::Point<float>>> slices;

        /** Points compare by their bits: a NaN from the host's file equals itself. */
        bool operator==(const DrawnLayout& other) const noexcept;
        bool operator!=(const DrawnLayout& other) const noexcept { return !operator==(other); }
    };

    /** What a rebuild with these switches would draw from these screens. */
    static DrawnLayout Drawn(const std::vector<ScreenInfo>& screens, const Switches& switches);

    /** Counts the taken slices and their points. */
    static Taken CountTaken(const std::vector<ScreenInfo>& screens, const Switches& switches) noexcept;

    /** Why uniting the taken slices could take too long (see maxCrossings), or null.
        Adds what the unions' crossings cost (RebuildBudget::UniteWork of each union)
        to crossingWork, if given.
    */
    static const char* FindExcess(const std::vector<ScreenInfo>& screens, const Switches& switches,
                                  uint64_t* crossingWork = nullptr);

    /** Returns the polygons to offset: the union of the taken slices when merging,
        otherwise one cleaned polygon per taken slice. Empty when nothing is taken.
    */
    static ClipperLib::Paths Collect(const std::vector<ScreenInfo>& screens, int viewportWidth, int viewportHeight,
                                     const Switches& switches);

    /** Converts one host coordinate to whole pixels: rounded half away from zero and
        clamped into +-coordinateLimit. Returns false for NaN, which has no position.
    */
    static bool ToPixel(float coordinate, ClipperLib::cInt& result) noexcept;

    /** Builds a slice's polygon in positive orientation; points with a NaN
        coordinate are left out.
    */
    static ClipperLib::Path MakePolygon(const std::vector<juce::Point<float>>& points);

private:
    static bool IsScreenTaken(const ScreenInfo& screen, int index, const Switches& switches) noexcept;

    /** Hands each taken slice, in order, to visit until it returns false; false then. */
    template <typename Visit>
    static bool ForEachTakenSlice(const std::vector<ScreenInfo>& screens, const Switches& switches, Visit&& visit)
    {
        for (size_t i = 0; i < screens.size(); ++i)
            if (IsScreenTaken(screens[i], static_cast<int>(i), switches))
                for (auto& slice : screens[i].slices)
                    if ((slice.enabled || switches.hiddenSlicesOn) && !visit(slice))
                        return false;

        return true;
    }
};
