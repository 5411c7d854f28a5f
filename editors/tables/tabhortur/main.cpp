// Xelvira: the S-1050 editor program.
#include "core/shell/Shell.h"
#include "editors/tables/tabhortur/TabHorTur.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tabhortur::editor());
}
