// The reader against real files in a temporary Documents folder: where it looks, which
// file it follows, and how Poll() follows the host's changes.
#include "LayoutFiles.h"
#include "TemporaryHome.h"

#include "FileStatus.h"
#include "OutputSetupReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A screen-setup body with one screen per given name, each with one rectangle slice.
juce::String ScreensXml(std::initializer_list<const char*> names)
{
    // The body is the screens element alone, so callers can wrap it either in a settings root or
    // in a preset's ScreenSetup element; an empty name list gives a screens element with no
    // screens.
    juce::String xml("<screens>");

    // Each name becomes one Screen whose Name param carries it unescaped, so the test names must
    // hold no quote or ampersand; each screen gets a single 10 by 10 rectangle slice.
    for (auto* name : names)
        xml << "<Screen><Params name=\"Params\"><Param name=\"Name\" value=\"" << name << "\"/></Params>"
            << "<layers><Slice><InputRect><v x=\"0\" y=\"0\"/><v x=\"10\" y=\"0\"/><v x=\"10\" "
               "y=\"10\"/></InputRect></Slice></layers>"
            << "</Screen>";

    return xml + "</screens>";
}

// A settings file that holds its layout itself.
juce::String SettingsWithScreens(std::initializer_list<const char*> names)
{
    // A settings file with no presetFile attribute, so the reader takes its screens from this
    // root.
    return "<?xml version=\"1.0\"?>\n<XmlState name=\"AdvancedOutput\">" + ScreensXml(names) + "</XmlState>";
}

juce::String SettingsNamingPreset(const char* preset, std::initializer_list<const char*> rootScreens = {})
{
    // The rootScreens are put beside the presetFile attribute so tests can check that they are not
    // used while a preset is named; with the default empty list the root holds an empty screens
    // element.
    return juce::String("<XmlState presetFile=\"") + preset + "\">" + ScreensXml(rootScreens) + "</XmlState>";
}

juce::String PresetWithScreens(std::initializer_list<const char*> names)
{
    // The screens sit inside a ScreenSetup element, which the PresetNeedsAScreenSetupChild test
    // shows the reader requires in a preset.
    return "<AdvancedOutput><ScreenSetup name=\"ScreenSetup\">" + ScreensXml(names) + "</ScreenSetup></AdvancedOutput>";
}

// Collects the names in the reader's own order, so comparisons with Names also check the order of
// the screens.
std::vector<juce::String> ScreenNames(const OutputSetupReader& reader)
{
    std::vector<juce::String> result;

    for (auto& screen : reader.screens)
        result.push_back(screen.name);

    return result;
}

using Names = std::vector<juce::String>;

// The clock and the opens of the reader, as the tests set them; put back after each test.
struct StandIns
{
    // Read by FileStatus through Now(); SetUp puts it far ahead of any file's time, and the tick
    // tests move it near a file's modification time.
    static inline juce::int64 clock = 0;
    // A default juce::File matches no real file, so with that value every open succeeds.
    static inline juce::File failing;                     // opening it fails
    // Keyed by full path; operator[] creates a zero entry for a path never opened, so reading the
    // count of an unopened file gives 0.
    static inline std::map<juce::String, int> openCounts; // opens asked for, by path

    static juce::int64 Now() { return clock; }

    // Every open is counted, including those that succeed, which lets tests check that a preset
    // was not opened again as well as how often a locked file was retried.
    static bool OpenFails(const juce::File& file)
    {
        ++openCounts[file.getFullPathName()];
        return file == failing;
    }
};

// Writes part of a file where it stands, as a host saving in place does, and leaves its length.
void WriteInPlace(const juce::File& file, const juce::String& text, int from, int to)
{
    // Opened without O_TRUNC or O_CREAT, so the file keeps its identity and length and the file
    // must already exist.
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // pwrite at offset from changes only bytes from to to; the assertion makes sure the whole span
    // was written in one call.
    ASSERT_EQ(::pwrite(fd, text.toRawUTF8() + from, (size_t)(to - from), from), to - from);
    ::close(fd);
}

