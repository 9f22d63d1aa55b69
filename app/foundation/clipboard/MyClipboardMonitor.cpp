/*
 * Relays the clipboard's dataChanged signal to OnChange. Both the signal and the act of enabling
 * go through ClipboardChanged, which drops secret content and keeps exceptions in, and then
 * through the virtual Change.
 */
#include "app/foundation/clipboard/MyClipboardMonitor.h"

#include "app/foundation/ErrorReport.h"
#include "platform/runtime/Exception.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool IsClipboardSecret()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasFormat(QStringLiteral("x-kde-passwordManagerHint"))
        && data->data(QStringLiteral("x-kde-passwordManagerHint")).trimmed() == "secret";
}

TMyClipboardMonitor::TMyClipboardMonitor(QObject* AOwner)
    : QObject(AOwner)
{
    // OnChange is still empty here, so the report that enabling makes reaches no handler; later
    // changes do once one is set.
    SetEnabled(true);
}

TMyClipboardMonitor::~TMyClipboardMonitor()
{
    OnChange = nullptr;
    SetEnabled(false);
}

void TMyClipboardMonitor::SetEnabled(bool AValue)
{
    if (AValue == FEnabled)
        return;
    // Stored before the first report, so a handler that calls SetEnabled(true) again returns at
    // once instead of connecting twice.
    FEnabled = AValue;
    if (AValue) {
        FConnection = connect(
            QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMyClipboardMonitor::ClipboardChanged);
        ClipboardChanged();
    } else {
        disconnect(FConnection);
    }
}

void TMyClipboardMonitor::ClipboardChanged()
{
    if (IsClipboardSecret())
        return;
    try {
        Change();
    } catch (const Exception& e) {
        ReportErrorMessage(e.Message());
    } catch (const std::exception& e) {
        ReportErrorMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportErrorMessage(QStringLiteral("Unknown error in the clipboard handler."));
    }
}

void TMyClipboardMonitor::Change()
{
    if (OnChange)
        OnChange(this);
}
