// Kelmoro: the S-2399 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/tsvtermino/TsvTermino.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tsvtermino::editor());
}
