// Jorvane: the S-2240 editor program.
#include "core/shell/Shell.h"
#include "editors/health/exprisco/ExpRisco.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::exprisco::editor());
}
