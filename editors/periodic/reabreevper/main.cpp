// Pardelo: the S-1298 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/reabreevper/ReabreEvPer.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::reabreevper::editor());
}
