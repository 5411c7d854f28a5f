// Morvena: the S-5012 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/irrf/Irrf.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::irrf::editor());
}
