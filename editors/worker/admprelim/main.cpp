// Ostrevo: the S-2190 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/admprelim/AdmPrelim.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::admprelim::editor());
}
