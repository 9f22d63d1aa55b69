/*
 * Puts the texts of a language file into a live form: captions, hints, placeholders and column
 * headers, and the hints and keys of its actions. Both updates take a parsed file from one shared
 * cache, give up when there is none, and match objects to keys by objectName. The component's own
 * name picks the section, while a nested frame is handed to a translator of its own. The ".lng"
 * pass has to run before the ".override" pass, since each writes over what the one before it set.
 * Group-box margins come from one place, so a box's own sheet and the application's rules agree.
 */
#include "app/foundation/FormTranslation.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/Frame.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/ShortcutText.h"
#include "platform/encoding/Encoding.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Default passed to ReadString where an absent key must differ from an empty one: "Name:s=" clears
// a shortcut, while no such line keeps it.
const QString NotFound = QStringLiteral("%!#NF");
// Dynamic property of an action listing the secondary keys that language files added, so that a
// later ".lng" pass can take away just those.
const char* const LanguageShortcutsProperty = "languageSecondaryShortcuts";

// The language file of a pass, or nullptr when there is none to read. Translations only
// read it; the parsed file is kept while the file on disk stays the same, since a window
// of many parts (the options pages) translates each part on its own and parsing the whole
// file every time was most of the cost.
std::shared_ptr<TIniFile> OpenLanguageFile(const QString& ALanguage, const QString& AExtension)
{
    QString language = ALanguage;
    if (language.isEmpty() && FormTranslationOptions().Language)
        language = FormTranslationOptions().Language();
    // Both parts end up in a path, so each has to pass IsPlainDataName, and the extension must
    // bring its own dot.
    if (!IsPlainDataName(language) || !AExtension.startsWith(u'.') || !IsPlainDataName(AExtension))
        return nullptr;
    const QString fileName = FindLanguageFile(language, AExtension);
    if (fileName.isEmpty())
        return nullptr;
    struct TParsed {
        QDateTime Modified;
        QDateTime Changed;
        qint64 Size = -1;
        QByteArray Bytes; // kept while the times are too recent to tell two writes apart
        std::shared_ptr<TIniFile> File;
    };
    // One entry per full path, so the ".lng" and ".override" files of a language do not push each
    // other out. Callers hold a shared_ptr, so replacing an entry leaves a pass under way with the
    // parse it began with.
    static QHash<QString, TParsed> parsed;
    const QFileInfo info(fileName);
    // A path seen for the first time gets an empty entry here; its null File forces the parse
    // below.
    TParsed& entry = parsed[fileName];
    const QDateTime modified = info.lastModified();
    const QDateTime changed = info.metadataChangeTime();
    // File times move in coarse steps (a few milliseconds): a file written twice within one
    // step keeps them, so a file parsed that new is compared by its bytes too, until once
    // after it has aged.
    const bool recent = std::max(modified, changed).msecsTo(QDateTime::currentDateTime()) < 50;
    QByteArray bytes;
    // Example: a file parsed 10 ms after its write keeps its bytes. A call at 200 ms is no longer
    // recent but compares them once more and, if they match, drops them; the call after that goes
    // by times and size alone. A file time in the future counts as recent, so the bytes are
    // compared.
    const bool compare = recent || !entry.Bytes.isEmpty();
    if (compare) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    if (!entry.File || entry.Modified != modified || entry.Changed != changed || entry.Size != info.size()
        || (compare && entry.Bytes != bytes)) {
        // TIniFile reads the file at its first access, so the entry starts out unread and the
        // passes share its parsing. A file that fails to load reads as empty until a change on
        // disk replaces the entry.
        entry = { modified, changed, info.size(), recent ? bytes : QByteArray(),
            std::make_shared<TIniFile>(fileName, TEncoding::Unicode()) };
    } else if (!recent) {
        entry.Bytes.clear();
    }
    return entry.File;
}

// The caption margins of each look, shared by a box's own style sheet and the
// application's rules, which must agree.
QString GroupBoxTitleRule(bool ACard)
{
    // Begins at the subcontrol, without a selector, so that a plain "QGroupBox" or one with a
    // property test can be put in front.
    return ACard ? QStringLiteral("::title { margin: 0px; padding: 0px; }")
                 : QStringLiteral("::title { padding: 2px 4px 2px 4px; }");
}

// For the panel look this gives "QGroupBox::title { padding: 2px 4px 2px 4px; }".
QString GroupBoxStyleSheet(bool ACard)
{
    return QStringLiteral("QGroupBox") + GroupBoxTitleRule(ACard);
}

