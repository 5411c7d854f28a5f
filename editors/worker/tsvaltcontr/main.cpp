// Pelvara: the S-2306 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/tsvaltcontr/TsvAltContr.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tsvaltcontr::editor());
}
