// Zandrel: the S-5002 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/irrfbenef/IrrfBenef.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::irrfbenef::editor());
}
