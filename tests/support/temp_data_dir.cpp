#include "support/temp_data_dir.h"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

#include "platform/paths/data_directory.h"

namespace TestSupport {

TempDataDir::TempDataDir() {
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            ("factile-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
    Platform::DataDirectory::SetOverride(_path);
}

TempDataDir::~TempDataDir() {
    Platform::DataDirectory::SetOverride({});
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace TestSupport
