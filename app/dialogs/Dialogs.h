#pragma once

// What the documents and the main window open of this folder, in one include:
// - TSaveChangesDialog::Execute (entries: full name + the caller's object) -> mrYes, mrNo, mrCancel
// - TChangedFilesDialog::Execute (TChangedFile list, updated in place) -> reload the ticked rows?
// - TFilesSelectDialog / TTabsSelectDialog::Execute -> walk ticked rows from the last
// - TInformationDialog::ClassShowModal, TAboutDialog::ClassShowModal, TCompareOptionsDialog::ClassShowModal
// - TItemListDialog, TExecuteDialog::Execute (ExecuteFileStrings replaced only on OK)
// - the drop-down pickers TPopupEncodingDialog, TPopupFilesDialog, TPopupHighlighterDialog,
//   TPopupHighlighterColorDialog (placed by the caller with Execute)
// - OptionsMenuBarItemsDialog, OptionsToolbarItemsDialog
// - TAESDialog::Execute (encrypt or decrypt an editor's selection); GetFileEncoding of FileEncoding.h
// - EditSnippet, EditHighlightLine (one record, written back on OK)
// - CheckForUpdates (ecCheckForUpdates: manual with the latest-version message, silent without)
#include "app/dialogs/AESDialog.h"
#include "app/dialogs/AboutDialog.h"
#include "app/dialogs/ChangedFilesDialog.h"
#include "app/dialogs/CompareOptionsDialog.h"
#include "app/dialogs/ExecuteDialog.h"
#include "app/dialogs/FileEncoding.h"
#include "app/dialogs/FilesSelectDialog.h"
#include "app/dialogs/HighlightLineEditDialog.h"
#include "app/dialogs/InformationDialog.h"
#include "app/dialogs/ItemListDialog.h"
#include "app/dialogs/OptionsBarItemsDialog.h"
#include "app/dialogs/PopupPickers.h"
#include "app/dialogs/SaveChangesDialog.h"
#include "app/dialogs/SnippetEditDialog.h"
#include "app/dialogs/UpdateCheck.h"
