// Yormand: the S-1030 editor program.
#include "core/shell/Shell.h"
#include "editors/tables/tabcargo/TabCargo.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tabcargo::editor());
}
