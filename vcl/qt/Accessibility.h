#pragma once
// What a screen reader is told about our controls: the main window as a frame
// named by its caption, labels and band captions as text to read, a band's
// hint as its description, the error box as an alert; the application's
// 1x1 taskbar window is left out of the tree. An announced label's new text
// (the result) is told as a notification; texts read as whole runs, so that
// a screen reader reads them to the end.
#include <QString>

class QWidget;

namespace vcl::qt {

// Once, after the QApplication exists.
void InstallAccessibility();
// A label's new text as a notification (TBackend::Announce).
void AnnounceText(QWidget* label, const QString& text);

} // namespace vcl::qt
