// What "1.Novo" writes below evtReabreEvPer, in schema order: the Id and the two
// identification groups. The version of the emitting program is cleaned as text: a version
// such as "v2.4.01" keeps its letters.
#include "editors/periodic/reabreevper/ReabreEvPer.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::reabreevper {

std::vector<FieldRow> fields() { return identificationFields('C'); }

}  // namespace esocial::editors::reabreevper
