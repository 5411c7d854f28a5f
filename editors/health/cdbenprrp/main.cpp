// Nestoval: the evtCdBenPrRP editor program.
#include "core/shell/Shell.h"
#include "editors/health/cdbenprrp/CdBenPrRP.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::cdbenprrp::editor());
}
