#include "app/foundation/controls/MyComboBox.h"

#include "app/foundation/controls/FontNames.h"

#include <QStringListModel>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QtMath>

#include <algorithm>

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
    // The pop-up list is made when it first opens (showPopup): a page holds many font
    // boxes, and most of them are never opened.
    setModel(InstalledFontNames());
    setMaxVisibleItems(16);
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            FMissingName.clear();
    });
}

QSize TMyFontComboBox::sizeHint() const
{
    // Room for MinimumLength characters and an icon, whatever the families (measuring
    // hundreds of names would take long), or for the shown missing name. Asking the box
    // for that by its size policy would make the pop-up list at once.
    if (!FSizeHint.isValid() || FSizeHintFor != placeholderText()) {
        const QFontMetrics& metrics = fontMetrics();
        const QSize icon = iconSize();
        QSize size(MinimumLength * metrics.horizontalAdvance(u'X') + icon.width() + 4,
            std::max({ qCeil(QFontMetricsF(metrics).height()), 14, icon.height() }) + 2);
        if (!placeholderText().isEmpty())
            size.setWidth(std::max(size.width(), metrics.boundingRect(placeholderText()).width()));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        FSizeHint = style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
        FSizeHintFor = placeholderText();
    }
    return FSizeHint;
}

QSize TMyFontComboBox::minimumSizeHint() const
{
    return sizeHint();
}

void TMyFontComboBox::changeEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::StyleChange)
        FSizeHint = QSize();
    QComboBox::changeEvent(AEvent);
}

void TMyFontComboBox::showPopup()
{
    if (!FListReady) {
        FListReady = true;
        setItemDelegate(new QStyledItemDelegate(this));
        // Hundreds of families: rows of one height are laid out without measuring each.
        if (auto* list = qobject_cast<QListView*>(view()))
            list->setUniformItemSizes(true);
    }
    QComboBox::showPopup();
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
