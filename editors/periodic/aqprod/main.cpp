// Salvenor: the S-1250 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/aqprod/AqProd.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::aqprod::editor());
}
