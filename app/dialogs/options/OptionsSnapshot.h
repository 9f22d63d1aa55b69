#pragma once

#include "app/foundation/types/ScrivelleTypes.h"

#include <QStringList>

#include <vector>

// The options container's values at one moment, kept in memory so that Cancel can put
// them back without reading the settings file (a run without one has nothing to read,
// and the file may have been changed meanwhile).
class TOptionsSnapshot {
public:
    TOptionsSnapshot(); // takes the container's values now
    void Restore() const;

private:
    QStringList FValues; // one text per catalogue entry, in catalogue order
    QStringList FFileTypes;
    std::vector<THighlightLineRecord> FHighlightLines;
    std::vector<TSnippetRecord> FSnippets;
};
