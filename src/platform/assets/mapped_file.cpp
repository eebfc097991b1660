#include "platform/assets/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace Platform {

MappedFile::MappedFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size <= 0) {
        const int error = errno;
        ::close(fd);
        throw std::runtime_error("cannot read " + file.string() + ": " +
                                 (status.st_size <= 0 ? "it is empty" : std::strerror(error)));
    }
    _size = static_cast<std::size_t>(status.st_size);
#if !defined(__EMSCRIPTEN__)
    void* mapping = ::mmap(nullptr, _size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping != MAP_FAILED) {
        ::close(fd);  // the mapping stays valid without the descriptor
        _data = static_cast<const unsigned char*>(mapping);
        _mapped = true;
        return;
    }
#endif
    _buffer.resize(_size);
    std::size_t done = 0;
    while (done < _size) {
        const ssize_t count = ::read(fd, _buffer.data() + done, _size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            const int error = count < 0 ? errno : 0;
            ::close(fd);
            throw std::runtime_error("cannot read " + file.string() + ": " +
                                     (error != 0 ? std::strerror(error) : "it ended early"));
        }
        done += static_cast<std::size_t>(count);
    }
    ::close(fd);
    _data = _buffer.data();
}

MappedFile::~MappedFile() {
    Release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)),
      _size(std::exchange(other._size, 0)),
      _mapped(std::exchange(other._mapped, false)),
      _buffer(std::move(other._buffer)) {
    if (!_mapped) {
        _data = _buffer.data();
    }
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Release();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        _mapped = std::exchange(other._mapped, false);
        _buffer = std::move(other._buffer);
        if (!_mapped) {
            _data = _buffer.data();
        }
    }
    return *this;
}

void MappedFile::Release() {
    if (_mapped && _data != nullptr) {
        ::munmap(const_cast<unsigned char*>(_data), _size);
    }
    _data = nullptr;
    _size = 0;
    _mapped = false;
    _buffer.clear();
}

}  // namespace Platform
