#pragma once

#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "tests/support/TestProject.h"
#include "view/PlanView.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

// One item of a tracked menu as the user would see it.
struct CSeenMenuItem
{
    QString text;
    int command = 0;
    bool checked = false;
    bool separator = false;
    bool checkable = false;
};

// Answers every tracked menu with a set choice and keeps what each menu offered.
class CFakePrompts : public CUserPrompts
{
public:
    CFakePrompts() { CUserPrompts::SetInstance(this); }
    ~CFakePrompts() override { CUserPrompts::SetInstance(nullptr); }

    int TrackMenu(QMenu& menu, const QPoint& globalPos) override;

    int m_answer = 0;
    std::vector<std::vector<CSeenMenuItem>> m_menus;
    // Whether the last menu hid separators with nothing after them.
    bool m_separatorsCollapsible = true;
};

// Colours of the stand-in built-in pictures: each is a square of its colour on the pure
// blue transparent background, so a pixel tells which picture was drawn.
extern const QColor kBuiltInKey;
QColor BuiltInColour(int defaultPictureIndex);
extern const QColor kGoodMarkColour;
extern const QColor kBadMarkColour;

// Where the square and the status dot of a stand-in picture lie, relative to the picture.
constexpr QPoint kSquareProbe(12, 12);
constexpr QPoint kMarkProbe(26, 26);
constexpr QPoint kKeyProbe(2, 2);

// Puts the stand-in built-in pictures in the place of the program's own, until the next test
// starts (the test programs' main brings the program's own back before each).
void InstallBuiltInPictures();

// A picture filled with fill, its pixel (0, 0) in key (and so transparent when drawn).
QImage SolidPicture(const QSize& size, const QColor& fill, const QColor& key);

// Gives the room picture as its background: written as a BMP file of its own (in a folder that
// lasts as long as the test program) whose path the room then names.
void SetBackgroundPicture(CRoom& room, const QImage& picture);

// Rooms of these names in place of the model's rooms, the stand-in built-in pictures
// installed; the first is current.
std::vector<std::shared_ptr<CRoom>> MakeRooms(CHouseModel& model, const std::vector<QString>& names);

// The view as it paints, one image pixel per view pixel.
QImage RenderView(CPlanView& view);

// A plan view of a set size on a model and document of its own. No worker serves the queue:
// the tests read it themselves.
class CViewFixture : public CTestProject
{
public:
    explicit CViewFixture(QSize size = QSize(240, 320));

    CPlanView m_view{m_model, m_document};
};
