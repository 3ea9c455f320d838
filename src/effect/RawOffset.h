#pragma once

#include <clipper.hpp>

/**
    The polygons that the clipping library's offsetter draws for one offset of
    closed polygons with mitred joins (miter limit 2), before it unites them.

    Uniting is where an offset's time goes, and it grows with what these raw
    polygons hold: their edges, and where those cross one another. Every corner
    that turns against the offset sends two spokes back to the source point, so
    a jagged outline gives a tangle of spokes as long as the offset distance,
    which the finished ring no longer shows. Made the offsetter's way, point for
    point, they measure that work without a union of their own.

    Usage:
        RawOffset raw (source);
        auto counts = EdgeSweep::Measure (raw.Make (delta), maxCrossings, maxPairs);
*/
class RawOffset
{
public:
    /** Prepares the source as the offsetter takes it: closed polygons, repeated points dropped. */
    explicit RawOffset(const ClipperLib::Paths& source);

    /** The raw polygons of an offset by delta pixels (positive grows). */
    ClipperLib::Paths Make(double delta) const;

private:
    struct Normal
    {
        double x, y;
    };

    ClipperLib::Paths polygons;
    std::vector<std::vector<Normal>> normals;
};
