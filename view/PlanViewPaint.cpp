#include "view/PlanView.h"

#include "view/DesignerCommands.h"
#include "view/DesignerKeys.h"

#include "model/HouseModel.h"
#include "project/PictureLoader.h"
#include "res/ResourceIds.h"
#include "view/HitTest.h"
#include "view/PictureCache.h"
#include "view/PlanBackgrounds.h"
#include "view/PlanLayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace {

// A widget that was never on a screen reports no ratio at all.
qreal PixelRatio(const QWidget& widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    return ratio > 0 ? ratio : 1;
}

// Copies the part rect of the composed plan. At a whole pixel ratio that is a plain copy of
// the rectangle's pixels; at any other the whole image is drawn under the clip, so no source
// rectangle falls between pixels.
void CopyLayer(QPainter& painter, const QImage& layer, const QRect& rect)
{
    const qreal ratio = layer.devicePixelRatio();
    if (ratio != qRound(ratio)) {
        painter.save();
        painter.setClipRect(rect);
        painter.drawImage(QPoint(0, 0), layer);
        painter.restore();
        return;
    }
    const int scale = qRound(ratio);
    painter.drawImage(rect.topLeft(), layer, QRect(rect.topLeft() * scale, rect.size() * scale));
}

} // namespace

QRegion CPlanView::SyncPlanLayer()
{
    if (!m_pictureCache)
        m_pictureCache = std::make_unique<CPictureCache>();
    if (!m_layer)
        m_layer = std::make_unique<CPlanLayer>();
    CRoom* room = m_model.CurrentRoom();
    CPlanLayer::CScene scene;
    scene.room = room;
    scene.transform = Transform();
    scene.size = size();
    scene.pixelRatio = PixelRatio(*this);
    scene.font = font();
    scene.planSize = m_model.m_planSize;
    if (m_liveResize && !m_layer->Image().isNull()) {
        // The last composition serves, stretched; the shown room's background for the new size
        // is prepared on the background thread meanwhile.
        if (room)
            m_backgrounds->Show(*room, BackgroundTarget(scene), true);
        return QRegion();
    }
    // Prepared ahead for a room beside the last one shown; else prepared now.
    const QImage background = room ? m_backgrounds->Show(*room, BackgroundTarget(scene)) : QImage();
    return m_layer->Update(scene, background, *m_pictureCache);
}

void CPlanView::RedrawChanged()
{
    Announce();
    // A hidden plan is composed on its next paint.
    if (!isVisible())
        return;
    const QRegion changed = SyncPlanLayer();
    if (!changed.isEmpty())
        update(changed);
}

void CPlanView::paintEvent(QPaintEvent* event)
{
    const QRegion changed = SyncPlanLayer();
    const CPlanTransform transform = Transform();
    {
        QPainter painter(this);
        const QImage& layer = m_layer->Image();
        if (layer.deviceIndependentSize() != QSizeF(size())) {
            // Composed for another size while the window is being resized.
            painter.drawImage(QRectF(rect()), layer);
        } else {
            for (const QRect& rect : event->region())
                CopyLayer(painter, layer, rect);
        }
        if (m_model.CurrentRoom())
            m_designer->DrawSelection(painter, transform);
        if (m_marker.isNull())
            m_marker = LoadResourceBitmap(IDB_ROOM_MARKER);
        // Opaque, white corners included, in its own size: the corner is the window's, not
        // the plan's, so the menu is always where the finger expects it.
        painter.drawImage(QPoint(width() - kRoomMenuCorner, 0), m_marker);
        DrawFocusFrame(transform, painter);
        m_designerKeys->DrawCursor(painter, transform);
    }
    // Whatever changed since the last update and lies outside this paint is shown by the next.
    const QRegion rest = changed.subtracted(event->region());
    if (!rest.isEmpty())
        update(rest);
}
