#include "vcl/qt/ApplicationPrivate.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace vcl::qt::app_detail {

// MAINICON, compiled into the program at several sizes. Decoding it costs
// the start-up several milliseconds, so it comes after the first paint.
void SetProgramIcon() {
    const QDir icons(QStringLiteral(":/MAINICON"));
    if (!icons.exists() || !QApplication::windowIcon().isNull())
        return;
    QIcon icon;
    for (const QString& file : icons.entryList(QDir::Files)) {
        // Read as PNG, the one format they come in: left to guess, Qt
        // loads every image format plugin to ask it first.
        QImageReader reader(icons.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        if (const QImage image = reader.read(); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
}

} // namespace vcl::qt::app_detail
