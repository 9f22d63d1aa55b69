/*
 * Works out the text a result line stores and the place of its match, for fresh results and for
 * those read back.
 */
#include "app/search/output/OutputRec.h"

namespace {

constexpr int MovedMatchCharacter = 11;

void CutLongText(TOutputRec& ARec)
{
    // A cut text has 254 characters, below the limit, so cutting it again on reading changes
    // nothing.
    if (ARec.Text.size() >= 256)
        ARec.Text = ARec.Text.left(251) + QLatin1String("...");
}

} // namespace

void CutResultLine(TOutputRec& ARec, const QString& AText, int ACharacter)
{
    ARec.Text = AText;
    ARec.TextCharacter = 0;
    if (ARec.SearchString.isEmpty())
        return;
    if (ACharacter < 256)
        ARec.TextCharacter = uint32_t(qMax(0, ACharacter));
    else {
        ARec.TextCharacter = MovedMatchCharacter;
        // A match at character 300 loses the 289 characters in front and lands at 11, both counted
        // from 1.
        ARec.Text = AText.mid(ACharacter - MovedMatchCharacter);
    }
    CutLongText(ARec);
}

void RestoreResultLine(TOutputRec& ARec)
{
    ARec.TextCharacter = 0;
    if (ARec.SearchString.isEmpty())
        return;
    // Character still holds the place in the full line, so it tells whether the stored text had
    // been shifted.
    ARec.TextCharacter = ARec.Character < 256 ? uint32_t(qMax(0, ARec.Character)) : MovedMatchCharacter;
    CutLongText(ARec);
}
