#pragma once

#include <QString>

// The "open with" entry of the desktop: a desktop entry of our own in the user's
// applications folder that offers the program for any file.

// One argument of an Exec key: in double quotes, with '"', '`', '$' and '\' escaped by a
// backslash, then every backslash doubled again for the desktop file's string value.
QString DesktopExecQuote(const QString& AArgument);

QString OpenWithEntryText(const QString& AName, const QString& AProgram);

// With AEnabled the entry is written (replacing an older one of ours); without it our
// entry is removed. A file of that name that we did not write is never touched. False
// when the folder or file could not be written.
bool UpdateOpenWithEntry(bool AEnabled, const QString& AName, const QString& AProgram, const QString& AFolder);

constexpr const char* OpenWithEntryFilename = "scrivelle-open-with.desktop";
