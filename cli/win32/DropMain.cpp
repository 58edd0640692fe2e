// irg2008-paie.exe: the batch tool for a payroll file dropped on its shortcut
// or sent to it ("Send to"). Explorer starts it with the files' paths and no
// console, so it is a window program that opens no window: each file's
// computed sheet is written beside it ("paie IRG.csv", never over an existing
// file), then one message box tells, for each, the column taken, the rows,
// the rows not valid and the total.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/CsvMode.h"
#include "cli/Escape.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/PaieBox.h"
#include "cli/PaieColumn.h"
#include "cli/System.h"
#include "rtl/X87.h"
#include "rtl/win32/Utf16.h"

namespace {

using namespace cli;

constexpr wchar_t kCaption[] = L"Calcul I.R.G 2008";

// Windows' own words for an error, in the user's language, without the
// final full stop.
std::string SystemError(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string said = n != 0 ? rtl::Utf8(text) : Format(_("error %lu"), static_cast<unsigned long>(code));
    LocalFree(text);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.'))
        said.pop_back();
    return said;
}

// "C:\Paie\Février.csv" gives "Février.csv".
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "C:\Paie\Février.csv" gives "C:\Paie\Février IRG.csv", or "Février IRG (2).csv"
// and so on when that file is there; the file is created here, so that no
// other run takes the name meanwhile. Its descriptor, or -1 with the reason.
int CreateSheet(const std::wstring& input, std::wstring& name, DWORD& error) {
    const std::size_t slash = input.find_last_of(L"\\/");
    const std::size_t dot = input.find_last_of(L'.');
    const std::wstring stem = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
                                  ? input.substr(0, dot)
                                  : input;
    error = ERROR_FILE_EXISTS;
    for (int n = 1; n < 100; ++n) {
        name = stem + L" IRG" + (n == 1 ? L"" : L" (" + std::to_wstring(n) + L")") + L".csv";
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS)
            return -1;
    }
    return -1;
}

// The start of a file, as much as the batch tool looks at to decide how to
// read it: 0, or Windows' error.
DWORD ReadStart(const std::string& path, std::string& start, bool& whole) {
    const int fd = sys::OpenForReading(path);
    if (fd < 0)
        return static_cast<DWORD>(_doserrno);
    start.assign(std::size_t{64} << 10, '\0');
    std::size_t size = 0;
    long n = 0;
    while (size < start.size() && (n = sys::Read(fd, start.data() + size, start.size() - size)) > 0)
        size += static_cast<std::size_t>(n);
    const DWORD error = n < 0 ? static_cast<DWORD>(_doserrno) : 0;
    sys::Close(fd);
    start.resize(size);
    whole = n == 0;
    return error;
}

// "«Nom», «Salaire», «Prime»", at most a line's worth.
std::string NameList(const std::vector<std::string>& names, const std::vector<std::size_t>& which) {
    std::string list;
    std::size_t shown = 0;
    for (std::size_t i : which) {
        if (shown == 8 || list.size() > 100) {
            const std::size_t more = which.size() - shown;
            list += more == 1 ? std::string(_(" and 1 more")) : Format(_(" and %zu more"), more);
            break;
        }
        std::string name = names[i];
        if (name.size() > 40) {
            std::size_t end = 40;
            while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
                --end; // not inside a character
            name = name.substr(0, end) + "...";
        }
        list += (shown == 0 ? "" : ", ") + Format(_("'%s'"), name.c_str());
        ++shown;
    }
    return list;
}

// Why no column was taken, and how to settle it in the sheet.
std::string NoColumn(const std::vector<std::string>& names, const PaieColumn& choice) {
    if (!choice.tied.empty())
        return Format(_("several columns may hold the taxable amount: %s. Rename the others so that their names "
                        "hold neither \"imposable\" nor \"assiette\" (e.g. \"Prime non imposable\"), then drop "
                        "the file again."),
                      NameList(names, choice.tied).c_str());
    std::vector<std::size_t> all(names.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    return Format(_("no column names the taxable amount (columns: %s). Name it \"Salaire imposable\" in the "
                    "sheet's first line, then drop the file again."),
                  NameList(names, all).c_str());
}

// The computed sheet, written through its handle so that a failure keeps
// Windows' own reason.
class SheetWriter final : public Writer {
public:
    explicit SheetWriter(int fd) : fd_(fd) {}
    long Write(const char* bytes, std::size_t size) override {
        DWORD written = 0;
        if (WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), bytes,
                      static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &written, nullptr))
            return static_cast<long>(written);
        error_ = GetLastError();
        errno = EIO;
        return -1;
    }
    sys::FileId Identify() const override { return sys::Identify(fd_); }
    DWORD Error() const { return error_; }

private:
    int fd_;
    DWORD error_ = 0;
};

