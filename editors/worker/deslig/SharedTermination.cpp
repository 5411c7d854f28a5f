/*
 * Describes the termination-pay classes as a table of type names and their accessors, built once
 * and shared by reference. Classes refer to each other by name in strings, so a module must list
 * this set together with the sets that declare TXMLDmDev, TXMLProcJudTrab and TXMLTSaudeCol.
 * TXMLQuarentena is not reached from TXMLVerbasResc; the event's own class links to it.
 */
#include "editors/worker/deslig/SharedTermination.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::deslig {

using namespace esocial::decl;

// Changing TXMLDetVerbas, TXMLInfoAgNocivo or TXMLInfoSimples affects more than TXMLIdeEstabLot:
// the S-2299 module also uses them in its earlier-period establishment.
const std::vector<TypeDecl>& terminationTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLVerbasResc",
         {list("dmDev", "TXMLDmDev"), list("procJudTrab", "TXMLProcJudTrab"), node("infoMV", "TXMLInfoMV")},
         {}},
        {"TXMLIdeEstabLot",
         {shortInt("tpInsc"), text("nrInsc"), text("codLotacao"), list("detVerbas", "TXMLDetVerbas"),
          node("infoSaudeColet", "TXMLTSaudeCol"), node("infoAgNocivo", "TXMLInfoAgNocivo"),
          node("infoSimples", "TXMLInfoSimples")},
         {}},
        {"TXMLDetVerbas",
         {text("codRubr"), text("ideTabRubr"), text("qtdRubr"), text("fatorRubr"), text("vrUnit"),
          text("vrRubr")},
         {}},
        {"TXMLInfoAgNocivo", {shortInt("grauExp")}, {}},
        {"TXMLInfoSimples", {shortInt("indSimples")}, {}},
        // Up to ten other employers: the official schema repeats remunOutrEmpr.
        {"TXMLInfoMV", {shortInt("indMV"), list("remunOutrEmpr", "TXMLTRemunOutrasEmpresas")}, {}},
        {"TXMLTRemunOutrasEmpresas",
         {shortInt("tpInsc"), text("nrInsc"), integer("codCateg"), text("vlrRemunOE")},
         {}},
        {"TXMLQuarentena", {text("dtFimQuar")}, {}},
    };
    return types;
}

}  // namespace esocial::editors::deslig
