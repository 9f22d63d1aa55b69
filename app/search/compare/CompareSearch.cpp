/*
 * Passes the find panels' requests to the search object of the given editor, which holds the text,
 * the options and the hits; nothing is stored here.
 */
#include "app/search/compare/CompareSearch.h"

#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"

void SetCompareSearchOption(TCustomInkory* AEditor, TCompareSearchOption AOption, bool AOn)
{
    // Each value other than csoCaseSensitive sets the whole-words option.
    AEditor->Search()->SetOption(AOption == csoCaseSensitive ? soCaseSensitive : soWholeWordsOnly, AOn);
}

void SetCompareSearchText(TCustomInkory* AEditor, const QString& AText)
{
    AEditor->Search()->SetSearchText(AText);
}

QString CompareSearchText(const TCustomInkory* AEditor)
{
    return AEditor->Search()->SearchText();
}

int CompareSearchCount(const TCustomInkory* AEditor, int& AIndex)
{
    AIndex = AEditor->Search()->ItemIndex;
    return int(AEditor->Search()->Items.size());
}
