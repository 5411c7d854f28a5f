// Orbeno: the S-2230 editor program.
#include "core/shell/Shell.h"
#include "editors/health/afasttemp/AfastTemp.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::afasttemp::editor());
}
