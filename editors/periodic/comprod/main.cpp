// Tornivo: the S-1260 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/comprod/ComProd.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::comprod::editor());
}
