#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

// The items a skinned title bar would carry, in a bar at the right of the menu bar (the
// window manager draws the real title bar): the active file's name with the open-files
// list, the favourite marker and list, and the encoding, highlighter and colour-theme
// pickers (the main window opens its popup pickers when they are clicked). Texts shown on buttons are escaped, so an
// "&" in a name is shown, not taken as a mnemonic.
class TTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TTitleBar(QWidget* AParent = nullptr);

    QLabel* FTitleBarItemIcon = nullptr; // the program's icon; hidden until asked for
    QToolButton* FTitleBarItemMenu = nullptr; // the window's menu (the tool-bar popup); hidden until asked for
    QToolButton* FTitleBarItemFilename = nullptr;
    QToolButton* FTitleBarItemFavourite = nullptr;
    QToolButton* FTitleBarItemFavouriteList = nullptr;
    QToolButton* FTitleBarItemEncoding = nullptr;
    QToolButton* FTitleBarItemHighlighter = nullptr;
    QToolButton* FTitleBarItemEditorTheme = nullptr;
    QToolButton* FTitleBarItemMagnifier = nullptr; // shown with its option; runs the magnifier
    QToolButton* FTitleBarItemOptions = nullptr; // shown with its option; opens the options
    QComboBox* SkinSelector = nullptr; // shown with its option; picks the skin

    // The full name; the item shows it shortened in the middle to AMaxWidth pixels.
    void SetFilename(const QString& AFilename, int AMaxWidth);
    QString Filename() const { return FFilename; }
    // AFavourite: the marker's state; AEnabled: there is a file to mark.
    void SetFavourite(bool AFavourite, bool AEnabled);
    bool IsFavourite() const { return FFavourite; }
    // The font of the bar and of each of its items: under a style sheet a child does not
    // take its parent's font.
    void SetItemsFont(const QFont& AFont);
    // Sets the caption of a picker item; empty hides it.
    static void SetItemText(QToolButton* AItem, const QString& AText);
    // The caption as the user sees it (mnemonic escapes removed).
    static QString ItemText(const QToolButton* AItem);

signals:
    void FavouriteClicked();

private:
    QString FFilename;
    bool FFavourite = false;
};

// A text for a menu or button caption that shows every "&" as it is.
QString EscapeAmpersands(QString AText);
