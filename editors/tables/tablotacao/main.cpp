// Quintaro: the S-1020 editor program.
#include "core/shell/Shell.h"
#include "editors/tables/tablotacao/TabLotacao.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tablotacao::editor());
}
