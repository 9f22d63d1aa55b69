#include "app/foundation/forms/Skin.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>

void TSkinManager::SetCommonSections(const QString& AText, const QString& AStyleSheet)
{
    FCommonSections = AText;
    FCommonStyleSheet = AStyleSheet;
}

QColor TSkinManager::HighlightColor() const
{
    return FPalette.color(QPalette::Active, QPalette::Highlight);
}

QColor TSkinManager::HighlightFontColor() const
{
    return FPalette.color(QPalette::Active, QPalette::HighlightedText);
}

double TSkinManager::Scale() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

void TSkinManager::Apply() const
{
    if (!FActive)
        return;
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setPalette(FPalette);
    qApp->setStyleSheet(FStyleSheet + u'\n' + FCommonStyleSheet);
}

TSkinManager* SkinManager()
{
    static TSkinManager manager;
    return &manager;
}
