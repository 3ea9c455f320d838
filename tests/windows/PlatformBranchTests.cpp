// The Windows branches of the shared code, run under Wine: the GL entry-point
// lookup, the debugger output channel, the host folder and files in Documents, and
// the libraries' operator new and delete.
#include "DebugOutput.h"
#include "GLEntryPoints.h"
#include "OutputSetupReader.h"
#include "StripedHeaps.h"
#include "WineHostFiles.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Collects what reaches OutputDebugStringA: the call raises a debug-print
// exception that vectored handlers see before any debugger would.
std::vector<std::string>* debugStrings = nullptr;

// Vectored handler that copies each OutputDebugStringA text into debugStrings while it points
// somewhere. It takes only DBG_PRINTEXCEPTION_C records with at least two parameters: the first
// holds the length and the second points to the ANSI text. For example, "\n" arrives with length 2
// and is stored as one character.
LONG CALLBACK CollectDebugString(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (debugStrings != nullptr && record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2)
    {
        const auto length = static_cast<size_t>(record->ExceptionInformation[0]);
        const auto* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        // The length counts the terminator.
        debugStrings->emplace_back(text, length > 0 ? length - 1 : 0);
    }
    // Continuing the search passes the exception on to the frame-based handlers, so the print
    // carries on as it would without this collector.
    return EXCEPTION_CONTINUE_SEARCH;
}

// Redirects the C runtime's standard output into a temporary file.
class StdoutCapture
{
public:
    // Pending stdio is flushed first so that earlier output is not written into the file. The
    // original descriptor 1 is saved with _dup, and the temporary file is put in its place with
    // _dup2. The file's own descriptor is closed because descriptor 1 now refers to the file. Only
    // one capture should be open at a time, and Finish must run once to restore stdout.
    StdoutCapture()
    {
        std::fflush(stdout);
        path = juce::File::createTempFile(".txt").getFullPathName().toStdString();
        saved = _dup(1);
        const int file = _open(path.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY, 0600);
        _dup2(file, 1);
        _close(file);
    }

    // Both the C++ and C streams are flushed before descriptor 1 is swapped back. Otherwise
    // buffered text would reach the real stdout instead of the file. The file is then read whole
    // and deleted.
    std::string Finish()
    {
        std::cout.flush();
        std::fflush(stdout);
        _dup2(saved, 1);
        _close(saved);
        const juce::File file(path);
        const std::string text = file.loadFileAsString().toStdString();
        file.deleteFile();
        return text;
    }

private:
    std::string path;
    // Stays -1 until the constructor duplicates descriptor 1.
    int saved = -1;
};

TEST(WindowsGLEntryPoints, NoCurrentContextMeansFailure)
{
    // Nothing is current here; the lookup must report failure, not guess.
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(LoadGLEntryPoints(), 0);
    // glGetString is an OpenGL 1.1 export that wglGetProcAddress does not give:
    // it can only have come from the OpenGL32.dll fallback.
    EXPECT_NE(zmgl::glGetString, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(zmgl::glGetString),
              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("OpenGL32.dll"), "glGetString")));
}

TEST(WindowsDebugOutput, MessageThenLineEndOnDebuggerAndStdout)
{
    std::vector<std::string> seen;
    debugStrings = &seen;
    // A first argument of 1 puts the collector at the head of the vectored chain.
    void* handler = AddVectoredExceptionHandler(1, CollectDebugString);
    ASSERT_NE(handler, nullptr);

    // The capture covers only the one call. Finish restores stdout before any assertion can return
    // early from the test.
    StdoutCapture capture;
    logToDebugOutput("Vertex Shader error: ", "0:1(1): syntax error\nnext line");
    const std::string written = capture.Finish();

    // The handler is removed before the assertions. An ASSERT that returns early would otherwise
    // leave debugStrings pointing at the destroyed local seen.
    RemoveVectoredExceptionHandler(handler);
    debugStrings = nullptr;

    EXPECT_EQ(written, "Vertex Shader error: 0:1(1): syntax error\nnext line\n");
    // The message and its line end reach the debugger as two separate strings, while stdout gets
    // them as one line.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Vertex Shader error: 0:1(1): syntax error\nnext line");
    EXPECT_EQ(seen[1], "\n");
}

