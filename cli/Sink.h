#pragma once
// Where bytes go (a file descriptor, or a caller's own target), and a buffer
// in front of it. Large pieces bypass the buffer. After the first failed write
// everything else is dropped and the error number kept.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "cli/System.h"

namespace cli {

class Writer {
public:
    virtual ~Writer() = default;
    // Bytes written (at least one), or -1 with errno set; EINTR is retried.
    virtual long Write(const char* bytes, std::size_t size) = 0;
    // The file written to, for the guard against writing into an input;
    // unknown by default.
    virtual sys::FileId Identify() const { return {}; }
};

class FdWriter final : public Writer {
public:
    explicit FdWriter(int fd) : fd_(fd) {}
    long Write(const char* bytes, std::size_t size) override { return sys::Write(fd_, bytes, size); }
    sys::FileId Identify() const override { return sys::Identify(fd_); }

private:
    int fd_;
};

class Sink {
public:
    Sink(Writer& writer, std::size_t capacity) : writer_(&writer), capacity_(capacity), buffer_(new char[capacity]) {}
    Sink(int fd, std::size_t capacity)
        : owned_(std::make_unique<FdWriter>(fd)), writer_(owned_.get()), capacity_(capacity), buffer_(new char[capacity]) {}
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    // Room for at least n bytes (n <= capacity) at the returned pointer; Commit what was used.
    char* Reserve(std::size_t n) {
        if (capacity_ - size_ < n)
            Flush();
        return buffer_.get() + size_;
    }
    void Commit(char* end) { size_ = static_cast<std::size_t>(end - buffer_.get()); }

    void Append(std::string_view s) {
        if (s.empty())
            return; // an empty view may have no storage at all
        if (s.size() > capacity_ - size_) {
            Flush();
            if (s.size() > capacity_ / 2) {
                WriteAll(s.data(), s.size());
                return;
            }
        }
        std::memcpy(buffer_.get() + size_, s.data(), s.size());
        size_ += s.size();
    }
    void Append(char c) {
        if (size_ == capacity_)
            Flush();
        buffer_[size_++] = c;
    }

    void Flush() {
        WriteAll(buffer_.get(), size_);
        size_ = 0;
    }

    bool Failed() const { return error_ != 0; }
    const Writer& Target() const { return *writer_; }
    int Error() const { return error_; }

private:
    void WriteAll(const char* p, std::size_t n) {
        while (n != 0 && error_ == 0) {
            const long written = writer_->Write(p, n);
            if (written < 0) {
                if (errno != EINTR)
                    error_ = errno;
                continue;
            }
            p += written;
            n -= static_cast<std::size_t>(written);
        }
    }

    std::unique_ptr<Writer> owned_;
    Writer* writer_;
    std::size_t capacity_;
    std::size_t size_ = 0;
    std::unique_ptr<char[]> buffer_;
    int error_ = 0;
};

} // namespace cli