// Gives a file a modification time to the nanosecond: several saves within one tick.
void SetExactTime(const juce::File& file, long nanoseconds)
{
    // Access and modification times are both set to the same fixed second plus the given
    // nanoseconds, so repeated saves can be given an identical timestamp.
    const struct timespec times[2] = { { 1600000000, nanoseconds }, { 1600000000, nanoseconds } };
    // A flags value of 0 follows a symbolic link at the path.
    ASSERT_EQ(::utimensat(AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
}

class ReaderFiles : public ::testing::Test
{
protected:
    TemporaryHome home;

    // SetUp runs before every test, so the static state in StandIns never carries over from an
    // earlier test.
    void SetUp() override
    {
        // Half of the int64 maximum lies far beyond any file time, so no file ever counts as
        // written within the current tick unless a test moves the clock back.
        StandIns::clock = std::numeric_limits<juce::int64>::max() / 2;
        StandIns::failing = juce::File();
        StandIns::openCounts.clear();
        // From here on the reader's clock and its open checks go through StandIns.
        FileStatus::testStandIns = { &StandIns::Now, &StandIns::OpenFails };
    }

    void TearDown() override { FileStatus::testStandIns = {}; }
};

TEST_F(ReaderFiles, EachBuildReadsItsOwnHostFolder)
{
    // The flag passed to SettingsFile and to the reader's constructor chooses the host build, and
    // each build has its own settings path.
    TemporaryHome::Write(home.SettingsFile(false), SettingsWithScreens({ "Arena" }));
    TemporaryHome::Write(home.SettingsFile(true), SettingsWithScreens({ "Arena6" }));

    OutputSetupReader arena(false), arena6(true);
    EXPECT_EQ(ScreenNames(arena), Names { "Arena" });
    EXPECT_EQ(ScreenNames(arena6), Names { "Arena6" });
    EXPECT_TRUE(arena.IsLoaded());
}

TEST_F(ReaderFiles, MissingFolderGivesNoScreensAndNoChange)
{
    OutputSetupReader reader(false);
    EXPECT_TRUE(reader.screens.empty());
    EXPECT_FALSE(reader.IsLoaded());
    // With no folder, neither the first poll nor any later one reports a change.
    EXPECT_FALSE(reader.Poll());
    EXPECT_FALSE(reader.Poll());
}

TEST_F(ReaderFiles, PresetIsFollowedAndRootIsIgnored)
{
    // The root's own "Root" screen must be ignored while a preset is named.
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show", { "Root" }));
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "One", "Two" }));

    OutputSetupReader reader(false);
    EXPECT_EQ(ScreenNames(reader), (Names { "One", "Two" }));
}

// A named preset that is missing gives an empty list even though the root holds a screen, yet the
// reader still counts as loaded.
TEST_F(ReaderFiles, MissingPresetGivesNoScreensEvenWhenRootHasSomeAndIsReadWhenItAppears)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Later", { "Root" }));
    OutputSetupReader reader(false);
    EXPECT_TRUE(reader.screens.empty());
    EXPECT_TRUE(reader.IsLoaded());
    EXPECT_FALSE(reader.Poll());

    // The host names a new preset a frame before it writes it.
    TemporaryHome::Write(home.PresetFile("Later"), PresetWithScreens({ "Later" }), 1);
    // The preset file appearing later is picked up by the next poll, even though the settings file
    // has not changed.
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Later" });
}

// "PresetFile" with a capital P is not the attribute the reader looks for, so the root's screens
// are used and the existing preset is not.
TEST_F(ReaderFiles, PresetAttributeNameIsCaseSensitive)
{
    TemporaryHome::Write(home.SettingsFile(),
                         "<XmlState PresetFile=\"Show\">" + ScreensXml({ "Root" }) + "</XmlState>");
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Preset" }));

    OutputSetupReader reader(false);
    EXPECT_EQ(ScreenNames(reader), Names { "Root" });
}

// Unlike the attribute name, the preset's ScreenSetup element is matched regardless of case; a
// preset whose screens lie directly under its root gives none.
TEST_F(ReaderFiles, PresetNeedsAScreenSetupChildMatchedWithoutCase)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"));
    TemporaryHome::Write(home.PresetFile("Show"), "<A><SCREENSETUP>" + ScreensXml({ "Upper" }) + "</SCREENSETUP></A>");
    OutputSetupReader upper(false);
    EXPECT_EQ(ScreenNames(upper), Names { "Upper" });

    TemporaryHome::Write(home.PresetFile("Show"), "<A>" + ScreensXml({ "Bare" }) + "</A>");
    OutputSetupReader bare(false);
    EXPECT_TRUE(bare.screens.empty());
}

