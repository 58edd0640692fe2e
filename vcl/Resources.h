#pragma once
// Stored form definitions, compiled in as Qt resources under
// ":/vcl/forms/<CLASS NAME IN UPPER CASE>".
#include <QByteArray>
#include <string_view>

namespace vcl {

// The stored definition of a form class ("TForm1" finds "TFORM1").
// Raises rtl::EResNotFound ("Ressource TForm1 non trouvée") when it is not there.
QByteArray FindFormResource(std::string_view className);

} // namespace vcl
