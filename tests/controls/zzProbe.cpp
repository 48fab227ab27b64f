/*
 * Prints the caption text, rectangle and font measurements of a 20 by 20 TDButton for reading by
 * eye; it asserts nothing, so no printed value fails it.
 */
#include "controls/uDButton.h"
#include "controls/uDForm.h"
#include <QFontMetrics>
#include <gtest/gtest.h>
TEST(Probe, X) {
  TDForm F; auto* B = new TDButton(&F); B->setText("<<"); B->setGeometry(0,0,20,20); F.ensurePolished();
  printf("text=%s shown=%s rect=%d,%d,%d,%d small=%d adv=%d font=%s\n", qPrintable(B->text()), qPrintable(B->ShownCaption()),
    B->CaptionRect().x(), B->CaptionRect().y(), B->CaptionRect().width(), B->CaptionRect().height(), B->Small(),
    QFontMetrics(B->CaptionFont()).horizontalAdvance("<<"), qPrintable(B->font().toString()));
}
