// Stands in for the signing form while the signing engine is not part of the build.
#include "form/TfrmMain.h"

#include <stdexcept>

namespace esocial::engine {
class TElXMLDOMDocument {};
}  // namespace esocial::engine

namespace belcora {

TfrmMain::TfrmMain() = default;
TfrmMain::~TfrmMain() = default;
void TfrmMain::prcCarregaXML() { throw std::runtime_error("the signing engine is not built"); }
void TfrmMain::prcSalvaXML() { throw std::runtime_error("the signing engine is not built"); }
bool TfrmMain::prcAssinaXML() { throw std::runtime_error("the signing engine is not built"); }
int TfrmMain::fncgetNode(std::string_view, int) const { return 0; }
void TfrmMain::prcremoveNode(std::string_view) {}
void TfrmMain::prcAtualizaArvore() {}
std::string TfrmMain::serialize() const { return {}; }

}  // namespace belcora
