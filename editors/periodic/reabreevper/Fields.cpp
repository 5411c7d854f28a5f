// What "1.Novo" writes below evtReabreEvPer, in schema order: the Id and the two
// identification groups. The version of the emitting program is cleaned as a number here
// (digits and points).
#include "editors/periodic/reabreevper/ReabreEvPer.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::reabreevper {

std::vector<FieldRow> fields() { return identificationFields('N'); }

}  // namespace esocial::editors::reabreevper
