// Shows one file in one editor control: loads it with a progress dialog that can
// cancel, highlights it when a definition for its extension is found beside the
// program, and saves it with Ctrl+S. The View menu shows the minimap, ruler, search map
// and shadows; the Search menu finds text.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/demo/DemoPrintPreview.h"
#include "inkory/demo/DemoViewMenus.h"
#include "platform/encoding/Encoding.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace {

const QString Title = QStringLiteral("inkory-demo");

// The highlighter definition for a file name, from the Highlighters folder beside the
// program; empty for a file type without one. The path may name a missing file.
QString DefinitionFor(const QString& AFileName)
{
    // The suffix is what follows the last dot, in lower case, so MAIN.CPP gets the same definition
    // as main.cpp.
    const QString suffix = QFileInfo(AFileName).suffix().toLower();
    QString name;
    if (QStringList { "c", "cc", "cpp", "cxx", "h", "hh", "hpp", "hxx" }.contains(suffix))
        name = QStringLiteral("C++");
    else if (suffix == u"json")
        name = QStringLiteral("JSON");
    else if (QStringList { "xml", "xsd", "xsl", "svg" }.contains(suffix))
        name = QStringLiteral("XML");
    if (name.isEmpty())
        return {};
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Highlighters/") + name + ".json";
}

// The main window. Open loads the definition and then the text; during a load the editor calls
// Progress through its event, which makes the dialog on the first call, and Open removes it
// afterwards. Save and PrintPreview work from what Open left in the editor and in FDefinition.
class TDemoWindow : public QMainWindow {
public:
    TDemoWindow()
        : FEditor(new TInkory(this))
    {
        setCentralWidget(FEditor);
        FEditor->CodeFolding()->SetVisible(true); // fold marks beside the line numbers
        resize(900, 650);
        setWindowTitle(Title);
        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        QAction* save = file->addAction(QStringLiteral("&Save"));
        save->setShortcut(QKeySequence::Save);
        save->setShortcutContext(Qt::ApplicationShortcut);
        connect(save, &QAction::triggered, this, [this] { Save(); });
        QAction* preview = file->addAction(QStringLiteral("Print Pre&view..."));
        preview->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
        preview->setShortcutContext(Qt::ApplicationShortcut);
        connect(preview, &QAction::triggered, this, [this] { PrintPreview(); });
        AddDemoViewMenus(menuBar(), FEditor, this);
        FEditor->Events().OnModified = [this](QObject*) { UpdateTitle(); };
        FEditor->Events().OnLoadingProgress = [this](QObject*, bool& ACancelled) { Progress(ACancelled); };
    }

    // The definition and the text are loaded in separate try blocks, so a definition that cannot
    // be read costs only the highlighting and the text is still loaded.
    void Open(const QString& AFileName)
    {
        // The window must be on screen first: the load reports its progress while painting.
        QCoreApplication::processEvents();
        const QString definition = DefinitionFor(AFileName);
        // Cleared first and set again only after the definition has loaded. It stays empty when
        // the file is missing or unreadable, so the print preview does not try to read it once
        // more.
        FDefinition.clear();
        try {
            if (!definition.isEmpty() && !QFileInfo::exists(definition))
                QMessageBox::warning(this, Title,
                    QStringLiteral("The highlighter definition %1 is missing: the text is shown without highlighting.")
                        .arg(definition));
            else if (!definition.isEmpty()) {
                FEditor->Highlighter()->LoadFromFile(definition);
                FDefinition = definition;
            }
        } catch (const Exception& AError) {
            QMessageBox::warning(this, Title, QStringLiteral("Cannot read %1: %2").arg(definition, AError.Message()));
        }
        try {
            FEditor->LoadFromFile(AFileName);
        } catch (const Exception& AError) {
            QMessageBox::critical(this, Title, AError.Message());
        }
        // Deleting the dialog also sets the QPointer to null, so the next load makes a new dialog.
        // A load that never reported progress has none, and deleting null does nothing.
        delete FProgress;
        FEditor->SetFullFilename(QFileInfo(AFileName).absoluteFilePath());
        if (FEditor->LoadIncomplete())
            QMessageBox::warning(this, Title,
                QStringLiteral("%1 was not loaded completely. The text is read-only and cannot be saved over the file.")
                    .arg(AFileName));
        UpdateTitle();
        FEditor->setFocus();
    }

private:
    void PrintPreview()
    {
        const QString title = FEditor->Filename().isEmpty() ? QStringLiteral("Untitled") : FEditor->Filename();
        TDemoPrintPreview preview(FEditor, FDefinition, title, this);
        preview.exec();
    }

    // Called repeatedly while the editor works; setting ACancelled to true asks it to stop. The
    // label is chosen when the dialog is made and stays the same until Open deletes it.
    void Progress(bool& ACancelled)
    {
        if (!FProgress) {
            const bool loading = FEditor->Lines()->ProgressType() == ptLoading;
            FProgress = new QProgressDialog(loading ? QStringLiteral("Loading...") : QStringLiteral("Highlighting..."),
                QStringLiteral("Cancel"), 0, 100, this);
            FProgress->setWindowModality(Qt::WindowModal);
            // Work expected to take less than 300 ms shows no dialog, which would otherwise just
            // flash up.
            FProgress->setMinimumDuration(300);
        }
        // The value stops at 99 because a QProgressDialog resets and hides itself on reaching its
        // maximum of 100, while Open is still to remove it. For a window-modal dialog setValue
        // also processes events; that is how a click on Cancel gets through, so wasCanceled is
        // read after it.
        FProgress->setValue(qMin<int>(99, FEditor->Lines()->ProgressPosition()));
        ACancelled = FProgress->wasCanceled();
    }

    void Save()
    {
        const QString fileName = FEditor->FullFilename();
        // No name means that no file has been opened, so there is nothing to save to.
        if (fileName.isEmpty())
            return;
        try {
            FEditor->SaveToFile(fileName);
        } catch (const Exception& AError) {
            QMessageBox::critical(this, Title, AError.Message());
        }
        // Runs after a failed save too: the star follows what the editor says about Modified, not
        // the outcome here.
        UpdateTitle();
    }

    // A null encoding leaves its place empty: a changed a.cpp of 12 lines then shows as "*a.cpp -
    // , 12 lines - inkory-demo".
    void UpdateTitle()
    {
        TInkoryLines* lines = FEditor->Lines();
        setWindowTitle(QStringLiteral("%1%2 - %3, %4 lines - %5")
                           .arg(FEditor->Modified() ? QStringLiteral("*") : QString(), FEditor->Filename(),
                               lines->Encoding() ? lines->Encoding()->EncodingName() : QString())
                           .arg(lines->Count())
                           .arg(Title));
    }

    // Made with the window as its parent, which deletes it.
    TInkory* FEditor;
    QString FDefinition; // the highlighter definition file in use; empty for none
    QPointer<QProgressDialog> FProgress;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Title);
    TDemoWindow window;
    const QStringList args = app.arguments();
    // Checked before the window is shown, so a wrong path ends the program with code 1 and no
    // empty window appears. Without an argument the editor simply starts empty.
    if (args.size() > 1 && !QFileInfo::exists(args.at(1))) {
        QMessageBox::critical(nullptr, Title, QStringLiteral("File not found: %1").arg(args.at(1)));
        return 1;
    }
    window.show();
    // The load runs from the event loop, after the window had time to appear. The lambda holds
    // references to window and args; both are locals of main and live until exec returns.
    if (args.size() > 1)
        QTimer::singleShot(100, &window, [&window, &args] { window.Open(args.at(1)); });
    return app.exec();
}
