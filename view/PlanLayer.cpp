#include "view/PlanLayer.h"

#include "model/HouseModel.h"
#include "view/AssumedMark.h"
#include "view/BackBuffer.h"
#include "view/BuiltInPictures.h"
#include "view/HitTest.h"
#include "view/PictureCache.h"
#include "view/SendingMark.h"

#include <QPainter>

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
// An actor's place is widened by this much (view pixels) beyond its images, so a picture drawn
// at a fractional offset never leaves a pixel behind outside the place recomposed.
constexpr int kBoundsMargin = 1;

bool IsSettled(ActorState state)
{
    // An assumed actor shows the picture of the value it was left at.
    return state == ActorState::Confirmed || state == ActorState::Failed || state == ActorState::Assumed;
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

const QImage* StatePicture(const CActor& actor)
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
    return &BuiltInPicture(index);
}

const QImage& StatusMark(const CActor& actor)
{
    const ActorState state = actor.m_state.load();
    // The tick claims an answer; a command still under way, and a state only remembered, have
    // marks of their own.
    if (state == ActorState::Sending)
        return SendingMark();
    if (state == ActorState::Assumed)
        return AssumedMark();
    const bool good = state == ActorState::Reachable || state == ActorState::Confirmed;
    return BuiltInPicture(good ? kStatusMarkGood : kStatusMarkBad);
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

// Draws image at position (unless painter is null) and adds the pixels it covers to bounds.
void Place(QPainter* painter, const QPointF& position, const QImage& image, QRect& bounds)
{
    if (image.isNull())
        return;
    if (painter)
        painter->drawImage(position, image);
    bounds |= QRectF(position, image.deviceIndependentSize()).toAlignedRect();
}

} // namespace

CBackgroundTarget BackgroundTarget(const CPlanLayer::CScene& scene)
{
    const QRect place = scene.transform.BackgroundRect();
    return place.isEmpty() ? QSize() : DevicePixels(place.size(), scene.pixelRatio);
}

QRegion CPlanLayer::Update(const CScene& scene, const QImage& background, CPictureCache& cache)
{
    const CSceneKey key = KeyOf(scene, background);
    const QSize devicePixels = DevicePixels(scene.size, scene.pixelRatio);
    const QRect whole(QPoint(0, 0), scene.size);
    // An empty view has nothing to show, and no image can be painted on.
    if (whole.isEmpty()) {
        m_image = QImage();
        m_composed = false;
        return QRegion();
    }
    if (!m_composed || !(key == m_key)) {
        m_key = key;
        m_background = background;
        m_labelFont = ScaledFont(scene.font, scene.transform.Scale());
        if (m_image.size() != devicePixels)
            m_image = PageAlignedImage(devicePixels);
        m_image.setDevicePixelRatio(scene.pixelRatio);
        m_looks.clear();
        if (scene.room) {
            for (const std::shared_ptr<CActor>& actor : scene.room->Actors())
                m_looks.push_back(LookOf(*actor));
        }
        QPainter painter(&m_image);
        ComposeRect(painter, whole, cache);
        m_composed = true;
        // Only a whole composition uses every picture the room shows, so only then may the
        // cache forget what it did not use.
        cache.EndPaint();
        return QRegion(whole);
    }
    if (!scene.room)
        return QRegion();

    QRegion changed;
    const auto& actors = scene.room->Actors();
    for (size_t i = 0; i < actors.size(); ++i) {
        CActorLook look = LookOf(*actors[i]);
        if (look.SameLook(m_looks[i]))
            continue;
        changed += m_looks[i].bounds;
        if (look.drawn)
            DrawActor(nullptr, *actors[i], look, cache);
        changed += look.bounds;
        m_looks[i] = std::move(look);
    }
    changed &= whole;
    if (changed.isEmpty())
        return changed;
    QPainter painter(&m_image);
    for (const QRect& rect : changed)
        ComposeRect(painter, rect, cache);
    return changed;
}

CPlanLayer::CSceneKey CPlanLayer::KeyOf(const CScene& scene, const QImage& background) const
{
    CSceneKey key;
    key.scene = scene;
    if (scene.room) {
        key.background = background.cacheKey();
        key.pictureSize = ActorPictureSize();
        key.markSize = StatusMarkSize();
        key.actors = scene.room->Actors().size();
    }
    return key;
}

