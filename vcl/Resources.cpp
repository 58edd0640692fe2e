/*
 * Maps an upper-cased class name to a resource path and returns the file's whole content; the
 * error quotes the name as the caller spelled it.
 */
#include "vcl/Resources.h"

#include <QFile>
#include <QString>
#include <string>

#include "rtl/Exception.h"

namespace vcl {

QByteArray FindFormResource(std::string_view className) {
    const QString name = QString::fromUtf8(className.data(), static_cast<qsizetype>(className.size()));
    QFile file(QStringLiteral(":/vcl/forms/") + name.toUpper());
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::EResNotFound("Ressource " + std::string(className) + " non trouvée");
    return file.readAll();
}

} // namespace vcl