// Names that climb above the presets folder give an empty list rather than the root's screens; a
// name that climbs out and back in, or starts with a slash, still resolves to Show within the
// folder.
TEST_F(ReaderFiles, PresetNamesLeadingOutOfThePresetsFolderNameNoPreset)
{
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Show" }));
    TemporaryHome::Write(home.folder.getChildFile("Documents/outside.xml"), PresetWithScreens({ "Outside" }));

    // An absolute name is still taken below the folder.
    for (const auto& [name, screens] : { std::pair<const char*, Names> { "../../../outside", {} },
                                         { "Sub/../../../../outside", {} },
                                         { "Sub/./../Show", { "Show" } },
                                         { "/Show", { "Show" } } })
    {
        // The settings file is rewritten on each pass and a fresh reader is built, so no case
        // depends on an earlier one.
        TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset(name, { "Root" }));
        OutputSetupReader reader(false);
        EXPECT_EQ(ScreenNames(reader), screens) << name;
    }
}

// Leading and trailing spaces are kept when the preset file is looked up, and an empty preset name
// still leads to the file that PresetFile("") gives.
TEST_F(ReaderFiles, PresetNameIsUsedUnchanged)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset(" My Show "));
    TemporaryHome::Write(home.PresetFile(" My Show "), PresetWithScreens({ "Spaced" }));
    OutputSetupReader spaced(false);
    EXPECT_EQ(ScreenNames(spaced), Names { "Spaced" });

    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset(""));
    TemporaryHome::Write(home.PresetFile(""), PresetWithScreens({ "Dot" }));
    OutputSetupReader empty(false);
    EXPECT_EQ(ScreenNames(empty), Names { "Dot" });
}

TEST_F(ReaderFiles, FoldersWhereFilesShouldBeCountAsMissing)
{
    // A directory at the settings path counts as no settings file at all, and polling it reports
    // no change.
    home.SettingsFile().createDirectory();
    OutputSetupReader noSettings(false);
    EXPECT_TRUE(noSettings.screens.empty());
    EXPECT_FALSE(noSettings.Poll());

    home.SettingsFile().deleteRecursively();
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"));
    // The same holds for a directory where the named preset should be.
    home.PresetFile("Show").createDirectory();
    OutputSetupReader noPreset(false);
    EXPECT_TRUE(noPreset.screens.empty());
    EXPECT_FALSE(noPreset.Poll());
}

TEST_F(ReaderFiles, NamedPipeAtTheSettingsPathIsNotOpened)
{
    // Opening a pipe without a writer would block; the reader must come back at once.
    home.SettingsFile().getParentDirectory().createDirectory();
    // The FIFO stands at the settings path with no writer; the test expects construction and
    // polling to return, with the reader counted as loaded but empty.
    ASSERT_EQ(::mkfifo(home.SettingsFile().getFullPathName().toRawUTF8(), 0600), 0);

    OutputSetupReader reader(false);
    EXPECT_TRUE(reader.screens.empty());
    EXPECT_TRUE(reader.IsLoaded());
    EXPECT_FALSE(reader.Poll());
}

// While an open fails nothing is read, so the reader keeps its last screens and tries again on
// every poll until the file opens.
TEST_F(ReaderFiles, FileThatCannotBeOpenedIsTriedAgainUntilItIsRead)
{
    // Locked by the host while it writes, or without read permission: nothing was read, so
    // the last screens stay and each poll tries again until the file opens.
    StandIns::failing = home.SettingsFile();
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"));
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "A" }));
    OutputSetupReader reader(false);
    EXPECT_TRUE(reader.screens.empty());
    EXPECT_TRUE(reader.IsLoaded());
    StandIns::failing = juce::File();
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "A" });

    // A save the reader cannot open for a few frames, for the settings file and for the preset.
    const auto saveLocked = [&](const juce::File& file, const juce::String& text, int step, const Names& after)
    {
        // The screens from before the locked save must stay unchanged while the file cannot be
        // opened.
        const auto before = ScreenNames(reader);
        TemporaryHome::Write(file, text, step);
        StandIns::failing = file;
        StandIns::openCounts.clear();

        // Three frames with the open failing: each poll reports no change but asks to open again,
        // which the count of 3 at 387 confirms.
        for (int frame = 0; frame < 3; ++frame)
        {
            EXPECT_FALSE(reader.Poll());
            EXPECT_EQ(ScreenNames(reader), before);
        }

        EXPECT_EQ(StandIns::openCounts[file.getFullPathName()], 3);
        StandIns::failing = juce::File();
        // The first poll after the lock is lifted reads the save; the next one finds nothing new.
        EXPECT_TRUE(reader.Poll());
        EXPECT_EQ(ScreenNames(reader), after);
        EXPECT_FALSE(reader.Poll());
    };
    saveLocked(home.SettingsFile(), SettingsWithScreens({ "B" }), 1, { "B" });
    // The settings file is put back to naming Show so the second locked save can go through the
    // preset.
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"), 2);
    EXPECT_TRUE(reader.Poll());
    saveLocked(home.PresetFile("Show"), PresetWithScreens({ "C" }), 3, { "C" });
}

