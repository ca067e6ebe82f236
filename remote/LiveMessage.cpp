#include "remote/LiveMessage.h"

#include "model/ActorTypes.h"
#include "remote/RemoteLimits.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// A whole number within [low, high]; JSON numbers arrive as doubles.
bool WholeNumber(const QJsonValue& value, int low, int high, int& into)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || number < low || number > high)
        return false;
    into = int(number);
    return true;
}

} // namespace

bool JsonDepthWithin(const QByteArray& text, int depth)
{
    int level = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[') {
            if (++level > depth)
                return false;
        } else if (c == '}' || c == ']')
            --level;
    }
    return true;
}

bool ParseLiveCommand(const QByteArray& text, CLiveCommand& command, QString& why)
{
    if (text.size() > kMaxLiveMessageBytes) {
        why = QStringLiteral("message too long");
        return false;
    }
    if (!JsonDepthWithin(text, kMaxJsonDepth)) {
        why = QStringLiteral("nested too deeply");
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        why = QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    const QString type = object.value("type").toString();
    if (type == QLatin1String("sync")) {
        command.kind = CLiveCommand::Kind::Sync;
        command.value = 0;
        if (WholeNumber(object.value("room"), 0, std::numeric_limits<int>::max(), command.id))
            return true;
        why = QStringLiteral("no room");
        return false;
    }
    if (!WholeNumber(object.value("id"), 1, std::numeric_limits<int>::max(), command.id)) {
        why = QStringLiteral("no actor id");
        return false;
    }
    if (type == QLatin1String("toggle")) {
        command.kind = CLiveCommand::Kind::Toggle;
        command.value = 0;
        return true;
    }
    if (type == QLatin1String("level")) {
        command.kind = CLiveCommand::Kind::Level;
        if (WholeNumber(object.value("level"), 0, kDimmerMaxLevel, command.value))
            return true;
        why = QStringLiteral("level outside 0 to 16");
        return false;
    }
    if (type == QLatin1String("step")) {
        command.kind = CLiveCommand::Kind::Step;
        if (WholeNumber(object.value("step"), -1, 1, command.value) && command.value != 0)
            return true;
        why = QStringLiteral("step is 1 or -1");
        return false;
    }
    if (type == QLatin1String("send")) {
        command.kind = CLiveCommand::Kind::Send;
        // Which values an actor takes is its kind's; the remote checks that once it knows it.
        if (WholeNumber(object.value("value"), kSwitchOff, kSwitchOn, command.value))
            return true;
        why = QStringLiteral("value outside 0 to 255");
        return false;
    }
    why = QStringLiteral("unknown message type");
    return false;
}
