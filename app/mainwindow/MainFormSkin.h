#pragma once

#include <QString>

class TIniFile;
class TMyMultiStringHolder;
class TSkinManager;

// The skin engine's state in section "Options" of the main settings file: read at start,
// written at exit. "SkinKeys" is only read.
void ReadSkinSettings(TIniFile& AIni, TSkinManager& ASkin, bool ASkinAllowAnimation);
void WriteSkinSettings(TIniFile& AIni, const TSkinManager& ASkin);
// The skin without a settings file ("-noini").
void SetNoIniSkinSettings(TSkinManager& ASkin);

// Whether skinning is on for this run: the option, unless "-noskin" turned it off for
// the run only (the option itself keeps its value and is stored as it is).
bool SkinEngineActive();

// Where the user's own highlighters ("Highlighters"), themes ("Themes") and skins
// ("Skins") live: a per-user folder, never the program's.
QString ExternalDataFolder(const QString& AName);
// For every named text of AHolder: "<AFolder>/<name>.json", when present, replaces the
// built-in text; a missing file is first written from the built-in text, so the user has
// it to edit. Names that are no plain file names are skipped. Returns how many texts
// were replaced.
int LoadExternalTexts(TMyMultiStringHolder& AHolder, const QString& AFolder);

// The value for QT_SCALE_FACTOR from the options "Scaling" and "PixelsPerInch" of a
// settings file (custom scaling: pixels per inch / 96), or empty for the screen's own.
QString ScaleFactorFor(int AScaling, int APixelsPerInch);
QString ReadScaleFactor(const QString& AIniFilename);
