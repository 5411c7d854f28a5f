// The test editor as a program, to see the shell in a real window.
#include "TestEditor.h"
#include "core/shell/Shell.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::testeditor::editor());
}
