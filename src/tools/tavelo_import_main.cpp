/*
 * Passes the command-line arguments after the program name to the import tool and returns its exit
 * status.
 */
#include <iostream>

#include "storage/clock.h"
#include "tools/import_tool.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const tavelo::SystemClock clock;
    return tavelo::run_import_tool(args, clock, std::cout, std::cerr);
}
