#pragma once

#include <QString>

// What the start found of the main settings file.
struct TSettingsFileCheck {
    bool Damaged = false;
    QString CopyName; // where the damaged file was kept; empty when it could not be kept
    QString Message; // for the user; empty when the file is sound
};

// The store ends every line it writes with a line break, so a settings file that ends
// inside a line was cut short (a crash or a full disk while it was written, a broken
// copy), and what it lost would be replaced by defaults at the next write. Such a file
// is kept as a copy beside it before anything is written, then cut back to its complete
// lines. Only reads and writes the file; showing the message is the caller's.
TSettingsFileCheck CheckSettingsFile(const QString& AFilename);
