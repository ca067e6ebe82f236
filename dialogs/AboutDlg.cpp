#include "dialogs/AboutDlg.h"

#include "dialogs/ControlId.h"
#include "dialogs/DialogLayout.h"
#include "res/ApplicationIcon.h"
#include "res/ResourceIds.h"
#include "res/Version.h"

#include <QLabel>

namespace {
const int kWidth = 140;
const int kHeight = 108;
const int kTextLeft = 40;
const int kTextWidth = 93;
// Below the last line, flush with the text's right edge.
const int kOkLeft = 93;
const int kOkTop = 92;

struct CAboutLine
{
    int y;
    const char* text;
};

// Below the first line, which names the version: the copyright holder and the licence the
// program is given under, then where to find it. Names and addresses stay as
// they are in every language.
const int kVersionLineTop = 14;
const CAboutLine kLines[] = {
    {25, "Copyright (C) 2026"},         {37, "Quorvel Haustechnik"}, {49, "Apache License 2.0"},
    {71, "www.quorvel.example/mobile"}, {82, "www.quorvel.example"},
};
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Info über QuorvelMobile"));
    CDialogLayout layout(*this, kWidth, kHeight);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("applicationIcon"));
    const QRect iconRect = CDialogUnits(*this).Rect(11, 17, 20, 20);
    icon->setPixmap(ApplicationIconPixmap(qMin(iconRect.width(), iconRect.height())));
    layout.Add(*icon, 11, 17, 20, 20);
    icon->setAlignment(Qt::AlignCenter);

    const auto addLine = [&](int y, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout.Add(*label, kTextLeft, y, kTextWidth, 8);
    };
    addLine(kVersionLineTop, tr("QuorvelMobile Version %1").arg(QString::fromLatin1(kProgramVersion)));
    for (const CAboutLine& line : kLines)
        addLine(line.y, QString::fromUtf8(line.text));

    // The handheld had its OK button in the caption; a desktop title bar has none, so it
    // sits in the corner of the body instead.
    layout.AddCloseButton(tr("OK"), IDOK, kOkLeft, kOkTop, 40, 12);
    layout.Finish();
}
