#include "app/foundation/controls/MyComboBox.h"

#include "app/foundation/controls/FontNames.h"

#include <QStringListModel>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>

TMyComboBox::TMyComboBox(QWidget* AParent)
    : QComboBox(AParent)
{
    setMaxVisibleItems(16);
    setFocusPolicy(Qt::StrongFocus); // the wheel alone must not take the focus
}

void TMyComboBox::Paste()
{
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    QString text = QApplication::clipboard()->text();
    if (FStripQuotesInPaste)
        text.remove(u'"');
    edit->insert(text);
}

void TMyComboBox::SelectAllText()
{
    if (QLineEdit* edit = lineEdit())
        edit->selectAll();
}

void TMyComboBox::wheelEvent(QWheelEvent* AEvent)
{
    if (OnMouseWheel)
        OnMouseWheel(this, AEvent->modifiers(), AEvent->angleDelta().y(), AEvent->position().toPoint());
    if (FUseMouseWheel)
        QComboBox::wheelEvent(AEvent);
    else
        AEvent->accept(); // handled: the selection stays
}

bool TMyComboBox::HandleKey(QKeyEvent* AEvent)
{
    if (OnBeforeKeyDown) {
        int key = AEvent->key();
        OnBeforeKeyDown(this, key);
        if (key == 0)
            return true;
    }
    if (FStripQuotesInPaste && AEvent->matches(QKeySequence::Paste)) {
        Paste();
        return true;
    }
    return false;
}

void TMyComboBox::keyPressEvent(QKeyEvent* AEvent)
{
    if (HandleKey(AEvent))
        AEvent->accept();
    else
        QComboBox::keyPressEvent(AEvent);
}

bool TMyComboBox::event(QEvent* AEvent)
{
    // The edit of an editable box is created later (and is still being constructed when
    // it is added, so its class is not known yet); eventFilter looks at the edit only.
    if (AEvent->type() == QEvent::ChildAdded)
        static_cast<QChildEvent*>(AEvent)->child()->installEventFilter(this);
    return QComboBox::event(AEvent);
}

bool TMyComboBox::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == lineEdit()) {
        if (AEvent->type() == QEvent::ShortcutOverride && FStripQuotesInPaste
            && static_cast<QKeyEvent*>(AEvent)->matches(QKeySequence::Paste)) {
            AEvent->accept();
            return true;
        }
        if (AEvent->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(AEvent)))
            return true;
    }
    return QComboBox::eventFilter(AWatched, AEvent);
}

TMyFontComboBox::TMyFontComboBox(QWidget* AParent)
    : QComboBox(AParent)
{
    setItemDelegate(new QStyledItemDelegate(this));
    setModel(InstalledFontNames());
    // Hundreds of families: rows of one height are laid out without measuring each.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    setMaxVisibleItems(16);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            FMissingName.clear();
    });
}

QString TMyFontComboBox::FontName() const
{
    return currentIndex() >= 0 ? currentText() : FMissingName;
}

void TMyFontComboBox::SetFontName(const QString& AValue)
{
    const int index = findText(AValue, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    FMissingName = index < 0 ? AValue : QString();
    setPlaceholderText(FMissingName);
}
