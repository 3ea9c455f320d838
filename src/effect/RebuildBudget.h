#pragma once

#include "EdgeSweep.h"

#include <clipper.hpp>

#include <cstdint>

/**
    Counts the work of one distance image rebuild against a fixed budget, so that
    a layout too heavy to draw within about a second is refused rather than
    stalling the host's frame, and refused early rather than after most of the work.

    Work is counted in units of about 10 ns of CPU time (all threads together),
    from what the rebuild really handles: the points of the slices and the
    crossings their unions meet, and for every ring what its offset produced
    before uniting it (see RawOffset: the rows their edges span and where they
    cross), the ring itself (its points, and the rows it covers when painted), and
    the corners that identical slices stack on one point. The counts depend only on
    the layout and the image size, never on the load or the number of threads, so
    the same layout always gets the same answer.

    The rings are charged in order. After each one the rest is estimated from the
    rings so far: outside the outline the raw offsets grow with the offset
    distance, inside as the last two measured rings grew, and the rings cannot go
    deeper than the largest slice is thick. Once what has been spent and
    that estimate together exceed the budget, the rebuild stops.

    Usage:
        RebuildBudget budget;
        if (!budget.Spend (RebuildBudget::CollectWork (slices, points, crossingWork)))
            refuse();
        budget.ExpectRings (RebuildBudget::LastRing (source));
        ... each ring n in order: if (!budget.SpendRing (n, measured, rawWork, stackedWork, RebuildBudget::RingWork (ring, h))) stop();
*/
class RebuildBudget
{
public:
    /** The budget of a rebuild. Calibrated with the distance image benchmark's
        budget tables (release, 8 cores, CPU time of all threads): drawn LED walls,
        round masks, slanted copies, traced outlines and jagged traced outlines take
        6 to 16 ns per unit, at 1920 x 1080 and at 4K, so a rebuild within the budget
        takes at most about 8 CPU-s (about a second on 8 cores), most far less.
    */
    static constexpr uint64_t standardBudget = 500000000;

    /** Only every this many rings' raw offsets are measured; the rings between
        are charged as the last one measured. Measuring one costs from a third of
        the offset itself (jagged outlines) to a few times it (cheap offsets of
        many small tiles).
    */
    static constexpr int measuredRingStep = 8;

    /** A raw offset with more pairs of edges to test than this is beyond any budget. */
    static constexpr uint64_t maxRawPairs = 20000000;

    /** A budget of the given number of units. */
    explicit RebuildBudget(uint64_t units = standardBudget) noexcept : remaining(units) {}

    /** Takes units from the budget. False once the work so far exceeds it; it stays so. */
    bool Spend(uint64_t units) noexcept;

    /** The units left (0 once exceeded). */
    uint64_t GetRemaining() const noexcept { return remaining; }

    /** The units charged so far, the one charge that did not fit included. */
    uint64_t GetCharged() const noexcept { return charged; }

    /** Collecting: the slices are turned into polygons, each one cleaned or all
        united; crossingWork is what the unions' crossings add (UniteWork).
    */
    static uint64_t CollectWork(uint64_t slices, uint64_t points, uint64_t crossingWork) noexcept;

    /** One union meeting this many crossings of its edges: a union sorts the
        crossings of each scan line, in time that grows with their square.
    */
    static uint64_t UniteWork(uint64_t crossings) noexcept;

    /** Measuring a polygon set with EdgeSweep. */
    static uint64_t SweepWork(const EdgeSweep::Counts& counts) noexcept;

    /** What every ring's offset adds for the corners that identical slices stack on
        one point, known from the source before the first ring: the library orders
        their crossings in time growing with the 4th power of the copies.
    */
    static uint64_t StackedWork(const EdgeSweep::Counts& source) noexcept;

    /** An offset's raw polygons (RawOffset), measured with EdgeSweep: the rows their
        edges span, and their crossings, which cost more the more of them each edge has.
    */
    static uint64_t RawWork(const EdgeSweep::Counts& raw, uint64_t rows) noexcept;

    /** What a ring's result adds: its points, and the rows its edges cover within
        an image of the given height.
    */
    static uint64_t RingWork(const ClipperLib::Paths& ring, int imageHeight) noexcept;

    /** The rows that the edges of polygons span. */
    static uint64_t RowsSpanned(const ClipperLib::Paths& polygons) noexcept;

    /** The deepest ring that can be drawn from the source: a ring deeper than the
        largest circle that fits in a polygon is empty, and that circle's area is
        no larger than the polygon's.
    */
    static int LastRing(const ClipperLib::Paths& source) noexcept;

    /** Rings after lastRing are not expected (see SpendRing). */
    void ExpectRings(int lastRing) noexcept { expectedLastRing = lastRing; }

    /** Charges ring n (in order) the work of its offset (RawWork, measured for this
        ring or the last one measured, and fixedWork such as StackedWork that every
        ring takes alike) and of its result (RingWork); false when they do not fit,
        or when what is spent and the estimate of the rings still to come exceed the
        budget.
    */
    bool SpendRing(int n, bool measured, uint64_t rawWork, uint64_t fixedWork, uint64_t resultWork) noexcept;

private:
    uint64_t remaining;
    uint64_t charged = 0;
    bool exceeded = false;
    int expectedLastRing = 254;
    double rawPerDistance = 0; // outside the outline: the most raw work per unit of offset distance
    double lastInnerDepth = 0; // inside: the depth and raw work of the last ring measured,
    double lastInnerRaw = 0;
    double innerGrowth = -1; // and the power of the depth by which it grew since the one before (-1: unknown)
};
