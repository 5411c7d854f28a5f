// Binding classes of the W3C XML-signature elements that every event document may carry
// under its root (`Signature` after the event element). They bind elements in the event's
// own namespace, like every binding class; signatures themselves are made and read by the
// signing library, never through these classes.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::bindings {

// The classes from `TXMLSignatureType` down, in one set shared by every event module.
const std::vector<TypeDecl>& signatureTypes();

}  // namespace esocial::bindings
