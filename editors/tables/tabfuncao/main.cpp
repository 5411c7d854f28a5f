// Delvaro: the S-1040 editor program.
#include "core/shell/Shell.h"
#include "editors/tables/tabfuncao/TabFuncao.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tabfuncao::editor());
}
