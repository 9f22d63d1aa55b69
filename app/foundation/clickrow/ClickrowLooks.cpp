/*
 * Applies the font and disabled-image options to lists of bars. Each public setter gathers its own
 * group of options into a TBarLook, and SetBarsLook hands it to the bars one by one. A TClickrow
 * takes the font and both flags and does the rest itself, while a QToolBar has its buttons' fonts
 * and its actions' disabled icons set here. Widgets of other kinds are passed over.
 */
#include "app/foundation/clickrow/ClickrowLooks.h"

#include <QMenu> // before the bar: its items hold menus by pointer

#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace {

struct TBarLook {
    QFont Font;
    bool Blended;
    bool Grayed;
};

// The font a bar's buttons take: the system's unless a font name or size is chosen.
QFont BarFont(bool AUseSystemFont, const QString& AName, bool AUseSystemSize, int ASize)
{
    // Name and size are decided separately: an empty name or a size of 0 or less keeps the
    // system's value even when the matching flag asks for a chosen one.
    QFont font = QApplication::font();
    if (!AUseSystemFont && !AName.isEmpty())
        font.setFamily(AName);
    if (!AUseSystemSize && ASize > 0)
        font.setPointSize(ASize);
    return font;
}

void SetToolbarLook(QToolBar* ABar, const TBarLook& ALook)
{
    // The buttons are given the font one by one: once the application has a style sheet,
    // a bar's font no longer reaches the buttons it holds.
    if (ABar->font() != ALook.Font)
        ABar->setFont(ALook.Font);
    for (QToolButton* button : ABar->findChildren<QToolButton*>())
        if (button->font() != ALook.Font)
            button->setFont(ALook.Font);
    const QSize size = ABar->iconSize();
    for (QAction* action : ABar->actions()) {
        QIcon icon = action->icon();
        if (icon.isNull())
            continue;
        // The image is derived from the icon's normal pixmap and stored under the Disabled mode
        // only, so enabled buttons look as before. The icon is a local copy, hence the setIcon
        // that follows.
        icon.addPixmap(DisabledButtonImage(icon.pixmap(size), ALook.Blended, ALook.Grayed), QIcon::Disabled);
        action->setIcon(icon);
    }
}

void SetBarsLook(const QList<QWidget*>& ABars, const TBarLook& ALook)
{
    for (QWidget* bar : ABars) {
        // TClickrow has no Q_OBJECT macro, so qobject_cast cannot identify it and dynamic_cast is
        // needed.
        if (auto* clickrow = dynamic_cast<TClickrow*>(bar)) {
            if (clickrow->font() != ALook.Font)
                clickrow->setFont(ALook.Font);
            clickrow->SetDisabledImageLook(ALook.Blended, ALook.Grayed);
        } else if (auto* toolbar = qobject_cast<QToolBar*>(bar)) {
            SetToolbarLook(toolbar, ALook);
        }
    }
}

} // namespace

void SetMenuBarOptions(const QList<QWidget*>& ABars)
{
    const TOptionsContainer* o = OptionsContainer();
    SetBarsLook(ABars,
        { BarFont(o->MenuBarButtonsUseSystemFont(), o->MenuBarFontName(), o->MenuBarButtonsUseSystemSize(),
              o->MenuBarFontSize()),
            o->MenuBarBlended(), o->MenuBarGrayed() });
}

void SetRollOutMenuOptions(const QList<QWidget*>& ABars)
{
    const TOptionsContainer* o = OptionsContainer();
    SetBarsLook(ABars,
        { BarFont(o->RollOutMenuButtonsUseSystemFont(), o->RollOutMenuFontName(), o->RollOutMenuButtonsUseSystemSize(),
              o->RollOutMenuFontSize()),
            o->RollOutMenuBlended(), o->RollOutMenuGrayed() });
}

QPixmap DisabledButtonImage(const QPixmap& AImage, bool ABlended, bool AGrayed)
{
    // In this format colours are not premultiplied by alpha, so alpha can be halved without
    // touching them. An opaque pure red pixel has grey (255 * 11) / 32 = 87 and half alpha 255 / 2
    // = 127; with both flags on it becomes (87, 87, 87, 127).
    QImage image = AImage.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb& p = line[x];
            const int grey = qGray(p);
            const int alpha = ABlended ? qAlpha(p) / 2 : qAlpha(p);
            p = AGrayed ? qRgba(grey, grey, grey, alpha) : qRgba(qRed(p), qGreen(p), qBlue(p), alpha);
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    // Keeps the logical size: an image 32 pixels wide at ratio 2 still takes up 16 units.
    result.setDevicePixelRatio(AImage.devicePixelRatio());
    return result;
}
