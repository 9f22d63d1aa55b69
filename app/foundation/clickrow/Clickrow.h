#pragma once

#include "app/foundation/clickrow/ClickrowItem.h"

#include <QWidget>

#include <functional>

class QScrollArea;
class QToolButton;
class TImageList;

// A bar of flat buttons built from its items, in a row or a column. Dividers that would
// separate nothing are hidden; when the buttons do not fit, arrows scroll them.
// The menu bar, the side menu and the tool bar are built from it.
class TClickrow : public QWidget {
public:
    explicit TClickrow(QWidget* AParent = nullptr, Qt::Orientation AOrientation = Qt::Horizontal);
    ~TClickrow() override;

    Qt::Orientation Orientation() const { return FOrientation; }
    TClickrowCollection& Items() { return *FItems; }
    TClickrowDefaults& Defaults() { return FDefaults; }
    TClickrowOptions Options() const { return FOptions; }
    void SetOptions(TClickrowOptions AValue);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    // How the images of disabled buttons look: blended (half transparent), grayed (in
    // grey tones), both, or neither (as when enabled).
    void SetDisabledImageLook(bool ABlended, bool AGrayed);
    bool DisabledImagesBlended() const { return FDisabledBlended; }
    bool DisabledImagesGrayed() const { return FDisabledGrayed; }
    // The side in pixels of the buttons' images when the bar has no image list of its own
    // and shows its actions' images; 0 leaves the style's size.
    int ImageSize() const { return FImageSize; }
    void SetImageSize(int APixels);
    std::function<void(QObject*)> OnBeforeMenuDropdown;

    void Clear();
    TClickrowCollectionItem* GetItem(int AIndex) const { return FItems->GetItem(AIndex); }
    TClickrowCollectionItem* FindItemByName(const QString& AName) const;
    TClickrowCollectionItem* GetItemByName(const QString& AName) const; // raises EClickrowException
    TClickrowControl* GetControlByName(const QString& AName) const;
    void HideButtons(const QStringList& ANames);

    virtual QString DoFormatCaption(const QString& ACaption) const; // "&" and "..." removed

    void UpdateButtons(bool AClear = false);
    void UpdateItemButton(TClickrowCollectionItem* AItem);
    void ArrangeButtons();
    QWidget* Panel() const { return FClickrowPanel; }
    int Scaled(int APixels) const;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    void DoAutoSize();
    void UpdateScrollArrows();
    void ScrollBy(int ASteps);
    int CaptionWidth(const QString& ACaption) const;

    bool FAutoSize = false;
    bool FDisabledBlended = true;
    bool FDisabledGrayed = false;
    int FImageSize = 0;
    QWidget* FClickrowPanel;
    QScrollArea* FScroll;
    QToolButton* FBackArrow;
    QToolButton* FForwardArrow;
    TClickrowDefaults FDefaults;
    TImageList* FImages = nullptr;
    std::unique_ptr<TClickrowCollection> FItems;
    TClickrowOptions FOptions = opShowHints;
    Qt::Orientation FOrientation;
    bool FDestroying = false;
};
