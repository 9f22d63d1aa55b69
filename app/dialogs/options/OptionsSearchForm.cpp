#include "app/dialogs/options/OptionsSearchForm.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/encoding/Encoding.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int IndexRole = Qt::UserRole;
constexpr int ControlRole = Qt::UserRole + 1;

// Only the letters A to Z are lowered: the search text is compared with the texts
// lowered by the full rules.
QString SearchText(const QString& AText)
{
    QString text = AText.trimmed();
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return text;
}

} // namespace

TOptionsSearchForm::TOptionsSearchForm(QWidget* AOwner, QLineEdit* AEdit)
    : QFrame(AOwner)
    , FEdit(AEdit)
    , FView(new QTableView(this))
    , FModel(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("OptionsSearchForm"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    FView->setObjectName(QStringLiteral("ScrollBox"));
    FView->setModel(FModel);
    FView->setFocusPolicy(Qt::NoFocus);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setSelectionMode(QAbstractItemView::NoSelection);
    FView->setShowGrid(false);
    FView->setMouseTracking(true);
    FView->horizontalHeader()->hide();
    FView->verticalHeader()->hide();
    FView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FView->setWordWrap(false);
    FView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FView);
    connect(FView, &QTableView::clicked, this, [this](const QModelIndex& AIndex) {
        const QModelIndex text = FModel->index(AIndex.row(), 1);
        const TSearchItem item { QString(), text.data(ControlRole).toString(), text.data(IndexRole).toInt(),
            text.data().toString() };
        hide();
        if (OnClickResult)
            OnClickResult(item);
    });
    hide();
}

void TOptionsSearchForm::GetData(const TSearchSource& ASource)
{
    FSearchList.clear();
    std::unique_ptr<TIniFile> file;
    const QString language = OptionsContainer()->Language();
    if (IsPlainDataName(language))
        if (const QString filename = FindLanguageFile(language, QStringLiteral(".lng")); !filename.isEmpty())
            file = std::make_unique<TIniFile>(filename, TEncoding::Unicode());
    for (int page : ASource.Pages) {
        const QString caption = ASource.PagePath(page);
        if (file) {
            QStringList lines;
            file->ReadSectionValues(ASource.PageSection(page), lines);
            for (const QString& line : std::as_const(lines)) {
                // Not yet translated texts and hints are no captions.
                if (line.contains(QLatin1String(":t=")) || line.contains(QLatin1String(":h=")))
                    continue;
                const qsizetype equals = line.indexOf(u'=');
                if (equals < 0)
                    continue;
                FSearchList.append({ caption, line.left(equals), page, line.mid(equals + 1) });
            }
        } else {
            for (const auto& [name, text] : ASource.BuiltinTexts(page))
                FSearchList.append({ caption, name, page, text });
        }
    }
}

bool TOptionsSearchForm::Filter()
{
    FFilterList.clear();
    FTextWidth = 0;
    FCaptionWidth = 0;
    const QString search = SearchText(FEdit->text());
    if (search.isEmpty())
        return false;
    const QFontMetrics metrics(FView->font());
    for (const TSearchItem& item : std::as_const(FSearchList)) {
        // A text written as markup (a link) is never a result.
        if (item.Text.startsWith(u'<'))
            continue;
        if (!item.Text.toLower().contains(search) && !item.Caption.toLower().contains(search))
            continue;
        FFilterList.append(item);
        FTextWidth = std::max(FTextWidth, metrics.horizontalAdvance(u' ' + item.Text));
        FCaptionWidth = std::max(FCaptionWidth, metrics.horizontalAdvance(item.Caption));
    }
    return !FFilterList.isEmpty();
}

void TOptionsSearchForm::Execute()
{
    if (!Filter()) {
        hide();
        return;
    }
    CreateItems();
    SetPosition();
    if (!isVisible())
        show();
    raise();
}

void TOptionsSearchForm::CreateItems()
{
    FView->setUpdatesEnabled(false);
    FModel->clear();
    FModel->setColumnCount(2);
    FModel->setRowCount(int(FFilterList.size()));
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    // One run of rows per page: its path on the first row, its texts beside.
    for (int row = 0; row < FFilterList.size(); ++row) {
        const TSearchItem& item = FFilterList[row];
        if (row == 0 || FFilterList[row - 1].Index != item.Index) {
            auto* caption = new QStandardItem(item.Caption);
            caption->setForeground(grey);
            FModel->setItem(row, 0, caption);
        }
        auto* text = new QStandardItem(u' ' + item.Text);
        text->setData(item.Index, IndexRole);
        text->setData(item.ControlName, ControlRole);
        FModel->setItem(row, 1, text);
    }
    const int margin = 2 * FView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FView) + 8;
    FView->setColumnWidth(0, FCaptionWidth + margin);
    FView->setColumnWidth(1, FTextWidth + margin);
    FView->setUpdatesEnabled(true);
}

void TOptionsSearchForm::SetPosition()
{
    QWidget* owner = parentWidget();
    const int rowHeight = FView->verticalHeader()->defaultSectionSize();
    const int rowsHeight = rowHeight * int(FFilterList.size());
    const int half = owner->height() / 2;
    const int frame = 2 * (frameWidth() + 2) + 2 * FView->frameWidth();
    const int height = rowsHeight + 8 < half ? rowsHeight + frame + 4 : half;
    const int scrollBar = rowsHeight + frame + 4 > height ? FView->verticalScrollBar()->sizeHint().width() : 0;
    const int width = std::min(FView->columnWidth(0) + FView->columnWidth(1) + frame + scrollBar, owner->width() - 8);
    const QPoint boxTop = FEdit->mapTo(owner, QPoint(0, 0));
    setGeometry(boxTop.x(), boxTop.y() - 3 - height, width, height);
}