// ---- Poll() and the host's changes ----

TEST_F(ReaderFiles, SettingsFileCreatedAfterConstruction)
{
    OutputSetupReader reader(false);
    EXPECT_FALSE(reader.Poll());

    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "New" }));
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "New" });
    EXPECT_FALSE(reader.Poll());
}

// A new modification time alone makes Poll return true, even though the screens read are the same
// A and B.
TEST_F(ReaderFiles, TouchReloadsTheSameScreens)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "A", "B" }));
    OutputSetupReader reader(false);
    EXPECT_FALSE(reader.Poll());
    EXPECT_FALSE(reader.Poll());

    TemporaryHome::SetTime(home.SettingsFile(), 5);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), (Names { "A", "B" }));
    EXPECT_FALSE(reader.Poll());
}

TEST_F(ReaderFiles, SaveWithinTheSameSecondIsNoticed)
{
    // Times are compared in milliseconds: a second save by the host 500 ms after the
    // first, within the same second, is a change.
    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "A" }));
    // Sets both times to the given millisecond within one fixed second; 100 ms and 600 ms share
    // the same whole second, so only a sub-second comparison can tell them apart.
    const auto setMilliseconds = [this](long milliseconds)
    {
        const struct timespec times[2] = { { 1600000000, milliseconds * 1000000L },
                                           { 1600000000, milliseconds * 1000000L } };
        ASSERT_EQ(::utimensat(AT_FDCWD, home.SettingsFile().getFullPathName().toRawUTF8(), times, 0), 0);
    };
    setMilliseconds(100);
    OutputSetupReader reader(false);
    EXPECT_FALSE(reader.Poll());

    home.SettingsFile().replaceWithText(SettingsWithScreens({ "A", "B" }));
    setMilliseconds(600);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), (Names { "A", "B" }));
}

// Step 3 follows step 10, so the file's time moves backwards, and the test expects a change all
// the same.
TEST_F(ReaderFiles, TimeSetBackCountsAsAChange)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "A" }), 10);
    OutputSetupReader reader(false);

    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "Older" }), 3);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Older" });
}

TEST_F(ReaderFiles, SavesWithinOneTickAreRead)
{
    // Each save leaves the settings file with the very same modification time and length.
    // A new file put in its place differs in identity; a file read within the tick of its
    // time is read again once that tick is over, whether or not anything shows a change.
    const auto first = SettingsWithScreens({ "A1", "A2" }), second = SettingsWithScreens({ "B1", "B2" });
    // The in-place case writes the first half of second, then the rest, so the first poll finds
    // the file mixed.
    const int half = second.length() / 2;
    const auto settings = home.SettingsFile();
    // Equal lengths make every save in the cases leave size and time unchanged, so only identity
    // or a re-read can show the new content.
    ASSERT_EQ(first.length(), second.length());

    // readWithinTheTick chooses whether the clock at the reader's first read equals the file's
    // time (within its tick) or lies one second after it.
    const struct
    {
        const char* what;
        bool readWithinTheTick;
        std::vector<std::function<void()>> saves;
        Names last;
    } cases[] = {
        { "a new file renamed over the old one",
          false,
          { [&] { TemporaryHome::Write(settings, second); } },
          { "B1", "B2" } },
        { "rewritten in place in two writes, a frame apart",
          true,
          { [&] { WriteInPlace(settings, second, 0, half); },
            [&] { WriteInPlace(settings, second, half, second.length()); } },
          { "B1", "B2" } },
        { "read within the tick of its time, unchanged since", true, {}, { "A1", "A2" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TemporaryHome::Write(settings, first);
        SetExactTime(settings, 123456789);
        // Plus 1000000000, one second in the clock's nanoseconds, puts the first read outside the
        // tick; plus 0 puts it inside.
        StandIns::clock = FileStatus::Of(settings).modified + (c.readWithinTheTick ? 0 : 1000000000);
        OutputSetupReader reader(false);

        // The result of each of these polls is not checked; only the state after the tick ends is
        // checked.
        for (const auto& save : c.saves)
        {
            save();
            SetExactTime(settings, 123456789);
            reader.Poll();
        }

        // The clock still lies within the file's tick, so this poll must not report a change.
        EXPECT_FALSE(reader.Poll()) << "nothing more while the tick lasts";
        StandIns::clock = std::numeric_limits<juce::int64>::max() / 2;
        // Opens are counted from here so that only the re-read at the end of the tick is measured:
        // 1 for a file read within its tick, 0 otherwise.
        const auto opensBefore = StandIns::openCounts[settings.getFullPathName()];
        EXPECT_FALSE(reader.Poll()) << "the same screens read again are no change";
        EXPECT_EQ(StandIns::openCounts[settings.getFullPathName()] - opensBefore, c.readWithinTheTick ? 1 : 0)
            << "read again once the tick is over, only if read within it";
        EXPECT_EQ(ScreenNames(reader), c.last);
        // A third poll after the tick must not open or report again, so the re-read happens once
        // and not on every frame.
        EXPECT_FALSE(reader.Poll()) << "read again once, not every frame";
    }
}

// With the settings file deleted the reader keeps following the preset it named, and a save of
// that preset still comes through.
TEST_F(ReaderFiles, DeletedSettingsStillFollowTheirPreset)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"));
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "P" }));
    OutputSetupReader reader(false);
    ASSERT_EQ(ScreenNames(reader), Names { "P" });

    // The host replaces its settings file and saves the preset in between.
    home.SettingsFile().deleteFile();
    EXPECT_FALSE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "P" });
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Q" }), 7);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Q" });
    EXPECT_FALSE(reader.Poll());

    // Settings that held the layout themselves: the old preset is no longer theirs.
    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "Root" }), 8);
    EXPECT_TRUE(reader.Poll());
    home.SettingsFile().deleteFile();
    TemporaryHome::SetTime(home.PresetFile("Show"), 9);
    EXPECT_FALSE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Root" });
}

