/*
 * Builds the screen-and-slice layouts that the distance image tests and benchmark hand to the
 * effect, and reads back what gets painted. Slice, Rectangle and Screen wrap points and enabled
 * flags into SliceInfo and ScreenInfo, and every layout builder composes them. RandomLayout and
 * RandomSwitches draw each choice from the caller's juce::Random, so a seed replays a whole
 * series. PaintFast goes through DistanceImage::Rebuild and PaintPlain through
 * StraightforwardDistanceImage. Grey, CompareImages and SamePixels then read those images or set
 * them side by side.
 */
#include "DistanceImageTestSupport.h"

#include "StraightforwardDistanceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace DistanceTest
{
SliceInfo Slice(Points points, bool enabled)
{
    SliceInfo slice;
    slice.enabled = enabled;
    slice.points = std::move(points);
    return slice;
}

// Corners go top-left, top-right, bottom-right, bottom-left for positive w and h; the sizes are
// not checked, so a negative one flips the order.
SliceInfo Rectangle(float x, float y, float w, float h, bool enabled)
{
    return Slice({ { x, y }, { x + w, y }, { x + w, y + h }, { x, y + h } }, enabled);
}

ScreenInfo Screen(std::vector<SliceInfo> slices, bool enabled)
{
    ScreenInfo screen;
    screen.enabled = enabled;
    screen.slices = std::move(slices);
    return screen;
}

// Cells form 8 columns by 5 rows, i % 8 giving the column and i / 8 the row; at 640 x 360 a cell
// is 80 x 72, so i = 9 starts at (80, 72).
std::vector<ScreenInfo> FortySlices(int width, int height)
{
    // A deterministic mix: a grid of rectangles, some rotated quads, some
    // triangles, with neighbours overlapping or touching.
    std::vector<SliceInfo> slices;
    auto cellW = static_cast<float>(width) / 8.0f;
    auto cellH = static_cast<float>(height) / 5.0f;

    for (int i = 0; i < 40; ++i)
    {
        auto x = static_cast<float>(i % 8) * cellW;
        auto y = static_cast<float>(i / 8) * cellH;

        // Since 8 columns divide by 4, i % 4 equals the column % 4: columns 0 and 4 always get
        // plain rectangles, 1 and 5 shifted ones, 2 and 6 quads, 3 and 7 triangles.
        switch (i % 4)
        {
            case 0: slices.push_back(Rectangle(x, y, cellW, cellH)); break;
            // Starts 0.2 of a cell to the left and is 1.1 cells wide, so it spans x - 0.2 cellW to
            // x + 0.9 cellW, overlapping the left neighbour's cell.
            case 1: slices.push_back(Rectangle(x - 0.2f * cellW, y + 0.1f * cellH, cellW * 1.1f, cellH * 0.7f)); break;
            case 2:
            {
                auto cx = x + 0.5f * cellW, cy = y + 0.5f * cellH;
                // 0.6 of the smaller cell side exceeds the half side of 0.5, so corners can cross
                // into neighbouring cells, depending on their angle.
                auto r = 0.6f * std::min(cellW, cellH);
                Points quad;

                for (int k = 0; k < 4; ++k)
                {
                    // Corners a quarter turn (pi / 2) apart, starting 0.4 rad round, make a square
                    // tilted off the axes.
                    auto angle = 0.4f + static_cast<float>(k) * 1.5707963f;
                    quad.push_back({ cx + r * std::cos(angle), cy + r * std::sin(angle) });
                }

                slices.push_back(Slice(quad));
                break;
            }
            default:
                // The apex rises 0.2 of a cell above the cell's top and the right corner reaches
                // 0.2 of a cell past its right edge, into the neighbours.
                slices.push_back(Slice(
                    { { x, y + cellH }, { x + 0.5f * cellW, y - 0.2f * cellH }, { x + cellW * 1.2f, y + cellH } }));
        }
    }

    return { Screen(std::move(slices)) };
}

namespace
{
// Makes 2 * tips points, alternating outer and inner radius, each pi / tips further round; with
// tips = 5 that is 10 points 36 degrees apart, the first at angle turn on the outer radius.
Points Star(float cx, float cy, float outer, float inner, int tips, float turn)
{
    Points star;

    for (int k = 0; k < 2 * tips; ++k)
    {
        auto radius = (k % 2 == 0) ? outer : inner;
        auto angle = turn + static_cast<float>(k) * 3.14159265f / static_cast<float>(tips);
        star.push_back({ cx + radius * std::cos(angle), cy + radius * std::sin(angle) });
    }

    return star;
}

// Scales the unit corners (plus or minus 1, plus or minus 1) by halfW and halfH, then rotates them
// by angle about (cx, cy) with the usual x c - y s, x s + y c.
Points RotatedRectangle(float cx, float cy, float halfW, float halfH, float angle)
{
    Points corners;
    auto c = std::cos(angle), s = std::sin(angle);

    for (auto corner : { juce::Point<float>(-1, -1), { 1, -1 }, { 1, 1 }, { -1, 1 } })
        corners.push_back(
            { cx + corner.x * halfW * c - corner.y * halfH * s, cy + corner.x * halfW * s + corner.y * halfH * c });

    return corners;
}
} // namespace

// Every value is drawn from random in a fixed order, so adding, removing or reordering a draw
// changes every later layout of a seeded series, not only the one being edited.
std::vector<ScreenInfo> RandomLayout(juce::Random& random, int width, int height, int numScreens, int slicesPerScreen)
{
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    auto size = std::min(w, h);
    std::vector<ScreenInfo> screens;

    for (int s = 0; s < numScreens; ++s)
    {
        std::vector<SliceInfo> slices;

        for (int i = 0; i < slicesPerScreen; ++i)
        {
            // nextFloat lies in [0, 1), so centres fall in [-0.15, 1.15) of the size and slices
            // can reach past any edge.
            auto cx = (random.nextFloat() * 1.3f - 0.15f) * w;
            auto cy = (random.nextFloat() * 1.3f - 0.15f) * h;
            // Radius runs from 0.04 to 0.64 of the smaller side: at 480 x 360, from 14.4 to 230.4
            // pixels.
            auto radius = (0.04f + 0.6f * random.nextFloat()) * size;
            auto turn = random.nextFloat() * 6.2831853f;
            Points points;

            switch (random.nextInt(4))
            {
                // The second half side is 0.1 to 1.1 times the first, so these range from thin
                // bars to near squares.
                case 0: points = RotatedRectangle(cx, cy, radius, radius * (0.1f + random.nextFloat()), turn); break;
                case 1: // the inner radius goes down to a hair, so the tips become thin spikes
                    points =
                        Star(cx, cy, radius, radius * (0.02f + 0.5f * random.nextFloat()), 3 + random.nextInt(7), turn);
                    break;
                case 2: // random points in random order: self-intersecting
                    // Makes 3 to 9 points; the loop counts k down only to repeat that many times.
                    for (int k = 3 + random.nextInt(7); --k >= 0;)
                        points.push_back({ cx + (random.nextFloat() * 2.0f - 1.0f) * radius,
                                           cy + (random.nextFloat() * 2.0f - 1.0f) * radius });
                    break;
                default: // a repeat of an earlier slice, or a thin sliver
                    // Copies the points of a random earlier slice of this screen; the first slice
                    // cannot copy, so it becomes a sliver 3 pixels thick (half height 1.5).
                    if (!slices.empty())
                        points = slices[static_cast<size_t>(random.nextInt(static_cast<int>(slices.size())))].points;
                    else
                        points = RotatedRectangle(cx, cy, radius, 1.5f, turn);
            }

            // About one slice in five is disabled, and below about one screen in four.
            slices.push_back(Slice(points, random.nextInt(5) != 0));
        }

        screens.push_back(Screen(std::move(slices), random.nextInt(4) != 0));
    }

    return screens;
}

// Selection stays 0 three times in four; otherwise it is 1 to numScreens. The second draw happens
// only after the first gives 0, which also shapes the seeded sequence.
OutlinePolygons::Switches RandomSwitches(juce::Random& random, int numScreens)
{
    OutlinePolygons::Switches switches;
    switches.mergeShapesOn = random.nextBool();
    switches.hiddenScreensOn = random.nextBool();
    switches.hiddenSlicesOn = random.nextBool();
    switches.screenSelection = random.nextInt(4) == 0 ? 1 + random.nextInt(numScreens) : 0;
    return switches;
}

// Cells form 10 columns by 9 rows. The outer radius is 1.6 times the larger cell side: at 1920 x
// 1080 a cell is 192 x 120, giving outer 307.2 and inner 138.24. Tips cycle 5, 6, 7 with i % 3,
// and each star turns 0.37 rad further.
std::vector<ScreenInfo> DenseSlices(int width, int height)
{
    // A 10 x 9 grid of stars, each reaching well into its neighbours' cells.
    std::vector<SliceInfo> slices;
    auto cellW = static_cast<float>(width) / 10.0f, cellH = static_cast<float>(height) / 9.0f;

    for (int i = 0; i < 90; ++i)
    {
        auto cx = (static_cast<float>(i % 10) + 0.5f) * cellW, cy = (static_cast<float>(i / 10) + 0.5f) * cellH;
        auto outer = 1.6f * std::max(cellW, cellH);
        slices.push_back(Slice(Star(cx, cy, outer, 0.45f * outer, 5 + i % 3, 0.37f * static_cast<float>(i))));
    }

    return { Screen(std::move(slices)) };
}

std::vector<ScreenInfo> ShowSlices(int width, int height)
{
    // Face-mapping: 38 overlapping polygons of 7 to 9 points (5 x 8 + 27 x 9 + 6 x 7 = 325)
    // over the middle of the output.
    std::vector<SliceInfo> slices;
    auto w = static_cast<float>(width), h = static_cast<float>(height);

    for (int i = 0; i < 38; ++i)
    {
        auto count = i < 5 ? 8 : (i < 32 ? 9 : 7);
        auto angle = static_cast<float>(i) * 0.61f;
        // The i % 7 and i % 5 factors scale the horizontal and vertical offsets separately,
        // between 0 and 0.3 of the size; a slice with i % 7 == 0 sits on the vertical middle line.
        auto cx = w * (0.5f + 0.3f * std::cos(angle) * static_cast<float>(i % 7) / 6.0f);
        auto cy = h * (0.5f + 0.3f * std::sin(angle) * static_cast<float>(i % 5) / 4.0f);
        auto radius = 0.12f * h * (1.0f + static_cast<float>(i % 3) * 0.4f);
        Points points;

        for (int k = 0; k < count; ++k)
        {
            auto a = angle + static_cast<float>(k) * 6.2831853f / static_cast<float>(count);
            auto r = radius * (k % 2 == 0 ? 1.0f : 0.8f);
            // Radii alternate 1 and 0.8, heights are squashed to 0.8, and the (0.25, 0.75) shift
            // keeps points off whole pixels.
            points.push_back({ cx + r * std::cos(a) + 0.25f, cy + r * 0.8f * std::sin(a) + 0.75f });
        }

        slices.push_back(Slice(points));
    }

    return { Screen(std::move(slices)) };
}

std::vector<ScreenInfo> StackedSlices(int width, int height, int count)
{
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Count identical copies of one pentagon that dents inward at (0.5w, 0.6h), so every copy lies
    // exactly on the others.
    return { Screen(std::vector<SliceInfo>(static_cast<size_t>(count), Slice({ { 0.1f * w, 0.2f * h },
                                                                               { 0.9f * w, 0.1f * h },
                                                                               { 0.8f * w, 0.9f * h },
                                                                               { 0.5f * w, 0.6f * h },
                                                                               { 0.2f * w, 0.8f * h } }))) };
}

std::vector<ScreenInfo> ScatteredSlices(int width, int height, int count)
{
    // Seeded by count, so the same count always gives the same points and different counts give
    // unrelated layouts.
    juce::Random random(count);
    std::vector<SliceInfo> slices;
    auto w = static_cast<float>(width), h = static_cast<float>(height);

    for (int i = 0; i < count; ++i)
    {
        auto cx = random.nextFloat() * w, cy = random.nextFloat() * h;
        // Radius is 1% to 6% of the height; even slices are quads and odd ones six-point stars
        // with three tips.
        auto radius = (0.01f + 0.05f * random.nextFloat()) * h;

        if (i % 2 == 0)
            slices.push_back(Slice(RotatedRectangle(cx, cy, radius, radius * 0.6f, random.nextFloat() * 3.0f)));
        else
            slices.push_back(Slice(Star(cx, cy, radius, 0.5f * radius, 3, random.nextFloat() * 3.0f)));
    }

    return { Screen(std::move(slices)) };
}

std::vector<ScreenInfo> OverlappingSlices(int width, int height, int count, int pointsPerSlice)
{
    juce::Random random(count);
    std::vector<SliceInfo> slices;
    auto w = static_cast<float>(width), h = static_cast<float>(height);

    for (int i = 0; i < count; ++i)
    {
        Points points;

        // Points fall anywhere in the middle 80% of each axis, in random order, so a slice's edges
        // cross each other as well as other slices.
        for (int k = 0; k < pointsPerSlice; ++k)
            points.push_back({ (0.1f + 0.8f * random.nextFloat()) * w, (0.1f + 0.8f * random.nextFloat()) * h });

        slices.push_back(Slice(std::move(points)));
    }

    return { Screen(std::move(slices)) };
}

namespace
{
// A circle whose radius follows wobble (angle) times radius.
template <typename Wobble>
Points Round(float cx, float cy, float radius, int numPoints, Wobble&& wobble)
{
    // Points are numPoints even steps round the full turn, starting at angle 0; wobble's value
    // scales the radius at each angle.
    Points points;

    for (int k = 0; k < numPoints; ++k)
    {
        auto angle = static_cast<float>(k) * 6.2831853f / static_cast<float>(numPoints);
        auto r = radius * wobble(angle);
        points.push_back({ cx + r * std::cos(angle), cy + r * std::sin(angle) });
    }

    return points;
}

Points Circle(float cx, float cy, float radius, int numPoints)
{
    return Round(cx, cy, radius, numPoints, [](float) { return 1.0f; });
}
} // namespace

std::vector<ScreenInfo> RoundMasks(int width, int height, int count, int pointsPerMask)
{
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Each circle owns a column w / count wide and its diameter is at most 0.9 of that, so
    // neighbours never touch: at 1920 x 1080 with count 4, radius = min(432, 216) = 216 inside a
    // 480 column.
    auto radius = std::min(0.4f * h, 0.45f * w / static_cast<float>(count));
    std::vector<SliceInfo> slices;

    for (int i = 0; i < count; ++i)
        slices.push_back(Slice(
            Circle(w * (static_cast<float>(i) + 0.5f) / static_cast<float>(count), 0.5f * h, radius, pointsPerMask)));

    return { Screen(std::move(slices)) };
}

std::vector<ScreenInfo> TracedOutline(int width, int height, int numPoints)
{
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    // The wobble stays between 0.67 and 1.33, so the radius is positive at every angle and the
    // figure winds once round its centre.
    auto outline =
        Round(0.5f * w, 0.5f * h, 0.3f * h, numPoints,
              [](float a) { return 1.0f + 0.25f * std::sin(5.0f * a) + 0.08f * std::sin(17.0f * a + 1.0f); });

    // Rounds every point to a whole pixel after the figure is built.
    for (auto& p : outline)
        p = { std::round(p.x), std::round(p.y) };

    return { Screen({ Slice(std::move(outline)) }) };
}

std::vector<ScreenInfo> JitteryOutline(int width, int height, int numPoints)
{
    // The figure of TracedOutline, drawn finely, then walked at even steps along its length.
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Sixteen times as many points as the result, so walking it at even steps follows the smooth
    // figure closely.
    auto figure = Round(0.5f * w, 0.5f * h, 0.3f * h, 16 * numPoints,
                        [](float a) { return 1.0f + 0.25f * std::sin(5.0f * a) + 0.08f * std::sin(17.0f * a + 1.0f); });
    // along[k] is the length from point 0 to point k; the last entry includes the closing edge
    // back to point 0, so it is the whole perimeter.
    std::vector<float> along { 0.0f };

    for (size_t k = 1; k <= figure.size(); ++k)
        along.push_back(along.back() + figure[k - 1].getDistanceFrom(figure[k % figure.size()]));

    // Seeded by numPoints, so each size gives the same jitter on every call.
    juce::Random random(numPoints);
    Points outline;

    // at only grows with i, so k only has to move forward: the while stops at the segment with
    // along[k] < at <= along[k + 1], or at k = 0 when at is 0.
    for (size_t i = 0, k = 0; i < static_cast<size_t>(numPoints); ++i)
    {
        auto at = along.back() * static_cast<float>(i) / static_cast<float>(numPoints);

        while (along[k + 1] < at)
            ++k;

        auto p = figure[k], q = figure[(k + 1) % figure.size()];
        // Turns the segment a quarter and divides by its length, giving a unit normal; the offset
        // along it is uniform in [-1.5, 1.5).
        auto normal = juce::Point<float>(q.y - p.y, p.x - q.x) / p.getDistanceFrom(q);
        outline.push_back(p + (q - p) * ((at - along[k]) / (along[k + 1] - along[k])) +
                          normal * (3.0f * random.nextFloat() - 1.5f));
    }

    return { Screen({ Slice(std::move(outline)) }) };
}

// Count copies of a quad 0.6w by 0.4h, turned 0.35 rad about the middle.
std::vector<ScreenInfo> SlantedCopies(int width, int height, int count)
{
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    return { Screen(std::vector<SliceInfo>(static_cast<size_t>(count),
                                           Slice(RotatedRectangle(0.5f * w, 0.5f * h, 0.3f * w, 0.2f * h, 0.35f)))) };
}

std::vector<ScreenInfo> RoundSlices(int width, int height, int count, int pointsPerSlice, float radius, int step)
{
    // Picks a 16:9 grid: for 72 slices, sqrt(72 * 16 / 9) = 11.3 gives 12 columns and 6 rows, so
    // at 1920 x 1080 cells are 160 x 180 and the default radius is 0.4 * 160 = 64.
    auto columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) * 16.0f / 9.0f)));
    auto rows = (count + columns - 1) / columns;
    auto cellW = static_cast<float>(width) / static_cast<float>(columns);
    auto cellH = static_cast<float>(height) / static_cast<float>(rows);
    std::vector<SliceInfo> slices;

    for (int i = 0; i < count; ++i)
    {
        auto circle =
            Circle((static_cast<float>(i % columns) + 0.5f) * cellW, (static_cast<float>(i / columns) + 0.5f) * cellH,
                   radius > 0 ? radius : 0.4f * std::min(cellW, cellH), pointsPerSlice);
        Points points;

        for (int k = 0; k < pointsPerSlice; ++k)
            points.push_back(circle[static_cast<size_t>(k * step % pointsPerSlice)]);

        slices.push_back(Slice(std::move(points)));
    }

    return { Screen(std::move(slices)) };
}

