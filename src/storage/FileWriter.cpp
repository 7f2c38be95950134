/*
 * Wraps a POSIX descriptor for writing text, with an optional lock held on a second descriptor.
 * open() is the way to get an instance, and write() and sync() work until close() gives up the
 * main descriptor. The lock descriptor has its own lifetime, so lock() must come before close(),
 * while pathIsThisFile() works as long as either descriptor is open.
 */
#include "storage/FileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Call this straight after the failing call, before anything else can change errno.
std::error_code lastError() { return {errno, std::system_category()}; }
}  // namespace

std::unique_ptr<FileWriter> FileWriter::open(const std::string& path, Mode mode, std::error_code& error)
{
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    flags |= mode == Mode::CreateNew ? O_EXCL : O_APPEND;
    if (mode == Mode::AppendRegular)
        flags |= O_NOFOLLOW | O_NONBLOCK;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = lastError();
        return nullptr;
    }
    if (mode == Mode::AppendRegular) {
        // The type is checked on the open descriptor, not the path, so the file tested is the one
        // that will be written.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            error = std::make_error_code(std::errc::invalid_argument);
            return nullptr;
        }
        ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);  // blocking writes, as for any regular file
    }
    error.clear();
    return std::unique_ptr<FileWriter>(new FileWriter(fd, path));
}

FileWriter::~FileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
    unlock();
}

bool FileWriter::lock()
{
    if (fd_ < 0 || lockFd_ >= 0)
        return lockFd_ >= 0;
    // flock belongs to the open file description, which the duplicate shares, so closing fd_ alone
    // leaves the lock in place.
    lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lockFd_ < 0)
        return false;
    int result;
    do {
        result = ::flock(lockFd_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    // Dropping the duplicate on failure keeps the rule that lockFd_ >= 0 means the lock is held.
    if (result != 0) {
        unlock();
        return false;
    }
    return true;
}

void FileWriter::unlock()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
}

bool FileWriter::pathIsThisFile() const
{
    const int fd = lockFd_ >= 0 ? lockFd_ : fd_;
    struct stat own {};
    struct stat named {};
    // Device and inode together identify a file. lstat makes a symbolic link at the path count as
    // a different file.
    return fd >= 0 && ::fstat(fd, &own) == 0 && ::lstat(path_.c_str(), &named) == 0 && own.st_dev == named.st_dev &&
           own.st_ino == named.st_ino;
}

bool FileWriter::removeIfUnlocked(const std::string& path)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat own {};
    struct stat named {};
    // LOCK_NB gives up at once if a writer holds the lock. The path is compared after locking, and
    // the unlink happens while the lock is still held.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &own) == 0 && S_ISREG(own.st_mode) &&
        ::lstat(path.c_str(), &named) == 0 && own.st_dev == named.st_dev && own.st_ino == named.st_ino)
        removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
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
        // A write may take only part of the text: if 4 of 10 bytes go out, the loop continues with
        // the other 6. On an error, earlier parts stay in the file.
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
    // Cleared first so that the destructor cannot close the same number again.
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
    // The result is taken before ::close, which could overwrite errno.
    std::error_code result = ::fsync(fd) == 0 ? std::error_code() : lastError();
    ::close(fd);
    return result;
}
