// TApplication's guard, the same on every platform: the main form, the
// error of an event reported in the error box, errors queued for the loop.
#include "vcl/core/Application.h"

#include <memory>

#include "rtl/Exception.h"
#include "vcl/core/Forms.h"

namespace vcl::core {

TApplication* Application = nullptr;
const char* const TApplication::kFatalCaption = "Erreur d'application";
const char* const TApplication::kUnknownError = "Erreur inconnue";

// Only the first form given becomes the main form. A later CreateForm call returns here and its
// clearRef is dropped.
void TApplication::SetMainForm(TForm* form, std::function<void()> clearRef) {
    if (mainForm_ != nullptr || form == nullptr)
        return;
    mainForm_ = form;
    clearFormRef_ = std::move(clearRef);
}

void TApplication::FormDestroyed(const TForm* form) {
    if (form != nullptr && form == mainForm_)
        mainForm_ = nullptr;
}

// Needs a current exception: outside a catch block it returns at once. The outer try is there
// because ReportError may itself throw, and an exception leaving a noexcept method would end the
// process.
void TApplication::HandleException(TObject*) noexcept {
    std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ReportError(e);
        } catch (...) {
            ReportError(rtl::Exception(kUnknownError));
        }
    } catch (...) {
        // The report itself failed (out of memory): the loop must go on.
    }
}

// Keeps a copy, since the caller's error may be gone when the loop gets to it. A foreign exception
// is rebuilt around its what() text, which copying it as a plain std::exception would lose.
void TApplication::QueueError(const std::exception& error) {
    try {
        if (const auto* own = dynamic_cast<const rtl::Exception*>(&error))
            queued_.push_back(std::make_exception_ptr(*own));
        else
            queued_.push_back(std::make_exception_ptr(rtl::Exception(error.what())));
        WakeUp();
    } catch (...) {
    }
}

void TApplication::DeliverQueuedErrors() {
    while (!queued_.empty()) {
        std::exception_ptr error = queued_.front();
        // Removed before it is reported, so a nested call during the report cannot deliver it
        // twice.
        queued_.erase(queued_.begin());
        try {
            std::rethrow_exception(error);
        } catch (...) {
            HandleException(nullptr);
        }
    }
}

void TApplication::ReportError(const std::exception& error) {
    // Comes before the EAbort test, so a silent abort cancels the capture too.
    Backend().CancelMouseCapture();
    if (dynamic_cast<const rtl::EAbort*>(&error) != nullptr)
        return;
    const auto* own = dynamic_cast<const rtl::Exception*>(&error);
    std::string message = own != nullptr ? own->Message() : std::string(error.what());
    // The stop goes on before shortening: "Valeur" becomes "Valeur.", while "Non!" stays, as "!"
    // is below the full stop.
    ShowErrorBox(ErrorBoxText(WithFullStop(std::move(message))));
}

} // namespace vcl::core
