#include "view/PlanView.h"

#include "view/DesignerCommands.h"

#include "model/HouseModel.h"
#include "project/PictureLoader.h"
#include "project/ShownBackgrounds.h"
#include "res/ResourceIds.h"
#include "view/BackBuffer.h"
#include "view/HitTest.h"
#include "view/PictureCache.h"

#include <QPainter>
#include <QRegion>

#include <cstdlib>

namespace {

// The colour of a fresh paint surface; the labels' opaque background takes it too.
const QColor kFillColour = Qt::white;

// A label is at least 15 pixels high (in frame pixels), as on the handheld.
constexpr int kLabelHeight = 15;
// A longer name (only a hand-made file has one) is labelled from its beginning, so its layout
// cost stays bounded; it is far wider than any plan and elided anyway.
constexpr int kMaxLabelCharacters = 512;
// Actors farther than this from the plan's origin are not drawn at all.
constexpr qint64 kFarOffPlan = 1 << 24;

bool IsSettled(ActorState state)
{
    return state == ActorState::Confirmed || state == ActorState::Failed;
}

// The picture slot for the actor's state, or -1 for a switch holding a value that is neither
// on nor off (it shows no state picture at all).
int StateSlot(const CActor& actor)
{
    const int value = actor.m_confirmedValue.load();
    bool on = false;
    if (actor.m_kind == ActorKind::Switch) {
        if (value != kSwitchOn && value != kSwitchOff)
            return -1;
        on = value == kSwitchOn;
    } else {
        on = value > 0;
    }
    // Slot 1 is off and settled, slot 2 on and unsettled: stored projects rely on this order.
    if (IsSettled(actor.m_state.load()))
        return on ? 0 : 1;
    return on ? 2 : 3;
}

const QImage* StatePicture(const CRoom& room, const CActor& actor)
{
    const int slot = StateSlot(actor);
    if (slot < 0)
        return nullptr;
    if (!actor.m_picture[slot].isNull())
        return &actor.m_picture[slot];
    static constexpr int kSwitchDefaults[] = {kSwitchOnSettled, kSwitchOffSettled, kSwitchOnUnsettled,
                                              kSwitchOffUnsettled};
    static constexpr int kDimmerDefaults[] = {kDimmerOnSettled, kDimmerOffSettled, kDimmerOnUnsettled,
                                              kDimmerOffUnsettled};
    const int index = actor.m_kind == ActorKind::Switch ? kSwitchDefaults[slot] : kDimmerDefaults[slot];
    return &room.m_defaultPictures[index];
}

const QImage& StatusMark(const CRoom& room, const CActor& actor)
{
    const ActorState state = actor.m_state.load();
    const bool good =
        state == ActorState::Reachable || state == ActorState::Confirmed || state == ActorState::Sending;
    return room.m_defaultPictures[good ? kStatusMarkGood : kStatusMarkBad];
}

QString LabelText(const CActor& actor)
{
    return actor.m_name.left(kMaxLabelCharacters);
}

// The label font grows with the plan; at one view pixel per frame pixel it is the view's own.
QFont ScaledFont(QFont font, qreal scale)
{
    if (scale == 1)
        return font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * scale)));
    return font;
}

// A widget that was never on a screen reports no ratio at all.
qreal PixelRatio(const QWidget& widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    return ratio > 0 ? ratio : 1;
}

void DrawKeyed(QPainter& painter, const QPoint& position, const CPictureCache::CKeyed& keyed)
{
    if (!keyed.image.isNull())
        painter.drawImage(QPointF(position) + keyed.offset, keyed.image);
}

void LoadDefaultPictures(CRoom& room)
{
    for (int i = 0; i < kDefaultPictureCount; ++i)
        room.m_defaultPictures[i] = LoadResourceBitmap(DefaultPictureResource(i));
    room.m_defaultPicturesLoaded = true;
}

} // namespace