// A box with a style sheet of its own puts its whole content under style-sheet styling
// (a style of its own and caches for every control in it). An application style sheet
// styles every control anyway; when it holds the rules, the boxes take them from there.
bool ApplicationHoldsGroupBoxRules()
{
    // The search is for the exact text, so the application style sheet has to carry the result of
    // TranslatedGroupBoxRules unchanged. Without an application object the answer is false.
    return qApp && qApp->styleSheet().contains(TranslatedGroupBoxRules());
}

// One pass over one component. The file is held by reference, so the caller must keep it alive
// until the pass ends. A frame inside the component needs an instance of its own: a second
// Translate on this one would clear the buddy table that the outer walk still uses.
class TFormTranslator {
public:
    TFormTranslator(TIniFile& AFile, const TFormSkinData* ASkinData)
        : FFile(AFile)
        , FSkinData(ASkinData)
    {
    }

    // Labels are mapped to their buddies before the walk, because an edit or combo box finds its
    // caption label through that map. Buttons are widened after the walk, when their captions are
    // in place; those without an entry in the file are widened too.
    void Translate(QObject* AComponent)
    {
        const QString section = AComponent->objectName();
        const QString caption = FFile.ReadString(section, QStringLiteral("Caption"), QString());
        if (auto* widget = qobject_cast<QWidget*>(AComponent); widget && !caption.isEmpty())
            widget->setWindowTitle(caption);
        FBuddies.clear();
        for (QLabel* label : AComponent->findChildren<QLabel*>())
            if (label->buddy())
                FBuddies.insert(label->buddy(), label);
        std::vector<QPushButton*> buttons;
        Walk(section, AComponent, buttons);
        for (QPushButton* button : buttons)
            Widen(button);
    }

private:
    QString Read(const QString& ASection, const QString& AKey) { return FFile.ReadString(ASection, AKey, QString()); }

    void Walk(const QString& ASection, QObject* AParent, std::vector<QPushButton*>& AButtons)
    {
        for (QObject* child : AParent->children()) {
            if (qobject_cast<QMenu*>(child) || qobject_cast<QMenuBar*>(child))
                continue;
            if (auto* frame = qobject_cast<TFrame*>(child)) {
                // The inner pass takes the frame's objectName as its section and widens the
                // frame's buttons itself, so the outer walk must not enter the frame as well.
                TFormTranslator(FFile, FSkinData).Translate(frame);
                continue;
            }
            // Gathered ahead of the name test, so a button without an objectName is widened too.
            if (auto* button = qobject_cast<QPushButton*>(child))
                AButtons.push_back(button);
            // Qt's own inner parts ("qt_spinbox_lineedit" ...) are no components of the form.
            if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
                Apply(ASection, child);
            // Asked for unnamed and "qt_" children as well: the page stack of a QTabWidget and the
            // viewport of a QScrollArea are such inner parts, and the form's own controls lie
            // beneath them.
            if (Descends(child))
                Walk(ASection, child, AButtons);
        }
    }

    // Children of containers are translated too; those of single controls are their
    // own internals.
    static bool Descends(QObject* AObject)
    {
        auto* widget = qobject_cast<QWidget*>(AObject);
        if (!widget)
            return false;
        // QScrollArea derives from QAbstractScrollArea, so without this early answer the test
        // below would shut out the controls placed inside it.
        if (qobject_cast<QScrollArea*>(widget))
            return true;
        return !qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLabel*>(widget)
            && !qobject_cast<QComboBox*>(widget) && !qobject_cast<QAbstractSpinBox*>(widget)
            && !qobject_cast<QLineEdit*>(widget) && !qobject_cast<QAbstractScrollArea*>(widget);
    }

