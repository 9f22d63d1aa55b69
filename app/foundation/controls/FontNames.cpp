/*
 * Keeps one model of font families for the whole program, made on first use and refreshed in
 * place, so boxes attached to it stay attached.
 */
#include "app/foundation/controls/FontNames.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringListModel>

namespace {

QStringList ReadFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << family;
    families.sort(Qt::CaseInsensitive);
    return families;
}

} // namespace

QStringListModel* InstalledFontNames()
{
    static QStringListModel* model = new QStringListModel(ReadFamilies(), qApp);
    return model;
}

void RefreshInstalledFontNames()
{
    const QStringList families = ReadFamilies();
    QStringListModel* model = InstalledFontNames();
    // An equal list is not set again: setStringList resets the model, which would disturb every
    // view on it for nothing.
    if (model->stringList() != families)
        model->setStringList(families);
}
