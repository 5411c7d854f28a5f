// Ilvaro: the S-1299 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/fechaevper/FechaEvPer.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::fechaevper::editor());
}