TEST(WindowsOutputSetup, DocumentsFolderIsTheUsersOwn)
{
    const auto juceDocuments = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getFullPathName();
    // Paths are compared ignoring case, since Windows paths are not case-sensitive.
    EXPECT_TRUE(juceDocuments.equalsIgnoreCase(juce::String(WineHostFiles::DocumentsFolder())))
        << juceDocuments << " vs " << WineHostFiles::DocumentsFolder();
}

TEST(WindowsOutputSetup, EachBuildReadsItsOwnHostFolder)
{
    WineHostFiles arena("Resolume Arena/");
    WineHostFiles arena6("Resolume Arena 6/");
    ASSERT_TRUE(arena.WriteSettings(WineHostFiles::SettingsWithScreens({ "Seven" })));
    ASSERT_TRUE(arena6.WritePreset("Show", WineHostFiles::PresetWithScreens({ "Six A", "Six B" })));
    ASSERT_TRUE(arena6.WriteSettings(WineHostFiles::SettingsNamingPreset("Show")));

    OutputSetupReader reader21(false);
    OutputSetupReader reader15(true);
    // The files are removed right after the readers are built, so the checks below see only what
    // each constructor read.
    arena.RemoveAll();
    arena6.RemoveAll();

    ASSERT_EQ(reader21.screens.size(), 1u);
    EXPECT_EQ(reader21.screens[0].name, "Seven");
    ASSERT_EQ(reader15.screens.size(), 2u);
    EXPECT_EQ(reader15.screens[0].name, "Six A");
    EXPECT_EQ(reader15.screens[1].name, "Six B");
}

TEST(WindowsOutputSetup, PollSeesTheHostRewriteItsFile)
{
    WineHostFiles arena("Resolume Arena/");
    ASSERT_TRUE(arena.WriteSettings(WineHostFiles::SettingsWithScreens({ "Before" })));
    OutputSetupReader reader(false);
    ASSERT_EQ(reader.screens.size(), 1u);
    // Nothing has changed since construction, so Poll reports no change.
    EXPECT_FALSE(reader.Poll());

    ASSERT_TRUE(arena.WriteSettings(WineHostFiles::SettingsWithScreens({ "After", "Second" })));
    // Make the change visible whatever the file system's time resolution.
    const juce::File settings = juce::File(juce::String(WineHostFiles::DocumentsFolder()))
                                    .getChildFile("Resolume Arena/Preferences/AdvancedOutput.xml");
    settings.setLastModificationTime(juce::Time::getCurrentTime() + juce::RelativeTime::seconds(5));

    // Once the modification time moves on, Poll reports a change and the screens are replaced.
    EXPECT_TRUE(reader.Poll());
    arena.RemoveAll();
    ASSERT_EQ(reader.screens.size(), 2u);
    EXPECT_EQ(reader.screens[0].name, "After");
}

TEST(WindowsOutputSetup, PresetNamesLeadingOutOfThePresetsFolderNameNoPreset)
{
    WineHostFiles arena("Resolume Arena/");
    ASSERT_TRUE(arena.WritePreset("Show", WineHostFiles::PresetWithScreens({ "Show" })));
    const auto outside = juce::File(juce::String(WineHostFiles::DocumentsFolder())).getChildFile("outside.xml");
    ASSERT_TRUE(outside.replaceWithText(WineHostFiles::PresetWithScreens({ "Outside" })));

    // Each case pairs a preset name with the screen count it should give. Names that climb out of
    // the presets folder give none, even with mixed separators. A name that enters Sub and comes
    // back stays inside and finds the one-screen preset "Show".
    const std::pair<const char*, size_t> cases[] = { { "..\\..\\..\\outside", 0 },
                                                     { "Sub\\..\\..\\../..\\outside", 0 },
                                                     { "Sub\\..\\Show", 1 } };
    for (const auto& [name, screens] : cases)
    {
        ASSERT_TRUE(arena.WriteSettings(WineHostFiles::SettingsNamingPreset(name)));
        // A fresh reader for each case reads the settings written just before it.
        EXPECT_EQ(OutputSetupReader(false).screens.size(), screens) << name;
    }
    arena.RemoveAll();
    outside.deleteFile();
}

