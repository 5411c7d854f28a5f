// What "1.Novo" writes below evtReabreEvPer, in schema order: the Id and the two
// identification groups.
#include "editors/periodic/reabreevper/ReabreEvPer.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::reabreevper {

std::vector<FieldRow> fields() { return identificationFields(); }

}  // namespace esocial::editors::reabreevper
