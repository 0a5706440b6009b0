#include <iostream>

#include "storage/clock.h"
#include "tools/report_tool.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const tavelo::SystemClock clock;
    return tavelo::run_report_tool(args, clock, std::cout, std::cerr);
}
