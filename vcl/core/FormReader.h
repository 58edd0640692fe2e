#pragma once
// Builds a stored form definition (FormText.h) into a form, strictly: an
// unknown class, property, value, event or method stops it with an
// EReadError that names the form, the object and the name. Properties are
// found by name in the classes' own tables (TObject::FindProperty), fields
// and handlers in the form class's published table (TForm::Published).
#include <string>
#include <string_view>

#include "vcl/core/FormText.h"

namespace vcl::core {

class TForm;

void BuildForm(TForm* form, const TFormNode& root);
// Parses and builds.
void ReadForm(TForm* form, std::string_view text);

// The stored definition of a form class ("TForm1" finds "TFORM1"); raises
// rtl::EResNotFound ("Ressource TForm1 non trouvée") when it is not there.
// Each backend keeps definitions where its platform keeps resources.
std::string FindFormResource(std::string_view className);

} // namespace vcl::core
