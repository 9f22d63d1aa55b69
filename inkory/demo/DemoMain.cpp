// Shows one file in a window. Until the editor control can paint itself, the text is
// shown in a plain read-only viewer.
#include <QApplication>
#include <QFile>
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
        QFile file(args.at(1));
        if (!file.open(QIODevice::ReadOnly)) {
            QMessageBox::critical(nullptr, QStringLiteral("inkory-demo"),
                QStringLiteral("Cannot open %1: %2").arg(args.at(1), file.errorString()));
            return 1;
        }
        view->setPlainText(QString::fromUtf8(file.readAll()));
        window.setWindowTitle(args.at(1));
    }
    window.show();
    return app.exec();
}
