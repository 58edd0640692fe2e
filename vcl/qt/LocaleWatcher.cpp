/*
 * Decides from D-Bus replies whether the system's locale changes concern this user, and passes on
 * those that do. The constructor subscribes to the signals, then asks for the service's owner;
 * that reply, good or bad, starts the read of the system locale, which sets following_. Until then
 * following_ is false and change notices are dropped. The calls do not block, so the object needs
 * a running event loop to get anywhere.
 */
#include "vcl/qt/LocaleWatcher.h"

#include "rtl/DecimalSeparator.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vcl {

namespace {
// Serves both as the service's bus name and as the interface name of its properties.
const QString kService = QStringLiteral("org.freedesktop.locale1");
const QString kPath = QStringLiteral("/org/freedesktop/locale1");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLocale = QStringLiteral("Locale");
const QString kBus = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
} // namespace

TLocaleWatcher::TLocaleWatcher(const QDBusConnection& bus, QObject* parent)
    : TLocaleWatcher(bus, QString::fromStdString(rtl::NumericLocaleName()), parent) {}

TLocaleWatcher::TLocaleWatcher(const QDBusConnection& bus, const QString& userNumeric, QObject* parent)
    : QObject(parent), bus_(bus), userNumeric_(userNumeric) {
    // Without a bus nothing is asked, so SystemLocaleKnown() stays false for good; do not wait for
    // it in that case.
    if (!bus_.isConnected())
        return;
    // The owner is followed before it is asked for, so that no change of
    // owner falls between the answer and the watch.
    bus_.connect(kBus, kBusPath, kBus, QStringLiteral("NameOwnerChanged"), {kService}, QString(), this,
                 SLOT(NameOwnerChanged(QString, QString, QString)));
    // The empty service name lets in notices from every sender; PropertiesChanged then compares
    // each sender with owner_.
    listening_ = bus_.connect(QString(), kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                              SLOT(PropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    QDBusMessage ask = QDBusMessage::createMethodCall(kBus, kBusPath, kBus, QStringLiteral("GetNameOwner"));
    ask << kService;
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QString> reply = *w;
        // No owner: the service starts on demand; reading the locale starts it.
        if (!reply.isError() && owner_.isEmpty())
            owner_ = reply.value();
        ReadSystemLocale();
        w->deleteLater();
    });
}

// The watcher is a child of this object, but the caller must still call deleteLater() on it when
// it finishes, or watchers pile up for the whole run.
QDBusPendingCallWatcher* TLocaleWatcher::AskLocale(const QString& destination) {
    QDBusMessage get = QDBusMessage::createMethodCall(destination, kPath, kProperties, QStringLiteral("Get"));
    get << kService << kLocale;
    return new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
}

void TLocaleWatcher::ReadSystemLocale() {
    connect(AskLocale(kService), &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError()) {
            // The answer comes from whoever owns the name now.
            if (owner_.isEmpty())
                owner_ = reply.reply().service();
            // For example, a user's "fr_FR.UTF-8" and a system entry "LANG=fr_FR.utf8" compare
            // equal, so changes are followed.
            following_ = SameLocale(userNumeric_, NumericOf(Entries(reply.value().variant())));
        }
        // Set after a failed read as well; following_ then stays false and no change is ever
        // reported.
        systemKnown_ = true;
    });
}

QDBusConnection TLocaleWatcher::DefaultBus() {
    const QString address = qEnvironmentVariable("IRG2008_LOCALE_BUS_ADDRESS");
    if (!address.isEmpty())
        return QDBusConnection::connectToBus(address, QStringLiteral("irg2008-locale"));
    return QDBusConnection::systemBus();
}

void TLocaleWatcher::Split(const QStringList& entries, QString& lcNumeric, QString& lang) {
    lcNumeric.clear();
    lang.clear();
    // The numbers 11 and 5 are the lengths of the two prefixes. If a key occurs twice, the later
    // entry wins.
    for (const QString& entry : entries) {
        if (entry.startsWith(QLatin1String("LC_NUMERIC=")))
            lcNumeric = entry.mid(11);
        else if (entry.startsWith(QLatin1String("LANG=")))
            lang = entry.mid(5);
    }
}

QString TLocaleWatcher::NumericOf(const QStringList& entries) {
    QString lcNumeric, lang;
    Split(entries, lcNumeric, lang);
    // An entry with nothing after "LC_NUMERIC=" counts as absent and falls through to LANG.
    return !lcNumeric.isEmpty() ? lcNumeric : !lang.isEmpty() ? lang : QStringLiteral("C");
}

bool TLocaleWatcher::SameLocale(const QString& a, const QString& b) {
    auto canonical = [](QString name) {
        if (name.isEmpty() || name == QLatin1String("POSIX"))
            name = QStringLiteral("C");
        const qsizetype dot = name.indexOf(u'.');
        // A name without a character set is compared as it stands, so "fr_FR" and "fr_FR.UTF-8"
        // count as different.
        if (dot < 0)
            return name;
        const qsizetype at = name.indexOf(u'@', dot);
        // Only the part between the dot and an "@" modifier is normalised: "de_DE.UTF-8@euro" has
        // its dot at 5 and its "@" at 11, and becomes "de_DE.utf8@euro".
        QString codeset = name.mid(dot + 1, at < 0 ? -1 : at - dot - 1).toLower();
        codeset.remove(u'-');
        codeset.remove(u'_');
        return name.left(dot + 1) + codeset + (at < 0 ? QString() : name.mid(at));
    };
    return canonical(a) == canonical(b);
}

void TLocaleWatcher::NameOwnerChanged(const QString& name, const QString&, const QString& newOwner) {
    // The new owner is empty when the service leaves the bus; notices are then dropped until
    // another owner takes the name.
    if (name == kService)
        owner_ = newOwner;
}

void TLocaleWatcher::PropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                       const QStringList& invalidated, const QDBusMessage& message) {
    // Anyone on the bus may send a signal with this path and interface.
    if (interfaceName != kService || owner_.isEmpty() || message.service() != owner_)
        return;
    if (!following_)
        return;
    // A notice carries either the new value itself or just the property's name in the invalidated
    // list.
    if (auto it = changed.find(kLocale); it != changed.end()) {
        Report(Entries(*it));
    } else if (invalidated.contains(kLocale)) {
        // Only told that it changed: ask the owner for the new value without blocking.
        connect(AskLocale(owner_), &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            QDBusPendingReply<QDBusVariant> reply = *w;
            // A failed read reports nothing, so receivers keep the locale they had.
            if (!reply.isError())
                Report(Entries(reply.value().variant()));
            w->deleteLater();
        });
    }
}

QStringList TLocaleWatcher::Entries(const QVariant& localeValue) {
    // A value that Qt has not decoded yet arrives as a QDBusArgument and must be cast. A value of
    // some unrelated type gives an empty list, which NumericOf reads as "C".
    if (localeValue.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QStringList>(localeValue.value<QDBusArgument>());
    return localeValue.toStringList();
}

void TLocaleWatcher::Report(const QStringList& entries) {
    QString lcNumeric, lang;
    Split(entries, lcNumeric, lang);
    // Absent entries go out as empty strings; unlike NumericOf, no fallback is applied here, so
    // the receiver has to choose one.
    emit LocaleChanged(lcNumeric, lang);
}

} // namespace vcl
