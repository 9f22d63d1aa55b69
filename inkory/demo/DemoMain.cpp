// Shows one file in one editor control. The file is read into the control's buffer,
// with its encoding detected.
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("inkory-demo"));
    QMainWindow window;
    auto* editor = new TInkory(&window);
    window.setCentralWidget(editor);
    window.resize(900, 650);
    window.setWindowTitle(QStringLiteral("inkory-demo"));

    const QStringList args = app.arguments();
    if (args.size() > 1) {
        const QString fileName = args.at(1);
        if (!QFileInfo::exists(fileName)) {
            QMessageBox::critical(
                nullptr, QStringLiteral("inkory-demo"), QStringLiteral("File not found: %1").arg(fileName));
            return 1;
        }
        TInkoryLines* lines = editor->Lines();
        try {
            lines->LoadFromFile(fileName);
        } catch (const Exception& e) {
            QMessageBox::critical(nullptr, QStringLiteral("inkory-demo"),
                QStringLiteral("Cannot read %1: %2").arg(fileName, e.Message()));
            return 1;
        }
        editor->SetFullFilename(QFileInfo(fileName).absoluteFilePath());
        editor->SizeOrFontChanged(false);
        window.setWindowTitle(
            QStringLiteral("%1 - %2, %3 lines").arg(fileName, lines->Encoding()->EncodingName()).arg(lines->Count()));
    }
    window.show();
    editor->setFocus();
    return app.exec();
}
