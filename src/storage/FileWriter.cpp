#include "storage/FileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
std::error_code lastError() { return {errno, std::system_category()}; }
} // namespace

std::unique_ptr<FileWriter> FileWriter::open(const std::string& path, Mode mode, std::error_code& error)
{
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    flags |= mode == Mode::Append ? O_APPEND : O_EXCL;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = lastError();
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<FileWriter>(new FileWriter(fd, path));
}

FileWriter::~FileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::error_code FileWriter::write(std::string_view text)
{
    if (fd_ < 0)
        return std::make_error_code(std::errc::bad_file_descriptor);
    while (!text.empty()) {
        ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code FileWriter::sync()
{
    if (fd_ < 0)
        return std::make_error_code(std::errc::bad_file_descriptor);
    return ::fsync(fd_) == 0 ? std::error_code() : lastError();
}

std::error_code FileWriter::close()
{
    if (fd_ < 0)
        return std::make_error_code(std::errc::bad_file_descriptor);
    int fd = fd_;
    fd_ = -1;
    // The descriptor is released even when close reports an error; do not retry.
    return ::close(fd) == 0 ? std::error_code() : lastError();
}

std::error_code FileWriter::syncDirectory(const std::string& directory)
{
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    std::error_code result = ::fsync(fd) == 0 ? std::error_code() : lastError();
    ::close(fd);
    return result;
}
