/*
 * Hands the command line to the launcher and returns its status.
 */
#include "VantrelApp/Launcher.h"

int main(int argc, char** argv)
{
    return VantrelApp::Launcher::main(argc, argv);
}