CPlanLayer::CActorLook CPlanLayer::LookOf(const CActor& actor) const
{
    CActorLook look;
    // Positions come from the file with all 32 bits; one this far out is nowhere near the
    // plan, and the arithmetic of its place would overflow at the ends of the range.
    if (std::abs(qint64(actor.m_x)) > kFarOffPlan || std::abs(qint64(actor.m_y)) > kFarOffPlan)
        return look;
    look.drawn = true;
    look.position = m_key.scene.transform.ToView(QPoint(actor.m_x, actor.m_y));
    if (const QImage* picture = StatePicture(actor))
        look.picture = picture->cacheKey();
    look.mark = StatusMark(actor).cacheKey();
    look.label = LabelText(actor);
    return look;
}

void CPlanLayer::DrawActor(QPainter* painter, const CActor& actor, CActorLook& look,
                           CPictureCache& cache) const
{
    const CScene& scene = m_key.scene;
    const CPlanTransform& transform = scene.transform;
    const qreal ratio = scene.pixelRatio;
    const QSize pictureOnScreen = transform.ToView(m_key.pictureSize);
    QRect bounds;
    if (const QImage* picture = StatePicture(actor)) {
        const CPictureCache::CKeyed& keyed =
            cache.KeyedPicture(*picture, m_key.pictureSize, pictureOnScreen, ratio);
        Place(painter, QPointF(look.position) + keyed.offset, keyed.image, bounds);
    }
    const CPictureCache::CKeyed& mark =
        cache.KeyedPicture(StatusMark(actor), m_key.markSize, transform.ToView(m_key.markSize), ratio);
    Place(painter, QPointF(look.position) + mark.offset, mark.image, bounds);
    // Centred under the picture, as wide as the name measures; a name wider than the whole
    // plan is elided rather than drawn across it.
    const QImage& label =
        cache.Label(look.label, m_labelFont, kFillColour, qMax(1, transform.ToView(scene.planSize).width()),
                    transform.ToView(QSize(0, kLabelHeight)).height(), ratio);
    if (!label.isNull()) {
        const int width = int(label.deviceIndependentSize().width());
        Place(painter,
              QPoint(look.position.x() + pictureOnScreen.width() / 2 - width / 2,
                     look.position.y() + pictureOnScreen.height()),
              label, bounds);
    }
    look.bounds = bounds.isEmpty()
                      ? QRect()
                      : bounds.adjusted(-kBoundsMargin, -kBoundsMargin, kBoundsMargin, kBoundsMargin);
}

void CPlanLayer::ComposeRect(QPainter& painter, const QRect& rect, CPictureCache& cache)
{
    const CScene& scene = m_key.scene;
    painter.setClipRect(rect);
    const QImage* background = scene.room && !m_background.isNull() ? &m_background : nullptr;
    const QRect place = scene.transform.BackgroundRect();
    // Under an opaque background only the margins beside it need the fill.
    const bool opaqueBackground = background && !background->hasAlphaChannel();
    CBackBuffer buffer(painter, rect, kFillColour, opaqueBackground);
    if (opaqueBackground) {
        for (const QRect& margin : QRegion(rect).subtracted(QRegion(place)))
            painter.fillRect(margin, kFillColour);
    }
    if (background) {
        // Prepared for this scene it is copied pixel for pixel; one prepared for another size
        // (a window being resized) is stretched until the right one is ready.
        if (background->size() == BackgroundTarget(scene)) {
            QImage shown = *background;
            shown.setDevicePixelRatio(scene.pixelRatio);
            painter.drawImage(place.topLeft(), shown);
        } else {
            painter.drawImage(QRectF(place), *background);
        }
    }
    if (!scene.room)
        return;
    // In list order, so a later actor covers an earlier one, its label included. An actor
    // not composed yet has no place known and is drawn to learn it.
    const auto& actors = scene.room->Actors();
    for (size_t i = 0; i < actors.size(); ++i) {
        CActorLook& look = m_looks[i];
        if (look.drawn && (look.bounds.isNull() || look.bounds.intersects(rect)))
            DrawActor(&painter, *actors[i], look, cache);
    }
}
