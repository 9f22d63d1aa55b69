/*
 * Reads a language file into sorted sections and component rows, takes edits of single texts and
 * writes them back key by key. Load finds only the sections and their states; FillSection must run
 * on a section before SetCell can reach its rows or Save writes it. The filename also marks edits:
 * SetCell appends "~", and TargetFilename takes it off for FillSection and Save. KeyName and
 * KeyColumn split a key on reading, ColumnSuffixes puts it together on saving, and NameProblem
 * finds the names for which the two would not match.
 */
#include "app/dialogs/toolwindows/LanguageFile.h"

#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "platform/encoding/Encoding.h"

#include <QCollator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// The suffixes of a key and the columns they stand for. No suffix ends another one, so
// at most one of them ends a key.
const struct {
    const char* Text;
    TLanguageColumn Column;
} Suffixes[] = { { ":th", lcTextHint }, { ":t", lcState }, { ":h", lcHint }, { ":s2", lcSecondaryShortcut },
    { ":s", lcShortcut } };

// The length of the suffix that ends AKey, 0 for none; its column in AColumn.
qsizetype SuffixAtEnd(const QString& AKey, TLanguageColumn* AColumn = nullptr)
{
    // In "OK:th" the h follows a t and not a colon, so ":h" does not match and the order of the
    // table does not matter.
    for (const auto& suffix : Suffixes)
        if (AKey.endsWith(QLatin1String(suffix.Text))) {
            if (AColumn)
                *AColumn = suffix.Column;
            return qsizetype(qstrlen(suffix.Text));
        }
    if (AColumn)
        *AColumn = lcCaption;
    return 0;
}

// What the settings store takes off both ends of a key.
bool TrimmedByTheStore(QChar AChar)
{
    // Codes 1 to 32 are the control characters and the space; a null character or a no-break space
    // does not count.
    return AChar.unicode() >= 1 && AChar.unicode() <= 32;
}

// Indexed by TLanguageColumn, so the order must follow the enum. The null entry belongs to
// lcObject and is not read, as Save starts at lcCaption.
const char* const ColumnSuffixes[] = { nullptr, "", ":h", ":th", ":s", ":s2" };

// Section names as the settings store tells them apart: ASCII letters without regard to
// case, everything else as it is.
QString SectionIdentity(const QString& AName)
{
    // Upper-casing by Unicode rules would also merge names that differ only in "ä" and "Ä", which
    // are two sections to the store.
    QString identity = AName;
    for (QChar& c : identity)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return identity;
}

} // namespace

QString TLanguageFile::TranslationNeededText()
{
    return DialogText("TranslationNeeded", "Translation needed");
}

QString TLanguageFile::ChangedText()
{
    return DialogText("Changed", "Changed");
}

QString TLanguageFile::NotWritableText()
{
    return DialogText("KeyWithoutName", "Key without a name: cannot be saved");
}

int TLanguageFile::SectionImageIndex(const QString& AName)
{
    const struct {
        const char* Part;
        int Index;
    } images[] = { { "About Language File", 0 }, { "Dialog", 1 }, { "Form", 2 }, { "Frame", 3 }, { "Message", 4 },
        { "AskYes", 4 }, { "FileTypes", 5 } };
    // The first part found decides, so "DialogFrame" gets 1 and not 3; the case of the letters
    // must match.
    for (const auto& image : images)
        if (AName.contains(QLatin1String(image.Part), Qt::CaseSensitive))
            return image.Index;
    return 6;
}

QString TLanguageFile::KeyName(const QString& AKey)
{
    return AKey.chopped(SuffixAtEnd(AKey));
}

TLanguageColumn TLanguageFile::KeyColumn(const QString& AKey)
{
    TLanguageColumn column = lcCaption;
    SuffixAtEnd(AKey, &column);
    return column;
}

QString TLanguageFile::NameProblem(const QString& AName)
{
    // The empty name is sorted out first because front and back need at least one character.
    if (AName.isEmpty())
        return NotWritableText();
    if (TrimmedByTheStore(AName.front()) || TrimmedByTheStore(AName.back()))
        return DialogText("KeyEndsWithSpace", "Name ends with a space or control character: cannot be saved");
    if (SuffixAtEnd(AName))
        return DialogText("KeyEndsWithSuffix", "Name ends like a key of another text: cannot be saved");
    return QString();
}

