// Tavelo: a household cash ledger.
#include <QApplication>

#include "app/startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return tavelo::run_tavelo(app);
}
