#pragma once

#include <QString>

#include <memory>

// What the main window uses of the directory panel. Until that panel is built, the
// empty implementation keeps it hidden and its actions disabled.
class TDirectory {
public:
    virtual ~TDirectory() = default;
    virtual bool Available() const { return false; }
    virtual QString SelectedPath() const { return {}; } // the folder selected in the panel
    virtual void ReadIniFile() { }
    virtual void WriteIniFile() { }
};

inline std::unique_ptr<TDirectory> CreateEmptyDirectory()
{
    return std::make_unique<TDirectory>();
}
