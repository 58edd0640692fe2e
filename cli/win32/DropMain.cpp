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
#include <string>
#include <vector>

#include "cli/CsvMode.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/PaieBox.h"
#include "cli/PaieColumn.h"
#include "cli/System.h"
#include "cli/win32/Text.h"
#include "rtl/X87.h"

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
    std::string said = n != 0 ? sys::Utf8(text) : Format(_("error %lu"), static_cast<unsigned long>(code));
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
        if (name.size() > 40)
            name = name.substr(0, 40) + "...";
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

// Each line the run wrote on its standard error (fd, read from its start),
// without our name before it, and emptied: a line at a time, at most a box's
// width of it kept.
template <typename Each> void EachLine(int fd, const std::string& display, Each each) {
    _lseek(fd, 0, SEEK_SET);
    std::string line;
    bool cut = false;
    auto end = [&] {
        if (line.rfind("irg2008-cli: ", 0) == 0)
            line.erase(0, 13);
        if (line.rfind(display + ":", 0) == 0)
            line.erase(0, display.size() + 1);
        each(line);
        line.clear();
        cut = false;
    };
    char buffer[4096];
    for (int n; (n = _read(fd, buffer, sizeof buffer)) > 0;) {
        for (int i = 0; i < n; ++i) {
            if (buffer[i] == '\n')
                end();
            else if (line.size() < display.size() + PaieBox::kLineBytes + 16)
                line += buffer[i];
            else
                cut = true;
        }
    }
    if (!line.empty() || cut)
        end();
    _chsize(fd, 0);
    _lseek(fd, 0, SEEK_SET);
}

struct Outcome {
    int status = kAllValid;
    bool sheet = false;
};

// One dropped file: its sheet beside it, and what the box says of it.
Outcome Drop(const std::string& path, int said, PaieBox& box) {
    const std::string name = BaseName(path);
    auto refuse = [&](int status, const std::string& why) {
        box.Line(Format(_("%s: no sheet written: %s"), name.c_str(), why.c_str()));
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
    const std::vector<std::string> names = HeaderNames(start, whole);
    const PaieColumn choice = ChoosePaieColumn(names);
    if (choice.index == PaieColumn::kNone)
        return refuse(kUsageError, NoColumn(names, choice));
    options.column = names[choice.index];
    std::string().swap(start);

    std::wstring sheet;
    DWORD error = 0;
    const int out = CreateSheet(sys::Wide(path), sheet, error);
    if (out < 0)
        return refuse(kInputOutputError, Format(_("cannot create the sheet beside it: %s"), SystemError(error).c_str()));
    _dup2(out, sys::kStandardOutput);
    _close(out);
    CsvSummary summary;
    const int status = RunCsv(options, &summary);
    _close(sys::kStandardOutput);
    if (status == kUsageError || status == kInputOutputError) {
        DeleteFileW(sheet.c_str()); // nothing or a part: no sheet to trust
        std::string why;
        if (said >= 0)
            EachLine(said, path, [&](const std::string& line) {
                if (why.empty())
                    why = line;
            });
        return refuse(status, why);
    }
    box.Line(Format(_("%s: sheet '%s' written beside it"), name.c_str(), BaseName(sys::Utf8(sheet.c_str())).c_str()));
    box.Line(Format(_("Taxable column: '%s'"), names[choice.index].c_str()));
    box.Line(Format(_("Rows: %llu; not valid: %llu"), summary.rows, summary.invalid));
    box.Line(Format(_("Total I.R.G: %s"), summary.totalTax.c_str()));
    if (said >= 0)
        EachLine(said, path, [&](const std::string& line) { box.Row(line); });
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
                    sys::Wide(_("Drop a payroll file (CSV) on this shortcut, or send it here with \"Send to\": the "
                                "sheet with the I.R.G of each row is written beside it."))
                        .c_str(),
                    kCaption, MB_OK | MB_ICONINFORMATION);
        return kUsageError;
    }
    // Messages go to a temporary file, read back a line at a time for the box.
    wchar_t folder[MAX_PATH + 1], temporary[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, folder);
    GetTempFileNameW(folder, L"irg", 0, temporary);
    const int said = _wopen(temporary, _O_RDWR | _O_BINARY | _O_TRUNC | _O_TEMPORARY);
    if (said >= 0)
        _dup2(said, sys::kStandardError);

    PaieBox box;
    int worst = kAllValid;
    bool missing = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const Outcome outcome = Drop(arguments[i], said, box);
        worst = std::max(worst, outcome.status);
        missing = missing || !outcome.sheet;
    }
    const UINT icon = missing ? MB_ICONERROR : worst != kAllValid ? MB_ICONWARNING : MB_ICONINFORMATION;
    MessageBoxW(nullptr, sys::Wide(box.Text()).c_str(), kCaption, MB_OK | icon);
    return worst;
}
