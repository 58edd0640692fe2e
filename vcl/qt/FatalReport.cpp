// The fatal report on Qt: the box of an error outside any event (during
// start-up, or one that escaped every guard), and the module an address
// lies in. The handler, its text and the exit code 1 are the core's
// (TApplication::FatalHandler).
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
    return QString::fromStdString(core::TApplication::FatalText(error));
}

core::TModule app_detail::TQtPlatform::ModuleAt(const void* address) {
    core::TModule module;
    Dl_info info{};
    if (::dladdr(address, &info) != 0 && info.dli_fname != nullptr) {
        module.name = QFileInfo(QFile::decodeName(info.dli_fname)).fileName().toStdString();
        module.base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        module.found = true;
    }
    return module;
}

void app_detail::TQtPlatform::ShowFatalBox(const std::string& caption, const std::string& shown,
                                           const std::string& plain) {
    if (qtApp == nullptr || QThread::currentThread() != qtApp->thread()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), QString::fromStdString(plain).toLocal8Bit().constData());
        std::_Exit(1);
    }
    SetProgramIcon(); // the box may come before the first paint
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(shown),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace vcl::qt
