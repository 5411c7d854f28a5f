// Fornal: the S-2205 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/altcadastral/AltCadastral.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::altcadastral::editor());
}
