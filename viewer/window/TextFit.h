#pragma once

#include <QString>

class QAbstractButton;
class QLabel;

// Texts in controls placed by a fixed design, as the program shows texts that
// come from the network and from the locale. A control keeps its designed
// place; where its text needs more room, it grows to the right up to the edge
// it may take (`right`, in its parent's coordinates), and a label's letters
// may become narrower and a little smaller. What still does not fit is
// elided, and the whole text is then the control's tooltip. The accessible
// name is always the whole text.

// A label that sizes itself to its text.
void fitText(QLabel *label, const QString &text, int right);
// A button or check box, whose designed width is its width now.
void fitText(QAbstractButton *button, const QString &text, int right);

// A word-wrapping label of a given width: as many lines as its text needs, up
// to maxHeight; a longer text is cut short with an ellipsis.
void fitWrappedText(QLabel *label, const QString &text, int maxHeight);

// The whole text of a control that fitText() may have elided.
QString wholeText(const QLabel *label);
QString wholeText(const QAbstractButton *button);
