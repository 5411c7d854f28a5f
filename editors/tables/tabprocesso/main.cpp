// Ulvarre: the S-1070 editor program.
#include "core/shell/Shell.h"
#include "editors/tables/tabprocesso/TabProcesso.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tabprocesso::editor());
}
