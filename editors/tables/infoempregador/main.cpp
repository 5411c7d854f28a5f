// Galvere: the S-1000 editor program.
#include "core/shell/Shell.h"
#include "editors/tables/infoempregador/InfoEmpregador.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::infoempregador::editor());
}
