// Marvado: the S-1010 editor program.
#include "core/shell/Shell.h"
#include "editors/tables/tabrubrica/TabRubrica.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tabrubrica::editor());
}