std::vector<ScreenInfo> CrossingStars(int width, int height, int count, int numPoints, float radius)
{
    // For odd numPoints, half rounded down joins nearly opposite points: with 61 points the step
    // is 30.
    return RoundSlices(width, height, count, numPoints, radius, numPoints / 2);
}

std::vector<ScreenInfo> LedWall(int width, int height, int columns, int rows)
{
    // Tiles share their edges exactly, with no gap: at 1920 x 1080 and 32 x 32, each tile is 60 x
    // 33.75.
    auto tileW = static_cast<float>(width) / static_cast<float>(columns);
    auto tileH = static_cast<float>(height) / static_cast<float>(rows);
    std::vector<SliceInfo> slices;

    for (int i = 0; i < columns * rows; ++i)
        slices.push_back(
            Rectangle(static_cast<float>(i % columns) * tileW, static_cast<float>(i / columns) * tileH, tileW, tileH));

    return { Screen(std::move(slices)) };
}

std::vector<ScreenInfo> RepeatedScreens(int width, int height, int numScreens, int slicesPerScreen)
{
    // Keeps the first slicesPerScreen slices; asking for more than 40 pads with
    // default-constructed SliceInfo from resize.
    auto slices = FortySlices(width, height)[0].slices;
    slices.resize(static_cast<size_t>(slicesPerScreen));
    return std::vector<ScreenInfo>(static_cast<size_t>(numScreens), Screen(std::move(slices)));
}

