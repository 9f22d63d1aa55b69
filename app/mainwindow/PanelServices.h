#pragma once

#include <QString>

#include <memory>

// What the main window uses of the output and directory panels. Until those panels are
// built, the empty implementations keep them hidden and their actions disabled.
class TOutput {
public:
    virtual ~TOutput() = default;
    virtual bool Available() const { return false; }
    virtual bool ProcessingTabSheet() const { return false; } // a find in files is writing
    virtual void SetCancelSearch(bool) { }
    virtual int PageCount() const { return 1; } // the find-in-files page is always there
    virtual void ReadOutputFile() { }
    virtual void WriteOutputFile() { }
};

class TDirectory {
public:
    virtual ~TDirectory() = default;
    virtual bool Available() const { return false; }
    virtual QString SelectedPath() const { return {}; } // the folder selected in the panel
    virtual void ReadIniFile() { }
    virtual void WriteIniFile() { }
};

inline std::unique_ptr<TOutput> CreateEmptyOutput()
{
    return std::make_unique<TOutput>();
}
inline std::unique_ptr<TDirectory> CreateEmptyDirectory()
{
    return std::make_unique<TDirectory>();
}
