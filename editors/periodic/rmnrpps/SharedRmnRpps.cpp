/*
 * Declares the binding types that the S-1202 module lists after the common set and before its own.
 * Types refer to each other by name, also across sets: the worker's list names TXMLProcJudTrab in
 * the same table, while TXMLInfoPerAnt names a type from another one.
 */
#include "editors/periodic/rmnrpps/SharedRmnRpps.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::rmnrpps {

using namespace esocial::decl;

const std::vector<TypeDecl>& sharedTypes() {
    // TXMLTSaudeCol has a list as its sole member and repeats that list's name as the third value;
    // the other entries leave it empty.
    static const std::vector<TypeDecl> types = {
        {"TXMLTIdeEveFopag",
         {shortInt("indRetif"), text("nrRecibo"), shortInt("indApuracao"), text("perApur"), shortInt("tpAmb"),
          shortInt("procEmi"), text("verProc")},
         {}},
        {"TXMLTEmprPJ", {shortInt("tpInsc"), text("nrInsc")}, {}},
        {"TXMLIdeTrabalhador",
         {text("cpfTrab"), text("nisTrab"), longWord("qtdDepFP"), list("procJudTrab", "TXMLProcJudTrab")},
         {}},
        // The suspension code has up to 14 digits: kept whole in a 64-bit value.
        {"TXMLProcJudTrab", {shortInt("tpTrib"), text("nrProcJud"), int64("codSusp")}, {}},
        {"TXMLTSaudeCol", {list("detOper", "TXMLDetOper")}, "detOper"},
        {"TXMLDetOper",
         {text("cnpjOper"), text("regANS"), text("vrPgTit"), list("detPlano", "TXMLDetPlano")},
         {}},
        {"TXMLDetPlano", {text("tpDep"), text("cpfDep"), text("nmDep"), text("dtNascto"), text("vlrPgDep")}, {}},
    };
    return types;
}

// A module that lists this set must also supply TXMLIdeADC, as the S-1202 module does in
// ownTypes().
const std::vector<TypeDecl>& infoPerAntTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLInfoPerAnt", {list("ideADC", "TXMLIdeADC")}, "ideADC"},
    };
    return types;
}

}  // namespace esocial::editors::rmnrpps
