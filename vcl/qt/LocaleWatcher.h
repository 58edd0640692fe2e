#pragma once
// Listens for the system's notice that its locale changed
// (org.freedesktop.locale1, PropertiesChanged of its Locale property) and
// reports the new LC_NUMERIC and LANG.
//
// Only the current owner of org.freedesktop.locale1 is believed: its unique
// name is asked of the bus (GetNameOwner) and followed through
// NameOwnerChanged, and a notice from any other sender is dropped. And the
// system is followed only while the user follows it: when the numeric locale
// of the user's environment at start-up differs from the system's (read from
// the service when the watch starts), the user's choice stays for the whole
// run and no change is reported.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusPendingCallWatcher;

namespace vcl {

class TLocaleWatcher : public QObject {
    Q_OBJECT
public:
    // Listens on `bus`; a bus that is not connected means no notices, no
    // error. `userNumeric` is the locale the user's environment chose for
    // numbers at start-up (LC_ALL, LC_NUMERIC, LANG; "C" if none).
    explicit TLocaleWatcher(const QDBusConnection& bus, QObject* parent = nullptr);
    TLocaleWatcher(const QDBusConnection& bus, const QString& userNumeric, QObject* parent = nullptr);

    bool Listening() const { return listening_; }
    // The unique bus name of the service's owner as last known; empty if none.
    QString Owner() const { return owner_; }
    // Whether changes are reported: known once the system's locale has been
    // read, and only when the user's numeric locale was the system's.
    bool Following() const { return following_; }
    // The system's locale has been read (or could not be): Following() is final.
    bool SystemLocaleKnown() const { return systemKnown_; }

    // The bus a running program listens on: the system bus, or the bus at the
    // address in IRG2008_LOCALE_BUS_ADDRESS when that is set (tests run a
    // private one).
    static QDBusConnection DefaultBus();

    // LC_NUMERIC and LANG of a Locale property value ("LANG=fr_FR.UTF-8", …);
    // empty when absent.
    static void Split(const QStringList& entries, QString& lcNumeric, QString& lang);
    // The locale a Locale property value gives numbers: LC_NUMERIC, else
    // LANG, else "C".
    static QString NumericOf(const QStringList& entries);
    // Two locale names for the same locale: "C", "POSIX" and "" alike, and
    // the character set compared without case or dashes (UTF-8, utf8).
    static bool SameLocale(const QString& a, const QString& b);

signals:
    void LocaleChanged(const QString& lcNumeric, const QString& lang);

private slots:
    void PropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                           const QStringList& invalidated, const QDBusMessage& message);
    void NameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    void ReadSystemLocale();
    // Asks `destination` for the Locale property, without blocking.
    QDBusPendingCallWatcher* AskLocale(const QString& destination);
    static QStringList Entries(const QVariant& localeValue);
    void Report(const QStringList& entries);

    QDBusConnection bus_;
    QString userNumeric_;
    QString owner_;
    bool listening_ = false;
    bool systemKnown_ = false;
    bool following_ = false;
};

} // namespace vcl