void CPlanView::paintEvent(QPaintEvent*)
{
    if (!m_pictureCache)
        m_pictureCache = std::make_unique<CPictureCache>();
    CRoom* room = m_model.CurrentRoom();
    const CPlanTransform transform = Transform();
    if (room) {
        room->m_clientRect = transform.BackgroundRect();
        if (!room->m_defaultPicturesLoaded)
            LoadDefaultPictures(*room);
    }
    // Only the shown room's background is decoded, here on its first paint; under an opaque
    // one only the margins beside it need the fill.
    const QImage* background = room ? &ShowBackground(m_model, *room) : nullptr;
    const bool opaqueBackground = background && !background->isNull() && !background->hasAlphaChannel();
    {
        QPainter target(this);
        CBackBuffer buffer(target, rect(), kFillColour, opaqueBackground);
        if (opaqueBackground) {
            for (const QRect& margin : QRegion(rect()).subtracted(QRegion(transform.BackgroundRect())))
                buffer.Painter().fillRect(margin, kFillColour);
        }
        if (room) {
            DrawRoom(*room, transform, buffer.Painter());
            m_designer->DrawSelection(buffer.Painter(), transform);
        }
        if (m_marker.isNull())
            m_marker = LoadResourceBitmap(IDB_ROOM_MARKER);
        // Opaque, white corners included, in its own size: the corner is the window's, not
        // the plan's, so the menu is always where the finger expects it.
        buffer.Painter().drawImage(QPoint(width() - kRoomMenuCorner, 0), m_marker);
        DrawFocusFrame(transform, buffer.Painter());
    }
    m_pictureCache->EndPaint();
}

void CPlanView::DrawRoom(CRoom& room, const CPlanTransform& transform, QPainter& painter)
{
    CPictureCache& cache = *m_pictureCache;
    const qreal ratio = PixelRatio(*this);
    const QRect backgroundRect = transform.BackgroundRect();
    if (!room.m_background.isNull())
        painter.drawImage(backgroundRect.topLeft(),
                          cache.ScaledBackground(room.m_background, backgroundRect.size(), ratio));

    const QSize pictureSize = ActorPictureSize(room);
    const QSize markSize = StatusMarkSize(room);
    const QSize pictureOnScreen = transform.ToView(pictureSize);
    const QSize markOnScreen = transform.ToView(markSize);
    const QFont labelFont = ScaledFont(font(), transform.Scale());
    // A name wider than the whole plan is elided rather than drawn across it.
    const int labelWidthLimit = qMax(1, transform.ToView(m_model.m_planSize).width());
    const int labelHeight = transform.ToView(QSize(0, kLabelHeight)).height();
    // In list order, so a later actor covers an earlier one, its label included.
    for (const std::shared_ptr<CActor>& actor : room.Actors()) {
        // Positions come from the file with all 32 bits; one this far out is nowhere near the
        // plan, and the arithmetic below would overflow at the ends of the range.
        if (std::abs(qint64(actor->m_x)) > kFarOffPlan || std::abs(qint64(actor->m_y)) > kFarOffPlan)
            continue;
        const QPoint position = transform.ToView(QPoint(actor->m_x, actor->m_y));
        if (const QImage* picture = StatePicture(room, *actor))
            DrawKeyed(painter, position, cache.KeyedPicture(*picture, pictureSize, pictureOnScreen, ratio));
        DrawKeyed(painter, position, cache.KeyedPicture(StatusMark(room, *actor), markSize, markOnScreen, ratio));
        // Centred under the picture, as wide as the name measures.
        const QImage& label =
            cache.Label(LabelText(*actor), labelFont, kFillColour, labelWidthLimit, labelHeight, ratio);
        if (!label.isNull()) {
            const int width = int(label.deviceIndependentSize().width());
            painter.drawImage(QPoint(position.x() + pictureOnScreen.width() / 2 - width / 2,
                                     position.y() + pictureOnScreen.height()),
                              label);
        }
    }
}
