#include "view/DimmerControls.h"

#include "model/HouseModel.h"
#include "view/DimmerButton.h"
#include "view/DimmerSlider.h"

#include <algorithm>

namespace {

// Positions of the dimmer controls relative to the dimmer's picture, which they sit left of.
// The slider ends level with the picture's bottom, so the name under the picture (as wide as
// it measures, often wider than the picture) stays readable beside it.
constexpr QRect kSliderRect(-20, -30, 20, 62);
constexpr QRect kPlusButtonRect(-20, 0, 20, 15);
constexpr QRect kMinusButtonRect(-20, 17, 20, 15);

const QColor kThumbColour(196, 196, 0);
const QColor kPressedThumbColour(255, 255, 0);

template <typename Control> void DestroyControl(QPointer<Control>& control)
{
    // Later, not now: the control may be the one whose event led here.
    if (control) {
        control->hide();
        control->deleteLater();
    }
    control = nullptr;
}

} // namespace

CDimmerControls::CDimmerControls(CHouseModel& model, QWidget& view, std::function<void()> redraw,
                                 std::function<CPlanTransform()> transform)
    : m_model(model), m_view(view), m_redraw(std::move(redraw)), m_transform(std::move(transform))
{
}

// The controls are children of the plan and go with it.
CDimmerControls::~CDimmerControls() = default;

const CDimmerControls::CDimmer* CDimmerControls::Find(const CActor& actor) const
{
    const auto found = std::find_if(m_dimmers.begin(), m_dimmers.end(), [&actor](const CDimmer& dimmer) {
        return dimmer.actor.lock().get() == &actor;
    });
    return found == m_dimmers.end() ? nullptr : &*found;
}

CDimmerControls::CDimmer* CDimmerControls::Find(const CActor& actor)
{
    return const_cast<CDimmer*>(std::as_const(*this).Find(actor));
}

CDimmerControls::CDimmer& CDimmerControls::Record(const std::shared_ptr<CActor>& actor)
{
    if (CDimmer* found = Find(*actor))
        return *found;
    Prune();
    m_dimmers.push_back(CDimmer{actor, false, nullptr, nullptr, nullptr});
    return m_dimmers.back();
}

void CDimmerControls::Prune()
{
    for (CDimmer& dimmer : m_dimmers) {
        if (dimmer.actor.expired()) {
            DestroyControl(dimmer.slider);
            DestroyControl(dimmer.plus);
            DestroyControl(dimmer.minus);
        }
    }
    m_dimmers.erase(std::remove_if(m_dimmers.begin(), m_dimmers.end(),
                                   [](const CDimmer& dimmer) {
                                       return dimmer.actor.expired() || (!dimmer.open && !dimmer.slider &&
                                                                         !dimmer.plus && !dimmer.minus);
                                   }),
                    m_dimmers.end());
}

bool CDimmerControls::IsOpen(const CActor& actor) const
{
    const CDimmer* dimmer = Find(actor);
    return dimmer && dimmer->open;
}

bool CDimmerControls::IsShown(const CActor& actor) const
{
    const CDimmer* dimmer = Find(actor);
    return dimmer && (dimmer->slider || dimmer->plus || dimmer->minus);
}

CDimmerSlider* CDimmerControls::Slider(const CActor& actor) const
{
    const CDimmer* dimmer = Find(actor);
    return dimmer ? dimmer->slider.data() : nullptr;
}

CDimmerButton* CDimmerControls::Button(const CActor& actor, int step) const
{
    const CDimmer* dimmer = Find(actor);
    if (!dimmer)
        return nullptr;
    return (step > 0 ? dimmer->plus : dimmer->minus).data();
}

void CDimmerControls::Toggle(const std::shared_ptr<CActor>& actor)
{
    // Shown means the control of the dimmer's kind exists: the slider, or the "+" button.
    const bool shown = actor->m_useButtons ? Button(*actor, +1) != nullptr : Slider(*actor) != nullptr;
    if (shown) {
        HideDimmerControls(*actor);
        if (CDimmer* dimmer = Find(*actor))
            dimmer->open = false;
        Prune();
    } else {
        Open(actor);
    }
}

void CDimmerControls::Open(const std::shared_ptr<CActor>& actor)
{
    ShowDimmerControls(actor);
    Record(actor).open = true;
}

