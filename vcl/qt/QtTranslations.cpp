#include "vcl/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vcl::qt {

void LoadQtTranslations() {
    // The languages the user asked for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
    // in order; none found is no error: the texts stay in English.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace vcl::qt
