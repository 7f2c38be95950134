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
        Append,     // open or create, write at the end
        CreateNew,  // create; fails if the path exists
    };

    static std::unique_ptr<FileWriter> open(const std::string& path, Mode mode, std::error_code& error);
    ~FileWriter();  // closes if still open, ignoring failures
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    std::error_code write(std::string_view text);
    std::error_code sync();   // to the disk
    std::error_code close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // Makes the directory entries of `directory` (a rename into it, a new file) durable.
    static std::error_code syncDirectory(const std::string& directory);

private:
    FileWriter(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
};
