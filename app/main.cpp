/*
 * Passes the command line on and returns runProgram's result as exit code.
 */
#include "app/program.h"

int main(int argc, char** argv)
{
    return qv::app::runProgram(argc, argv);
}