    // The first type that matches decides, so the order counts: a tab page is recognised ahead of
    // the combo, edit, tree and buddy tests, and the general "text" property comes last. A missing
    // key reads as empty and leaves the control's text as it was.
    void Apply(const QString& ASection, QObject* AObject)
    {
        const QString name = AObject->objectName();
        if (auto* action = qobject_cast<QAction*>(AObject)) {
            const QString value = Read(ASection, name);
            // An action without text, such as one shown by its icon alone, stays without.
            if (!action->text().isEmpty() && !value.isEmpty())
                action->setText(value);
            return;
        }
        auto* widget = qobject_cast<QWidget*>(AObject);
        if (!widget)
            return;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // The section does not depend on the form, so buttons of the same name in different
            // forms share one caption.
            const QString value = Read(QStringLiteral("Buttons"), name);
            if (!value.isEmpty())
                button->setText(value);
            return;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString value = Read(ASection, name);
            if (!value.isEmpty()) {
                // A caption from a language file may hold HTML; its links never open by themselves.
                label->setOpenExternalLinks(false);
                label->setText(value);
            }
            return;
        }
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            const QString value = Read(ASection, name);
            if (!value.isEmpty())
                radio->setText(u' ' + value);
            return;
        }
        if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            const QString value = Read(ASection, name);
            // The blank goes on the side of the indicator: "Wrap" becomes " Wrap", or "Wrap " in a
            // right-to-left box.
            if (!value.isEmpty())
                check->setText(check->layoutDirection() == Qt::RightToLeft ? value + u' ' : u' ' + value);
            SetHint(widget, Read(ASection, name + QLatin1String(":h")), true);
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            TranslateGroupBox(group, Read(ASection, name));
            SetHint(widget, Read(ASection, name + QLatin1String(":h")), true);
            return;
        }
        if (TranslateTabSheet(ASection, widget))
            return;
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            SetAttachedLabel(widget, Read(ASection, name));
            SetHint(widget, Read(ASection, name + QLatin1String(":h")), false);
            const QString grey = Read(ASection, name + QLatin1String(":th"));
            if (!grey.isEmpty()) {
                // An editable combo box shows the placeholder of its line edit, any other its own,
                // so both are given the text.
                combo->setPlaceholderText(grey);
                if (combo->lineEdit())
                    combo->lineEdit()->setPlaceholderText(grey);
            }
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            SetAttachedLabel(widget, Read(ASection, name));
            const QString grey = Read(ASection, name + QLatin1String(":th"));
            if (!grey.isEmpty())
                edit->setPlaceholderText(grey);
            return;
        }
        if (auto* tree = qobject_cast<QTreeView*>(widget)) {
            SetHint(widget, Read(ASection, name + QLatin1String(":h")), false);
            TranslateColumns(ASection, tree);
            return;
        }
        if (FBuddies.contains(widget)) { // spin edits, font and colour boxes, the editor control ...
            SetAttachedLabel(widget, Read(ASection, name));
            return;
        }
        TranslateOwnCaption(ASection, widget);
    }

    // The key bears the control's name, but the text goes to the label that has the control as its
    // buddy. Without such a label the text is dropped.
    void SetAttachedLabel(QWidget* AWidget, const QString& AValue)
    {
        if (AValue.isEmpty())
            return;
        if (QLabel* label = FBuddies.value(AWidget)) {
            label->setOpenExternalLinks(false);
            label->setText(AValue);
        }
    }

    // Shown hints become tool tips; stored ones only reach the status bar.
    static void SetHint(QWidget* AWidget, const QString& AValue, bool AShown)
    {
        if (AValue.isEmpty())
            return;
        AWidget->setStatusTip(AValue);
        if (AShown)
            AWidget->setToolTip(AValue);
    }

    // Example: "Font " becomes "Font" on a card and " Font " on a panel. The look is stored in
    // "groupBoxStyle" before any styling, since the application's rules select by it. A box
    // without a caption in the file gets neither look nor sheet here.
    void TranslateGroupBox(QGroupBox* AGroup, const QString& AValue)
    {
        if (AValue.isEmpty())
            return;
        const bool card = FSkinData && FSkinData->SkinActive && FSkinData->CardGroupBoxes;
        const QString text = AValue.trimmed();
        const QString look = card ? QStringLiteral("card") : QStringLiteral("panel");
        // A box that was not translated before has no such property and reads as an empty string,
        // so its look counts as changed.
        const bool lookChanged = AGroup->property("groupBoxStyle").toString() != look;
        AGroup->setProperty("groupBoxStyle", look);
        AGroup->setTitle(card ? text : u' ' + text + u' ');
        if (ApplicationHoldsGroupBoxRules()) {
            // A rule that selects by the look matches anew only when the box is styled again.
            if (lookChanged && AGroup->testAttribute(Qt::WA_WState_Polished)) {
                AGroup->style()->unpolish(AGroup);
                AGroup->style()->polish(AGroup);
            }
            return;
        }
        // Setting a style sheet re-styles every child, even with the same sheet.
        if (const QString sheet = GroupBoxStyleSheet(card); AGroup->styleSheet() != sheet)
            AGroup->setStyleSheet(sheet);
    }

    bool TranslateTabSheet(const QString& ASection, QWidget* AWidget)
    {
        // Qt keeps a page in the QStackedWidget inside its QTabWidget, so two steps up the parents
        // tell whether the widget is a page; indexOf gives -1 for a widget that is none.
        auto* stack = qobject_cast<QStackedWidget*>(AWidget->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        const int index = tabs ? tabs->indexOf(AWidget) : -1;
        if (index < 0)
            return false;
        const QString value = Read(ASection, AWidget->objectName());
        if (!value.isEmpty())
            tabs->setTabText(index, value);
        // True even when the file has no caption: the widget is a page, and Apply must not go on
        // to treat it as a plain control. Walk still visits its children.
        return true;
    }

    void TranslateColumns(const QString& ASection, QTreeView* ATree)
    {
        // Keys are the tree's name and a column number counted from 0, such as "Files:0" and
        // "Files:1". With neither a tree widget nor a model the count is 0, so the loop does not
        // touch the null model.
        QAbstractItemModel* model = ATree->model();
        auto* treeWidget = qobject_cast<QTreeWidget*>(ATree);
        const int columns = treeWidget ? treeWidget->columnCount() : model ? model->columnCount() : 0;
        for (int i = 0; i < columns; ++i) {
            const QString value = Read(ASection, QStringLiteral("%1:%2").arg(ATree->objectName()).arg(i));
            if (value.isEmpty())
                continue;
            if (treeWidget)
                treeWidget->headerItem()->setText(i, value);
            else
                model->setHeaderData(i, Qt::Horizontal, value);
        }
    }

    // The program's own captioned panels carry their caption in a "text" property.
    void TranslateOwnCaption(const QString& ASection, QWidget* AWidget)
    {
        // Finds declared properties, not dynamic ones. A read-only "text", as QProgressBar has, is
        // passed over, and button kinds that Apply has no branch for keep their text.
        const QMetaObject* meta = AWidget->metaObject();
        const int index = meta->indexOfProperty("text");
        if (index < 0 || !meta->property(index).isWritable() || qobject_cast<QAbstractButton*>(AWidget))
            return;
        const QString value = Read(ASection, AWidget->objectName());
        if (!value.isEmpty())
            AWidget->setProperty("text", value.trimmed());
    }

    // Needed width: the caption (first "&" gone, first blank as "_") + 12, + 20 with an
    // image, the allowances scaled to the screen. Buttons only ever grow.
    static void Widen(QPushButton* AButton)
    {
        if (AButton->property("Tag").toInt() == 666)
            return;
        QString text = AButton->text();
        if (const qsizetype amp = text.indexOf(u'&'); amp >= 0)
            text.remove(amp, 1);
        if (const qsizetype blank = text.indexOf(u' '); blank >= 0)
            text[blank] = u'_';
        // Example at 120 dpi: the scale is 1.25, so a caption 60 wide needs 60 + 15 = 75, and 60 +
        // 15 + 25 = 100 with an image.
        const qreal scale = AButton->logicalDpiX() / 96.0;
        const bool image = !AButton->icon().isNull();
        qreal needed = QFontMetricsF(AButton->font()).horizontalAdvance(text) + 12 * scale;
        if (image)
            needed += 20 * scale;
        else
            AButton->setContentsMargins(0, 0, 0, 0);
        const int width = int(std::ceil(needed));
        if (AButton->width() < width) {
            // The minimum keeps a layout from making the button narrower again, and the resize
            // serves a button placed without one. A shorter caption set later leaves both as they
            // are.
            AButton->setMinimumWidth(width);
            AButton->resize(width, AButton->height());
        }
    }

    TIniFile& FFile;
    const TFormSkinData* FSkinData;
    // Leads from a control to its caption label. When several labels share a buddy, the one
    // inserted last is kept. Filled anew by each Translate.
    QHash<QWidget*, QLabel*> FBuddies;
};

