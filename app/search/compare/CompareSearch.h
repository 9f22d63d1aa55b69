#pragma once

#include <QString>

class TCustomInkory;

// The find panels' use of a control's search, kept apart from the control's search
// headers (whose message constants clash with the program's message boxes).
enum TCompareSearchOption { csoCaseSensitive, csoWholeWords };
void SetCompareSearchOption(TCustomInkory* AEditor, TCompareSearchOption AOption, bool AOn);
void SetCompareSearchText(TCustomInkory* AEditor, const QString& AText); // searches at once
QString CompareSearchText(const TCustomInkory* AEditor);
int CompareSearchCount(const TCustomInkory* AEditor, int& AIndex); // hits, and the current one from 0
