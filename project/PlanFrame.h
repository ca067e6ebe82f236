#pragma once

#include <QSize>

class TiXmlElement;

// The largest side of a plan frame a project may ask for; anything larger (or not positive)
// is a damaged file, and the project then keeps the default frame.
constexpr int kMaxPlanSide = 16384;

// The frame a "config" element asks for, or kDefaultPlanSize when it asks for none, only
// half of one, or one outside 1 to kMaxPlanSide pixels a side. Null config: the default.
QSize ReadPlanFrame(const TiXmlElement* config);