TEST_F(ReaderFiles, DeletedSettingsReCreated)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "First" }), 1);
    OutputSetupReader reader(false);

    home.SettingsFile().deleteFile();
    EXPECT_FALSE(reader.Poll());

    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "Second" }), 2);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Second" });
}

// Deleting the preset is not seen by itself; only when the settings change does the reader look
// again and find the list empty, then a re-written preset is read.
TEST_F(ReaderFiles, DeletedPresetIsNotNoticedUntilSettingsChange)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"));
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "P" }));
    OutputSetupReader reader(false);

    home.PresetFile("Show").deleteFile();
    EXPECT_FALSE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "P" });

    TemporaryHome::SetTime(home.SettingsFile(), 9);
    EXPECT_TRUE(reader.Poll());
    EXPECT_TRUE(reader.screens.empty());

    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Back" }), 12);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Back" });
}

// Switching presets makes the reader watch Gig alone, so touching Show reports nothing and
// touching Gig does.
TEST_F(ReaderFiles, SettingsNowNamingAnotherPreset)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"));
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Show" }));
    TemporaryHome::Write(home.PresetFile("Gig"), PresetWithScreens({ "Gig" }));
    OutputSetupReader reader(false);

    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Gig"), 1);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Gig" });

    // Only the adopted preset is watched now.
    TemporaryHome::SetTime(home.PresetFile("Show"), 20);
    EXPECT_FALSE(reader.Poll());
    TemporaryHome::SetTime(home.PresetFile("Gig"), 20);
    EXPECT_TRUE(reader.Poll());

    // Another file on this file system, though the name differs only in case.
    TemporaryHome::Write(home.PresetFile("gig"), PresetWithScreens({ "gig" }), 21);
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("gig"), 21);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "gig" });
}

TEST_F(ReaderFiles, SettingsSavedAgainWithTheSamePresetDoNotReadThePresetAgain)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"));
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Show" }));
    OutputSetupReader reader(false);
    // Counts how often the Show preset was asked to open; building the reader opens it once.
    const auto presetOpens = [this] { return StandIns::openCounts[home.PresetFile("Show").getFullPathName()]; };
    ASSERT_EQ(presetOpens(), 1);

    // The host saves its settings on many occasions; a large show's preset would be parsed each time.
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"), 1);
    EXPECT_FALSE(reader.Poll()) << "the screens are the same";
    EXPECT_EQ(ScreenNames(reader), Names { "Show" });
    EXPECT_EQ(presetOpens(), 1);

    // A changed preset is read, and after settings without a preset the preset is read again.
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "New" }), 2);
    // A changed preset is opened again (count 2); after root-only settings and a return to Show it
    // is opened once more (count 3).
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"), 2);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "New" });
    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "Root" }), 3);
    EXPECT_TRUE(reader.Poll());
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"), 4);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "New" });
    EXPECT_EQ(presetOpens(), 3);

    // Also when the preset's time lies a day ahead of the clock (saved on a machine whose
    // clock runs ahead, or restored from a backup).
    StandIns::clock = TemporaryHome::baseTime * 1000000 - (juce::int64)86400 * 1000000000;
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Ahead" }), 5);
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"), 5);
    EXPECT_TRUE(reader.Poll());
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"), 6);
    // Even with the preset's time ahead of the clock, a settings re-save leaves the preset
    // unopened: the count only reaches 4 from the read at 623.
    EXPECT_FALSE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Ahead" });
    EXPECT_EQ(presetOpens(), 4);
}

