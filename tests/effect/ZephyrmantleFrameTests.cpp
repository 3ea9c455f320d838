/*
 * Drives a Zephyrmantle effect the way the host does, through InitGL, SetFloatParameter,
 * ProcessOpenGL, Resize and DeInitGL, on a software GL context. A GLCallRecorder lists the GL
 * calls made while it lives, and the tests count and order them: each rebuild of the outline
 * texture makes one glTexImage2D, and padding adds one glTexSubImage2D. ZephyrmantleProbe exposes
 * the effect's protected state so a check can read the selection, the switches, the image and the
 * texture. The fixture owns the EffectTestHome whose layout files the effect reads, and DeInitGL
 * runs before the context is torn down.
 */
#include "GLTestEnvironment.h"

#include "EffectTestHome.h"
#include "GLCallRecorder.h"
#include "GLEntryPoints.h"
#include "HostUploadState.h"
#include "ThrowingParameterReads.h"
#include "Zephyrmantle.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// The effect object driven directly, the way the host interface drives it, on a
// real (software) GL context.

namespace
{
/** Opens up the effect's state for the checks. */
class ZephyrmantleProbe : public ThrowingParameterReads<Zephyrmantle>
{
public:
    using Zephyrmantle::hiddenScreensOn;
    using Zephyrmantle::mergeShapesOn;
    using Zephyrmantle::outlineImage;
    using Zephyrmantle::outlineTexture;
    using Zephyrmantle::screenSelection;
    using Zephyrmantle::textureHeight;
    using Zephyrmantle::textureWidth;

    // Returns 0 when the shader failed to build, and the frame then makes no GL call at all.
    GLuint Program() const { return mainShader.GetProgramId(); }
    /** Makes the driver reject the chosen stages. */
    void BreakShaders(bool vertex, bool fragment)
    {
        // Must be called before InitGL, which is where the test expects the program build to fail.
        SetShaderSources(vertex ? "not glsl" : vertexSource, fragment ? "not glsl either" : fragmentSource);
    }
};

FFGLViewport Viewport(uint32_t width, uint32_t height)
{
    return { 0, 0, width, height };
}

class ZephyrmantleFrame : public GLTest
{
protected:
    // Every test needs the GL functions loaded before its first GL call, so a failed load stops
    // the test here.
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_NE(LoadGLEntryPoints(), 0);
    }

    void TearDown() override
    {
        // DeInitGL has to run while GLTest's context still exists, so its GL objects are deleted
        // in a live context. Tests that already called DeInitGL and reset the pointer skip this.
        if (effect != nullptr)
        {
            effect->DeInitGL();
            effect.reset();
        }
        GLTest::TearDown();
    }

    // Replaces any earlier effect. The tests take 0 from InitGL as success, and InitGL already
    // makes the first upload, so frames afterwards start from cached states.
    void Start(uint32_t width, uint32_t height)
    {
        effect = std::make_unique<ZephyrmantleProbe>();
        const FFGLViewport viewport = Viewport(width, height);
        ASSERT_EQ(effect->InitGL(&viewport), 0);
    }

    /** Runs one frame and returns the number of rebuilds it made (one upload each). */
    long FrameRebuilds()
    {
        // Only calls made during this one frame are counted. Recorders do not nest, so callers
        // must not hold another recorder across this call.
        GLCallRecorder recorder(true);
        EXPECT_EQ(effect->ProcessOpenGL(nullptr), 0);
        return recorder.Count("glTexImage2D");
    }

    float Uniform(const char* name)
    {
        // glGetUniformfv writes as many floats as the uniform has components, so the buffer fits
        // the vec2 read by Uniform2 too.
        float values[2] = {};
        glGetUniformfv(effect->Program(), glGetUniformLocation(effect->Program(), name), values);
        return values[0];
    }

    std::array<float, 2> Uniform2(const char* name)
    {
        float values[2] = {};
        glGetUniformfv(effect->Program(), glGetUniformLocation(effect->Program(), name), values);
        return { values[0], values[1] };
    }