// The actions of a form: its QAction descendants, those of menus aside.
void CollectActions(QObject* AParent, QList<QAction*>& AActions)
{
    // Enters frames too, so an action inside a frame is read from the section of the form the
    // search began at, unlike the frame's controls, which have a section of their own.
    for (QObject* child : AParent->children()) {
        if (qobject_cast<QMenu*>(child))
            continue;
        if (auto* action = qobject_cast<QAction*>(child))
            AActions << action;
        CollectActions(child, AActions);
    }
}

// An action holding one key twice is never run by it (Qt takes the key as ambiguous):
// every key is held once.
void SetPrimaryShortcut(QAction* AAction, const QKeySequence& ASequence)
{
    // Slot 0 is the primary key. Example: [Ctrl+S, F2, Ctrl+W] given F2 becomes [F2, F2, Ctrl+W],
    // and the loop leaves [F2, Ctrl+W]. It runs from the end so that a removal does not move
    // entries still to be checked. An empty sequence just takes slot 0 and the other keys stay.
    QList<QKeySequence> shortcuts = AAction->shortcuts();
    if (shortcuts.isEmpty())
        shortcuts << ASequence;
    else
        shortcuts[0] = ASequence;
    for (qsizetype i = shortcuts.size() - 1; i > 0 && !ASequence.isEmpty(); --i)
        if (shortcuts[i] == ASequence)
            shortcuts.removeAt(i);
    AAction->setShortcuts(shortcuts);
}

