#pragma once
// Keeps a quoted text from reordering the message around it.
#include <QString>

namespace vcl {

// A message that opens with a quoted text ('…' up to the last apostrophe
// followed by a blank or ending the message) gets that text wrapped, inside
// its apostrophes, in FIRST STRONG ISOLATE … POP DIRECTIONAL ISOLATE, so that
// whatever direction marks it holds stay inside it. Isolates the text leaves
// open are closed and isolate ends it has too many are matched, so ours
// close exactly where the quote does. Other messages come back unchanged,
// and the apostrophes and the last character are never touched.
QString IsolateQuoted(const QString& message);

} // namespace vcl