// Step 1 for every write leaves the settings file's time unchanged while its content switches to
// Gig; only the preset's touch sets off the read, and that read also takes in the new attribute.
TEST_F(ReaderFiles, PresetChangeRereadsTheSettingsAttribute)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"), 1);
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Show" }), 1);
    TemporaryHome::Write(home.PresetFile("Gig"), PresetWithScreens({ "Gig" }), 1);
    OutputSetupReader reader(false);

    // The settings file changes content but keeps its time; the preset's change triggers the read.
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Gig"), 1);
    TemporaryHome::SetTime(home.PresetFile("Show"), 2);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Gig" });
}

// After the settings drop their preset the old preset is still watched: touching it makes Poll
// return true, while the screens stay the root's.
TEST_F(ReaderFiles, SettingsWithoutPresetStillWatchesTheOldPreset)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"));
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "P" }));
    OutputSetupReader reader(false);

    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "Root" }), 1);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Root" });

    TemporaryHome::SetTime(home.PresetFile("Show"), 3);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Root" });
}

// One poll takes in both changes and yields the new screens; the next poll has nothing left to
// report.
TEST_F(ReaderFiles, BothFilesChangedBeforeOnePoll)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"));
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Old" }));
    OutputSetupReader reader(false);

    TemporaryHome::SetTime(home.SettingsFile(), 1);
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "New" }), 1);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "New" });
    EXPECT_FALSE(reader.Poll());
}

TEST_F(ReaderFiles, FileThatFailsToParseIsReadAgainWhenItsTimeOrSizeChanges)
{
    // The same step is used for the broken and the fixed write, so only the file's length differs
    // between them.
    TemporaryHome::Write(home.SettingsFile(), "<XmlState><screens><Screen>", 1);
    OutputSetupReader reader(false);
    EXPECT_TRUE(reader.screens.empty());
    EXPECT_TRUE(reader.IsLoaded());
    // A file that failed to parse is not parsed again on each poll while its time and size stay
    // the same.
    EXPECT_FALSE(reader.Poll()) << "not parsed again while unchanged";

    // A save caught half way, finished within the same millisecond: only the length tells.
    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "Fixed" }), 1);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Fixed" });

    TemporaryHome::SetTime(home.SettingsFile(), 2);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Fixed" });
}

// A half-written file that no longer parses keeps the last screens only when those came from a
// file read before.
TEST_F(ReaderFiles, HalfWrittenFileKeepsTheLastScreensOnlyWhenItWasReadBefore)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"), 1);
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Old" }), 1);
    OutputSetupReader reader(false);

    // Saved in two writes: the first half keeps the last screens, the whole file replaces them.
    const auto save = [&](const juce::File& file, const juce::String& text, int step)
    {
        // The first half is written with the same step as the whole, so the poll at 703 is told
        // apart only by the new length.
        TemporaryHome::Write(file, text.substring(0, text.length() / 2), step);
        EXPECT_FALSE(reader.Poll());
        EXPECT_EQ(ScreenNames(reader), Names { "Old" });
        TemporaryHome::Write(file, text, step);
        EXPECT_TRUE(reader.Poll());
    };
    save(home.PresetFile("Show"), PresetWithScreens({ "New" }), 2);
    EXPECT_EQ(ScreenNames(reader), Names { "New" });
    // The preset is put back to Old so the settings half-save can check that Old is kept.
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Old" }), 3);
    EXPECT_TRUE(reader.Poll());
    save(home.SettingsFile(), SettingsWithScreens({ "Root" }), 4);
    EXPECT_EQ(ScreenNames(reader), Names { "Root" });

    // A preset never read before gives nothing while it is half written.
    const auto gig = PresetWithScreens({ "Gig" });
    // Gig was never read, so its half-written file gives an empty list, although the poll still
    // reports a change.
    TemporaryHome::Write(home.PresetFile("Gig"), gig.substring(0, gig.length() / 2), 5);
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Gig"), 5);
    EXPECT_TRUE(reader.Poll());
    EXPECT_TRUE(reader.screens.empty());
}

