#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The control's fixed user-visible texts. They start in English; a host that offers
// other languages replaces them (the control never asks the host for them).
enum TInkoryText : std::uint8_t {
    itInvalidName, // "Error - Invalid Name:"
    itRename, // "Do you want to rename %s to %s?"
    itRenameFailed, // "%s rename failed"
    itTopLine, // "Top line: %d"
    itSearchStringNotFound, // "Search string '%s' not found"
    itSearchMatchNotFound, // "Search match not found.%sRestart search from the beginning of the file?"
    itPosition, // "Position: %d"
    itSnippet,
    itKeyword,
    itText,
    itCannotOpenClipboard, // "Cannot open clipboard:"
    itOutOfResources, // "Out of system resources"
    itLength,
    itLineCount,
    itWordCount,
    itCharacterCount,
    itInsert,
    itOverwrite,
    itReadOnly,
    itAutoSave,
    itModified,
    itLoadingFile,
    itProcessingFile,
    itBookmarkYellow, // the colour names of the bookmark colours
    itBookmarkRed,
    itBookmarkGreen,
    itBookmarkBlue,
    itBookmarkPurple,
    itTextCount
};

QString InkoryText(TInkoryText AText);
void SetInkoryText(TInkoryText AText, const QString& AValue);
void ResetInkoryTexts(); // back to English

// The text with its "%s" and "%d" places filled in order by AArguments ("%%" gives "%").
QString InkoryFormat(TInkoryText AText, const QStringList& AArguments);
QString InkoryFormatText(const QString& AFormat, const QStringList& AArguments);
