#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"

class QLineEdit;
class QTreeWidget;

// "File Types": the extension masks that map files to highlighters, one line per file
// type of the language module. Edits of the masks stay in the list until the window
// closes (page switches keep them); "Open..." and Cancel reload it.
class TOptionsFileTypesFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsFileTypesFrame(QDialog* AOwner);

    QTreeWidget* List() const { return FList; }
    QLineEdit* EditExtensions() const { return FEditExtensions; }

protected:
    void GetData() override;
    void PutData() override;

private:
    void ListClick();
    void ExtensionsChange();

    QTreeWidget* FList;
    QLineEdit* FEditExtensions;
};
