#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace Platform {

// A whole file's bytes, read-only, for libraries that read a file piece by piece (FreeType
// reading a font face). On the desktop the file is mapped into memory, so nothing is copied
// and only the pages that are read come in; the browser build reads it into a buffer.
class MappedFile {
public:
    // Throws std::runtime_error naming the file when it cannot be opened or is empty.
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* Data() const { return _data; }
    std::size_t Size() const { return _size; }

private:
    void Release();

    const unsigned char* _data = nullptr;  // the mapping or _buffer's bytes
    std::size_t _size = 0;
    bool _mapped = false;
    std::vector<unsigned char> _buffer;  // used where there is no mapping
};

}  // namespace Platform