void SetExitShortcut(QAction* AAction)
{
    // "ESC" in the file is only a request. When the option is off or its callback is not set, the
    // primary key is cleared instead of being left as it was.
    const bool esc = FormTranslationOptions().AllowExitWithEsc && FormTranslationOptions().AllowExitWithEsc();
    SetPrimaryShortcut(AAction, esc ? QKeySequence(Qt::Key_Escape) : QKeySequence());
}

void DropLanguageShortcuts(QAction* AAction)
{
    // Undoes AddLanguageShortcut. Index 0 is spared, so a key that has become the primary since
    // then stays. Example: [Ctrl+S, F2] with F2 recorded goes back to [Ctrl+S].
    const QList<QKeySequence> added = AAction->property(LanguageShortcutsProperty).value<QList<QKeySequence>>();
    if (added.isEmpty())
        return;
    QList<QKeySequence> shortcuts = AAction->shortcuts();
    for (const QKeySequence& sequence : added)
        if (const qsizetype i = shortcuts.lastIndexOf(sequence); i > 0)
            shortcuts.removeAt(i);
    AAction->setShortcuts(shortcuts);
    // An invalid QVariant removes the dynamic property, so the same keys are not dropped again by
    // the next pass.
    AAction->setProperty(LanguageShortcutsProperty, QVariant());
}

// Puts the key behind the primary and records it for DropLanguageShortcuts. As that method spares
// index 0, an action without shortcuts needs the empty entry in front, or the added key could not
// be dropped again.
void AddLanguageShortcut(QAction* AAction, const QKeySequence& ASequence)
{
    QList<QKeySequence> shortcuts = AAction->shortcuts();
    if (shortcuts.contains(ASequence))
        return; // held already: not recorded either, so a language switch leaves it alone
    if (shortcuts.isEmpty())
        shortcuts << QKeySequence(); // the primary stays empty
    shortcuts << ASequence;
    AAction->setShortcuts(shortcuts);
    // Added to the keys already recorded rather than replacing them, since an ".override" pass may
    // follow the ".lng" pass with keys of its own.
    QList<QKeySequence> added = AAction->property(LanguageShortcutsProperty).value<QList<QKeySequence>>();
    added << ASequence;
    AAction->setProperty(LanguageShortcutsProperty, QVariant::fromValue(added));
}

void SetActionHint(QAction* AAction, const QString& AHint)
{
    AAction->setStatusTip(AHint);
    AAction->setToolTip(AHint);
}

} // namespace

TFormTranslationOptions& FormTranslationOptions()
{
    // Built at the first call, so start-up order does not matter. Both callbacks are empty until
    // they are set, and the code that uses them tests for that.
    static TFormTranslationOptions options;
    return options;
}

std::shared_ptr<TIniFile> ParsedLanguageFile(const QString& ALanguage, const QString& AExtension)
{
    // Hands out the cached store itself. A write through it would show in later translations and,
    // because TIniFile saves its changes when destroyed, could reach the language file.
    return OpenLanguageFile(ALanguage, AExtension);
}

void UpdateLanguage(
    QObject* AComponent, const QString& ALanguage, const QString& AExtension, const TFormSkinData* ASkinData)
{
    if (!AComponent)
        return;
    // Held until the function ends, because the translator keeps no more than a reference.
    const std::shared_ptr<TIniFile> file = OpenLanguageFile(ALanguage, AExtension);
    if (!file)
        return;
    TFormTranslator(*file, ASkinData).Translate(AComponent);
}

