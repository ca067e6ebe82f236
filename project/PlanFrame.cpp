#include "project/PlanFrame.h"

#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "project/ProjectSchema.h"
#include "project/XmlAccess.h"

#include <tinyxml.h>

namespace {

bool IsPlanSide(int side)
{
    return side > 0 && side <= kMaxPlanSide;
}

} // namespace

QSize ReadPlanFrame(const TiXmlElement* config)
{
    int width = 0;
    int height = 0;
    if (!config || !ReadWholeNumber(*config, kPlanWidthAttribute, width) ||
        !ReadWholeNumber(*config, kPlanHeightAttribute, height) || !IsPlanSide(width) || !IsPlanSide(height))
        return kDefaultPlanSize;
    return QSize(width, height);
}

bool CProjectDocument::SetPlanSize(const QSize& size)
{
    if (!IsPlanSide(size.width()) || !IsPlanSide(size.height()))
        return false;
    m_model.m_planSize = size;
    if (!m_config)
        return true;
    // The default frame is written as no frame at all, so such a file stays exactly as every
    // other program of the family writes it.
    if (size == kDefaultPlanSize) {
        m_config->RemoveAttribute(kPlanWidthAttribute);
        m_config->RemoveAttribute(kPlanHeightAttribute);
    } else {
        m_config->SetAttribute(kPlanWidthAttribute, size.width());
        m_config->SetAttribute(kPlanHeightAttribute, size.height());
    }
    return true;
}
