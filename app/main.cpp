// Placeholder: the application shell is built with its own work.
#include <QApplication>

#include "view/PlanView.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CPlanView view;
    view.resize(240, 320);
    view.show();
    return app.exec();
}
