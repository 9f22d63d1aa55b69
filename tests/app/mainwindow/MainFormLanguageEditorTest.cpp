// The language editor command of the main window: the editor shows once, and Exit ends it.
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/dialogs/toolwindows/LanguageEditorForm.h"

#include <QAction>
#include <QFile>
#include <QTimer>

namespace {

class MainFormLanguageEditorTest : public TMainFormShownTest { };

} // namespace

TEST_F(MainFormLanguageEditorTest, ExitEndsTheEditorAtOnce)
{
    auto form = Make();
    QDir().mkpath(Dir.filePath(QStringLiteral("program/Languages")));
    SetApplicationFilename(Dir.filePath(QStringLiteral("program/scrivelle")));
    QFile file(Dir.filePath(QStringLiteral("program/Languages/Deutsch.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString text = QStringLiteral("[TMainForm]\r\nActionSave=Speichern\r\n");
    // The file starts with the little-endian UTF-16 mark, followed by the text at two bytes per
    // unit. utf16() gives the units in the machine's own order, so the mark fits on a
    // little-endian machine.
    file.write("\xFF\xFE");
    file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    file.close();
    const QString language = OptionsContainer()->Language();
    OptionsContainer()->SetLanguage(QStringLiteral("Deutsch"));

    int shown = 0;
    QTimer exit;
    exit.setInterval(5);
    QObject::connect(&exit, &QTimer::timeout, [&shown] {
        auto* editor = qobject_cast<TLanguageEditorForm*>(QApplication::activeModalWidget());
        if (!editor || !editor->isVisible())
            return;
        // Each tick that finds the editor visible adds one. A count of 1 means the first Exit
        // closed it; an editor still open at the next tick would be counted again.
        ++shown;
        editor->findChild<QAction*>(QStringLiteral("ActionExit"))->trigger();
    });
    // The timer must run before the command, which holds the test until the modal editor ends.
    exit.start();
    form->Dispatcher().Process(ecLanguageEditor);
    exit.stop();
    EXPECT_EQ(shown, 1);

    OptionsContainer()->SetLanguage(language);
    SetApplicationFilename(QString());
}
