#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QComboBox;
class TCustomInkory;
class TEncoding;

// The encodings the user can choose from, addressed by index (menus, selectors and
// stored options keep the index, so the order never changes). Entry 0 is the ANSI
// code-page setting, entries 1 to 6 the shared objects of the platform and of the
// editor control (UTF-8 without a mark); entries 7 and up are code-page encodings
// owned by the list, distinct from the platform's shared instances, so that an
// encoding the user chose keeps its own name. An entry whose converter does not exist
// on this system stays in the list with no object. User-interface thread only.
class TEncodings {
public:
    static constexpr int Count = 49;
    static constexpr int ANSIIndex = 0;
    static constexpr int UTF8Index = 3;
    static constexpr int UTF8WithoutBOMIndex = 4;

    QString Name(int AIndex) const;
    // The encoding object of an entry; null when the system has no converter for it.
    // Entry 0 follows the ANSI code-page setting. Raises EListError outside the list.
    TEncoding* Encoding(int AIndex) const;
    int CodePage(int AIndex) const; // the code page the entry stands for
    QStringList Names() const;
    // The first entry holding that very object; -1 when none does.
    int IndexOf(const TEncoding* AEncoding) const;

    void SetName(int AIndex, const QString& AName);

private:
    friend void CreateEncodings();
    friend struct std::default_delete<TEncodings>;
    TEncodings();
    ~TEncodings();
    Q_DISABLE_COPY(TEncodings)
    void CheckIndex(int AIndex) const;

    QStringList FNames;
    TEncoding* FObjects[Count] {}; // entries 7 and up are owned
};

// The process-wide list; made by CreateEncodings (on first use as well).
TEncodings* Encodings();
void CreateEncodings();
void FreeEncodings();

// The display name of the entry holding the object (long or short by the option
// UseEncodingShortDisplayName); the name of entry 0 when no entry holds it.
QString GetEncodingName(const TEncoding* AEncoding);
void FillEncodingsComboBox(QComboBox* AComboBox);
// The control's text takes the entry's encoding. An index outside the list raises
// EListError; an entry without a converter on this system raises Exception
// ("Encoding is not available: <name>") and leaves the control's encoding unchanged.
void SetEncoding(TCustomInkory* AEditor, int AIndex);
// Entries 3 and 4 follow the option UseReverseUTF8Naming.
void UpdateUTF8EncodingNames();
