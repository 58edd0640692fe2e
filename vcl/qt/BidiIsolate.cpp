/*
 * One scan from the end finds the closing apostrophe, a second counts unbalanced isolates, and the
 * text is then rebuilt with the missing marks added.
 */
#include "vcl/qt/BidiIsolate.h"

namespace vcl {

namespace {
constexpr char16_t kLri = 0x2066, kRli = 0x2067, kFsi = 0x2068, kPdi = 0x2069;
}

QString IsolateQuoted(const QString& message) {
    if (!message.startsWith(u'\''))
        return message;
    qsizetype close = message.size() - 1;
    while (close > 0 && !(message[close] == u'\'' && (close + 1 == message.size() || message[close + 1].isSpace())))
        --close;
    if (close <= 0)
        return message;
    const QStringView quoted = QStringView(message).mid(1, close - 1);
    qsizetype open = 0, stray = 0;
    for (const QChar c : quoted) {
        if (c == kLri || c == kRli || c == kFsi)
            ++open;
        else if (c == kPdi && open > 0)
            --open;
        else if (c == kPdi)
            ++stray;
    }
    QString out;
    out.reserve(message.size() + stray + open + 2);
    out += u'\'';
    // A text with one unmatched PDI gets two FSIs before it and one PDI after: its own PDI closes
    // the inner isolate, ours the outer.
    out += QString(stray + 1, QChar(kFsi));
    out += quoted;
    out += QString(open + 1, QChar(kPdi));
    out += QStringView(message).mid(close);
    return out;
}

} // namespace vcl
