#pragma once

#include "app/viewers/pdf/PdfEngine.h"

#include <vector>

// Web and mail addresses written in a page's text that no link annotation covers, as
// links of kind lkUri (one per line the address runs over; Target is the address to open:
// "www." gains "http://", a bare mail address "mailto:"). Trailing punctuation that ends a
// sentence is not part of the address.
std::vector<TPdfLink> FindWebLinks(const std::vector<TPdfChar>& AChars, const std::vector<TPdfLink>& AAnnotations);
