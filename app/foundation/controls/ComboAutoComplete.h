#pragma once

class QComboBox;

// Auto-complete of an editable combo box from its own items (its history): a moment
// after the last typed character, the text typed so far is completed with the first item
// that begins with it (letter case aside), and the completed part is selected, so that
// typing on replaces it. Deleting never completes. With AEnabled false the box completes
// nothing (also not by Qt's own immediate completer). ADelay in milliseconds.
void SetComboAutoComplete(QComboBox* ABox, bool AEnabled, int ADelay);