// In this trace the count of opens reaches 1 at construction and 2 at piece 1; pieces 2 and 3 come
// within 100 ms of the last write, so they are not opened.
TEST_F(ReaderFiles, FileFoundIncompleteIsReadAgainOnceItStandsStill)
{
    TemporaryHome::Write(home.SettingsFile(), SettingsNamingPreset("Show"), -1);
    TemporaryHome::Write(home.PresetFile("Show"), PresetWithScreens({ "Old" }));
    OutputSetupReader reader(false);
    const auto preset = home.PresetFile("Show");
    const auto text = PresetWithScreens({ "New" });

    // The host writes a large preset in pieces 10 ms apart, each stamped with the clock.
    for (int piece = 1; piece <= 3; ++piece)
    {
        TemporaryHome::Write(preset, text.substring(0, text.length() * piece / 3));
        SetExactTime(preset, piece * 10000000L);
        // The clock in nanoseconds matches each piece's stamp: piece 3 leaves both at 30 ms past
        // the second.
        StandIns::clock = (juce::int64)1600000000 * 1000000000 + piece * 10000000L;
        EXPECT_FALSE(reader.Poll()) << piece;
    }

    // 99 ms after the last write the preset is still not read; 2 ms more makes 101 ms, past the
    // 100 ms of standing still, and the read at 742 brings the count to 3.
    StandIns::clock += 99000000;
    EXPECT_FALSE(reader.Poll());
    EXPECT_EQ(StandIns::openCounts[preset.getFullPathName()], 2) << "found incomplete, then not read while written";
    EXPECT_EQ(ScreenNames(reader), Names { "Old" });
    StandIns::clock += 2000000;
    EXPECT_TRUE(reader.Poll()) << "read once it stood still for 100 ms";
    EXPECT_FALSE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "New" });
    EXPECT_EQ(StandIns::openCounts[preset.getFullPathName()], 3);
}

TEST_F(ReaderFiles, LoadSettingsFileAdoptsAnotherFile)
{
    OutputSetupReader reader(false);
    const auto other = home.folder.getChildFile("elsewhere.xml");
    TemporaryHome::Write(other, SettingsWithScreens({ "Elsewhere" }), 1);

    // LoadSettingsFile switches the reader to a file outside the Documents folder, and later polls
    // follow that file.
    reader.LoadSettingsFile(other);
    EXPECT_EQ(ScreenNames(reader), Names { "Elsewhere" });

    TemporaryHome::Write(other, SettingsWithScreens({ "Changed" }), 2);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(ScreenNames(reader), Names { "Changed" });
}

// ---- Hostile files: the reader keeps going and ends with what the rules give ----

TEST_F(ReaderFiles, DamagedSettingsFilesGiveNoScreens)
{
    // Empty, truncated, missing the last byte, ending in binary bytes, nested entity definitions
    // and an external DOCTYPE reference: each is expected to give no screens and no change on
    // poll.
    const juce::String cases[] = {
        "",
        "<XmlState><screens><Screen name=\"x",                                 // truncated
        "<XmlState><screens><Screen/></screens></XmlState",                    // last byte missing
        juce::String("<XmlState><screens><Screen/></screens>\x01\x02 <\x7f>"), // binary tail
        "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><XmlState><screens><Screen><Params name=\"Params\">"
        "<P name=\"Name\" value=\"&c;\"/></Params></Screen></screens></XmlState>",
        "<!DOCTYPE x SYSTEM \"/etc/passwd\"><XmlState><screens><Screen/></screens></XmlState>",
    };

    // Each case is written with a new step, so every write differs from the one before.
    int step = 0;

    for (auto& text : cases)
    {
        TemporaryHome::Write(home.SettingsFile(), text, ++step);
        OutputSetupReader reader(false);
        EXPECT_TRUE(reader.screens.empty()) << text;
        EXPECT_FALSE(reader.Poll());
    }
}