void CDimmerControls::CloseAll()
{
    for (CDimmer& dimmer : m_dimmers) {
        DestroyControl(dimmer.slider);
        DestroyControl(dimmer.plus);
        DestroyControl(dimmer.minus);
    }
    m_dimmers.clear();
}

void CDimmerControls::ShowDimmerControls(const std::shared_ptr<CActor>& actor)
{
    CDimmer& dimmer = Record(actor);
    if (actor->m_useButtons == 0) {
        if (dimmer.slider)
            return;
        dimmer.slider = new CDimmerSlider(m_model, actor, m_redraw, &m_view);
        PlaceControl(dimmer.slider, kSliderRect, *actor);
        dimmer.slider->SetThumbColours(kThumbColour, kPressedThumbColour);
        dimmer.slider->show();
    } else {
        if (dimmer.plus)
            return;
        dimmer.plus = new CDimmerButton(m_model, actor, +1, m_redraw, &m_view);
        dimmer.minus = new CDimmerButton(m_model, actor, -1, m_redraw, &m_view);
        PlaceControl(dimmer.plus, kPlusButtonRect, *actor);
        PlaceControl(dimmer.minus, kMinusButtonRect, *actor);
        dimmer.plus->show();
        dimmer.minus->show();
    }
}

void CDimmerControls::HideDimmerControls(const CActor& actor)
{
    CDimmer* dimmer = Find(actor);
    if (!dimmer)
        return;
    // All three, whichever kind was shown: a control must never outlive its showing.
    DestroyControl(dimmer->slider);
    DestroyControl(dimmer->plus);
    DestroyControl(dimmer->minus);
}

void CDimmerControls::ShowRoomDimmerControls(const CRoom& room)
{
    for (const std::shared_ptr<CActor>& actor : room.Actors()) {
        if (actor->m_kind == ActorKind::Dimmer && IsOpen(*actor))
            ShowDimmerControls(actor);
    }
}

void CDimmerControls::HideRoomDimmerControls(const CRoom& room)
{
    for (const std::shared_ptr<CActor>& actor : room.Actors())
        HideDimmerControls(*actor);
}

void CDimmerControls::PlaceControl(QWidget* control, const QRect& area, const CActor& actor) const
{
    if (!control)
        return;
    const QPoint origin(actor.m_x, actor.m_y);
    const CPlanTransform transform = m_transform ? m_transform() : CPlanTransform();
    // On a plan shown smaller than its frame the controls keep their own size beside the
    // picture, so a finger can still work them.
    QRect placed = transform.Scale() < 1 ? QRect(transform.ToView(origin) + area.topLeft(), area.size())
                                         : transform.ToView(area.translated(origin));
    // A dimmer near the plan's top keeps its slider on the plan, as far as it stands on it.
    const int planTop = transform.ToView(QPoint(0, 0)).y();
    if (placed.top() < planTop && transform.ToView(origin).y() >= planTop)
        placed.moveTop(planTop);
    control->setGeometry(placed);
}

void CDimmerControls::PlaceAllDimmerControls()
{
    for (const CDimmer& dimmer : m_dimmers) {
        if (const std::shared_ptr<CActor> actor = dimmer.actor.lock())
            PlaceDimmerControls(*actor);
    }
}

void CDimmerControls::PlaceDimmerControls(const CActor& actor)
{
    const CDimmer* dimmer = Find(actor);
    if (!dimmer)
        return;
    PlaceControl(dimmer->slider, kSliderRect, actor);
    PlaceControl(dimmer->plus, kPlusButtonRect, actor);
    PlaceControl(dimmer->minus, kMinusButtonRect, actor);
}

void CDimmerControls::DropStrays()
{
    for (CDimmer& dimmer : m_dimmers) {
        const std::shared_ptr<CActor> actor = dimmer.actor.lock();
        if (actor && !IsOnShownRoom(*actor)) {
            DestroyControl(dimmer.slider);
            DestroyControl(dimmer.plus);
            DestroyControl(dimmer.minus);
        }
    }
    Prune();
}

bool CDimmerControls::IsOnShownRoom(const CActor& actor) const
{
    // With no current room every actor counts as off the room, so DropStrays then hides the
    // controls of each listed actor that still exists.
    const CRoom* room = m_model.CurrentRoom();
    if (!room || actor.m_deleted.load())
        return false;
    const auto& actors = room->Actors();
    return std::any_of(actors.begin(), actors.end(), [&actor](const std::shared_ptr<CActor>& candidate) {
        return candidate.get() == &actor;
    });
}
