/*
 * Builds a small dialog in code whose controls carry the object names that language files use as
 * keys, and keeps a pointer to each one for the tests. The constructor gives a container its
 * layout before it makes the children, because Make adds a widget to its parent's layout just when
 * one is there. The Form pointer owns the whole tree and the others are borrowed, so they are
 * valid as long as the struct lives. The English texts set here are what a test finds when a pass
 * leaves a control alone.
 */
#pragma once

#include "app/foundation/Frame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// A captioned panel of the program's own kind: its caption is a "text" property.
class TTestCaptionPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE SetText)
public:
    using QWidget::QWidget;
    QString Text() const { return FText; }
    void SetText(const QString& AValue) { FText = AValue; }

private:
    QString FText;
};

// A form with one control of every kind form translation knows, laid out in
// containers the way real dialogs nest them.
struct TTestForm {
    // Works for a type that can be built from a parent alone. The parent owns the result, so
    // nobody deletes it by hand, and a null parent gives a widget that the caller must place.
    template <typename T> T* Make(QWidget* AParent, const char* AName)
    {
        auto* widget = new T(AParent);
        widget->setObjectName(QLatin1String(AName));
        if (AParent && AParent->layout())
            AParent->layout()->addWidget(widget);
        return widget;
    }

    // The action becomes a child of Form, so Form must exist before the first call. An omitted
    // shortcut leaves the action without one.
    QAction* MakeAction(const char* AName, const QString& AText, const QKeySequence& AShortcut = {})
    {
        auto* action = new QAction(AText, Form.get());
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(AShortcut);
        return action;
    }

    TTestForm()
        : Form(std::make_unique<QWidget>())
    {
        Form->setObjectName(QStringLiteral("FormTest"));
        new QVBoxLayout(Form.get());
        Save = MakeAction("ActionFileSave", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
        Save->setStatusTip(QStringLiteral("Save the file"));
        Copy = MakeAction("ActionEditCopy", QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
        Exit = MakeAction("ActionFileExit", QStringLiteral("Exit"), QKeySequence(Qt::ALT | Qt::Key_X));
        Separator = MakeAction("ActionSeparator", QString());
        Menu = new QMenu(Form.get());
        // QMenu creates the action as its own child, so this one sits below the menu and not
        // directly below the form.
        MenuAction = Menu->addAction(QStringLiteral("In menu"));
        MenuAction->setObjectName(QStringLiteral("ActionInMenu"));

        Group = Make<QGroupBox>(Form.get(), "GroupBoxOptions");
        new QVBoxLayout(Group);
        Radio = Make<QRadioButton>(Group, "RadioButtonWhole");
        CheckRight = Make<QCheckBox>(Group, "CheckBoxCase");
        CheckLeft = Make<QCheckBox>(Group, "CheckBoxLeft");
        // Puts the indicator to the right of the text, which changes the side on which the caption
        // gets its blank.
        CheckLeft->setLayoutDirection(Qt::RightToLeft);
        Label = Make<QLabel>(Group, "LabelInfo");
        Label->setText(QStringLiteral("Info"));
        // Starts switched on so that a test can see translation switch it off.
        Label->setOpenExternalLinks(true);

        Tabs = Make<QTabWidget>(Form.get(), "PageControl");
        // Made without a parent, since addTab hands the page over to the tab widget.
        PageGeneral = new QWidget;
        PageGeneral->setObjectName(QStringLiteral("TabSheetGeneral"));
        new QVBoxLayout(PageGeneral);
        Tabs->addTab(PageGeneral, QStringLiteral("General"));
        ComboLabel = Make<QLabel>(PageGeneral, "LabelForCombo");
        Combo = Make<QComboBox>(PageGeneral, "ComboBoxSearch");
        Combo->setEditable(true);
        // The buddy is the link from a control to its caption. The label's own name has no key in
        // the test files, so its text must arrive through the combo box.
        ComboLabel->setBuddy(Combo);
        EditLabel = Make<QLabel>(PageGeneral, "LabelForEdit");
        Edit = Make<QLineEdit>(PageGeneral, "EditName");
        EditLabel->setBuddy(Edit);
        SpinLabel = Make<QLabel>(PageGeneral, "LabelForSpin");
        Spin = Make<QSpinBox>(PageGeneral, "SpinEditWidth");
        SpinLabel->setBuddy(Spin);
        Tree = Make<QTreeWidget>(PageGeneral, "VirtualDrawTree");
        // Two columns let a file translate one header and leave the other as it was.
        Tree->setColumnCount(2);
        Tree->setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Size") });
        Panel = Make<TTestCaptionPanel>(PageGeneral, "PanelTop");

        Frame = Make<TFrame>(Form.get(), "FrameOptions");
        new QVBoxLayout(Frame);
        // Shares its name with the label in the group box, so the two differ only by the section
        // that their text is read from.
        FrameLabel = Make<QLabel>(Frame, "LabelInfo");
        FrameButton = Make<QPushButton>(Frame, "ButtonFrame");

        Ok = Make<QPushButton>(Form.get(), "ButtonOK");
        Ok->setText(QStringLiteral("OK"));
        // A fixed width sets both the minimum and the maximum to 20. Raising the maximum again on
        // the next line lets the button grow to a long caption.
        Ok->setFixedWidth(20);
        Ok->setMaximumWidth(QWIDGETSIZE_MAX);
        Fixed = Make<QPushButton>(Form.get(), "ButtonFixed");
        // The tag that exempts a button from being widened.
        Fixed->setProperty("Tag", 666);
        Fixed->resize(20, Fixed->height());
    }

    // Declared first, because the constructor's initialiser creates it before the body hangs the
    // other objects on it.
    std::unique_ptr<QWidget> Form;
    QAction *Save, *Copy, *Exit, *Separator, *MenuAction;
    QMenu* Menu;
    QGroupBox* Group;
    QRadioButton* Radio;
    QCheckBox *CheckRight, *CheckLeft;
    QLabel *Label, *ComboLabel, *EditLabel, *SpinLabel, *FrameLabel;
    QTabWidget* Tabs;
    QWidget* PageGeneral;
    QComboBox* Combo;
    QLineEdit* Edit;
    QSpinBox* Spin;
    QTreeWidget* Tree;
    TTestCaptionPanel* Panel;
    TFrame* Frame;
    QPushButton *FrameButton, *Ok, *Fixed;
};
