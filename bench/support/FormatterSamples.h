#pragma once

#include <QString>

// The generated 50 MB JSON and XML inputs the formatter benchmarks share: written once
// into the scratch folder and kept. Each returns the file name, or an empty string when
// the file cannot be written.
QString FormatterJSONSample();
QString FormatterXMLSample();
