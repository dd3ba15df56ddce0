/*
 * Passes on a click detector's signal as its own; the label owns the detector.
 */
#include "controls/CClickLabel.h"

#include "controls/CClickDetector.h"

CClickLabel::CClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    connect(new CClickDetector(this), &CClickDetector::clicked, this, &CClickLabel::clicked);
}