// What a run says, kept for the box as far as it shows it.
class BoxMessages final : public CsvMessages {
public:
    explicit BoxMessages(PaieBox& box) : box_(box) {}
    void Row(std::string_view, std::uint64_t row, std::string_view text) override {
        if (box_.ShowsRow())
            box_.Row(Format(_("row %llu: %s"), static_cast<unsigned long long>(row), std::string(text).c_str()));
        else
            box_.Row({});
    }
    void Note(std::string_view text) override {
        if (notes_.size() < 2)
            notes_.emplace_back(text);
    }
    void Totals(std::string_view) override {}
    void Stop(std::string_view text, bool) override {
        if (stop_.empty())
            stop_ = text;
    }
    const std::string& Stopped() const { return stop_; }
    // The first words about the run, after the file's own lines.
    void Notes() const {
        for (const std::string& note : notes_)
            box_.Line(note);
    }

private:
    PaieBox& box_;
    std::vector<std::string> notes_;
    std::string stop_;
};

struct Outcome {
    int status = kAllValid;
    bool sheet = false;
};

// One dropped file: its sheet beside it, and what the box says of it.
Outcome Drop(const std::string& path, PaieBox& box) {
    const std::string name = BaseName(path);
    const BoxMessages* run = nullptr;
    auto refuse = [&](int status, std::string why) {
        // The run names the file by its path, which the box has just named.
        const std::string display = Escaped(path);
        if (why.rfind(display + ": ", 0) == 0)
            why.erase(0, display.size() + 2);
        else if (const std::size_t at = why.find(display); at != std::string::npos)
            why.replace(at, display.size(), name);
        box.Line(Format(_("%s: no sheet written: %s"), name.c_str(), why.c_str()));
        if (run != nullptr)
            run->Notes();
        box.EndFile(false);
        return Outcome{status, false};
    };
    Options options;
    options.csv = true;
    options.operands = {path};
    std::string start;
    bool whole = false;
    if (const DWORD error = ReadStart(path, start, whole))
        return refuse(kInputOutputError, SystemError(error));
    // No names at all (an empty file, UTF-16 text): the run says what it is.
    const std::vector<std::string> names = HeaderNames(start, whole);
    const PaieColumn choice = ChoosePaieColumn(names);
    if (choice.index == PaieColumn::kNone && !names.empty())
        return refuse(kUsageError, NoColumn(names, choice));
    if (choice.index != PaieColumn::kNone)
        options.column = names[choice.index];
    std::string().swap(start);

    std::wstring sheet;
    DWORD error = 0;
    const int out = CreateSheet(rtl::Wide(path), sheet, error);
    if (out < 0)
        return refuse(kInputOutputError, Format(_("cannot create the sheet beside it: %s"), SystemError(error).c_str()));
    SheetWriter writer(out);
    BoxMessages said(box);
    run = &said;
    CsvSummary summary;
    const int status = RunCsv(options, {&writer, &said}, &summary);
    _close(out);
    if (status == kUsageError || status == kInputOutputError) {
        DeleteFileW(sheet.c_str()); // nothing or a part: no sheet to trust
        if (writer.Error() != 0)
            return refuse(status, Format(_("cannot write the sheet beside it: %s"), SystemError(writer.Error()).c_str()));
        return refuse(status, said.Stopped());
    }
    box.Line(Format(_("%s: sheet '%s' written beside it"), name.c_str(), BaseName(rtl::Utf8(sheet.c_str())).c_str()));
    if (choice.index != PaieColumn::kNone)
        box.Line(Format(_("Taxable column: '%s'"), names[choice.index].c_str()));
    if (!summary.files.empty()) {
        const SheetFormat& format = summary.files.front().format;
        const std::string separator(1, format.separator);
        if (!format.separatorFound)
            box.Line(Format(_("Decimal separator: '%s' (no amount of the file shows one)"), separator.c_str()));
        else if (format.separatorFrom.row != 0)
            box.Line(Format(_("Decimal separator: '%s' (row %llu: '%s')"), separator.c_str(),
                            static_cast<unsigned long long>(format.separatorFrom.row),
                            format.separatorFrom.what.c_str()));
        else
            box.Line(Format(_("Decimal separator: '%s'"), separator.c_str()));
    }
    box.Line(Format(_("Rows: %llu; not valid: %llu"), summary.rows, summary.invalid));
    box.Line(Format(_("Total I.R.G: %s"), summary.totalTax.c_str()));
    said.Notes();
    box.EndFile(true);
    return {status, true};
}

} // namespace

int main(int argc, char** argv) {
    sys::Start();
    rtl::x87::Initialise();
    sys::StartMessages();
    const std::vector<std::string> arguments = sys::Arguments(argc, argv);
    if (arguments.size() < 2) {
        MessageBoxW(nullptr,
                    rtl::Wide(_("Drop a payroll file (CSV) on this shortcut, or send it here with \"Send to\": the "
                                "sheet with the I.R.G of each row is written beside it."))
                        .c_str(),
                    kCaption, MB_OK | MB_ICONINFORMATION);
        return kUsageError;
    }
    PaieBox box;
    int worst = kAllValid;
    bool missing = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const Outcome outcome = Drop(arguments[i], box);
        worst = std::max(worst, outcome.status);
        missing = missing || !outcome.sheet;
    }
    const UINT icon = missing ? MB_ICONERROR : worst != kAllValid ? MB_ICONWARNING : MB_ICONINFORMATION;
    MessageBoxW(nullptr, rtl::Wide(box.Text()).c_str(), kCaption, MB_OK | icon);
    return worst;
}
