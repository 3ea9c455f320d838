#pragma once

#include "OutlinePolygons.h"

#include <utility>
#include <vector>

/**
    Tells the developer once why an instance draws a layout as if there were no
    screens, for the settings that were refused: the first refusal for a reason
    and a "Merge shapes" setting is noted, the same one again is not, so a host
    that rebuilds often does not flood the debugger output.

    Usage:
        RefusalNotes notes;   // one per effect instance
        notes.Note (refusal, switches);   // after each rebuild; null when drawn
*/
class RefusalNotes
{
public:
    /** Notes the reason (null: nothing refused) unless this instance noted it before
        with the same merge setting. Never throws.
    */
    void Note(const char* reason, const OutlinePolygons::Switches& switches) noexcept;

private:
    std::vector<std::pair<const char*, bool>> noted;
};
