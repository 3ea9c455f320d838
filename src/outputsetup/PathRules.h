#pragma once

#include <juce_core/juce_core.h>

/**
    How the file system of the platform reads a path: whether two paths name the same
    file, and whether a relative name stays inside the folder it is taken from. Windows
    ignores case and also takes "\" as a separator; Linux does neither.
*/
struct PathRules
{
    /** True when the two full paths name the same file as far as their spelling tells. */
    static bool SamePath(const juce::File& a, const juce::File& b) noexcept;

    /** True when a name appended to a folder path would lead out of that folder through
        ".." folders. Its last part is not a folder (a file name is appended to it), so
        only the parts before it count. */
    static bool LeadsOutOfFolder(const juce::String& name) noexcept;
};
