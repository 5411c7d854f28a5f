// Rostavel: the S-2241 editor program.
#include "core/shell/Shell.h"
#include "editors/health/insapo/InsApo.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::insapo::editor());
}
