// The effect's whole frame on the host's thread (argument: what the host's settings file
// went through before each frame, outside the timing): touched or saved again as it was,
// it is read again but the image is not rebuilt; a real change rebuilds it.
#define GL_GLEXT_PROTOTYPES 1 // before the effect's headers, which include the GL header without them
#include <GL/glcorearb.h>

#include "DistanceImageTestSupport.h"
#include "TemporaryHome.h"

#include "EglContext.h"
#include "GLEntryPoints.h"
#include "HostFramebuffer.h"
#include "Zephyrmantle.h"

#include <benchmark/benchmark.h>

namespace
{
// A settings file holding the screens themselves, each slice as a contour.
juce::String LayoutXml(const std::vector<ScreenInfo>& screens)
{
    juce::MemoryOutputStream text;
    text << "<XmlState name=\"AdvancedOutput\"><screens>";

    for (auto& screen : screens)
    {
        text << "<Screen><layers>";
        for (auto& slice : screen.slices)
        {
            text << "<Polygon><InputContour><points>";
            for (auto& point : slice.points)
                text << "<v x=\"" << juce::String(point.x, 9) << "\" y=\"" << juce::String(point.y, 9) << "\"/>";
            text << "</points></InputContour></Polygon>";
        }
        text << "</layers></Screen>";
    }

    return text.toString() + "</screens></XmlState>";
}

void BM_Frame(benchmark::State& state)
{
    const char* const changes[] = { "normal frame", "after a touch", "after an identical save", "after a real change" };
    const auto change = state.range(0);
    const juce::String texts[] = { LayoutXml(DistanceTest::DenseSlices(1920, 1080)),
                                   LayoutXml(DistanceTest::DenseSlices(1920, 1078)) };
    state.SetLabel(std::string(changes[change]) + ", dense 90 unmerged 1920x1080");
    EglContext context;
    HostFramebuffer target;

    if (!context.Create(EglContext::Profile::Core33) || LoadGLEntryPoints() == 0 || !target.Create(1920, 1080))
        return state.SkipWithError("no GL context");

    target.BindAndClear();
    TemporaryHome home;
    TemporaryHome::Write(home.SettingsFile(), texts[0]);
    auto effect = std::make_unique<Zephyrmantle>();
    const FFGLViewport viewport { 0, 0, 1920, 1080 };
    effect->InitGL(&viewport);
    effect->SetFloatParameter(2, 0.0f); // "Merge shapes" off
    effect->ProcessOpenGL(nullptr);

    for (int step = 1; state.KeepRunning(); ++step)
    {
        state.PauseTiming();
        if (change == 1)
            TemporaryHome::SetTime(home.SettingsFile(), step);
        else if (change > 1)
            TemporaryHome::Write(home.SettingsFile(), texts[change == 3 ? step % 2 : 0], step);
        state.ResumeTiming();
        effect->ProcessOpenGL(nullptr);
        glFinish();
    }

    effect->DeInitGL();
    target.Destroy();
}
} // namespace

BENCHMARK(BM_Frame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
