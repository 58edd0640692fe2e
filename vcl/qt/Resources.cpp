// Stored form definitions on this backend: Qt resources, compiled in under
// ":/vcl/forms/<NAME>" (the core names them: the class in upper case).
#include <QFile>
#include <QString>
#include <string>

#include "vcl/qt/Controls.h"

namespace vcl::qt {

std::optional<std::string> FormResource(std::string_view name) {
    QFile file(QStringLiteral(":/vcl/forms/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

} // namespace vcl::qt
