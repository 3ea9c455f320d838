// What a frame of the effect costs on the host's thread when nothing changed, when the
// host's file was touched or saved again with the same layout (read again, not redrawn),
// and when the layout changed (read again and redrawn): a dense layout of 90 overlapping
// stars, unmerged, at 1920 x 1080.
// The prototypes first: the effect's headers include the GL header without them.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "DistanceImageTestSupport.h"
#include "TemporaryHome.h"

#include "EglContext.h"
#include "GLEntryPoints.h"
#include "HostFramebuffer.h"
#include "Zephyrmantle.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace
{
// A settings file holding the screens themselves, each slice as a contour.
juce::String LayoutXml(const std::vector<ScreenInfo>& screens)
{
    juce::MemoryOutputStream text;
    text << "<XmlState name=\"AdvancedOutput\"><screens>\n";

    for (auto& screen : screens)
    {
        text << "<Screen><Params name=\"Params\"><Param name=\"Name\" value=\"" << screen.name
             << "\"/></Params><layers>\n";

        for (auto& slice : screen.slices)
        {
            text << "<Polygon><InputContour><points>";

            for (auto& point : slice.points)
                text << "<v x=\"" << juce::String(point.x, 9) << "\" y=\"" << juce::String(point.y, 9) << "\"/>";

            text << "</points></InputContour></Polygon>\n";
        }

        text << "</layers></Screen>\n";
    }

    text << "</screens></XmlState>\n";
    return text.toString();
}

// Runs frames of an effect on the dense layout; before each, change(step) alters the files
// (outside the timing).
void Frames(benchmark::State& state, const std::function<void(const TemporaryHome&, int)>& change)
{
    EglContext context;
    HostFramebuffer target;

    if (!context.Create(EglContext::Profile::Core33) || LoadGLEntryPoints() == 0 || !target.Create(1920, 1080))
    {
        state.SkipWithError("no GL context");
        return;
    }

    target.BindAndClear();

    TemporaryHome home;
    TemporaryHome::Write(home.SettingsFile(), LayoutXml(DistanceTest::DenseSlices(1920, 1080)));
    auto effect = std::make_unique<Zephyrmantle>();
    const FFGLViewport viewport { 0, 0, 1920, 1080 };
    effect->InitGL(&viewport);
    effect->SetFloatParameter(2, 0.0f); // "Merge shapes" off
    effect->ProcessOpenGL(nullptr);
    int step = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        change(home, ++step);
        state.ResumeTiming();
        effect->ProcessOpenGL(nullptr);
        glFinish();
    }

    effect->DeInitGL();
    target.Destroy();
}

void NormalFrame(benchmark::State& state)
{
    Frames(state, [](const TemporaryHome&, int) {});
}
BENCHMARK(NormalFrame)->Unit(benchmark::kMillisecond);

void FrameAfterTouch(benchmark::State& state)
{
    Frames(state, [](const TemporaryHome& home, int step) { TemporaryHome::SetTime(home.SettingsFile(), step); });
}
BENCHMARK(FrameAfterTouch)->Unit(benchmark::kMillisecond);

void FrameAfterSameLayoutSaved(benchmark::State& state)
{
    const auto text = LayoutXml(DistanceTest::DenseSlices(1920, 1080));
    Frames(state,
           [&text](const TemporaryHome& home, int step) { TemporaryHome::Write(home.SettingsFile(), text, step); });
}
BENCHMARK(FrameAfterSameLayoutSaved)->Unit(benchmark::kMillisecond);

// What each of the two above cost before: a rebuild of the image.
void FrameAfterLayoutChanged(benchmark::State& state)
{
    const juce::String texts[] = { LayoutXml(DistanceTest::DenseSlices(1920, 1080)),
                                   LayoutXml(DistanceTest::DenseSlices(1920, 1078)) };
    Frames(state, [&texts](const TemporaryHome& home, int step)
           { TemporaryHome::Write(home.SettingsFile(), texts[step % 2], step); });
}
BENCHMARK(FrameAfterLayoutChanged)->Unit(benchmark::kMillisecond);
} // namespace
