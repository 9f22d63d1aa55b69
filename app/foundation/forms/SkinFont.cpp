/*
 * Sets the application font from the skin's font mode, starting from the startup font on each
 * call, so turning the mode off brings that font back.
 */
#include "app/foundation/forms/SkinFont.h"

#include "app/foundation/forms/Skin.h"

#include <QApplication>
#include <QFontDatabase>

void ApplySkinFont(const TSkinManager& ASkin)
{
    // The font the application started with, before any mode replaced it.
    static const QFont own = QApplication::font();
    QFont font = own;
    if (ASkin.Active()) {
        if (ASkin.FontMode == 1)
            font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        else if (ASkin.FontMode == 2 && !ASkin.FontName.isEmpty())
            font.setFamily(ASkin.FontName);
    }
    // Skips the font change events setFont would send to widgets.
    if (QApplication::font() != font)
        QApplication::setFont(font);
}
