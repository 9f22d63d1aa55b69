#pragma once

#include <QString>
#include <QStringList>

// Decisions the program entry takes from its arguments (the program name excluded).
// Pure functions, so the combinations can be checked without starting a process.

// "-showcommandlist"/"-scl" counts only as the very first argument, spelled exactly.
bool IsCommandListSwitch(const QStringList& AArguments);

// The texts a second start hands to the running instance, in argument order: ":" + a run
// command ("-rc"/"-runcommand"), "~" + a command file ("-rcf"/"-runcommandfile"), else a
// file name. Other switches are dropped. File and command-file names are made absolute
// against ACurrentDir, since the running instance has a working folder of its own.
QStringList HandOverTexts(const QStringList& AArguments, const QString& ACurrentDir);

// What the first instance opens from its own command line.
struct TParamFiles {
    bool Combine = false; // a "-combine"/"-c" with a target and at least one source
    QString Target;
    QStringList Sources;
    QStringList Files; // opened one by one when not combining
};

// A switch never becomes a file: values of "-rc"/"-rcf" are commands, not documents, and
// switches after a combine target are not sources. Names are made absolute against
// ACurrentDir: a document keeps its full name, whatever folder the program is in later.
TParamFiles ParamFiles(const QStringList& AArguments, const QString& ACurrentDir);

// The font files of "-addfont='path'"/"-af='path'" (prefix without regard to case). The
// quotes are optional; an empty name is skipped.
QStringList AddFontFiles(const QStringList& AArguments);
