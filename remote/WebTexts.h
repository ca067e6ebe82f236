#pragma once

#include <QByteArray>
#include <QJsonObject>

// The web app's words, in the program's language: they go through Qt's translation like every
// other text of the program, so the browsers speak what the panel speaks.

// Every text by its key, for the web app's scripts (sent with the house).
QJsonObject WebTexts();
// The page with each {{key}} replaced by its text, HTML-escaped.
QByteArray FillTexts(QByteArray page);
