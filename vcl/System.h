#pragma once
// The names ui/ writes its form with, on the Qt backend: the object a handler
// receives, the owner a form is made with, and the text type of captions and
// fields with its UTF-8 conversions. The Win32 backend has the same names
// (vcl/win32/include/vcl/System.h), so that Unit1 builds for both.
#include <QObject>
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

namespace vcl {

using TObject = QObject;
using TComponent = QWidget;
using String = QString;

inline std::string ToUtf8(const String& text) { return text.toStdString(); }
inline String FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace vcl
