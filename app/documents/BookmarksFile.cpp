/*
 * Stores an editor's bookmarks in a shared settings file and puts them back when the document is
 * loaded. Saving rewrites the document's section from the editor's mark list; loading parses the
 * same semicolon-separated values and sets the marks one by one. Section names can collide, so
 * both directions compare the stored full name with the document's own before relying on a
 * section.
 */
#include "app/documents/BookmarksFile.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/marks/InkoryMarkList.h"

namespace {

const QString SectionPrefix = QStringLiteral("Bookmarks_");
const QString FilenameKey = QStringLiteral("Filename");

QString BookmarksFilename()
{
    QString filename;
    GetDataFilename(dfBookmarks, QString(), filename);
    return filename;
}

// A failed conversion leaves 0 in AValue, not its former value.
bool ToInt(const QString& AText, int& AValue)
{
    bool ok = false;
    AValue = AText.trimmed().toInt(&ok);
    return ok;
}

} // namespace

QString BookmarkSectionName(const QString& AFilename)
{
    return SectionPrefix + GetSafeName(AFilename);
}

void LoadBookmarks(TCustomInkory* AEditor, const QString& AFilename)
{
    if (!AEditor || !AppParams.UseIni)
        return;
    const QString filename = AFilename.isEmpty() ? AEditor->FullFilename() : AFilename;
    TIniFile ini(BookmarksFilename());
    // The bookmarks of unnamed documents collect here; they belong to no file.
    if (ini.SectionExists(SectionPrefix))
        ini.EraseSection(SectionPrefix);
    if (filename.isEmpty())
        return;
    const QString section = BookmarkSectionName(filename);
    if (ini.ReadString(section, FilenameKey, QString()) != filename)
        return;
    QStringList values;
    ini.ReadSectionValues(section, values);
    for (const QString& line : values) {
        if (line.startsWith(FilenameKey, Qt::CaseInsensitive))
            continue;
        const QStringList parts = line.mid(line.indexOf(u'=') + 1).split(u';');
        int number = 0, lineIndex = 0, character = 0, image = 0;
        if (parts.size() < 3 || !ToInt(parts[0], number) || !ToInt(parts[1], lineIndex) || !ToInt(parts[2], character))
            continue;
        // A missing or unreadable image falls back to 9; the bookmark itself is still set.
        if (parts.size() < 4 || !ToInt(parts[3], image))
            image = 9;
        AEditor->SetBookmark(number, { std::max(character, 1), lineIndex }, image);
    }
}

void SaveBookmarks(TCustomInkory* AEditor)
{
    if (!AEditor || !AppParams.UseIni || !OptionsContainer()->LeftMarginSaveBookmarks())
        return;
    const QString filename = AEditor->FullFilename();
    const QString section = BookmarkSectionName(filename);
    const TInkoryMarkList* bookmarks = AEditor->Bookmarks();
    TIniFile ini(BookmarksFilename());
    const bool empty = !bookmarks || bookmarks->Count() == 0;
    // Two names can make one section; a document without bookmarks leaves the other's.
    const QString owner = ini.ReadString(section, FilenameKey, QString());
    if (empty && !owner.isEmpty() && owner != filename)
        return;
    if (ini.SectionExists(section))
        ini.EraseSection(section);
    if (empty)
        return;
    ini.WriteString(section, FilenameKey, filename);
    const TInkoryLines* lines = AEditor->Lines();
    for (int i = 0; i < bookmarks->Count(); ++i) {
        const TInkoryMark* mark = bookmarks->Items(i);
        // A mark beyond the end of the text is still saved, with an empty line text.
        const QString text = mark->Line >= 0 && mark->Line < lines->Count() ? lines->Strings(mark->Line) : QString();
        // The text is filled in last: a "%1" inside it would otherwise be taken for a placeholder
        // by a later arg call.
        ini.WriteString(section, QString::number(i),
            QStringLiteral("%1;%2;%3;%4;%5")
                .arg(mark->Index)
                .arg(mark->Line)
                .arg(mark->Char)
                .arg(mark->ImageIndex)
                .arg(text));
    }
}
