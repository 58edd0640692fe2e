// The fatal report: an error outside any event (during start-up, or one
// that escaped every guard) ends the program with a box that names the
// error, the module and the offset it was raised at, then exit code 1. The
// text is the core's (TApplication::FatalText); the module is found here.
#include "vcl/core/Application.h"

#include "vcl/qt/Application.h"
#include "vcl/qt/ApplicationPrivate.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace vcl::qt {

QString FatalText(std::exception_ptr error) {
    const core::TApplication::TErrorDescription described = core::TApplication::DescribeError(error);
    // Without a raise address the error still belongs to this program.
    std::string module = "?";
    std::uintptr_t offset = 0;
    Dl_info info{};
    if (::dladdr(described.address != nullptr ? described.address
                                              : reinterpret_cast<const void*>(&core::TApplication::kFatalCaption),
                 &info) != 0 &&
        info.dli_fname != nullptr) {
        module = QFileInfo(QFile::decodeName(info.dli_fname)).fileName().toStdString();
        if (described.address != nullptr)
            offset = reinterpret_cast<std::uintptr_t>(described.address) -
                     reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    return QString::fromStdString(
        core::TApplication::FatalText(described.className, module, offset, described.message));
}

} // namespace vcl::qt

namespace vcl::core {

using namespace vcl::qt::app_detail;

void TApplication::FatalHandler() {
    static bool inside = false;
    std::exception_ptr error = std::current_exception();
    if (inside || !error)
        std::abort();
    inside = true;
    const QString text = qt::FatalText(error);
    if (qtApp != nullptr && QThread::currentThread() == qtApp->thread()) {
        SetProgramIcon(); // the box may come before the first paint
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kFatalCaption), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } else {
        std::fprintf(stderr, "%s: %s\n", kFatalCaption, text.toLocal8Bit().constData());
        std::_Exit(1);
    }
    exitCode = 1;
    Exit();
}

} // namespace vcl::core
