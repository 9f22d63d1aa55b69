/*
 * Chooses the title bar's font and whether its icon shows. The caller passes the result of
 * TitleBarSystemFont, or another base font, to TitleBarFont, which changes only what the options
 * override.
 */
#include "app/mainwindow/TitleBarLook.h"

#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QApplication>
#include <QFontDatabase>

QFont TitleBarSystemFont(const TSkinManager& ASkin)
{
    if (ASkin.Active() && ASkin.FontMode != 0)
        return QApplication::font();
    return QFontDatabase::systemFont(QFontDatabase::TitleFont);
}

QFont TitleBarFont(const TOptionsContainer& AOptions, const QFont& ASystem)
{
    QFont font = ASystem;
    // An empty family name, or a size of 0 or less below, keeps the base font's value.
    if (!AOptions.TitleBarUseSystemFontName() && !AOptions.TitleBarFontName().isEmpty())
        font.setFamily(AOptions.TitleBarFontName());
    if (!AOptions.TitleBarUseSystemSize() && AOptions.TitleBarFontSize() > 0)
        font.setPointSize(AOptions.TitleBarFontSize());
    if (!AOptions.TitleBarUseSystemStyle()) {
        font.setWeight(QFont::Normal);
        font.setItalic(false);
    }
    return font;
}

bool TitleBarIconVisible(const TOptionsContainer& AOptions)
{
    return AOptions.TitleBarShowIcon() && !AOptions.TitleBarShowMenu();
}
