// Abrevo: the S-1060 editor program.
#include "core/shell/Shell.h"
#include "editors/tables/tabambiente/TabAmbiente.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tabambiente::editor());
}
