// The fatal report: an error outside any event (during start-up, or one
// that escaped every guard) ends the program with a box that names the
// error, the module and the offset it was raised at, then exit code 1.
//
// Its full-stop rule differs from the error box's on purpose: see ErrorBox.cpp.
#include "vcl/Application.h"

#include "rtl/Exception.h"
#include "vcl/ApplicationPrivate.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <memory>
#include <typeinfo>

namespace vcl {

using namespace app_detail;

namespace {

const char* const kFatalCaption = "Erreur d'application";

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

} // namespace

QString TApplication::FatalText(std::exception_ptr error) {
    std::string className;
    std::string message;
    const void* address = nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Exception& e) {
        className = e.ClassName();
        message = e.Message();
        address = e.RaiseAddress();
    } catch (const std::exception& e) {
        className = Demangle(typeid(e).name());
        message = e.what();
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        className = type != nullptr ? Demangle(type->name()) : std::string("Exception");
        message = kUnknownError;
    }

    // Without a raise address the error still belongs to this program.
    QString module = QStringLiteral("?");
    std::uintptr_t offset = 0;
    Dl_info info{};
    if (::dladdr(address != nullptr ? address : static_cast<const void*>(&kFatalCaption), &info) != 0 &&
        info.dli_fname != nullptr) {
        module = QFileInfo(QFile::decodeName(info.dli_fname)).fileName();
        if (address != nullptr)
            offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    // Not WithFullStop: this box stops every message that lacks one.
    if (!message.empty() && message.back() != '.')
        message += '.';

    QString text = QStringLiteral("Exception %1 dans le module %2 à %3.\n%4")
                       .arg(QString::fromStdString(className), module,
                            QStringLiteral("%1").arg(static_cast<qulonglong>(offset), 8, 16, QLatin1Char('0')).toUpper(),
                            QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    constexpr qsizetype kMaxText = 1023;
    if (text.size() > kMaxText)
        text.truncate(text.at(kMaxText - 1).isHighSurrogate() ? kMaxText - 1 : kMaxText);
    return text;
}

void TApplication::FatalHandler() {
    static bool inside = false;
    std::exception_ptr error = std::current_exception();
    if (inside || !error)
        std::abort();
    inside = true;
    const QString text = FatalText(error);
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

} // namespace vcl
