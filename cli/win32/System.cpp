#include "cli/System.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "cli/Catalogue.h"
#include "cli/Encoding.h"
#include "rtl/win32/Utf16.h"

namespace cli::sys {

namespace {

HANDLE Handle(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// A console shows characters, not bytes: our text is UTF-8, and bytes that
// are not (a Windows-1252 file's rows) are shown as Windows-1252. A character
// cut between two writes waits for its end.
struct ConsoleText {
    std::string pending;
    long Write(HANDLE console, const char* bytes, std::size_t size) {
        std::string text = pending;
        text.append(bytes, size);
        pending.clear();
        std::string utf8;
        std::size_t i = 0;
        while (i < text.size()) {
            const std::string_view rest(text.data() + i, text.size() - i);
            const std::size_t valid = ValidUtf8Prefix(rest);
            utf8.append(rest.substr(0, valid));
            i += valid;
            if (i == text.size())
                break;
            if (ValidUtf8Prefix(rest.substr(valid), true) == rest.size() - valid) {
                pending.assign(rest.substr(valid)); // the start of a character
                break;
            }
            AppendUtf8(utf8, std::string_view(text.data() + i, 1), Encoding::Windows1252);
            ++i;
        }
        const std::wstring wide = rtl::Wide(utf8);
        DWORD written = 0;
        for (std::size_t done = 0; done < wide.size(); done += written) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) || written == 0) {
                errno = EIO;
                return -1;
            }
        }
        return static_cast<long>(size);
    }
};

ConsoleText g_console[3];
Catalogue g_catalogue;

// ntdll's query, which answers on handles that kernel32's queries refuse.
using NtQueryFile = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
NtQueryFile NtQuery() {
    static const NtQueryFile query = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        const FARPROC found = ntdll != nullptr ? GetProcAddress(ntdll, "NtQueryInformationFile") : nullptr;
        return reinterpret_cast<NtQueryFile>(reinterpret_cast<void (*)()>(found));
    }();
    return query;
}

// When standard output is a file that cannot be told apart from an input,
// the input is watched instead: reading more than it held when opened means
// the output is going into it, and would grow it until the disk is full.
struct Watch {
    bool on = false;
    std::uint64_t left = 0; // bytes it held, less those read
};
std::vector<Watch> g_watch;
bool g_inputLooked = false;

void WatchIfNeeded(int fd) {
    if (fd < 0)
        return;
    if (g_watch.size() <= static_cast<std::size_t>(fd))
        g_watch.resize(static_cast<std::size_t>(fd) + 1);
    Watch& watch = g_watch[static_cast<std::size_t>(fd)];
    watch = {};
    const HANDLE out = Handle(kStandardOutput);
    LARGE_INTEGER size;
    if (out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_DISK || GetFileType(Handle(fd)) != FILE_TYPE_DISK ||
        (Identify(kStandardOutput).known && Identify(fd).known) || !GetFileSizeEx(Handle(fd), &size))
        return;
    watch = {true, static_cast<std::uint64_t>(size.QuadPart)};
}

} // namespace

void Start() {
    for (int fd : {kStandardInput, kStandardOutput, kStandardError})
        _setmode(fd, _O_BINARY);
}

std::vector<std::string> Arguments(int argc, char** argv) {
    int n = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
    if (wide == nullptr)
        return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < n; ++i)
        arguments.push_back(rtl::Utf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

int OpenForReading(const std::string& path) {
    const int fd = _wopen(rtl::Wide(path).c_str(), _O_RDONLY | _O_BINARY);
    WatchIfNeeded(fd);
    return fd;
}

void Close(int fd) {
    if (fd >= 0 && static_cast<std::size_t>(fd) < g_watch.size())
        g_watch[static_cast<std::size_t>(fd)] = {};
    _close(fd);
}

long Read(int fd, char* buffer, std::size_t size) {
    if (fd == kStandardInput && !g_inputLooked) {
        g_inputLooked = true; // `< f.csv >> f.csv`
        WatchIfNeeded(fd);
    }
    const int n = _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    // A pipe whose writer has gone is the end of the input.
    if (n < 0 && GetLastError() == ERROR_BROKEN_PIPE)
        return 0;
    if (n > 0 && static_cast<std::size_t>(fd) < g_watch.size() && g_watch[static_cast<std::size_t>(fd)].on) {
        Watch& watch = g_watch[static_cast<std::size_t>(fd)];
        if (static_cast<std::uint64_t>(n) > watch.left) {
            errno = kInputGrew;
            return -1;
        }
        watch.left -= static_cast<std::uint64_t>(n);
    }
    return n;
}

long Write(int fd, const char* bytes, std::size_t size) {
    DWORD mode;
    if (fd >= kStandardOutput && fd <= kStandardError && GetConsoleMode(Handle(fd), &mode))
        return g_console[fd].Write(Handle(fd), bytes, size);
    // The handle itself, so that the reason of a failure is Windows' own.
    DWORD written = 0;
    if (WriteFile(Handle(fd), bytes, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &written, nullptr))
        return static_cast<long>(written);
    switch (GetLastError()) {
    case ERROR_NO_DATA: // the reader of a pipe went away: as on POSIX systems
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED: errno = EPIPE; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    default: errno = EIO; break;
    }
    return -1;
}

// A file is told by its number and its creation time, not by its volume's
// serial: a handle that Wine hands down from a POSIX shell (`>> f.csv` in bash)
// tells its number (FileIdInfo, FileInternalInformation) but not its volume,
// nor anything to GetFileInformationByHandle. Two files of two volumes with
// one number are still told apart by their creation times.
// FileIdInfo and its record, which the headers name only from Windows 8 on
// (we build for Windows 7, where the query fails and ntdll answers).
struct TFileIdInfo {
    ULONGLONG VolumeSerialNumber;
    FILE_ID_128 FileId;
};
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

FileId Identify(int fd) {
    const HANDLE h = Handle(fd);
    if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK)
        return {};
    std::uint64_t number = 0, created = 0;
    TFileIdInfo id;
    FILE_BASIC_INFO basic;
    const auto query = NtQuery();
    IO_STATUS_BLOCK io;
    if (GetFileInformationByHandleEx(h, kFileIdInfo, &id, sizeof id)) {
        std::uint64_t half[2];
        std::memcpy(half, id.FileId.Identifier, sizeof half);
        number = half[0] ^ half[1]; // NTFS numbers fit in the first half
    } else if (query == nullptr || query(h, &io, &number, sizeof number, FileInternalInformation) != 0) {
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(h, &info))
            return {};
        number = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    }
    // A handle opened for writing only may not read attributes: a handle of
    // its own that may.
    bool told = GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) ||
                (query != nullptr && query(h, &io, &basic, sizeof basic, FileBasicInformation) == 0);
    if (!told) {
        const HANDLE again =
            ReOpenFile(h, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
        if (again != INVALID_HANDLE_VALUE) {
            told = GetFileInformationByHandleEx(again, FileBasicInfo, &basic, sizeof basic);
            CloseHandle(again);
        }
    }
    if (!told)
        return {};
    created = static_cast<std::uint64_t>(basic.CreationTime.QuadPart);
    return {true, true, created, number};
}

// French when Windows shows itself in French; the catalogue is a resource of
// the program.
void StartMessages() {
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_FRENCH)
        return;
    const HRSRC found = FindResourceW(nullptr, L"IRG_FR_MO", MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes != nullptr)
        g_catalogue = Catalogue({static_cast<const char*>(bytes), SizeofResource(nullptr, found)});
}

const char* Translate(const char* message) { return g_catalogue.Translate(message); }

} // namespace cli::sys
