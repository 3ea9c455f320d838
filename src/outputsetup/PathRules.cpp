#include "PathRules.h"

namespace
{
// How one folder part of a name moves below the folder: up, down or not at all.
enum class Step
{
    up,
    stay,
    down
};

#ifdef _WIN32
bool IsSeparator(juce::juce_wchar c) noexcept
{
    return c == '/' || c == '\\';
}

// Windows drops the trailing dots and spaces of a folder's name, so ". ." and "..."
// lead up as ".." does, and " " or ". " stay as "." does.
Step StepOf(juce::String::CharPointerType begin, juce::String::CharPointerType end) noexcept
{
    int dots = 0;

    for (auto p = begin; p != end; ++p)
    {
        if (*p == '.')
            ++dots;
        else if (*p != ' ')
            return Step::down;
    }

    return dots >= 2 ? Step::up : Step::stay;
}
#else
bool IsSeparator(juce::juce_wchar c) noexcept
{
    return c == '/';
}

Step StepOf(juce::String::CharPointerType begin, juce::String::CharPointerType end) noexcept
{
    int dots = 0;

    for (auto p = begin; p != end; ++p)
    {
        if (*p != '.' || ++dots > 2)
            return Step::down;
    }

    return dots == 2 ? Step::up : Step::stay;
}
#endif
} // namespace

bool PathRules::SamePath(const juce::File& a, const juce::File& b) noexcept
{
#ifdef _WIN32
    return a.getFullPathName().equalsIgnoreCase(b.getFullPathName());
#else
    return a.getFullPathName() == b.getFullPathName();
#endif
}

bool PathRules::LeadsOutOfFolder(const juce::String& name) noexcept
{
    // Depth below the folder, part by part.
    int depth = 0;
    auto partStart = name.getCharPointer();

    for (auto p = partStart; !p.isEmpty(); ++p)
    {
        if (!IsSeparator(*p))
            continue;

        const auto step = StepOf(partStart, p);

        if (step == Step::up && --depth < 0)
            return true;

        if (step == Step::down)
            ++depth;

        partStart = p + 1;
    }

    return false;
}
