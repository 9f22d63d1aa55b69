#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

class TCustomInkory;

// What a node's value is, which decides how it is shown and edited.
enum class TThemeValueType : int { tvNone, tvColor, tvFontName, tvFontSize, tvStyles, tvStyleMember, tvObject };

// One row of the inspector: a group, a colour, a font with its name and size, or a
// font-style set with one Boolean row per style.
struct TThemeInspectorNodeRecord {
    QString Caption; // shown instead of the property name when not empty
    bool HasChildren = false;
    bool IsBoolean = false;
    bool IsSetValue = false;
    QString OriginalPropertyValue; // the value text when the node was made
    QString PropertyName;
    QString PropertyValue;
    bool ReadOnly = false;
    int SetIndex = -1; // a style row: the style's ordinal
    TThemeValueType Type = TThemeValueType::tvNone;
    int Kind = -1; // a font or style-set row: its TInkoryFonts / TInkoryFontStyles kind
    TThemeInspectorNodeRecord* Parent = nullptr;
    std::vector<std::unique_ptr<TThemeInspectorNodeRecord>> Children;
};

// The colours, fonts and font styles of an editor control as a two-column tree
// ("Property", "Value"), built from the control's own name tables. Values are read from
// and written straight into the control, so that it shows every change at once.
class TThemeInspectorModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TRole : int { NodeRole = Qt::UserRole + 1 };

    explicit TThemeInspectorModel(QObject* AParent = nullptr);
    ~TThemeInspectorModel() override;

    // The control inspected; another control rebuilds the tree, none leaves it as it is.
    TCustomInkory* InspectedObject() const;
    void SetInspectedObject(TCustomInkory* AValue);
    void BuildTree();
    // True when a value differs from the one it had when the tree was built.
    bool Modified() const;
    // Captions by property or group name, read from the language file.
    QHash<QString, QString>& Language() { return FLanguage; }

    static TThemeInspectorNodeRecord* Node(const QModelIndex& AIndex);
    // Writes AText into the control: a style "True"/"False", a colour's text, a font
    // name or size; then repaints the control.
    void SetNodeValue(const QModelIndex& AIndex, const QString& AText);
    QString TranslateName(const QString& AName) const;
    // "ActiveLine" gives "Active line": from the second character each upper-case letter
    // becomes lower case with a blank before it.
    static QString NameToCaption(const QString& AName);
    // A colour identifier without "cl", as the user reads it.
    static QString TranslateColorName(const QString& AName);
    // The value column's text: colour names translated, "fs" dropped from style sets.
    QString DisplayValue(const TThemeInspectorNodeRecord* ANode) const;

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& AChild) const override;
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;

private:
    QString ReadValue(const TThemeInspectorNodeRecord* ANode) const;
    void ControlChanged();

    QPointer<TCustomInkory> FInspectedObject;
    TThemeInspectorNodeRecord FRoot;
    QHash<QString, QString> FLanguage;
};
