#include "app/search/output/OutputRec.h"

void CutResultLine(TOutputRec& ARec, const QString& AText, int ACharacter)
{
    ARec.Text = AText;
    ARec.TextCharacter = 0;
    if (ARec.SearchString.isEmpty())
        return;
    if (ACharacter < 256)
        ARec.TextCharacter = uint32_t(qMax(0, ACharacter));
    else {
        ARec.TextCharacter = 11;
        ARec.Text = AText.mid(ACharacter - 11);
    }
    if (ARec.Text.size() >= 256)
        ARec.Text = ARec.Text.left(251) + QLatin1String("...");
}
