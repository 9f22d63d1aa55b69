#pragma once

#include <memory>

class QByteArray;
class QIODevice;
class TJSONObject;

// The parsed form of a highlighter definition or colour theme read from AStream (from its
// current position to the end); nullptr when the text is JSON but not an object. Parse
// errors raise as TJSONBaseObject::ParseFromStream raises them.
//
// The same few definitions and themes are read for every document opened, and parsing
// is most of reading one: the trees of the last texts read are kept and handed out again
// while a text is byte for byte the same, so a file the user edited is parsed anew. The
// readers never change a tree, but its name index is built on first use, so trees are
// kept per thread and never shared between threads.
std::shared_ptr<TJSONObject> ParsedDefinition(QIODevice* AStream);
std::shared_ptr<TJSONObject> ParsedDefinition(const QByteArray& AText);
