#pragma once
// What the batch tool needs of its operating system, in one place: the
// arguments, files, the standard streams and the message catalogue. One
// implementation for POSIX systems (posix/), one for Windows (win32/); the
// rest of the tool is the same on both.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cli::sys {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Once, first thing: the standard streams carry bytes as they are (no CR LF
// translation), and a closed pipe shows as a failed write, not a signal.
void Start();

// The command line as UTF-8 texts, the program's name first.
std::vector<std::string> Arguments(int argc, char** argv);

// A file named in UTF-8, opened for reading: a descriptor, or -1 with errno set.
int OpenForReading(const std::string& path);
void Close(int fd);

// Bytes read (0 at the end) or written, or -1 with errno set; EINTR is the
// caller's to retry. Text written to a console shows as the console's
// characters, whatever its code page.
long Read(int fd, char* buffer, std::size_t size);
long Write(int fd, const char* bytes, std::size_t size);
// Read's error number when an input grows as it is read: standard output goes
// into it, where the two could not be told apart when it was opened.
inline constexpr int kInputGrew = 0x10000;

// What a descriptor is: the same file as another (by volume and file number,
// or whatever else tells files apart where the volume is not told), a regular
// file.
struct FileId {
    bool known = false;
    bool regular = false;
    std::uint64_t volume = 0;
    std::uint64_t number = 0;
    bool operator==(const FileId& o) const { return known && o.known && volume == o.volume && number == o.number; }
};
FileId Identify(int fd);

// Selects the user's language for messages and finds its catalogue.
void StartMessages();
// The user's language's text for an English message (the message itself
// when there is none).
const char* Translate(const char* message);

} // namespace cli::sys
