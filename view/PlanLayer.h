#pragma once

#include "view/PlanBackgrounds.h"
#include "view/PlanTransform.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

#include <vector>

class CActor;
class CPictureCache;
class CRoom;

// The room as it lies under everything else the plan draws: the fill, the background and every
// actor's picture, status mark and label, composed at the window's scale into one opaque image
// that is kept between paints. A paint copies the damaged part of it and draws only what lies
// above (selection, marker, focus frame).
// The layer remembers what it composed and compares that with the room on every update, so no
// change can leave it stale, whichever way it arrived: a changed actor recomposes only its old
// and new place, any other change (size, scale, room, background, font, the actors' number)
// the whole image.
class CPlanLayer
{
public:
    // What the layer is composed from besides the actors themselves.
    struct CScene
    {
        // Null: the project has no rooms, and the layer is only the fill.
        CRoom* room = nullptr;
        CPlanTransform transform;
        QSize size;
        qreal pixelRatio = 1;
        QFont font;
        QSize planSize;

        bool operator==(const CScene& other) const = default;
    };

    // Brings the image up to date with scene, the room's background as prepared for the scene
    // (BackgroundTarget; one prepared for another target is drawn stretched) and the room's
    // actors; returns the view region whose pixels changed (empty when nothing did).
    QRegion Update(const CScene& scene, const QImage& background, CPictureCache& cache);

    // Opaque, of the scene's size at its pixel ratio.
    const QImage& Image() const { return m_image; }

private:
    // What decides an actor's pixels, and where they went.
    struct CActorLook
    {
        bool drawn = false;
        QPoint position;
        qint64 picture = 0;
        qint64 mark = 0;
        QString label;
        QRect bounds;

        bool SameLook(const CActorLook& other) const
        {
            return drawn == other.drawn && position == other.position && picture == other.picture &&
                   mark == other.mark && label == other.label;
        }
    };

    struct CSceneKey
    {
        CScene scene;
        qint64 background = 0;
        QSize pictureSize;
        QSize markSize;
        size_t actors = 0;

        bool operator==(const CSceneKey& other) const = default;
    };

    CSceneKey KeyOf(const CScene& scene, const QImage& background) const;
    CActorLook LookOf(const CActor& actor) const;
    // Draws the actor as look has it, and stores where its pixels went in look.bounds.
    void DrawActor(QPainter* painter, const CActor& actor, CActorLook& look, CPictureCache& cache) const;
    // Composes the part of the image inside rect: the fill, the background, then every actor
    // whose pixels reach into it, in list order.
    void ComposeRect(QPainter& painter, const QRect& rect, CPictureCache& cache);

    QImage m_image;
    QImage m_background;
    bool m_composed = false;
    CSceneKey m_key;
    // The view's font grown with the plan's scale.
    QFont m_labelFont;
    std::vector<CActorLook> m_looks;
};

// What the room's background is prepared for to be drawn pixel for pixel where the scene
// stretches it (CPlanTransform::BackgroundRect, inside the window).
CBackgroundTarget BackgroundTarget(const CPlanLayer::CScene& scene);
