// Shows one file in a window. The file is read through the control's text buffer, with
// its encoding detected; until the editor control can paint itself, the text is shown in
// a plain read-only viewer.
#include "inkory/core/buffer/InkoryLines.h"
#include "platform/encoding/Encoding.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("inkory-demo"));
    QMainWindow window;
    auto* view = new QPlainTextEdit(&window);
    view->setReadOnly(true);
    view->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    window.setCentralWidget(view);
    window.resize(900, 650);

    const QStringList args = app.arguments();
    if (args.size() > 1) {
        const QString fileName = args.at(1);
        if (!QFileInfo::exists(fileName)) {
            QMessageBox::critical(
                nullptr, QStringLiteral("inkory-demo"), QStringLiteral("File not found: %1").arg(fileName));
            return 1;
        }
        TInkoryLines lines(nullptr);
        try {
            lines.LoadFromFile(fileName);
        } catch (const Exception& e) {
            QMessageBox::critical(nullptr, QStringLiteral("inkory-demo"),
                QStringLiteral("Cannot read %1: %2").arg(fileName, e.Message()));
            return 1;
        }
        view->setPlainText(lines.Text());
        window.setWindowTitle(
            QStringLiteral("%1 - %2, %3 lines").arg(fileName, lines.Encoding()->EncodingName()).arg(lines.Count()));
    }
    window.show();
    return app.exec();
}
