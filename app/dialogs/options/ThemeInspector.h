#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

class TCustomInkory;
class TThemeInspectorModel;

// Lists the colours, fonts and font styles of an editor control and edits them in
// place: colours in a colour box, font names in a font box, sizes in a spin box, styles
// as check boxes. The control changes at once. The first click on a row only selects
// it; a further click (or a double click) on a check box toggles it.
class TThemeInspector : public QTreeView {
    Q_OBJECT
public:
    explicit TThemeInspector(QWidget* AParent = nullptr);

    TThemeInspectorModel* Model() const { return FModel; }
    TCustomInkory* InspectedObject() const;
    void SetInspectedObject(TCustomInkory* AValue);
    bool Modified() const;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    void HandleNodeClick(const QPoint& APos, bool ADouble);

    TThemeInspectorModel* FModel;
    QPersistentModelIndex FLastNode;
};