void TLanguageFile::Clear()
{
    FFilename.clear();
    FModified = false;
    FSections.clear();
}

QString TLanguageFile::TargetFilename() const
{
    return FFilename.endsWith(u'~') ? FFilename.chopped(1) : FFilename;
}

bool TLanguageFile::Load(const QString& AFilename, QString* AError)
{
    const auto fail = [AError](const QString& AReason) {
        if (AError)
            *AError = AReason;
        return false;
    };
    if (!QFileInfo::exists(AFilename))
        return fail(QStringLiteral("The language file \"%1\" does not exist.").arg(AFilename));
    // All reading goes into a local object that replaces this one only at the end, so an early
    // return changes nothing here. A successful load therefore also starts unmodified and with no
    // section filled.
    TLanguageFile loaded;
    loaded.FFilename = AFilename;
    TIniFile ini(AFilename, TEncoding::Unicode());
    QStringList sections;
    ini.ReadSections(sections);
    if (ini.ReadOnly())
        return fail(QStringLiteral("The language file \"%1\" cannot be read: it is not UTF-16 text, or it is damaged.")
                        .arg(AFilename));
    // A file of 0 to 2 bytes passes this test and loads as one without sections.
    if (sections.isEmpty() && QFileInfo(AFilename).size() > 2) // more than a byte-order mark
        return fail(QStringLiteral("The language file \"%1\" holds no section: it is damaged, or not a language file.")
                        .arg(AFilename));
    // A section written twice is one section to the store, which reads and writes one
    // copy of it (the last): one row for it, or the keys of one row would overwrite the
    // edits of the other on saving.
    QSet<QString> seen;
    for (const QString& name : sections) {
        TLanguageSection section;
        section.Name = name.trimmed();
        const QString identity = SectionIdentity(section.Name);
        if (seen.contains(identity))
            continue;
        seen.insert(identity);
        section.ImageIndex = SectionImageIndex(section.Name);
        QStringList lines;
        ini.ReadSectionValues(name, lines);
        // Only the part before the first "=" is tested, so a text that itself ends in ":t" does
        // not count. One such key is enough, and the section shows its state before it is filled.
        for (const QString& line : lines)
            if (line.section(u'=', 0, 0).endsWith(QLatin1String(":t"))) {
                section.State = TranslationNeededText();
                break;
            }
        loaded.FSections.append(section);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sections are addressed by position from here on, by the model's ids as well as by
    // FillSection and SetCell, so the order must not change after loading. The stable sort keeps
    // names that compare equal in file order.
    std::stable_sort(loaded.FSections.begin(), loaded.FSections.end(),
        [&collator](
            const TLanguageSection& A, const TLanguageSection& B) { return collator.compare(A.Name, B.Name) < 0; });
    *this = loaded;
    return true;
}

void TLanguageFile::FillSection(int ASection)
{
    if (ASection < 0 || ASection >= FSections.size() || FSections[ASection].Filled)
        return;
    TLanguageSection& section = FSections[ASection];
    // Set whatever the read brings, so a section without keys also counts as read.
    section.Filled = true;
    // Edits live in memory until saved, so the file on disk still has the name without "~".
    TIniFile ini(TargetFilename(), TEncoding::Unicode());
    QStringList lines;
    ini.ReadSectionValues(section.Name, lines);
    for (const QString& line : lines) {
        // The first "=" divides: "OK:h=a=b" gives the key "OK:h" and the value "a=b". A line
        // without "=" is a key with an empty value.
        const qsizetype equals = line.indexOf(u'=');
        const QString key = equals < 0 ? line : line.left(equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        const QString name = KeyName(key);
        // The keys of a component need not stand together. "OK=Yes" and a later "ok:h=Go" share
        // one row, named "OK" as first met; if a key comes twice, the later value stays.
        auto row = std::find_if(section.Keys.begin(), section.Keys.end(), [&name](const TLanguageKeyRow& ARow) {
            return ARow.Value[lcObject].compare(name, Qt::CaseInsensitive) == 0;
        });
        if (row == section.Keys.end()) {
            section.Keys.append(TLanguageKeyRow());
            row = section.Keys.end() - 1;
            row->Value[lcObject] = name;
        }
        row->Value[KeyColumn(key)] = value;
    }
    // The problem replaces whatever a ":t" key put into the state, so the tooltip tells why the
    // row cannot be edited.
    for (TLanguageKeyRow& row : section.Keys) {
        row.Problem = NameProblem(row.Value[lcObject]);
        if (!row.Writable())
            row.Value[lcState] = row.Problem;
    }
}

bool TLanguageFile::SetCell(int ASection, int AKey, int AColumn, const QString& AValue)
{
    // Only columns 1 to 5 pass: the name and the state cannot be set from outside.
    if (ASection < 0 || ASection >= FSections.size() || AColumn <= lcObject || AColumn >= lcState)
        return false;
    TLanguageSection& section = FSections[ASection];
    if (AKey < 0 || AKey >= section.Keys.size() || !section.Keys[AKey].Writable()
        || section.Keys[AKey].Value[AColumn] == AValue)
        return false;
    section.Keys[AKey].Value[AColumn] = AValue; // never cut: a translation may be long
    // This replaces the value of a ":t" key, and Save takes the text as its sign to delete that
    // key from the file.
    section.Keys[AKey].Value[lcState] = ChangedText();
    FModified = true;
    // Only the first edit adds the mark: TargetFilename takes off just one "~", so a second would
    // lead to another file.
    if (!FFilename.endsWith(u'~'))
        FFilename += u'~';
    return true;
}

bool TLanguageFile::Save(QString& AError, const QString& ATarget)
{
    const QString target = ATarget.isEmpty() ? TargetFilename() : ATarget;
    {
        TIniFile ini(target, TEncoding::Unicode());
        // Unfilled sections have no rows in memory, so without this copy the new file would hold
        // the filled ones only.
        if (target != TargetFilename()) {
            // A new place (a per-user copy): it starts as the whole file being edited.
            TIniFile source(TargetFilename(), TEncoding::Unicode());
            QStringList sections;
            source.ReadSections(sections);
            for (const QString& name : sections) {
                QStringList lines;
                source.ReadSectionValues(name, lines);
                // Name and value are parted at the first "=", so further ones stay in the value.
                for (const QString& line : lines)
                    ini.WriteString(name, line.section(u'=', 0, 0), line.section(u'=', 1));
            }
        }
        for (const TLanguageSection& section : FSections) {
            if (!section.Filled)
                continue;
            for (const TLanguageKeyRow& row : section.Keys) {
                if (!row.Writable())
                    continue; // never edited: its line stays as it is
                const QString& name = row.Value[lcObject];
                for (int column = lcCaption; column <= lcSecondaryShortcut; ++column) {
                    const QString key = name + QLatin1String(ColumnSuffixes[column]);
                    // A blank text means no key: clearing the hint of "OK" deletes "OK:h". This
                    // applies to each writable row of a filled section, edited or not.
                    if (row.Value[column].trimmed().isEmpty())
                        ini.DeleteKey(section.Name, key);
                    else
                        ini.WriteString(section.Name, key, row.Value[column]);
                }
                // Only an edited row loses its ":t" key; one that still waits for translation
                // keeps it.
                if (row.Value[lcState] == ChangedText())
                    ini.DeleteKey(section.Name, name + QStringLiteral(":t"));
            }
        }
        if (!ini.FlushBuffers(false, false)) {
            AError = QStringLiteral("Cannot save the language file \"%1\".").arg(target);
            ini.Clear(); // nothing more to write when the store goes
            return false;
        }
    }
    // The states are cleared only after the flush succeeded, so a repeated save after a failure
    // still knows which ":t" keys to delete.
    for (TLanguageSection& section : FSections)
        for (TLanguageKeyRow& row : section.Keys)
            if (row.Value[lcState] == ChangedText())
                row.Value[lcState].clear();
    FModified = false;
    // After saving to another place, that file is the one being edited: later fills and saves go
    // there.
    FFilename = target;
    return true;
}
