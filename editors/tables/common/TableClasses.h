// Binding classes that the nine employer table events (S-1000 to S-1080) share, and the frame
// every one of them has: an event element with the event identification, the employer
// identification and one information block holding an inclusion, a change and an exclusion.
#pragma once

#include "core/EditorDef.h"

#include <string>
#include <vector>

namespace esocial::editors::tables {

// TXMLTIdeCadastro (ideEvento), TXMLTPeriodoValidade (novaValidade) and TXMLTIdePeriodo (the
// S-1000 period). A table module lists this set after the signature and common sets.
const std::vector<TypeDecl>& tableTypes();

// Names of one table event's elements and classes.
struct TableEventShape {
    std::string eventTag;   // "evtTabFuncao"
    std::string eventCls;   // "TXMLEvtTabFuncao"
    std::string infoTag;    // "infoFuncao"
    std::string infoCls;    // "TXMLInfoFuncao"
    std::string ideTag;     // "ideFuncao"
    std::string ideCls;     // "TXMLTIdeFuncao"
    std::string dataTag;    // "dadosFuncao"
    std::string dataCls;    // "TXMLTDadosFuncao"
};

// The classes of a table module: its frame, with its own names (the event class, the
// information class, TXMLInclusao, TXMLAlteracao and TXMLExclusao), followed by `own`, the
// module's identification and data classes and those below them.
std::vector<TypeDecl> frameTypes(const TableEventShape& shape, std::vector<TypeDecl> own);

// The first field rows of every table editor: the Id attribute (grid `idGrid`, row "Id"), the
// event identification (grid `ideGrid`: TpAmb, ProcEmi, VerProc) and the employer
// identification (grid `employerGrid`: TpInsc, NrInsc). The editors differ only in the kind of
// VerProc and the length of NrInsc.
std::vector<FieldRow> headerFields(const std::string& idGrid, const std::string& ideGrid,
                                   const std::string& employerGrid, char verProcKind, int nrInscMax);

}  // namespace esocial::editors::tables
