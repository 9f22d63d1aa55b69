/*
 * Shows a modal sheet of facts about one document. ClassShowModal() builds the dialog, has Fill()
 * put in the values and runs it. The constructor lays out captions and empty value labels from two
 * tables, and Fill() finds those labels again by object name through Value(), so the names in the
 * tables tie the two together. The static helpers work out sizes and turn sizes and times into
 * text without touching the dialog.
 */
#include "app/dialogs/InformationDialog.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/text/ControlUtils.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

QPlainTextEdit* Memo(QWidget* AParent, const char* AName)
{
    auto* memo = new QPlainTextEdit(AParent);
    memo->setObjectName(QLatin1String(AName));
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setBackgroundRole(QPalette::Window);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for about two lines, since a long name or path wraps and there is no scroll bar to
    // reach the rest.
    memo->setMaximumHeight(memo->fontMetrics().height() * 2 + 8);
    memo->setProperty("Tag", 1);
    return memo;
}

QFrame* Line(QWidget* AParent)
{
    auto* line = new QFrame(AParent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Caption and value label pairs, by the value label's name (the caption's ends in no "Value").
struct TPair {
    // Object name of the caption label; with "Value" appended it names the value label, so
    // LabelSize goes with LabelSizeValue.
    const char* Name;
    const char* Key;
    const char* Caption;
};
// Fill() also spells these value names out as literals, so an entry renamed here must be renamed
// there, or Value() finds no label.
const TPair FilePairs[] = { { "LabelSize", "Size", "Size" }, { "LabelSizeOnDisk", "SizeOnDisk", "Size on disk" },
    { "LabelCreated", "Created", "Created" }, { "LabelModified", "Modified", "Modified" },
    { "LabelAccessed", "Accessed", "Accessed" } };
// The order must match the counts array in Fill(), which pairs the two by index.
const TPair CountPairs[]
    = { { "LabelLineCount", "LineCount", "Line count" }, { "LabelWordCount", "WordCount", "Word count" },
          { "LabelCharacterCount", "CharacterCount", "Character count" }, { "LabelLength", "Length", "Length" } };

} // namespace