std::vector<ScreenInfo> DiagonalStrips(int width, int height, int count, float degrees, float stripWidth)
{
    // Each strip runs along the direction through a point of the line across the
    // middle at right angles to it, far enough both ways to leave the size.
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Degrees to radians. along has its y negated, so with y growing downwards positive angles
    // slant upwards; across is at right angles to along.
    auto angle = degrees * 0.017453293f;
    juce::Point<float> along(std::cos(angle), -std::sin(angle)), across(std::sin(angle), std::cos(angle));
    // Each strip extends w + h both ways from its centre, further than any point of the image is
    // from it.
    auto reach = w + h;
    // spread is the image's width measured across the strips; strip i's centre sits at (i + 0.5) /
    // count - 0.5 of it, so with count 2 the offsets are -0.25 and +0.25.
    auto spread = std::abs(across.x) * w + std::abs(across.y) * h;
    std::vector<SliceInfo> slices;

    for (int i = 0; i < count; ++i)
    {
        auto offset = (static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 0.5f;
        auto centre = juce::Point<float>(0.5f * w, 0.5f * h) + across * (offset * spread);
        auto side = across * (0.5f * stripWidth);
        slices.push_back(Slice({ centre - along * reach - side, centre + along * reach - side,
                                 centre + along * reach + side, centre - along * reach + side }));
    }

    return { Screen(std::move(slices)) };
}

std::vector<ScreenInfo> LedNodes(int width, int height, int count, float size, float pitch)
{
    // A square grid centred on the size: 900 nodes make 30 x 30, and with pitch 16 the grid is 480
    // wide, so left = (1920 - 480) / 2 = 720 and top = 300.
    auto columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    auto rows = (count + columns - 1) / columns;
    auto left = 0.5f * (static_cast<float>(width) - pitch * static_cast<float>(columns));
    auto top = 0.5f * (static_cast<float>(height) - pitch * static_cast<float>(rows));
    std::vector<SliceInfo> slices;

    for (int i = 0; i < count; ++i)
        slices.push_back(Rectangle(left + static_cast<float>(i % columns) * pitch,
                                   top + static_cast<float>(i / columns) * pitch, size, size));

    return { Screen(std::move(slices)) };
}

std::vector<ScreenInfo> OverlappingCircles(int width, int height, int count, int pointsPerCircle)
{
    // The seed mixes both arguments, so each count and point count pair gets its own, repeatable
    // circles.
    juce::Random random(count * 1000 + pointsPerCircle);
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    std::vector<SliceInfo> slices;

    for (int i = 0; i < count; ++i)
    {
        // Centres lie in the middle 40% of each axis, radii are 10% to 30% of the height, and each
        // outline bulges by up to 8% in three lobes at a random phase.
        auto cx = (0.3f + 0.4f * random.nextFloat()) * w, cy = (0.3f + 0.4f * random.nextFloat()) * h;
        auto radius = (0.1f + 0.2f * random.nextFloat()) * h;
        auto phase = random.nextFloat() * 6.2831853f;
        slices.push_back(Slice(Round(cx, cy, radius, pointsPerCircle,
                                     [phase](float a) { return 1.0f + 0.08f * std::sin(3.0f * a + phase); })));
    }

    return { Screen(std::move(slices)) };
}

juce::Image PaintFast(const std::vector<ScreenInfo>& screens, int width, int height,
                      const OutlinePolygons::Switches& switches)
{
    std::unique_ptr<juce::Image> image;
    // A false result fails the test but still returns; an image left null comes back as an empty
    // juce::Image.
    EXPECT_TRUE(DistanceImage::Rebuild(image, screens, width, height, switches));
    return image != nullptr ? *image : juce::Image();
}

juce::Image PaintPlain(const std::vector<ScreenInfo>& screens, int width, int height,
                       const OutlinePolygons::Switches& switches)
{
    // The plain painter has its own Switches type, so each of the four settings is copied here; a
    // setting not copied would leave the two painters compared under different settings.
    StraightforwardDistanceImage::Switches plain;
    plain.hiddenScreensOn = switches.hiddenScreensOn;
    plain.hiddenSlicesOn = switches.hiddenSlicesOn;
    plain.mergeShapesOn = switches.mergeShapesOn;
    plain.screenSelection = switches.screenSelection;

    // false skips clearing the new image before Paint draws into it.
    juce::Image image(juce::Image::ARGB, width, height, false);
    StraightforwardDistanceImage::Paint(image, screens, plain);
    return image;
}

// Any failed check names the pixel and still returns the red channel, so one bad pixel does not
// stop the caller's loop.
int Grey(const juce::Image& image, int x, int y)
{
    auto colour = image.getPixelAt(x, y);
    EXPECT_EQ(colour.getAlpha(), 255) << "at " << x << ", " << y;
    EXPECT_EQ(colour.getRed(), colour.getGreen()) << "at " << x << ", " << y;
    EXPECT_EQ(colour.getRed(), colour.getBlue()) << "at " << x << ", " << y;
    return colour.getRed();
}

// Each pixel counts once if any of its four channel bytes differ; largest is the biggest single
// channel difference. Channels differing by 0, 3, 0 and 1 add one pixel and raise largest to at
// least 3.
ImageDifference CompareImages(const juce::Image& a, const juce::Image& b)
{
    EXPECT_EQ(a.getBounds(), b.getBounds());
    juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    ImageDifference difference;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        auto* ra = da.getLinePointer(y);
        auto* rb = db.getLinePointer(y);

        for (int x = 0; x < a.getWidth(); ++x)
        {
            int worst = 0;

            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(static_cast<int>(ra[x * 4 + c]) - static_cast<int>(rb[x * 4 + c])));

            difference.pixels += worst > 0 ? 1 : 0;
            difference.largest = std::max(difference.largest, worst);
        }
    }

    return difference;
}

// Bounds that differ return false before any pixel is read; rows are then compared width * 4 bytes
// at a time through their own line pointers.
bool SamePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp(da.getLinePointer(y), db.getLinePointer(y), static_cast<size_t>(a.getWidth()) * 4) != 0)
            return false;

    return true;
}
} // namespace DistanceTest
