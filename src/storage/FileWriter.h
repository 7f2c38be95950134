#pragma once
// An unbuffered text file for the settings writer and the log files: every write goes to the
// file at once, and failures come back as error codes instead of exceptions.
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

class FileWriter {
public:
    enum class Mode {
        Append,         // open or create, write at the end
        CreateNew,      // create; fails if the path exists
        AppendRegular,  // as Append, but fails on anything other than a regular file (no links
                        // followed, a FIFO or device never waited for): ELOOP or EINVAL
    };

    static std::unique_ptr<FileWriter> open(const std::string& path, Mode mode, std::error_code& error);
    ~FileWriter();  // closes if still open, ignoring failures
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    std::error_code write(std::string_view text);
    std::error_code sync();  // to the disk
    // Closes the file; a lock taken with lock() stays until unlock() or destruction.
    std::error_code close();

    // Takes an exclusive advisory lock (flock) on the file, held on a descriptor of its own so
    // that it outlasts close(); false if the lock could not be taken. Then true only while the
    // path still names this file (no one removed or replaced it before the lock).
    bool lock();
    void unlock();
    bool pathIsThisFile() const;

    // Whether a live process holds the lock of the regular file at `path` (a leftover whose
    // writer is gone is not locked); when not, and the path still names the same file, removes
    // it and returns true.
    static bool removeIfUnlocked(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // Makes the directory entries of `directory` (a rename into it, a new file) durable.
    static std::error_code syncDirectory(const std::string& directory);

private:
    FileWriter(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    int lockFd_ = -1;
    std::string path_;
};
