// Bortane: the S-2260 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/convinterm/ConvInterm.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::convinterm::editor());
}