    /** Whether the distance texture holds the image's bytes as they lie in memory. */
    bool TextureHoldsImage()
    {
        // TextureHoldsRows compares the padded texture, textureWidth by textureHeight, with the
        // image rows read through lineStride. The padding beyond the image is not part of the
        // image's bytes.
        glBindTexture(GL_TEXTURE_2D, effect->outlineTexture);
        const juce::Image::BitmapData image(*effect->outlineImage, juce::Image::BitmapData::readOnly);
        return TextureHoldsRows(effect->textureWidth, effect->textureHeight, image.data, image.width, image.height,
                                image.lineStride);
    }

    std::array<GLint, 2> TextureSize()
    {
        GLint width = 0, height = 0;
        glBindTexture(GL_TEXTURE_2D, effect->outlineTexture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        return { width, height };
    }

    // Holds the layout files the effect reads. WriteLayout rewrites them and Touch renews them
    // without new content.
    EffectTestHome home;
    std::unique_ptr<ZephyrmantleProbe> effect;
};
} // namespace

TEST_F(ZephyrmantleFrame, RebuildsExactlyWhenASwitchTheScreenChoiceOrAFileChanges)
{
    home.WriteLayout(EffectTestHome::NamedScreens({ "A", "B", "C" }));
    Start(64, 48);

    // The first upload happens inside InitGL, so the following frames find nothing changed.
    EXPECT_EQ(FrameRebuilds(), 0) << "defaults equal the cached states";
    EXPECT_EQ(FrameRebuilds(), 0);

    // Index 0 is Hidden Screens, 1 Hidden Slices, 2 Merge Shapes and 3 the screen choice. A change
    // is taken up by the next frame, not by SetFloatParameter.
    effect->SetFloatParameter(0, 1.0f); // Hidden Screens on
    EXPECT_EQ(FrameRebuilds(), 1);
    EXPECT_TRUE(effect->hiddenScreensOn);
    EXPECT_EQ(FrameRebuilds(), 0);

    // Among the values tried, only 0.0 reads as off: 0.5 and NaN both read as on.
    effect->SetFloatParameter(2, 0.5f); // still on
    EXPECT_EQ(FrameRebuilds(), 0);
    effect->SetFloatParameter(2, 0.0f);
    EXPECT_EQ(FrameRebuilds(), 1);
    EXPECT_FALSE(effect->mergeShapesOn);
    effect->SetFloatParameter(2, std::numeric_limits<float>::quiet_NaN()); // NaN counts as on
    EXPECT_EQ(FrameRebuilds(), 1);
    EXPECT_TRUE(effect->mergeShapesOn);

    effect->SetFloatParameter(1, 1.0f); // Hidden Slices
    EXPECT_EQ(FrameRebuilds(), 1);

    effect->SetFloatParameter(3, 2.0f);
    EXPECT_EQ(FrameRebuilds(), 1);
    EXPECT_EQ(effect->screenSelection, 2);
    // The choice is truncated toward zero, so 2.0 and 2.9 both give 2 and no rebuild, while 0.99
    // gives 0 and a rebuild.
    effect->SetFloatParameter(3, 2.9f); // truncates to the same screen
    EXPECT_EQ(FrameRebuilds(), 0);
    effect->SetFloatParameter(3, 0.99f);
    EXPECT_EQ(FrameRebuilds(), 1);
    EXPECT_EQ(effect->screenSelection, 0);

    // Files read again rebuild only for what is drawn: the slices taken under the switches.
    home.Touch();
    // A rebuild depends on the content that is drawn, not on the file being newer or being saved
    // again.
    EXPECT_EQ(FrameRebuilds(), 0) << "touched";
    home.WriteLayout(EffectTestHome::NamedScreens({ "A", "B", "C" }));
    EXPECT_EQ(FrameRebuilds(), 0) << "saved again as it was";
    home.WriteLayout(EffectTestHome::NamedScreens({ "A", "Renamed", "C" }));
    EXPECT_EQ(FrameRebuilds(), 0) << "names are not drawn";
    effect->SetFloatParameter(3, 1.0f);
    EXPECT_EQ(FrameRebuilds(), 1);
    auto screens = EffectTestHome::NamedScreens({ "A", "B", "C" });
    screens[2].slices[0].width = 5.0f;
    home.WriteLayout(screens);
    // With the choice at 1, changing the third screen's slice width gives no rebuild, while the
    // same change to the first screen gives one.
    EXPECT_EQ(FrameRebuilds(), 0) << "a screen not taken";
    screens[0].slices[0].width = 5.0f;
    home.WriteLayout(screens);
    EXPECT_EQ(FrameRebuilds(), 1) << "a rewritten settings file is picked up in the same frame";
    EXPECT_EQ(FrameRebuilds(), 0);

    const FFGLViewport same = Viewport(64, 48);
    GLCallRecorder recorder(true);
    // Resize rebuilds unconditionally and does not compare the new size with the old one.
    EXPECT_EQ(effect->Resize(&same), 0);
    EXPECT_EQ(recorder.Count("glTexImage2D"), 1) << "a resize to the same size still rebuilds";
}

