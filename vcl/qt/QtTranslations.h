#pragma once
// Qt's own texts (a field's context menu, a box's buttons) in the user's
// language, from the translations Qt installs beside itself.

namespace vcl::qt {

// Once, after the QApplication exists and before the first window.
void LoadQtTranslations();

} // namespace vcl::qt
