// Stored form definitions on this backend: Qt resources, compiled in under
// ":/vcl/forms/<CLASS NAME IN UPPER CASE>".
#include <QFile>
#include <QString>
#include <string>

#include "rtl/Exception.h"
#include "vcl/qt/Controls.h"

namespace vcl::qt {

std::string FormResource(std::string_view className) {
    const QString name = QString::fromUtf8(className.data(), static_cast<qsizetype>(className.size()));
    QFile file(QStringLiteral(":/vcl/forms/") + name.toUpper());
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::EResNotFound("Ressource " + std::string(className) + " non trouvée");
    return file.readAll().toStdString();
}

} // namespace vcl::qt
