// Jastren: the S-2298 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/reintegr/Reintegr.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::reintegr::editor());
}
