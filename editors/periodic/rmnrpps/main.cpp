// Istrano: the S-1202 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/rmnrpps/RmnRpps.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::rmnrpps::editor());
}