TEST_F(ZephyrmantleFrame, ScreenChoiceOutsideTheIntRangeOrNaNSelectsNoScreen)
{
    EXPECT_EQ(Zephyrmantle::TruncateToInt32(2.9f), 2);
    EXPECT_EQ(Zephyrmantle::TruncateToInt32(-2.9f), -2);
    // 2147483520 is the largest float below 2^31, so it is still in range. -2^31 itself is exactly
    // the lowest int.
    EXPECT_EQ(Zephyrmantle::TruncateToInt32(2147483520.0f), 2147483520);
    EXPECT_EQ(Zephyrmantle::TruncateToInt32(-2147483648.0f), std::numeric_limits<int32_t>::min());
    // 2^31 and the next float below -2^31 fall just outside the int range. They, the infinities
    // and NaN all map to the lowest int.
    for (float bad : { 2147483648.0f, -2147483904.0f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
        EXPECT_EQ(Zephyrmantle::TruncateToInt32(bad), std::numeric_limits<int32_t>::min()) << bad;

    // The hue value times 360, truncated: 0.3 gives 108, and 0.9999 gives 359.964, which truncates
    // to 359.
    EXPECT_EQ(Zephyrmantle::HueDegrees(0.3f), 108);
    EXPECT_EQ(Zephyrmantle::HueDegrees(0.9999f), 359);
    EXPECT_EQ(Zephyrmantle::HueDegrees(1.0f), 360);
    EXPECT_EQ(Zephyrmantle::HueDegrees(1.0e10f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Zephyrmantle::HueDegrees(std::numeric_limits<float>::quiet_NaN()), std::numeric_limits<int32_t>::min());

    // Through a frame: the selection becomes the lowest int, which takes no screen.
    home.WriteLayout(EffectTestHome::NamedScreens({ "A" }));
    Start(32, 32);
    // Both NaN and 1.0e20 truncate to the lowest int, so the second gives the same selection and
    // no rebuild.
    effect->SetFloatParameter(3, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(FrameRebuilds(), 1);
    EXPECT_EQ(effect->screenSelection, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(FrameRebuilds(), 0);
    effect->SetFloatParameter(3, 1.0e20f);
    EXPECT_EQ(FrameRebuilds(), 0) << "same selection as NaN";
}

TEST_F(ZephyrmantleFrame, SendsEveryUniformWithTheColourUnclamped)
{
    Start(1920, 1080);
    ASSERT_NE(effect->Program(), 0u);

    // Indices 4 to 6 are Inside, Outline and Blur, sent to the shader exactly as set.
    effect->SetFloatParameter(4, 0.25f);
    effect->SetFloatParameter(5, 0.5f);
    effect->SetFloatParameter(6, 0.75f);
    effect->ProcessOpenGL(nullptr);

    EXPECT_FLOAT_EQ(Uniform("inside"), 0.25f);
    EXPECT_FLOAT_EQ(Uniform("outline"), 0.5f);
    EXPECT_FLOAT_EQ(Uniform("blur"), 0.75f);
    // Defaults are hue 0.3, saturation 2 and brightness 2, giving hue 108. With C = 4, X = 0.8 and
    // an offset of -2, the result is (0.8, 4, 0) minus 2 = (-1.2, 2, -2), and no clamp is applied.
    EXPECT_NEAR(Uniform("cR"), -1.2f, 1e-5f);
    EXPECT_NEAR(Uniform("cG"), 2.0f, 1e-5f);
    EXPECT_NEAR(Uniform("cB"), -2.0f, 1e-5f);
    // maxst is the share of the padded texture that the image fills: 1920/1920 = 1, and 1080/1088
    // because 1080 is padded up to the next multiple of 16.
    const auto maxst = Uniform2("maxst");
    EXPECT_FLOAT_EQ(maxst[0], 1.0f);
    EXPECT_FLOAT_EQ(maxst[1], 1080.0f / 1088.0f);

    // Hue 1.0 is 360 degrees, the same red as 0; saturation and brightness 1.
    effect->SetFloatParameter(7, 1.0f);
    effect->SetFloatParameter(8, 1.0f);
    effect->SetFloatParameter(9, 1.0f);
    effect->ProcessOpenGL(nullptr);
    EXPECT_FLOAT_EQ(Uniform("cR"), 1.0f);
    EXPECT_FLOAT_EQ(Uniform("cG"), 0.0f);
    EXPECT_FLOAT_EQ(Uniform("cB"), 0.0f);

    // A NaN hue reaches the conversion as the lowest int, without undefined behaviour.
    effect->SetFloatParameter(7, std::numeric_limits<float>::quiet_NaN());
    effect->ProcessOpenGL(nullptr);
    // The expectation comes from the same HsbToRgb call, so the test checks the path to it and not
    // particular colour values.
    const auto expected = Plugin::HsbToRgb(std::numeric_limits<int32_t>::min(), 1.0, 1.0);
    EXPECT_FLOAT_EQ(Uniform("cR"), expected[0]);
    EXPECT_FLOAT_EQ(Uniform("cG"), expected[1]);
    EXPECT_FLOAT_EQ(Uniform("cB"), expected[2]);
}

TEST_F(ZephyrmantleFrame, FrameCallsFollowTheDrawingOrder)
{
    Start(64, 48);
    GLCallRecorder recorder(true);
    effect->ProcessOpenGL(nullptr);

    // The glUniform1f calls are dropped so that the order check does not depend on the order of
    // the uniforms.
    std::vector<std::string> calls;
    for (const auto& call : recorder.calls)
        if (call != "glUniform1f")
            calls.push_back(call);
    // A core-profile context has no GL_TEXTURE_2D capability, so nothing is disabled there.
    EXPECT_THAT(calls, testing::ElementsAre("glUseProgram", "glUniform2f", "glActiveTexture", "glBindTexture",
                                            "glBindVertexArray", "glDrawArrays", "glBindVertexArray", "glBindTexture",
                                            "glUseProgram"));
    EXPECT_EQ(recorder.Count("glUniform1f"), 11) << "one per value slot, the colour as three";
}

TEST_F(ZephyrmantleFrame, FramesLeaveNoErrorInTheHostsCoreContext)
{
    BindFramebuffer(64, 48);
    Start(64, 48);
    // Errors left by setup are drained, so only errors raised by the two frames can fail the
    // check.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    effect->ProcessOpenGL(nullptr);
    effect->ProcessOpenGL(nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ZephyrmantleFrame, TextureIsPaddedToMultiplesOfSixteen)
{
    struct Case
    {
        uint32_t width, height;
        GLint textureWidth, textureHeight;
        long subUploads;
    };
    // 1280 by 720 is already a multiple of 16 and needs no sub-upload. 1080 pads to 1088, and 100
    // pads to 112 in both directions. A padded case allocates the full size with glTexImage2D,
    // then writes the image with one glTexSubImage2D.
    for (const Case& c :
         { Case { 1280, 720, 1280, 720, 0 }, Case { 1920, 1080, 1920, 1088, 1 }, Case { 100, 100, 112, 112, 1 } })
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        effect = std::make_unique<ZephyrmantleProbe>();
        const FFGLViewport viewport = Viewport(c.width, c.height);
        {
            GLCallRecorder recorder(true); // (recorders do not nest)
            ASSERT_EQ(effect->InitGL(&viewport), 0);
            EXPECT_EQ(recorder.Count("glTexImage2D"), 1);
            EXPECT_EQ(recorder.Count("glTexSubImage2D"), c.subUploads);
        }
        EXPECT_EQ(effect->textureWidth, c.textureWidth);
        EXPECT_EQ(effect->textureHeight, c.textureHeight);
        EXPECT_EQ(TextureSize(), (std::array<GLint, 2> { c.textureWidth, c.textureHeight }));

        // No screens: the whole viewport is the shape, so its edge is the border (204)
        // and the texture holds the image's grey with alpha 255 at the same place.
        std::vector<uint8_t> texels(static_cast<size_t>(c.textureWidth * c.textureHeight * 4));
        // Pack alignment 1 keeps the read-back rows tight at textureWidth times 4 bytes, which is
        // the stride used for indexing below.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        const juce::Image::BitmapData image(*effect->outlineImage, juce::Image::BitmapData::readOnly);
        for (int y : { 0, 1, static_cast<int>(c.height) / 2, static_cast<int>(c.height) - 1 })
            for (int x : { 0, 3, static_cast<int>(c.width) / 2, static_cast<int>(c.width) - 1 })
            {
                // The row stride is the padded texture width, not the viewport width.
                const uint8_t* texel = &texels[static_cast<size_t>((y * c.textureWidth + x) * 4)];
                const juce::Colour pixel = image.getPixelColour(x, y);
                EXPECT_EQ(texel[0], pixel.getRed()) << x << ", " << y;
                EXPECT_EQ(texel[3], 255) << x << ", " << y;
            }
        EXPECT_GE(texels[0], 200) << "the image's top-left pixel lies on the border";

        // DeInitGL deletes the texture once, zeroes the stored name, and GL no longer knows the
        // old name.
        GLCallRecorder deinit(true);
        const GLuint name = effect->outlineTexture;
        effect->DeInitGL();
        EXPECT_EQ(deinit.Count("glDeleteTextures"), 1);
        EXPECT_EQ(effect->outlineTexture, 0u);
        EXPECT_EQ(glIsTexture(name), GL_FALSE);
        effect.reset();
    }
}

TEST_F(ZephyrmantleFrame, TextureNameAndParametersAreMadeOnceAndReused)
{
    GLCallRecorder recorder(true);
    Start(100, 100);
    EXPECT_EQ(recorder.Count("glGenTextures"), 1);
    // The four calls set the min and mag filters and the S and T wrap modes, once when the texture
    // name is made.
    EXPECT_EQ(recorder.Count("glTexParameteri"), 4);
    const GLuint name = effect->outlineTexture;
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0, alignment = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_NEAREST);
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    // Still 4 after the upload, so the effect restores the unpack alignment it changes.
    EXPECT_EQ(alignment, 4) << "GL's default, as the host left it";

    recorder.Clear();
    const juce::Image* image = effect->outlineImage.get();
    const FFGLViewport same = Viewport(100, 100);
    // At the same size the image and the texture name are reused. Only the binding, the unpack
    // setting and the two uploads happen again.
    effect->Resize(&same);
    EXPECT_EQ(effect->outlineImage.get(), image) << "same size keeps the image";
    EXPECT_THAT(recorder.calls,
                testing::IsSupersetOf({ "glBindTexture", "glPixelStorei", "glTexImage2D", "glTexSubImage2D" }));
    EXPECT_EQ(recorder.Count("glGenTextures"), 0);
    EXPECT_EQ(recorder.Count("glTexParameteri"), 0);

    const FFGLViewport larger = Viewport(160, 96);
    // A new size reallocates storage under the same texture name and makes a new 160 by 96 image.
    effect->Resize(&larger);
    EXPECT_EQ(effect->outlineTexture, name);
    EXPECT_EQ(TextureSize(), (std::array<GLint, 2> { 160, 96 }));
    EXPECT_EQ(effect->outlineImage->getWidth(), 160);
}

TEST_F(ZephyrmantleFrame, UploadsWhateverStateTheHostLeftAndGivesItBack)
{
    BindFramebuffer(64, 48); // for the frame at the end
    {
        // HostUploadState sets up unpack state as a host might leave it, and ExpectUnchanged
        // checks that the effect gave that state back after its upload.
        HostUploadState host(false); // a row length of 4000 would read far past the image
        Start(100, 100);
        host.ExpectUnchanged();
    }
    EXPECT_TRUE(TextureHoldsImage());

    // 64 by 48 needs no padding, so this upload path makes only glTexImage2D.
    const FFGLViewport exact = Viewport(64, 48); // one glTexImage2D, no padding
    {
        HostUploadState host(true);
        effect->Resize(&exact);
        host.ExpectUnchanged();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_TRUE(TextureHoldsImage());

    home.WriteLayout(EffectTestHome::NamedScreens({ "A" }));
    {
        HostUploadState host(true);
        // The rewritten layout is rebuilt and uploaded during ProcessOpenGL, under the host's
        // state, and the state checked is the one after a frame.
        EXPECT_EQ(FrameRebuilds(), 1) << "the new layout is uploaded inside the frame";
        host.ExpectUnchanged(HostUploadState::afterFrame);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_TRUE(TextureHoldsImage());
}

TEST_F(ZephyrmantleFrame, UnusableViewportDrawsNothingUntilAUsableSizeArrives)
{
    // The sizes tried are zero widths or heights, a size too large, and the largest unsigned
    // values. InitGL and the frame still return 0 but make no image, no upload and no draw.
    for (const FFGLViewport bad : { Viewport(0, 0), Viewport(64, 0), Viewport(0, 48), Viewport(100000, 100000),
                                    Viewport(0xFFFFFFFFu, 0xFFFFFFFFu) })
    {
        SCOPED_TRACE(testing::Message() << bad.width << " x " << bad.height);
        effect = std::make_unique<ZephyrmantleProbe>();
        GLCallRecorder recorder(true);
        EXPECT_EQ(effect->InitGL(&bad), 0);
        EXPECT_EQ(effect->ProcessOpenGL(nullptr), 0);
        EXPECT_EQ(effect->outlineImage, nullptr);
        EXPECT_EQ(recorder.Count("glTexImage2D"), 0);
        EXPECT_EQ(recorder.Count("glDrawArrays"), 0);

        const FFGLViewport good = Viewport(64, 48);
        EXPECT_EQ(effect->Resize(&good), 0);
        recorder.Clear();
        EXPECT_EQ(effect->ProcessOpenGL(nullptr), 0);
        EXPECT_EQ(recorder.Count("glDrawArrays"), 1);

        // And back to an unusable size: the old texture is not drawn any more.
        EXPECT_EQ(effect->Resize(&bad), 0);
        recorder.Clear();
        EXPECT_EQ(effect->ProcessOpenGL(nullptr), 0);
        EXPECT_EQ(recorder.Count("glDrawArrays"), 0);
        effect->DeInitGL();
        effect.reset();
    }
}

TEST_F(ZephyrmantleFrame, WithoutABuiltProgramAFrameDrawsAndBindsNothing)
{
    struct Broken
    {
        bool vertex, fragment;
    };
    // A compatibility context would fill a quad drawn without a program opaque white.
    for (const auto profile : { EglContext::Profile::Core33, EglContext::Profile::Compatibility })
        for (const Broken broken : { Broken { true, false }, Broken { false, true }, Broken { true, true } })
        {
            SCOPED_TRACE(testing::Message() << (profile == EglContext::Profile::Core33 ? "core" : "compatibility")
                                            << ", vertex " << broken.vertex << ", fragment " << broken.fragment);
            target.Destroy();
            context.Destroy();
            ASSERT_TRUE(context.Create(profile)) << context.GetError();
            BindFramebuffer(64, 48);
            glClearColor(0.0f, 0.0f, 1.0f, 1.0f); // the host's picture
            glClear(GL_COLOR_BUFFER_BIT);

            effect = std::make_unique<ZephyrmantleProbe>();
            effect->BreakShaders(broken.vertex, broken.fragment);
            const FFGLViewport viewport = Viewport(64, 48);
            // Stdout is captured only to keep the shader build's error print out of the test
            // output.
            testing::internal::CaptureStdout();
            EXPECT_EQ(effect->InitGL(&viewport), 0);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(effect->Program(), 0u);
            while (glGetError() != GL_NO_ERROR)
            {
            }

            GLCallRecorder recorder(true);
            EXPECT_EQ(effect->ProcessOpenGL(nullptr), 0);
            // A frame without a program makes no GL call at all, so neither profile changes
            // binding or pixels.
            EXPECT_EQ(recorder.calls, std::vector<std::string> {});
            EXPECT_EQ(CountPixelsOtherThan(64, 48, { 0, 0, 255, 255 }), 0) << "the host's picture is untouched";
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "nothing left behind in the host's context";

            effect->DeInitGL();
            effect.reset();
        }
}

TEST_F(ZephyrmantleFrame, FirstSwallowedExceptionIsReportedOnce)
{
    Start(32, 32);
    // readsThrow makes the parameter reads throw inside the frame. ProcessOpenGL swallows the
    // exception and still returns 0.
    effect->readsThrow = true;
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(effect->ProcessOpenGL(nullptr), 0);
    // Three failing frames print one line between them, so only the first exception is reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Zephyrmantle error: frame: parameter read failed\n");
}

TEST_F(ZephyrmantleFrame, DrawsTheBandInsideTheBorder)
{
    // No screens: the viewport itself is the shape; "Inside" 0.1 lights about 20 pixels in from its edge.
    BindFramebuffer(128, 96);
    Start(128, 96);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    effect->ProcessOpenGL(nullptr);
    const auto pixels = ReadPixels(128, 96);
    // Index plus 1 picks the green byte of an RGBA pixel in rows 128 pixels wide.
    const auto green = [&](int x, int y) { return pixels[static_cast<size_t>((y * 128 + x) * 4 + 1)]; };
    EXPECT_GT(green(2, 2), 200);
    EXPECT_GT(green(64, 10), 200);
    // The centre of 128 by 96 lies 48 pixels from the nearest edge, beyond the band lit by the
    // default Inside of 0.1.
    EXPECT_EQ(green(64, 48), 0) << "48 pixels from every edge";
}

TEST(ZephyrmantleObjects, CountsLiveObjectsAndBuildsTheValueSlots)
{
    EffectTestHome home;
    const int before = Zephyrmantle::GetLiveObjectCount();
    {
        ZephyrmantleProbe first;
        ZephyrmantleProbe second;
        EXPECT_EQ(Zephyrmantle::GetLiveObjectCount(), before + 2);

        // These are the defaults for the eleven value slots, in index order. Slot 11 is past the
        // end and reads as 0.
        const float expected[] = { 0, 0, 1, 0, 0.1f, 0, 0, 0.3f, 2, 2, 1 };
        for (uint32_t i = 0; i < 11; ++i)
            EXPECT_FLOAT_EQ(first.GetFloatParameter(i), expected[i]) << i;
        EXPECT_EQ(first.GetFloatParameter(11), 0.0f);
        EXPECT_EQ(first.GetNumParams(), 11u);
    }
    EXPECT_EQ(Zephyrmantle::GetLiveObjectCount(), before);

    // A null output pointer fails. A made instance counts as a live object until it is deleted.
    EXPECT_EQ(CreatePluginInstance(nullptr), FF_FAIL);
    CFFGLPlugin* made = nullptr;
    ASSERT_EQ(CreatePluginInstance(&made), FF_SUCCESS);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Zephyrmantle::GetLiveObjectCount(), before + 1);
    delete made;
    EXPECT_EQ(Zephyrmantle::GetLiveObjectCount(), before);
}
