#include "RefusalNotes.h"

#include "DebugOutput.h"

#include <algorithm>
#include <string>

void RefusalNotes::Note(const char* reason, const OutlinePolygons::Switches& switches) noexcept
{
    if (reason == nullptr)
        return;

    // The reasons are texts that last the process, one per reason: their addresses tell them apart.
    const std::pair<const char*, bool> key(reason, switches.mergeShapesOn);

    if (std::find(noted.begin(), noted.end(), key) != noted.end())
        return;

    try
    {
        noted.push_back(key);
        logToDebuggerOnly((std::string("Zephyrmantle: the layout is drawn as if there were no screens (Merge shapes ") +
                           (switches.mergeShapesOn ? "on" : "off") + "): " + reason)
                              .c_str());
    }
    catch (...)
    {
        // Out of memory: the note is only for the developer.
    }
}
