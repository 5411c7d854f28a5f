// Classes of the remuneration event of servants under a public pension regime (evtRmnRPPS)
// that other event modules hold unchanged: the payroll event identification, the employer
// identified by its company number, the worker with the lawsuits that suspend its tax, the
// collective health plan paid for the worker and dependants, and the earlier-period
// agreements. A module lists this set before its own classes; a module whose schema gives
// one of these names another content declares its own class of that name, which wins.
//
// Lists need no class of their own: a repeated child always holds the item class of the
// module that uses it (dmDev, procJudTrab, detPlano lists).
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::rmnrpps {

// TXMLTIdeEveFopag (ideEvento), TXMLTEmprPJ (ideEmpregador), TXMLIdeTrabalhador (cpfTrab,
// nisTrab, qtdDepFP, procJudTrab*), TXMLProcJudTrab, TXMLTSaudeCol (collection of detOper),
// TXMLDetOper and TXMLDetPlano. Complete in itself: a module may list it whole.
const std::vector<TypeDecl>& sharedTypes();

// TXMLInfoPerAnt (collection of ideADC). Its items are the module's own TXMLIdeADC, which
// every module listing this set declares.
const std::vector<TypeDecl>& infoPerAntTypes();

}  // namespace esocial::editors::rmnrpps
