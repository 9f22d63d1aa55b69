#pragma once

#include "inkory/core/util/InkoryTypes.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

enum TNodeType : uint8_t { ntReserved, ntElement, ntAttribute, ntText, ntCData, ntProcessingInstr, ntComment };

// One node of the structure tree: the stretch of text its name occupies (BlockEnd
// exclusive; Char from 1, Line from 0), the text shown and its type.
struct TXMLTreeDataRec {
    TInkoryTextPosition BlockBegin;
    TInkoryTextPosition BlockEnd;
    bool HasChildNodes = false;
    QString NodeName;
    TNodeType NodeType = ntReserved;
};

struct TXMLTreeNode {
    TXMLTreeNode() = default;
    ~TXMLTreeNode();
    Q_DISABLE_COPY_MOVE(TXMLTreeNode)

    TXMLTreeDataRec Data;
    TXMLTreeNode* Parent = nullptr;
    std::vector<std::unique_ptr<TXMLTreeNode>> Children;

    TXMLTreeNode* Add(TNodeType AType, const QString& AName = QString());
    int Row() const;
};

// Walks AXML once without backtracking and gives one node per construct (declaration,
// processing instruction, element, attribute, attribute value in either quotes, comment,
// CDATA section, document type and its declarations) under an invisible root. It never
// fails: malformed text gives whatever constructs it recognises, and stray closing tags
// at the top level are ignored. AOnLine is called once per line break passed.
std::unique_ptr<TXMLTreeNode> ScanXMLTree(const QString& AXML, const std::function<void()>& AOnLine = {});
