/*
 * Keeps the size and position of dialogs in the INI file from one run to the next and places
 * windows on screen. Every read and write opens the file anew through OpenDialogSettingsFile; when
 * that gives nullptr, reads fall back to the default size or a null point and writes do nothing.
 * ReadDialogPosition's null point can go straight to SetFormPosition, which then centres the
 * window.
 */
#include "app/foundation/dialogs/DialogSettings.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "platform/runtime/Exception.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace {

// The QPointer turns null by itself when the main window is destroyed, so MainFormWidget never
// returns a dangling pointer.
QPointer<QWidget>& MainForm()
{
    static QPointer<QWidget> form;
    return form;
}

} // namespace

std::unique_ptr<TIniFile> OpenDialogSettingsFile()
{
    if (!AppParams.UseIni)
        return nullptr;
    QString filename;
    try {
        GetDataFilename(dfIni, QString(), filename);
    } catch (const Exception&) {
        return nullptr;
    }
    return std::make_unique<TIniFile>(filename);
}

QSize ReadDialogSize(const QString& AName, const QSize& ADefault)
{
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini)
        return ADefault;
    const QString section = AName + QStringLiteral("Size");
    return QSize(ini->ReadInteger(section, QStringLiteral("Width"), ADefault.width()),
        ini->ReadInteger(section, QStringLiteral("Height"), ADefault.height()));
}

QPoint ReadDialogPosition(const QString& AName)
{
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini)
        return {};
    const QString section = AName + QStringLiteral("Position");
    return QPoint(
        ini->ReadInteger(section, QStringLiteral("Left"), 0), ini->ReadInteger(section, QStringLiteral("Top"), 0));
}

void WriteDialogSize(const QString& AName, const QSize& ASize)
{
    if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
        const QString section = AName + QStringLiteral("Size");
        ini->WriteInteger(section, QStringLiteral("Width"), ASize.width());
        ini->WriteInteger(section, QStringLiteral("Height"), ASize.height());
        ini->UpdateFile();
    }
}

void WriteDialogPosition(const QString& AName, const QPoint& APosition)
{
    if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
        const QString section = AName + QStringLiteral("Position");
        ini->WriteInteger(section, QStringLiteral("Left"), APosition.x());
        ini->WriteInteger(section, QStringLiteral("Top"), APosition.y());
        ini->UpdateFile();
    }
}

QWidget* MainFormWidget()
{
    return MainForm();
}

void SetMainFormWidget(QWidget* AWidget)
{
    MainForm() = AWidget;
}

void SetFormPosition(QWidget* AForm, const QPoint& APosition)
{
    if (!AForm)
        return;
    if (!APosition.isNull()) {
        const QRect wanted(APosition, AForm->frameGeometry().size());
        for (QScreen* screen : QGuiApplication::screens()) {
            // Each screen is tested by itself. A 400 x 300 window at (1850, 100) shows only 70
            // pixels of its width on a 1920 x 1040 area, fails the test there and is centred
            // unless another screen shows enough of it.
            const QRect visible = screen->availableGeometry().intersected(wanted);
            if (visible.width() >= 101 && visible.height() >= 101) {
                AForm->move(APosition);
                return;
            }
        }
    }
    QRect area;
    // The test against AForm keeps the main window from being centred on itself; it goes to its
    // screen instead, as does a form whose main window is hidden.
    if (QWidget* main = MainFormWidget(); main && main != AForm && main->isVisible())
        area = main->frameGeometry();
    else if (QScreen* screen = AForm->screen() ? AForm->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    QRect frame = AForm->frameGeometry();
    frame.moveCenter(area.center());
    AForm->move(frame.topLeft());
}