TInformationDialog::TInformationDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FMemoFilename(Memo(this, "MemoFilename"))
    , FMemoLocation(Memo(this, "MemoLocation"))
    , FImage(new QLabel(this))
{
    setObjectName(QStringLiteral("InformationDialog"));
    setWindowTitle(DialogText("Information", "Information"));
    FImage->setObjectName(QStringLiteral("Image"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12); // captions and values apart by 12 pixels, values aligned
    auto addCaption = [this, grid](const char* AName, const QString& ACaption, int ARow) {
        auto* label = new QLabel(ACaption, this);
        label->setObjectName(QLatin1String(AName));
        label->setProperty("Tag", 0);
        grid->addWidget(label, ARow, 0, Qt::AlignTop);
    };
    addCaption("LabelFilename", DialogText("Filename", "Filename"), 0);
    grid->addWidget(FMemoFilename, 0, 1);
    addCaption("LabelLocation", DialogText("Location", "Location"), 1);
    grid->addWidget(FMemoLocation, 1, 1);
    auto addPairs = [&](const TPair* APairs, int ACount) {
        // rowCount() is read anew for each row, so a block always lands below what the grid
        // already holds. The line spans both columns.
        grid->addWidget(Line(this), grid->rowCount(), 0, 1, 2);
        for (int i = 0; i < ACount; ++i) {
            const int row = grid->rowCount();
            addCaption(APairs[i].Name, DialogText(APairs[i].Key, APairs[i].Caption), row);
            auto* value = new QLabel(this);
            value->setObjectName(QLatin1String(APairs[i].Name) + QStringLiteral("Value"));
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            value->setProperty("Tag", 1);
            grid->addWidget(value, row, 1);
        }
    };
    addPairs(FilePairs, std::size(FilePairs));
    addPairs(CountPairs, std::size(CountPairs));
    grid->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(FImage, 0, Qt::AlignTop);
    top->addSpacing(6);
    top->addLayout(grid, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(DialogText("OK", "&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true); // Enter and Esc both close
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog keeps to the size hint of its layout: it follows the texts that Fill() sets, and
    // the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ApplyAlphaBlend(this);
}

// Searches the dialog's children by object name; the result is null when no label has that name.
QLabel* TInformationDialog::Value(const char* AName) const
{
    return findChild<QLabel*>(QLatin1String(AName));
}

QString TInformationDialog::FilenameText() const
{
    return FMemoFilename->toPlainText();
}

QString TInformationDialog::LocationText() const
{
    return FMemoLocation->toPlainText();
}

QString TInformationDialog::SizeText(quint64 ASize)
{
    const QString bytes = DialogText("Bytes", "Bytes");
    QString text;
    // Below one kilobyte the plain count stands in both places, as in "500 Bytes (500 Bytes)".
    if (ASize < 1024) {
        text = QString::number(ASize) + u' ' + bytes;
    } else {
        const struct {
            quint64 Unit;
            const char* Key;
        } units[] = { { 1ULL << 20, "Kilobyte" }, { 1ULL << 30, "Megabyte" }, { 0, "Gigabyte" } };
        quint64 unit = 1024;
        const char* key = "Gigabyte";
        // Each row's Unit is its upper bound, while unit trails one row behind as the divisor. For
        // 5 * 2^20 bytes the first row fails and sets unit to 2^20, then the second row matches
        // and gives "Megabyte". The zero row has no bound and takes everything larger.
        for (const auto& u : units) {
            if (u.Unit == 0 || ASize < u.Unit) {
                key = u.Key;
                break;
            }
            unit = u.Unit;
        }
        // Thousandths first, then cut to hundredths: 12636 bytes are 12.339 -> 12.33 kilobyte.
        const quint64 hundredths = quint64((unsigned __int128)ASize * 1000 / unit / 10);
        // 1233 hundredths give "12" here and 33 as the fraction. The product above is taken in 128
        // bits because a very large size times 1000 doesn't fit in 64.
        text = QString::number(hundredths / 100);
        const quint64 fraction = hundredths % 100;
        if (fraction != 0) {
            // Padding keeps 5 hundredths as "05" rather than "5". A trailing zero is then dropped:
            // 1536 bytes are 150 hundredths, so "50" becomes "5" and the number reads 1.5. Whole
            // units get no decimals at all.
            QString digits = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
            if (digits.endsWith(u'0'))
                digits.chop(1);
            text += QLocale().decimalPoint() + digits;
        }
        text += u' ' + DialogText(key, key);
    }
    return text + QStringLiteral(" (") + QString::number(ASize) + u' ' + bytes + u')';
}

quint64 TInformationDialog::SizeOnDisk(const QString& AFilename, quint64 ASize)
{
    struct stat info { };
    // The allocation may be smaller than the size, as for a sparse file, or larger: 8 units are
    // 4096 bytes even if the file holds 100.
    if (::stat(QFile::encodeName(AFilename).constData(), &info) == 0 && info.st_blocks > 0)
        return quint64(info.st_blocks) * 512; // st_blocks counts 512-byte units whatever the block size
    // Nothing allocated reported (data kept inside the inode, a network file system):
    // whole blocks of the file system, or the size itself when it has none.
    const quint64 cluster = quint64(std::max(GetClusterSize(AFilename), 0));
    // An exact multiple, zero included, needs no extra block. Otherwise the division drops the
    // remainder and one block is added: 5000 bytes in blocks of 4096 give (1 + 1) * 4096 = 8192.
    if (cluster == 0 || ASize % cluster == 0)
        return ASize;
    return (ASize / cluster + 1) * cluster;
}

QString TInformationDialog::TimeText(const QDateTime& ATime)
{
    // Converted before it is split, because the local date can differ from the stored one near
    // midnight.
    const QDateTime local = ATime.toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QLocale::LongFormat) + QStringLiteral(", ")
        + locale.toString(local.time(), QLocale::LongFormat);
}

void TInformationDialog::Fill(
    const QString& AFilename, int ALineCount, int AWordCount, int ACharacterCount, int ALength)
{
    const QIcon icon = FileIcon(GetIconIndex(AFilename));
    FImage->setPixmap(icon.pixmap(32, 32));
    setWindowIcon(icon);
    FMemoFilename->setPlainText(FileNamePart(AFilename));
    FMemoLocation->setPlainText(FolderPart(AFilename));
    // Emptied first so that the early return below, or a missing creation time, leaves no values
    // of an earlier file.
    for (const TPair& pair : FilePairs)
        Value((QByteArray(pair.Name) + "Value").constData())->clear();
    const int counts[] = { ALineCount, AWordCount, ACharacterCount, ALength };
    for (int i = 0; i < 4; ++i)
        Value((QByteArray(CountPairs[i].Name) + "Value").constData())->setText(QString::number(counts[i]));
    // A never-saved document has only its caption; no file of that name is looked up.
    const QFileInfo file(AFilename);
    // A relative name would be resolved against the current directory and could hit an unrelated
    // file of the same name.
    if (!file.isAbsolute() || !file.exists())
        return;
    const quint64 size = quint64(file.size());
    Value("LabelSizeValue")->setText(SizeText(size));
    Value("LabelSizeOnDiskValue")->setText(SizeText(SizeOnDisk(AFilename, size)));
    const QDateTime created = file.birthTime(); // only where the file system keeps it
    if (created.isValid())
        Value("LabelCreatedValue")->setText(TimeText(created));
    Value("LabelModifiedValue")->setText(TimeText(file.lastModified()));
    Value("LabelAccessedValue")->setText(TimeText(file.lastRead()));
}

void TInformationDialog::ClassShowModal(
    QWidget* AOwner, const QString& AFilename, int ALineCount, int AWordCount, int ACharacterCount, int ALength)
{
    TInformationDialog dialog(AOwner);
    dialog.Fill(AFilename, ALineCount, AWordCount, ACharacterCount, ALength);
    // Override cursors are stacked, and each call removes one, so the loop runs until none is
    // left. Otherwise a busy cursor would stay over the modal dialog.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    dialog.exec();
}
