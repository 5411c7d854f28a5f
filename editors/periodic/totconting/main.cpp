// Nelvaro: the evtTotConting editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/totconting/TotConting.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::totconting::editor());
}
