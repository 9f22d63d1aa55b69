#include "app/dialogs/toolwindows/LanguageFile.h"

#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "platform/encoding/Encoding.h"

#include <QCollator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Suffixes in the order they are taken off a key; ":t" last, as ":th" holds it too.
const char* const Suffixes[] = { ":th", ":h", ":s2", ":s", ":t" };

const char* const ColumnSuffixes[] = { nullptr, "", ":h", ":th", ":s", ":s2" };

// Section names as the settings store tells them apart: ASCII letters without regard to
// case, everything else as it is.
QString SectionIdentity(const QString& AName)
{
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
    for (const auto& image : images)
        if (AName.contains(QLatin1String(image.Part), Qt::CaseSensitive))
            return image.Index;
    return 6;
}

QString TLanguageFile::KeyName(const QString& AKey)
{
    QString name = AKey;
    for (const char* suffix : Suffixes) {
        const qsizetype at = name.indexOf(QLatin1String(suffix));
        if (at >= 0)
            name.remove(at, qsizetype(qstrlen(suffix)));
    }
    return name;
}

TLanguageColumn TLanguageFile::KeyColumn(const QString& AKey)
{
    if (AKey.contains(QLatin1String(":th")))
        return lcTextHint;
    if (AKey.contains(QLatin1String(":t")))
        return lcState;
    if (AKey.contains(QLatin1String(":h")))
        return lcHint;
    if (AKey.contains(QLatin1String(":s2")))
        return lcSecondaryShortcut;
    if (AKey.contains(QLatin1String(":s")))
        return lcShortcut;
    return lcCaption;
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

bool TLanguageFile::Load(const QString& AFilename)
{
    if (!QFileInfo::exists(AFilename))
        return false;
    Clear();
    FFilename = AFilename;
    TIniFile ini(AFilename, TEncoding::Unicode());
    QStringList sections;
    ini.ReadSections(sections);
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
        for (const QString& line : lines)
            if (line.section(u'=', 0, 0).endsWith(QLatin1String(":t"))) {
                section.State = TranslationNeededText();
                break;
            }
        FSections.append(section);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(
        FSections.begin(), FSections.end(), [&collator](const TLanguageSection& A, const TLanguageSection& B) {
            return collator.compare(A.Name, B.Name) < 0;
        });
    return true;
}

void TLanguageFile::FillSection(int ASection)
{
    if (ASection < 0 || ASection >= FSections.size() || FSections[ASection].Filled)
        return;
    TLanguageSection& section = FSections[ASection];
    section.Filled = true;
    TIniFile ini(TargetFilename(), TEncoding::Unicode());
    QStringList lines;
    ini.ReadSectionValues(section.Name, lines);
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        const QString key = equals < 0 ? line : line.left(equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        const QString name = KeyName(key);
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
    for (TLanguageKeyRow& row : section.Keys)
        if (!row.Writable())
            row.Value[lcState] = NotWritableText();
}

bool TLanguageFile::SetCell(int ASection, int AKey, int AColumn, const QString& AValue)
{
    if (ASection < 0 || ASection >= FSections.size() || AColumn <= lcObject || AColumn >= lcState)
        return false;
    TLanguageSection& section = FSections[ASection];
    if (AKey < 0 || AKey >= section.Keys.size() || !section.Keys[AKey].Writable()
        || section.Keys[AKey].Value[AColumn] == AValue)
        return false;
    section.Keys[AKey].Value[AColumn] = AValue; // never cut: a translation may be long
    section.Keys[AKey].Value[lcState] = ChangedText();
    FModified = true;
    if (!FFilename.endsWith(u'~'))
        FFilename += u'~';
    return true;
}

bool TLanguageFile::Save(QString& AError, const QString& ATarget)
{
    const QString target = ATarget.isEmpty() ? TargetFilename() : ATarget;
    {
        TIniFile ini(target, TEncoding::Unicode());
        if (target != TargetFilename()) {
            // A new place (a per-user copy): it starts as the whole file being edited.
            TIniFile source(TargetFilename(), TEncoding::Unicode());
            QStringList sections;
            source.ReadSections(sections);
            for (const QString& name : sections) {
                QStringList lines;
                source.ReadSectionValues(name, lines);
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
                    if (row.Value[column].trimmed().isEmpty())
                        ini.DeleteKey(section.Name, key);
                    else
                        ini.WriteString(section.Name, key, row.Value[column]);
                }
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
    for (TLanguageSection& section : FSections)
        for (TLanguageKeyRow& row : section.Keys)
            if (row.Value[lcState] == ChangedText())
                row.Value[lcState].clear();
    FModified = false;
    FFilename = target;
    return true;
}
