#pragma once

#include <filesystem>

namespace TestSupport {

// A fresh, empty data directory for one test, made the process's data directory while it
// lives and removed afterwards. The default preference store is closed on both ends, so it
// always lives in the current test's directory.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace TestSupport
