#pragma once

#include <functional>

// Whether the libraries the program loads at run time are there, asked once per process.
// The options window hides the pages of a missing library, the main window its commands.
struct TOptionalLibraries {
    std::function<bool()> TidyFound; // HTML Tidy loads
    std::function<bool()> SpellCheckFound; // the spelling library loads and a dictionary folder exists
};
// Tests may replace the checks.
TOptionalLibraries& OptionalLibraries();
