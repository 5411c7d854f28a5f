// Binding classes of the element types that several eSocial event schemas share: employer and
// event identification, address, documents, foreign worker, dependant, contact, remuneration,
// job and internship data. An event module lists this set before its own classes; a module
// whose schema gives one of these names another content declares its own variant.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::bindings {

const std::vector<TypeDecl>& commonTypes();

}  // namespace esocial::bindings
