#include "app/PlanApp.h"
#include "model/HouseModel.h"
#include "res/Version.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    // Qt takes its own options (such as -platform) out of the arguments here.
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuorvelMobile"));
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fernbedienung für Funkaktoren über ein Quorvel Q-40"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("projekt"),
                                 QStringLiteral("Projektdatei (.qvx), die geöffnet wird"),
                                 QStringLiteral("[projekt.qvx]"));
    parser.process(qt);
    const QStringList projects = parser.positionalArguments();

    CPlanApp app(CHouseModel::Instance(), projects.isEmpty() ? QString() : projects.first());
    app.Startup();
    return qt.exec();
}
