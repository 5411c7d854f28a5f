// Cressol: the S-1080 editor program.
#include "core/shell/Shell.h"
#include "editors/tables/taboperport/TabOperPort.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::taboperport::editor());
}