void UpdateActionsLanguage(QObject* AControl, const QString& AExtension, const QString& ALanguage, bool AShowShortcuts)
{
    if (!AControl)
        return;
    QList<QAction*> actions;
    CollectActions(AControl, actions);
    // Done before the file is looked up, so the keys of the previous language go even when the new
    // one has no file. An ".override" pass leaves them, or it would undo the ".lng" pass before
    // it.
    if (AExtension == QLatin1String(".lng"))
        for (QAction* action : actions)
            DropLanguageShortcuts(action);
    if (actions.isEmpty())
        return; // nothing to translate: the file need not be looked up
    const std::shared_ptr<TIniFile> file = OpenLanguageFile(ALanguage, AExtension);
    if (!file)
        return;
    const QString section = AControl->objectName();
    const QString exitAction = QStringLiteral("ActionFileExit");
    for (QAction* action : actions) {
        const QString name = action->objectName();
        if (name.isEmpty())
            continue;
        const QString oldHint = action->statusTip();
        QString hint = oldHint;
        const QString hintValue = file->ReadString(section, name + QLatin1String(":h"), NotFound);
        if (hintValue != NotFound)
            hint = QString(hintValue).remove(u'&');
        // Writes when the file has a hint or a shortcut text was appended. Otherwise the action is
        // left alone, since writing would replace its tool tip with its status tip.
        auto applyHint = [&] {
            if (hintValue != NotFound || hint != oldHint)
                SetActionHint(action, hint);
        };

        const QString s = file->ReadString(section, name + QLatin1String(":s"), NotFound);
        // For the exit action the option decides about Esc. No shortcut text joins the hint, and
        // ":s2" is not read.
        if (s == QLatin1String("ESC") && name == exitAction) {
            SetExitShortcut(action);
            applyHint();
            continue;
        }
        bool appended = false;
        if (s != NotFound) {
            SetPrimaryShortcut(action, TextToKeySequence(s));
            if (AShowShortcuts && !hint.trimmed().isEmpty()) {
                hint += QLatin1String(" (") + s + u')';
                appended = true;
            }
        }

        const QString s2 = file->ReadString(section, name + QLatin1String(":s2"), QString());
        if (s2 == QLatin1String("ESC") && name == exitAction)
            SetExitShortcut(action);
        else if (!s2.isEmpty()) {
            if (const QKeySequence secondary = TextToKeySequence(s2); !secondary.isEmpty())
                AddLanguageShortcut(action, secondary);
            if (AShowShortcuts) {
                // Example: "Save (Ctrl+S)" loses its ")" and becomes "Save (Ctrl+S, F2)". When no
                // primary text was appended, "Save" becomes "Save (F2)".
                if (appended) {
                    hint.chop(1);
                    hint += QLatin1String(", ") + s2 + u')';
                } else if (!hint.trimmed().isEmpty())
                    hint += QLatin1String(" (") + s2 + u')';
            }
        }
        applyHint();
    }
}

QString TranslatedGroupBoxRules()
{
    // Both looks are in the text, told apart by the property that TranslateGroupBox sets. The
    // margins come from GroupBoxTitleRule, so a change there reaches the boxes' own sheets too.
    static const QString rules = QStringLiteral("QGroupBox[groupBoxStyle=\"card\"]") + GroupBoxTitleRule(true)
        + QStringLiteral("\nQGroupBox[groupBoxStyle=\"panel\"]") + GroupBoxTitleRule(false) + u'\n';
    return rules;
}

QString TranslatedGroupBoxStyleSheet(const QString& ALanguage, const QString& ASection, const QString& AName)
{
    // A name without a sheet is missing from the hash, and value() turns that into an empty
    // string.
    return TranslatedGroupBoxStyleSheets(ALanguage, ASection, { AName }).value(AName);
}

QHash<QString, QString> TranslatedGroupBoxStyleSheets(
    const QString& ALanguage, const QString& ASection, const QStringList& ANames)
{
    QHash<QString, QString> sheets;
    if (ApplicationHoldsGroupBoxRules())
        return sheets;
    // Each file is looked up once for all the boxes of a form.
    for (const QString& extension : { QStringLiteral(".lng"), QStringLiteral(".override") })
        if (const std::shared_ptr<TIniFile> file = OpenLanguageFile(ALanguage, extension))
            for (const QString& name : ANames)
                if (!sheets.contains(name) && !file->ReadString(ASection, name, QString()).isEmpty())
                    sheets.insert(name, GroupBoxStyleSheet(false));
    // A name is entered at the first file that has a caption for it. The sheets are those of the
    // panel look: TranslateGroupBox then finds the same text and skips setting it, while a card is
    // given a different sheet there.
    return sheets;
}
