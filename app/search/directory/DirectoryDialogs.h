/*
 * Declares the input forms of the directory panel, each built on TDirectoryDialogBase. A caller
 * creates a form, fills it through its setters or edit fields, runs it with Execute() or Open(),
 * and reads the values back only after a true result. The forms do no file or server work
 * themselves; TDirectory takes the values and acts on them.
 */
#pragma once

#include "app/search/directory/DirectoryDialogBase.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// Tells TDirectoryTabDialog::Open() which of its two uses is wanted; the SFTP form needs no such
// choice.
enum TDialogType : std::uint8_t { dtOpen, dtEdit };

// Asks for the password of a connection.
class TConnectDialog : public TDirectoryDialogBase {
    Q_OBJECT
public:
    explicit TConnectDialog(QWidget* AOwner = nullptr);
    // Callers read the text straight from the widget, so it must be fetched while the dialog
    // object still exists.
    QLineEdit* EditPassword() const { return FEditPassword; }

private:
    // Widget pointers in these classes have no initial value here, so the constructors must set
    // them before an accessor is used.
    QLineEdit* FEditPassword;
};

// Opens or edits a local directory tab.
class TDirectoryTabDialog : public TDirectoryDialogBase {
    Q_OBJECT
public:
    explicit TDirectoryTabDialog(QWidget* AOwner = nullptr);

    bool Open(TDialogType ADialogType);
    bool Validate() override;

    QString TabName() const;
    void SetTabName(const QString& AValue);
    QString RootDirectory() const; // with a trailing "/"
    void SetRootDirectory(const QString& AValue);
    std::uint8_t ShowDrives() const;
    void SetShowDrives(std::uint8_t AValue);
    std::uint8_t ShowFileType() const;
    void SetShowFileType(std::uint8_t AValue);
    bool ExcludeOtherBranches() const;
    void SetExcludeOtherBranches(bool AValue);

    QLineEdit* EditTabName() const { return FEditTabName; }
    QLineEdit* EditRootDirectory() const { return FEditRootDirectory; }
    QComboBox* ComboBoxDrives() const { return FComboBoxDrives; }

private:
    void FillPositions(QComboBox* ACombo);
    void ExcludeToggled(bool AChecked);

    QLineEdit* FEditTabName;
    QLineEdit* FEditRootDirectory;
    QToolButton* FSpeedButtonRootDirectory;
    QComboBox* FComboBoxDrives;
    QComboBox* FComboBoxFileMask;
    QCheckBox* FCheckBoxExcludeOtherDirectoryBranches;
};

// Opens or edits an SFTP tab.
class TDirectoryTabSFTPDialog : public TDirectoryDialogBase {
    Q_OBJECT
public:
    explicit TDirectoryTabSFTPDialog(QWidget* AOwner = nullptr);

    // Runs the same way for a new and an existing connection: SFTPConnect() opens it as
    // constructed, SFTPEdit() fills the fields first.
    bool Open() { return Execute(); }
    bool Validate() override;

    QString TabName() const;
    void SetTabName(const QString& AValue);
    QString Server() const;
    void SetServer(const QString& AValue);
    int Port() const; // 22 when the text is no number
    void SetPort(int AValue);
    QString Username() const;
    void SetUsername(const QString& AValue);
    // May be empty. When the private key file is empty too, TDirectory asks for the password with
    // TConnectDialog before it connects.
    QString Password() const;
    void SetPassword(const QString& AValue);
    // Governs only whether the password goes into the stored tab line; the running connection gets
    // the password either way.
    bool SavePassword() const;
    void SetSavePassword(bool AValue);
    QString PrivateKeyFile() const;
    void SetPrivateKeyFile(const QString& AValue);
    QString RootDirectory() const;
    void SetRootDirectory(const QString& AValue);
    // SFTPConnect() requests a log editor only when this is set.
    bool ShowOutput() const;
    void SetShowOutput(bool AValue);

    QLineEdit* EditTabName() const { return FEditTabName; }
    QLineEdit* EditServer() const { return FEditServer; }
    QLineEdit* EditPort() const { return FEditPort; }

private:
    QLineEdit* FEditTabName;
    QLineEdit* FEditServer;
    QLineEdit* FEditPort;
    QLineEdit* FEditUsername;
    QLineEdit* FEditPassword;
    QCheckBox* FCheckBoxSavePassword;
    QLineEdit* FEditPrivateKeyFile;
    QToolButton* FSpeedButtonPrivateKeyFile;
    QLineEdit* FEditRootDirectory;
    QCheckBox* FCheckBoxShowOutput;
};

// Asks for the full remote path of a new folder.
class TNewFolderDialog : public TDirectoryDialogBase {
    Q_OBJECT
public:
    explicit TNewFolderDialog(QWidget* AOwner = nullptr);
    bool Validate() override;
    // NewSFTPFolder() fills this with a parent folder and a proposed name, so the user edits one
    // complete path.
    QLineEdit* EditPath() const { return FEditPath; }
    QString Path() const;

private:
    QLineEdit* FEditPath;
};

// Asks for the remote name and folder of an upload.
class TUploadDialog : public TDirectoryDialogBase {
    Q_OBJECT
public:
    explicit TUploadDialog(QWidget* AOwner = nullptr);
    bool Validate() override;
    QLineEdit* EditFilename() const { return FEditFilename; }
    QLineEdit* EditPath() const { return FEditPath; }
    // Upload() hands this to the tree as the whole remote target: path "/srv/" and name "a.txt"
    // have to give "/srv/a.txt".
    QString Filename() const; // the path followed directly by the name

private:
    QLineEdit* FEditFilename;
    QLineEdit* FEditPath;
};
