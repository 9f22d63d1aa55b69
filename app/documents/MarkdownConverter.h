#pragma once

#include <QString>

#include <memory>

struct cmark_node;

// Markdown dialects of the preview, by the value of the dialect option.
enum TMarkdownDialect : int { mdCommonMark = 0, mdDaringFireball = 1 };

// The HTML of AText in the dialect: 1 is the classic dialect, every other value
// CommonMark. Raw HTML passes through: the preview renders it inertly (no scripts, every
// resource through its own loader).
QString MarkdownToHTML(const QString& AText, int ADialect);

// A CommonMark syntax tree, freed with the tree.
using TCommonMarkTree = std::unique_ptr<cmark_node, void (*)(cmark_node*)>;

// The tree MarkdownToHTML renders for CommonMark; null only when out of memory.
TCommonMarkTree ParseCommonMark(const QString& AText);
QString CommonMarkTreeToHTML(cmark_node* ARoot);