TEST(WindowsOutputSetup, FileTheHostHoldsLockedIsReadOnceReleased)
{
    WineHostFiles arena("Resolume Arena/");
    ASSERT_TRUE(arena.WriteSettings(WineHostFiles::SettingsWithScreens({ "Before" })));
    OutputSetupReader reader(false);
    ASSERT_EQ(reader.screens.size(), 1u);

    // The host rewrites its file through a handle that shares nothing, over a few frames.
    const juce::File settings = juce::File(juce::String(WineHostFiles::DocumentsFolder()))
                                    .getChildFile("Resolume Arena/Preferences/AdvancedOutput.xml");
    // A share mode of 0 denies every other open while this handle is held.
    const HANDLE held = CreateFileW(settings.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string after = WineHostFiles::SettingsWithScreens({ "After", "Second" });
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(held, after.data(), (DWORD)after.size(), &written, nullptr));

    // While the handle is held, Poll reports no change on every frame and keeps the screens it
    // had.
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_FALSE(reader.Poll());
        ASSERT_EQ(reader.screens.size(), 1u) << "the last screens stay";
    }

    CloseHandle(held);
    // After the handle is closed, the next Poll reads the rewritten file.
    EXPECT_TRUE(reader.Poll());
    arena.RemoveAll();
    ASSERT_EQ(reader.screens.size(), 2u);
    EXPECT_EQ(reader.screens[0].name, "After");
}
} // namespace

// Blocks of every alignment made on many threads at once are whole and aligned, and
// any thread frees them, before and after the heaps are closed.
TEST(WindowsStripedHeaps, BlocksCrossThreadsAndOutliveTheClose)
{
    // Sizes run from 0 to 2999, and alignments cycle through 1 to 4096 every 13 blocks. For
    // example, block 14 is 518 bytes with alignment 2.
    constexpr int numThreads = 8, blocksPerThread = 2000;
    auto sizeOf = [](size_t n) { return (n * 37) % 3000; };
    auto alignmentOf = [](size_t n) { return std::align_val_t(size_t(1) << (n % 13)); };
    std::vector<std::vector<unsigned char*>> made(numThreads);
    // Counts the threads still allocating. Each thread waits for it to reach zero, so no block is
    // freed until every thread has made all of its blocks.
    std::atomic<int> making { numThreads };
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (size_t n = 0; n < blocksPerThread; ++n)
                {
                    made[t].push_back(static_cast<unsigned char*>(::operator new(sizeOf(n), alignmentOf(n))));
                    // Each block is filled with the byte t+n, truncated to unsigned char, so a
                    // later count can tell whether anything overwrote it.
                    std::fill(made[t][n], made[t][n] + sizeOf(n), static_cast<unsigned char>(t + n));
                }
                // Half freed by threads other than their makers, half after the close.
                for (--making; making > 0;)
                    std::this_thread::yield();
                // Thread t frees the even-numbered blocks of thread (t+1) mod 8, so every one of
                // these blocks is freed by a thread other than its maker. Each delete passes the
                // same alignment that was used to allocate the block.
                for (size_t n = 0; n < blocksPerThread; n += 2)
                    ::operator delete(made[(t + 1) % numThreads][n], alignmentOf(n));
            });
    for (auto& thread : threads)
        thread.join();
    // A plain allocation and free right after Close checks that operator new and delete still work
    // once the heaps are closed.
    StripedHeaps::Close();
    ::operator delete(::operator new(1000));

    // The odd-numbered blocks have lived through the close. Each one is checked for its alignment
    // and its whole fill pattern, then freed after the close.
    for (int t = 0; t < numThreads; ++t)
        for (size_t n = 1; n < blocksPerThread; n += 2)
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(made[t][n]) % static_cast<size_t>(alignmentOf(n)), 0u);
            EXPECT_EQ(std::count(made[t][n], made[t][n] + sizeOf(n), static_cast<unsigned char>(t + n)),
                      static_cast<std::ptrdiff_t>(sizeOf(n)));
            ::operator delete(made[t][n], alignmentOf(n));
        }
}