TEST_F(ReaderFiles, DeepNestingIsRefusedWithoutCrashing)
{
    juce::String deep("<XmlState><screens><Screen/></screens>");
    juce::MemoryOutputStream text;
    text << deep;

    // 200000 unclosed elements; the reader must give up without crashing and list no screens.
    for (int i = 0; i < 200000; ++i)
        text << "<a>";

    TemporaryHome::Write(home.SettingsFile(), text.toString() + "</XmlState>");
    OutputSetupReader reader(false);
    EXPECT_TRUE(reader.screens.empty());
}

TEST_F(ReaderFiles, TooLargeFileIsNotRead)
{
    // truncate extends the small valid file to 200 MiB with holes, so the test needs no 200 MiB of
    // real writes.
    TemporaryHome::Write(home.SettingsFile(), SettingsWithScreens({ "Big" }));
    // Sparse: grows the file past the limit without writing its bytes.
    ASSERT_EQ(::truncate(home.SettingsFile().getFullPathName().toRawUTF8(), 200 * 1024 * 1024), 0);

    OutputSetupReader reader(false);
    EXPECT_TRUE(reader.screens.empty());
    // The oversized file gives no screens, yet the reader still counts as loaded.
    EXPECT_TRUE(reader.IsLoaded());
}

TEST_F(ReaderFiles, LayoutAsLargeAsTheHostWritesIsRead)
{
    TemporaryHome::Write(home.SettingsFile(), LayoutFiles::LargestRealLayout());
    OutputSetupReader reader(false);
    ASSERT_EQ(reader.screens.size(), 24u);

    for (auto& screen : reader.screens)
    {
        ASSERT_EQ(screen.slices.size(), 42u);
        EXPECT_EQ(screen.slices.back().points.size(), 100u);
    }

    // For screen 3, slice 5, point 36: x = 100 + 5*70 + 36%37 = 486 and y = 200 + 36*7 = 452, plus
    // the fixed fractions .3125 and .6875.
    EXPECT_EQ(reader.screens[3].slices[5].points[36], juce::Point<float>(486.3125f, 452.6875f));

    // A show with many more screens than the largest real one, just under the size limit.
    TemporaryHome::Write(home.SettingsFile(), LayoutFiles::LargestRealLayout(230), 1);
    // 31 << 20 and 32 << 20 are 31 MiB and 32 MiB, the range the 230-screen layout is meant to
    // fall in.
    ASSERT_GT(home.SettingsFile().getSize(), 31 << 20);
    ASSERT_LE(home.SettingsFile().getSize(), 32 << 20);
    EXPECT_TRUE(reader.Poll());
    ASSERT_EQ(reader.screens.size(), 230u);
    // For the last slice 41 and point 99: x = 100 + 41*70 + 99%37 = 100 + 2870 + 25 = 2995 and y =
    // 200 + 99*7 = 893.
    EXPECT_EQ(reader.screens.back().slices.back().points.back(), juce::Point<float>(2995.3125f, 893.6875f));

    // Names beyond ASCII, written as character references as some tools write every one.
    const juce::String screenWord = juce::CharPointer_UTF8("\xd0\xad\xd0\xba\xd1\x80\xd0\xb0\xd0\xbd"),
                       sliceWord = juce::CharPointer_UTF8("\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\xab");
    // LargestRealLayout writes every character above 0x7F as a decimal reference, so the names
    // must come back decoded.
    TemporaryHome::Write(home.SettingsFile(), LayoutFiles::LargestRealLayout(24, screenWord, sliceWord), 2);
    EXPECT_TRUE(reader.Poll());
    EXPECT_EQ(reader.screens[5].name, screenWord + " 5");
    EXPECT_EQ(reader.screens[5].slices[41].name, sliceWord + " 41");
}

// Each generated document would give one screen if parsed; an empty list shows the reader refused
// it.
TEST_F(ReaderFiles, FilesThatWouldStallTheHostAreRefused)
{
    // JUCE's parser would take seconds to minutes on each (one screen each if it got through).
    const juce::String hostile[] = { LayoutFiles::DistinctAttributeNames(1000000),
                                     LayoutFiles::DistinctTagNames(2000000), LayoutFiles::ManyPoints(95 << 20) };
    // replaceWithData below does not create the parent folder, so the folder is made here first.
    home.SettingsFile().getParentDirectory().createDirectory();

    for (auto& text : hostile)
    {
        // The bytes are written straight from the UTF-8 text, byte count included, so that nothing
        // is added.
        home.SettingsFile().replaceWithData(text.toRawUTF8(), text.getNumBytesAsUTF8());
        OutputSetupReader reader(false);
        EXPECT_TRUE(reader.screens.empty()) << text.length();
    }
}
} // namespace
