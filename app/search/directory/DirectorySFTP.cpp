#include "app/search/directory/Directory.h"

#include "app/foundation/CustomIniFile.h"

#include <QIODevice>

// SFTP tabs come with the SFTP tree; until then their stored lines are kept unchanged.

QString TDirectory::SelectedSFTPFile() const
{
    return {};
}
QString TDirectory::SelectedSFTPPath() const
{
    return {};
}
bool TDirectory::IsSelectedSFTPDirectory() const
{
    return false;
}
void TDirectory::DeleteSelectedSFTP() { }
void TDirectory::NewSFTPFolder() { }
void TDirectory::RenameSFTP() { }
void TDirectory::CancelSFTPEdit() { }
void TDirectory::RefreshSFTP() { }
bool TDirectory::FocusedSFTP() const
{
    return false;
}
void TDirectory::SetSFTPTabSheetOptions(TsTabSheet*) { }
QString TDirectory::SFTPTabLine(TsTabSheet*) const
{
    return {};
}

bool TDirectory::ReadSFTPConnections(TCustomIniFile& AIniFile)
{
    QStringList lines;
    AIniFile.ReadSectionValues(QStringLiteral("SFTPConnections"), lines);
    for (const QString& line : lines)
        FKeptSFTPConnections << line.mid(line.indexOf(u'=') + 1);
    return false;
}

bool TDirectory::SFTPConnect()
{
    return false;
}
void TDirectory::OpenSFTPDirectory(const QString&, const QString&, int, const QString&, const QString&, const QString&,
    bool, const QString&, bool, TCustomInkory*)
{
}
void TDirectory::SFTPEdit() { }
std::unique_ptr<QIODevice> TDirectory::SelectedFileStream()
{
    return nullptr;
}
bool TDirectory::Upload(const QString&, const QString&, QIODevice&)
{
    return false;
}
void TDirectory::DownloadFile() { }
void TDirectory::UploadFile() { }
void TDirectory::RemoveInkoryPointer(TCustomInkory*) { }
