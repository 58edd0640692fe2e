// irg2008-paie.exe: the batch tool for a payroll file dropped on its shortcut
// or sent to it ("Send to"). Explorer starts it with the files' paths and no
// console, so it is a window program that opens no window: each file's
// computed sheet is written beside it ("paie IRG.csv", never over an existing
// file), then one message box tells the rows, the rows not valid and the total.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/CsvMode.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/PaieColumn.h"
#include "cli/System.h"
#include "cli/win32/Text.h"
#include "rtl/X87.h"

namespace {

using namespace cli;

constexpr wchar_t kCaption[] = L"Calcul I.R.G 2008";

// "C:\Paie\Février.csv" gives "C:\Paie\Février IRG.csv", or "Février IRG (2).csv"
// and so on when that file is there; the file is created here, so that no
// other run takes the name meanwhile. Its descriptor, or -1.
int CreateSheet(const std::wstring& input, std::wstring& name) {
    const std::size_t slash = input.find_last_of(L"\\/");
    const std::size_t dot = input.find_last_of(L'.');
    const std::wstring stem = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
                                  ? input.substr(0, dot)
                                  : input;
    for (int n = 1; n < 100; ++n) {
        name = stem + L" IRG" + (n == 1 ? L"" : L" (" + std::to_wstring(n) + L")") + L".csv";
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
        if (GetLastError() != ERROR_FILE_EXISTS)
            return -1;
    }
    return -1;
}

// The start of a file, as much as the batch tool looks at to decide how to
// read it; false when it cannot be read (the run then says why).
bool ReadStart(const std::string& path, std::string& start, bool& whole) {
    const int fd = sys::OpenForReading(path);
    if (fd < 0)
        return false;
    start.assign(std::size_t{64} << 10, '\0');
    std::size_t size = 0;
    long n = 0;
    while (size < start.size() && (n = sys::Read(fd, start.data() + size, start.size() - size)) > 0)
        size += static_cast<std::size_t>(n);
    sys::Close(fd);
    start.resize(size);
    whole = n == 0;
    return n >= 0;
}

// "«Nom», «Salaire», «Prime»", at most a line's worth.
std::string NameList(const std::vector<std::string>& names, const std::vector<std::size_t>& which) {
    std::string list;
    std::size_t shown = 0;
    for (std::size_t i : which) {
        if (shown == 12 || list.size() > 300) {
            list += Format(_(" and %zu more"), which.size() - shown);
            break;
        }
        std::string name = names[i];
        if (name.size() > 60)
            name = name.substr(0, 60) + "...";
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

// What the run said on its standard error, without our name before each line,
// at most `lines` lines.
std::string Said(int fd, int lines) {
    std::string text;
    _lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (int n; (n = _read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    _chsize(fd, 0);
    _lseek(fd, 0, SEEK_SET);
    std::string shown;
    std::size_t at = 0;
    for (int i = 0; i < lines && at < text.size(); ++i) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.rfind("irg2008-cli: ", 0) == 0)
            line.erase(0, 13);
        shown += line + "\n";
        at = end + 1;
    }
    if (at < text.size())
        shown += "...\n";
    return shown;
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
    // Messages go to a temporary file, to be shown in the box.
    wchar_t folder[MAX_PATH + 1], temporary[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, folder);
    GetTempFileNameW(folder, L"irg", 0, temporary);
    const int said = _wopen(temporary, _O_RDWR | _O_BINARY | _O_TRUNC | _O_TEMPORARY);
    if (said >= 0)
        _dup2(said, sys::kStandardError);

    std::string text;
    int worst = kAllValid;
    UINT icon = MB_ICONINFORMATION;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring input = sys::Wide(arguments[i]);
        Options options;
        options.csv = true;
        options.operands = {arguments[i]};
        std::string start;
        bool whole = false;
        if (ReadStart(arguments[i], start, whole)) {
            const std::vector<std::string> names = HeaderNames(start, whole);
            const PaieColumn choice = ChoosePaieColumn(names);
            if (choice.index == PaieColumn::kNone) {
                text += Format(_("%s: no sheet written: %s"), arguments[i].c_str(), NoColumn(names, choice).c_str()) +
                        "\n\n";
                worst = std::max(worst, int{kUsageError});
                icon = MB_ICONERROR;
                continue;
            }
            options.column = names[choice.index];
        }
        std::wstring sheet;
        const int out = CreateSheet(input, sheet);
        if (out < 0) {
            text += Format(_("%s: cannot write the computed sheet beside it"), arguments[i].c_str()) + "\n\n";
            worst = kInputOutputError;
            icon = MB_ICONERROR;
            continue;
        }
        _dup2(out, sys::kStandardOutput);
        _close(out);
        CsvSummary summary;
        const int status = RunCsv(options, &summary);
        _close(sys::kStandardOutput);
        const std::string messages = said >= 0 ? Said(said, 8) : std::string();
        if (status == kUsageError || status == kInputOutputError) {
            DeleteFileW(sheet.c_str()); // nothing or a part: no sheet to trust
            text += messages.substr(0, messages.find('\n')) + "\n\n";
            icon = MB_ICONERROR;
        } else {
            text += Format(_("%s: %llu rows computed (column '%s') into '%s'.\nRows not valid: %llu\nTotal I.R.G: %s"),
                           arguments[i].c_str(), summary.rows, summary.column.c_str(), sys::Utf8(sheet.c_str()).c_str(),
                           summary.invalid, summary.totalTax.c_str()) +
                    "\n";
            if (summary.invalid != 0) {
                text += "\n" + messages;
                if (icon == MB_ICONINFORMATION)
                    icon = MB_ICONWARNING;
            }
            text += "\n";
        }
        worst = std::max(worst, status);
    }
    MessageBoxW(nullptr, sys::Wide(text.substr(0, text.size() - 1)).c_str(), kCaption, MB_OK | icon);
    return worst;
}
