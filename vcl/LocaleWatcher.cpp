/*
 * Turns PropertiesChanged notices for the locale1 object into one Qt signal carrying two locale
 * values. The slot takes the new value from the notice when it is there, and otherwise sends an
 * asynchronous Get whose reply arrives later through the event loop. Both routes end in Report,
 * which unpacks the list and lets Split pick out the entries. Nothing is remembered between
 * notices, so the signal goes out even when both values are as before.
 */
#include "vcl/LocaleWatcher.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vcl {

namespace {
const QString kService = QStringLiteral("org.freedesktop.locale1");
const QString kPath = QStringLiteral("/org/freedesktop/locale1");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLocale = QStringLiteral("Locale");
} // namespace

TLocaleWatcher::TLocaleWatcher(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    // No sender filter: the notice is matched by path and interface, whoever
    // owns the locale service on this bus.
    if (bus_.isConnected())
        listening_ = bus_.connect(QString(), kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                                  SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
}

QDBusConnection TLocaleWatcher::DefaultBus() {
    const QString address = qEnvironmentVariable("IRG2008_LOCALE_BUS_ADDRESS");
    // The fixed connection name makes a repeated call share the connection already open under it.
    if (!address.isEmpty())
        return QDBusConnection::connectToBus(address, QStringLiteral("irg2008-locale"));
    return QDBusConnection::systemBus();
}

void TLocaleWatcher::Split(const QStringList& entries, QString& lcNumeric, QString& lang) {
    lcNumeric.clear();
    lang.clear();
    for (const QString& entry : entries) {
        // 11 is the length of "LC_NUMERIC=" and 5 that of "LANG=", so "LANG=fr_FR.UTF-8" gives
        // "fr_FR.UTF-8". If a key comes twice, the last entry wins.
        if (entry.startsWith(QLatin1String("LC_NUMERIC=")))
            lcNumeric = entry.mid(11);
        else if (entry.startsWith(QLatin1String("LANG=")))
            lang = entry.mid(5);
    }
}

void TLocaleWatcher::PropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                       const QStringList& invalidated) {
    // The subscription does not filter on this argument, so other interfaces' changes at the same
    // path arrive here too.
    if (interfaceName != kService)
        return;
    if (auto it = changed.find(kLocale); it != changed.end()) {
        Report(*it);
    } else if (invalidated.contains(kLocale)) {
        // Only told that it changed: ask for the new value without blocking.
        QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
        get << kService << kLocale;
        auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            QDBusPendingReply<QDBusVariant> reply = *w;
            if (!reply.isError())
                Report(reply.value().variant());
            w->deleteLater();
        });
    }
}

void TLocaleWatcher::Report(const QVariant& localeValue) {
    QStringList entries;
    // A value still in its D-Bus form needs the cast; toStringList would give an empty list for
    // it.
    if (localeValue.userType() == qMetaTypeId<QDBusArgument>())
        entries = qdbus_cast<QStringList>(localeValue.value<QDBusArgument>());
    else
        entries = localeValue.toStringList();
    QString lcNumeric, lang;
    Split(entries, lcNumeric, lang);
    emit LocaleChanged(lcNumeric, lang);
}

} // namespace vcl
