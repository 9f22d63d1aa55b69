#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Application" > "Scaling": automatic scaling, a percentage, or pixels per inch.
class TOptionsApplicationScalingFrame : public TOptionsRowPage {
public:
    explicit TOptionsApplicationScalingFrame(QDialog* AOwner);
    static const TOptionRows& Rows();

    // Conversions, to the nearest integer with halves to the even neighbour.
    static int PercentOfPixelsPerInch(int APixelsPerInch);
    // "110 %" -> 106; text that holds no number counts as 100 percent.
    static int PixelsPerInchOfPercentText(const QString& AText);

protected:
    void GetData() override;
    void PutData() override;

private:
    void FillPercentages();
};
