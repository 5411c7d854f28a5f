// Binding module of the S-1050 event: the table-event frame with the working-hours
// identification and data, whose breaks repeat.
#include "editors/tables/tabhortur/TabHorTur.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tabhortur {

using namespace esocial::decl;

namespace {

// Describes the S-1050 message: a working-hours entry with its validity, its times and a repeating
// list of breaks. ownTypes() supplies the classes of this event and module() joins them with the
// shared sets. Durations use integer() while the break type uses shortInt(), and fields() gives
// the matching value kinds, so a change of type has to be made in both places.
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = tables::frameTypes(
        {"evtTabHorTur", "TXMLEvtTabHorTur", "infoHorContratual", "TXMLInfoHorContratual", "ideHorContratual",
         "TXMLTIdeHorContratual", "dadosHorContratual", "TXMLTDadosHorContratual"},
        {
            {"TXMLTIdeHorContratual", {text("codHorContrat"), text("iniValid"), text("fimValid")}, {}},
            {"TXMLTDadosHorContratual",
             {text("hrEntr"), text("hrSaida"), integer("durJornada"), text("perHorFlexivel"),
              list("horarioIntervalo", "TXMLHorarioIntervalo")},
             {}},
            {"TXMLHorarioIntervalo",
             {shortInt("tpInterv"), integer("durInterv"), text("iniInterv"), text("termInterv")},
             {}},
        });
    return types;
}

}  // namespace

// Built once on first use, together with ownTypes(). The module keeps only the address of that
// vector, which is why it must remain a static returned by reference.
const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTabHorTur",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTabHorTur/v02_04_01",
        .messageTag = "evtTabHorTur",
        .messageType = "TXMLEvtTabHorTur",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tabhortur
